-- Where an inmate is: one row per check-in at a location of the jail and
-- the check-out that ends it. STATUS 1 checked in at LOCATION, 2 checked
-- out to NEXTLOCATION; ACTIVE marks the booking's current row.

CREATE TABLE INMATETRACKING (
  BOOKNO varchar(15) COLLATE NOCASE,
  MNINO varchar(15) COLLATE NOCASE,
  LNAME varchar(20) COLLATE NOCASE,
  FNAME varchar(15) COLLATE NOCASE,
  MNAME varchar(15) COLLATE NOCASE,
  TITLE varchar(5) COLLATE NOCASE,
  LOCATION varchar(45) COLLATE NOCASE,
  CHECKINDATE datetime,
  CHECKINTIME datetime,
  CHECKINOFFICERNO varchar(15) COLLATE NOCASE,
  CheckInOfficerName varchar(60) COLLATE NOCASE,
  STATUS int,
  CHECKOUTDATE datetime,
  CHECKOUTTIME datetime,
  CHECKOUTOFFICERNO varchar(15) COLLATE NOCASE,
  CheckOutOfficerName varchar(60) COLLATE NOCASE,
  NEXTLOCATION varchar(45) COLLATE NOCASE,
  ACTIVE bit,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);

CREATE INDEX IX_INMATETRACKING_BOOKNO ON INMATETRACKING (BOOKNO, ACTIVE);
