-- The connection of each program of the suite, by program id (JAIL, CFG,
-- EmpMast, MNI, ...). UseInitial = 1 means the suite configuration file's
-- own connection string is used instead of ConnString.

CREATE TABLE ConnectLib (
  ProgramID varchar(30) COLLATE NOCASE NOT NULL PRIMARY KEY,
  ConnString varchar(1000) COLLATE NOCASE,
  HelpFile varchar(255) COLLATE NOCASE,
  LogFile varchar(255) COLLATE NOCASE,
  UseInitial bit
);
