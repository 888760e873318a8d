-- Employees (EMPMAST, one row per person number PERNO, referred to by
-- UniqueKey from "created by" columns) and the users who sign in (Users).
-- CALLNO is the radio call number, HIDE keeps a former employee out of the
-- pickers, ISAPPARATUS marks a vehicle or unit listed with the employees,
-- DIVISION is the UNIQUEKEY of the employee's CFG.CFGDIVISIONS row.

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
  CALLNO varchar(5) COLLATE NOCASE,
  TITLE varchar(10) COLLATE NOCASE,
  AGENCY varchar(4) COLLATE NOCASE,
  HIDE bit DEFAULT 0,
  ISAPPARATUS bit DEFAULT 0,
  DIVISION varchar(22),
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
