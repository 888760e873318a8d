-- Configuration the jail modules read from the configuration database:
-- general offense codes, the state statutes, and the custom paragraphs of
-- the reports.
CREATE TABLE CFGGOC (
  GOC varchar(10) COLLATE NOCASE NOT NULL,
  DESCRIPTION varchar(60) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE FSS_AFIS (
  FSN varchar(20) COLLATE NOCASE NOT NULL,
  FSDESC varchar(100) COLLATE NOCASE,
  FCICCODEV varchar(10) COLLATE NOCASE,
  CHARGENUM varchar(20) COLLATE NOCASE,
  ACL varchar(5) COLLATE NOCASE,
  ACD varchar(5) COLLATE NOCASE,
  AON varchar(5) COLLATE NOCASE,
  ACTIVE bit DEFAULT 1,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_FSS_AFIS_FSN ON FSS_AFIS (FSN);

-- Paragraphs of the printed forms, per owner module, report and section,
-- in the order of Pos.
CREATE TABLE CFGCustomReportText (
  OwnerModule varchar(20) COLLATE NOCASE NOT NULL,
  ReportName varchar(50) COLLATE NOCASE NOT NULL,
  ReportSection varchar(50) COLLATE NOCASE,
  Pos int,
  ReportText text COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CFGCustomReportText_Report ON CFGCustomReportText (OwnerModule, ReportName, Pos);
