-- Property of a booking: groups (KRIPROP) kept at a property location, the
-- pictures of their items (KRIMAGES, by the item's unique key), and the
-- items the jail issued to the inmate (KRISSUEDPROP). The items themselves
-- are KRPITEMS.

CREATE TABLE KRIPROP (
  PROPERTYNO varchar(15) COLLATE NOCASE,
  PROPERTYINT int,
  BOOKNO varchar(15) COLLATE NOCASE,
  ECSOID varchar(15) COLLATE NOCASE,
  GROUPID varchar(15) COLLATE NOCASE,
  COMMENTS text COLLATE NOCASE,
  RECDATE datetime,
  RECTIME datetime,
  RECOFFNO varchar(15) COLLATE NOCASE,
  RECOFFNAME varchar(60) COLLATE NOCASE,
  RETDATE datetime,
  RETTIME datetime,
  RETOFFNO varchar(15) COLLATE NOCASE,
  RETOFFNAME varchar(60) COLLATE NOCASE,
  PROPRELEASE bit,
  RELEASETONAME varchar(60) COLLATE NOCASE,
  RELEASETOMNINO varchar(15) COLLATE NOCASE,
  LOCATION varchar(50) COLLATE NOCASE,
  LOCATIONCODE varchar(10) COLLATE NOCASE,
  LOCKEY int,
  VIC_UPDATE bit,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRIPROP_BOOKNO ON KRIPROP (BOOKNO, PROPERTYNO);

CREATE TABLE KRIMAGES (
  FK_UNIQUEKEY varchar(22) NOT NULL,
  PIMAGE image,
  IMAGE_TYPE varchar(20) COLLATE NOCASE,
  AddedBy varchar(60) COLLATE NOCASE,
  AddedOn datetime,
  PictureDate datetime,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRIMAGES_FK ON KRIMAGES (FK_UNIQUEKEY, IMAGE_TYPE);

CREATE TABLE KRISSUEDPROP (
  BookNo varchar(15) COLLATE NOCASE,
  CfgIssuePropFKey varchar(22),
  CfgIssuePropSizeFKey varchar(22),
  Item varchar(50) COLLATE NOCASE,
  Size varchar(50) COLLATE NOCASE,
  Returned bit DEFAULT 0,
  Quantity int,
  IssuedOn datetime,
  IssuedByPerNo varchar(15) COLLATE NOCASE,
  ReceivedOn datetime,
  ReceivedByPerNo varchar(15) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRISSUEDPROP_BOOKNO ON KRISSUEDPROP (BookNo);
