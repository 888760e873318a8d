-- Files, pictures, sound recordings and web links attached to a booking
-- (the owner is the booking number in AttachedToFKey). The contents are
-- the file's bytes (varbinary(max) on SQL Server), read and written in pieces.

CREATE TABLE KRAttachments (
  UniqueKey varchar(22) NOT NULL PRIMARY KEY,
  AttachedToFKey varchar(22) COLLATE NOCASE,
  AddedByFKey varchar(22) COLLATE NOCASE,
  DateAdded datetime,
  Description varchar(50) COLLATE NOCASE,
  FileName varchar(75) COLLATE NOCASE,
  Comments text COLLATE NOCASE,
  Attachment varbinary
);
CREATE INDEX IX_KRAttachments_Owner ON KRAttachments (AttachedToFKey);
