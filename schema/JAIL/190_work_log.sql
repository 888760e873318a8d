-- The work log: one row per day of work credit of a trusty inmate, with
-- the inmate's trusty status of that day (CFGTRUSTYSTATUS).

CREATE TABLE WorkLog (
  BookNo varchar(15) COLLATE NOCASE,
  WorkLogDate datetime,
  WorkLogId varchar(22),
  TrustyType varchar(5) COLLATE NOCASE,
  TrustyTypeDescription varchar(50) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_WorkLog_BookNo ON WorkLog (BookNo, WorkLogDate);
