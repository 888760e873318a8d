-- Demo rights of the work log: DEMO_FA edits inmates' work records, DEMO_LA
-- only sees them.

INSERT INTO UAMODULES (SUITE, MODULE, SECTION, LEVEL, MODULEDESC, SECTIONDESC, LEVELDESC, AVAILABLE, UNIQUEKEY) VALUES
  ('JAIL', 'KARROW', 'EditWorkRecords', 'FA', 'Booking', 'Edit work log records', 'Full access', 1, 'GJg9hnChsavzhFuO210o3k'),
  ('JAIL', 'KARROW', 'EditWorkRecords', 'XX', 'Booking', 'Edit work log records', 'No access', 1, 'nnujmRrGYHIh8WvN7hP0yn');

INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES
  ('9001', 'JAIL', 'KARROW', 'EditWorkRecords', 'FA', 'fpohh12zrF0|vhdxenONEA'),
  ('9002', 'JAIL', 'KARROW', 'EditWorkRecords', 'XX', 'c0qzWWFY|aSqqFW{B7VO{Z');
