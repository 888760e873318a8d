-- Sign-in sessions and the login history the sign-in routines keep.
-- LoginHistory has one row per sign-in attempt; PasswordChecked is 0 for a
-- sign-in by a name the calling program vouched for (a name given on the
-- command line, the operating-system account), where no password was
-- checked. LoginSessions has one row per primary sign-in, closed at
-- sign-out.

CREATE TABLE LoginHistory (
  UserName varchar(15) COLLATE NOCASE,
  LoginTime datetime NOT NULL,
  Success bit NOT NULL,
  PasswordChecked bit NOT NULL,
  PrimaryLogin bit,
  ModuleName varchar(128) COLLATE NOCASE,
  ModuleVersion varchar(128) COLLATE NOCASE,
  ComputerName varchar(128) COLLATE NOCASE,
  Message varchar(300) COLLATE NOCASE,
  LoginSessionKey varchar(22),
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_LoginHistory_User ON LoginHistory (UserName, LoginTime);

CREATE TABLE LoginSessions (
  LoginSessionKey varchar(22) NOT NULL PRIMARY KEY,
  UserName varchar(15) COLLATE NOCASE NOT NULL,
  ModuleName varchar(128) COLLATE NOCASE,
  ModuleVersion varchar(128) COLLATE NOCASE,
  ComputerName varchar(128) COLLATE NOCASE,
  LoginTime datetime NOT NULL,
  LogoutTime datetime
);
CREATE INDEX IX_LoginSessions_User ON LoginSessions (UserName, LoginTime);
