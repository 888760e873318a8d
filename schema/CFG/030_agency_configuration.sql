-- What belongs to the agencies of the suite (CFGAGNCY): their logos, the
-- numbers they hand out, their servers, applications, divisions, units,
-- ranks and positions.
CREATE TABLE CFGLOGO (
  AGENCY varchar(22) NOT NULL,
  AGENCYLOGO image,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CFGLOGO_AGENCY ON CFGLOGO (AGENCY);

-- The next number of each number type of an agency. NUMBERFORMAT lays the
-- number out: "[N...]" is NEXTNUMBER with as many digits as there are N
-- (zeros in front), "[YY]" and "[YYYY]" the current year, anything else
-- is copied ("HCSO[YY]KRN[NNNNNN]" gives HCSO26KRN000123). With
-- RESETYEARLY the numbers start again at 1 in a new year (LASTYEAR is the
-- year of the last number given). ServerKey, when set, limits the row to
-- the workstations of that server.
CREATE TABLE CfgNextNumber (
  TYPE varchar(10) COLLATE NOCASE NOT NULL,
  AGENCY varchar(10) COLLATE NOCASE NOT NULL,
  ServerKey varchar(10) COLLATE NOCASE,
  DESCRIPTION varchar(50) COLLATE NOCASE,
  NUMBERFORMAT varchar(40) COLLATE NOCASE NOT NULL,
  NEXTNUMBER int NOT NULL DEFAULT 1,
  RESETYEARLY bit DEFAULT 0,
  LASTYEAR int,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX IX_CfgNextNumber_Type ON CfgNextNumber (TYPE, AGENCY, ServerKey);

CREATE TABLE CfgServer (
  ServerKey varchar(10) COLLATE NOCASE NOT NULL,
  ServerName varchar(50) COLLATE NOCASE,
  Description varchar(60) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CfgAGNCYAPP (
  ORG_ABBREV varchar(10) COLLATE NOCASE NOT NULL,
  APPLICATION varchar(30) COLLATE NOCASE NOT NULL,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CFGDIVISIONS (
  DIVISION varchar(50) COLLATE NOCASE NOT NULL,
  ORG_ABBREV varchar(10) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);

-- Units of the agencies and their positions, ranks and positions.
CREATE TABLE CFGUNIT (
  ORG_ABBREV varchar(10) COLLATE NOCASE,
  ORG_UNIT varchar(30) COLLATE NOCASE NOT NULL,
  DESCRIPTION varchar(60) COLLATE NOCASE,
  GEO_PRIMARY_AREA varchar(10) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CFGPUNIT (
  UNITPOS varchar(30) COLLATE NOCASE NOT NULL,
  DESCRIPTION varchar(60) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CFGRANK (
  RANK varchar(30) COLLATE NOCASE NOT NULL,
  DESCRIPTION varchar(60) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CFGPOSIT (
  POSITION varchar(30) COLLATE NOCASE NOT NULL,
  DESCRIPTION varchar(60) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE AREACODE (
  AREACODE varchar(3) COLLATE NOCASE NOT NULL,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
