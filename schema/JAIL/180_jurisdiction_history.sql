-- Billing periods of a booking held for another jurisdiction: one row per
-- period; EndDate and EndTime stay null while the period is open.
CREATE TABLE JURISDICTIONHISTORY (
  BookNo varchar(15) COLLATE NOCASE NOT NULL,
  MNINo varchar(15) COLLATE NOCASE,
  StartDate datetime,
  StartTime datetime,
  EndDate datetime,
  EndTime datetime,
  JurisdictionCode varchar(5) COLLATE NOCASE,
  Jurisdiction varchar(60) COLLATE NOCASE,
  Comments text COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_JURISDICTIONHISTORY_BOOKNO ON JURISDICTIONHISTORY (BookNo, StartDate, StartTime);
