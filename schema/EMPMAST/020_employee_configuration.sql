-- Employee configuration: kinds of employee identification and of history
-- entries, the EMPMAST columns whose changes the history records, and the
-- reasons an employment ends.
CREATE TABLE CFG_EMPMAST_ID_TYPE (
  IdType varchar(30) COLLATE NOCASE NOT NULL,
  Description varchar(60) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CfgEmpMastHistType (
  Description varchar(60) COLLATE NOCASE NOT NULL,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CfgEmpMastHistFields (
  FieldName varchar(60) COLLATE NOCASE NOT NULL,
  DisplayName varchar(60) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CfgTerminateReason (
  Description varchar(60) COLLATE NOCASE NOT NULL,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
