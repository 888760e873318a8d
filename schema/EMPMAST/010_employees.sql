-- Employees (EMPMAST, one row per person number PERNO, referred to by
-- UniqueKey from "created by" columns) and the users who sign in (Users).

CREATE TABLE EMPMAST (
  PERNO varchar(15) COLLATE NOCASE NOT NULL,
  SSN varchar(11) COLLATE NOCASE,
  FNAME varchar(20) COLLATE NOCASE,
  MNAME varchar(20) COLLATE NOCASE,
  LNAME varchar(25) COLLATE NOCASE,
  UNIT varchar(30) COLLATE NOCASE,
  RANK varchar(30) COLLATE NOCASE,
  NAME varchar(72) COLLATE NOCASE,
  EMPID varchar(15) COLLATE NOCASE,
  BADGE_NUMBER varchar(15) COLLATE NOCASE,
  PrimaryAgency varchar(10) COLLATE NOCASE,
  Office_No varchar(15) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX IX_EMPMAST_PERNO ON EMPMAST (PERNO);

CREATE TABLE Users (
  UserName varchar(15) COLLATE NOCASE NOT NULL PRIMARY KEY,
  PerNo varchar(15) COLLATE NOCASE,
  WindowsUserName varchar(30) COLLATE NOCASE,
  UseWindowsAuthentication bit,
  EncryptedPassword varchar(255),
  PwdLastChanged datetime,
  PwdChangeNow bit
);
CREATE INDEX IX_Users_PerNo ON Users (PerNo);
CREATE INDEX IX_Users_WindowsUserName ON Users (WindowsUserName);
