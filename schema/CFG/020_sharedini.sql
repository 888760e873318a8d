-- Site options shared by every workstation: one row per group
-- (VariableGroup) and key (VariableId), like the sections and keys of an
-- ini file; groups and keys compare without regard to case.
CREATE TABLE SharedINI (
  VariableGroup varchar(50) COLLATE NOCASE NOT NULL,
  VariableId varchar(100) COLLATE NOCASE NOT NULL,
  VariableValue varchar(2000) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX IX_SharedINI_GroupId ON SharedINI (VariableGroup, VariableId);
