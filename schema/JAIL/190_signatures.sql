-- Signatures taken on a signature pad when a report is signed: one row per
-- signature field of a signing, below the attachment row that holds the
-- signed report file. SIGNATUREIMAGE is the signature's bitmap, which the
-- report layouts print; SIGNATUREBINDING binds the signature to the signed
-- file's content.
CREATE TABLE KRSignatures (
  UniqueKey varchar(22) NOT NULL PRIMARY KEY,
  AttachmentFKey varchar(22) COLLATE NOCASE NOT NULL,
  Pos smallint,
  SignatureType smallint,
  SIGNATUREIMAGE image,
  SIGNATUREBINDING text
);
CREATE INDEX IX_KRSignatures_Attachment ON KRSignatures (AttachmentFKey, SignatureType, Pos);
