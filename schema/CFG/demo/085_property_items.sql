-- Property item types (choice group 20; 20001 is cash) and the paragraphs
-- under the property report: one when property was released, one when
-- none was.
INSERT INTO CfgChoices (ChoiceID, GroupID, ShortDescr, LongDescr, Priority, UniqueKey) VALUES
  (20001, '20', 'CASH', 'CASH', 1, '0PrpTypCash00000000001'),
  (20002, '20', 'CLOTH', 'CLOTHING', 2, '0PrpTypClothing0000002'),
  (20003, '20', 'JEWEL', 'JEWELRY', 3, '0PrpTypJewelry00000003'),
  (20004, '20', 'WALLET', 'WALLET', 4, '0PrpTypWallet000000004'),
  (20005, '20', 'KEYS', 'KEYS', 5, '0PrpTypKeys00000000005'),
  (20006, '20', 'ELECT', 'ELECTRONICS', 6, '0PrpTypElectronics0006'),
  (20007, '20', 'DOCS', 'DOCUMENTS', 7, '0PrpTypDocuments000007');

INSERT INTO CFGCustomReportText (OwnerModule, ReportName, ReportSection, Pos, ReportText, UniqueKey) VALUES
  ('Jail', 'Property Report', 'Released', 1,
   'The property marked released above was returned to the person named. By signing, the receiver acknowledges having received it.',
   '1tYaiBpMz0393Vjw8Q4MxB'),
  ('Jail', 'Property Report', 'Kept', 1,
   'I acknowledge that the property listed above was taken from me at booking and is kept by the jail until my release.',
   '0qqUccMQL9o8goDM0PyhOr');
