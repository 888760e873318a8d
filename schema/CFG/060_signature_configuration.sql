-- Reports that can be signed on a signature pad before printing, and the
-- signature fields of each (position on the report, signer's role, pad,
-- and the columns of the signature row that receive the picture and the
-- binding of the signed file).
CREATE TABLE CfgSignatureReports (
  UniqueKey varchar(22) COLLATE NOCASE NOT NULL PRIMARY KEY,
  ReportName varchar(100) COLLATE NOCASE,
  ProgramGroup varchar(50) COLLATE NOCASE,
  Used bit DEFAULT 0,
  ShowSignatureFrameError bit DEFAULT 0,
  ExportType smallint DEFAULT 0,
  ReportDesigner varchar(1) COLLATE NOCASE DEFAULT 'R',
  SubReportParamNames varchar(255) COLLATE NOCASE
);

CREATE TABLE CfgSignatureFields (
  UniqueKey varchar(22) NOT NULL PRIMARY KEY,
  ReportTypeFKey varchar(22) COLLATE NOCASE NOT NULL,
  Pos smallint,
  Caption varchar(50) COLLATE NOCASE,
  DeviceType smallint DEFAULT 0,
  SignatureField varchar(50) COLLATE NOCASE,
  BindingField varchar(50) COLLATE NOCASE,
  SignatureType smallint,
  ComPort smallint,
  Capture bit DEFAULT 1
);
CREATE INDEX IX_CfgSignatureFields_Report ON CfgSignatureFields (ReportTypeFKey, Pos);
