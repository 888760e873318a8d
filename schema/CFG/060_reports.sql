-- Crystal Reports report files of the site and the programs and report
-- types they apply to (the report menus of the booking screens).
CREATE TABLE CfgReports (
  UniqueKey varchar(22) NOT NULL PRIMARY KEY,
  Title varchar(100) COLLATE NOCASE,
  FileName varchar(255) COLLATE NOCASE,
  SingleRecordRpt bit DEFAULT 0,
  ReportNumParamName varchar(255) COLLATE NOCASE
);
CREATE TABLE CfgReportApplicability (
  UniqueKey varchar(22) NOT NULL PRIMARY KEY,
  ProgramGroup varchar(20) COLLATE NOCASE,
  ReportType varchar(50) COLLATE NOCASE,
  FK_Report varchar(22),
  DefaultReport bit DEFAULT 0
);
CREATE INDEX IX_CfgReportApplicability_Group ON CfgReportApplicability (ProgramGroup, ReportType);
