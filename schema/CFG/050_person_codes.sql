-- Codes describing persons, vehicles and places: race, gender, hair, eyes
-- (with their FBI and incident-based reporting equivalents), states,
-- countries, NCIC codes, vehicle colours and styles, gangs, intelligence
-- sources, and the grouped choices of the suite's screens.
CREATE TABLE CFGRACE (RACE varchar(2) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  IBRSCODE varchar(2) COLLATE NOCASE, UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGGEND (GENDER varchar(2) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  IBRSCODE varchar(2) COLLATE NOCASE, UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGHAIR (CODE varchar(3) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGEYES (CODE varchar(3) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGRACE_FBI (FBI_RACECODE varchar(2) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGGEND_FBI (FBI_GENDCODE varchar(2) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGHAIR_FBI (FBI_HAIRCODE varchar(3) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGEYES_FBI (FBI_EYESCODE varchar(3) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGGNXTN (CODE varchar(10) COLLATE NOCASE NOT NULL, DESCRIPT varchar(60) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGINTEL (CODE varchar(10) COLLATE NOCASE NOT NULL, DESCRIPT varchar(60) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE GANGCFG (NAME varchar(50) COLLATE NOCASE NOT NULL, DESCRIPT varchar(100) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
-- States and provinces; CountryFKey is the CFGSTATE row of the country.
CREATE TABLE CFGSTATE (CODE varchar(2) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  CountryFKey varchar(22), UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGSTATES (State varchar(2) COLLATE NOCASE NOT NULL, StateName varchar(40) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CfgCountry (Code varchar(3) COLLATE NOCASE NOT NULL, Description varchar(60) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE NCICCODE (CODE varchar(10) COLLATE NOCASE NOT NULL, DESCRIPT varchar(60) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE VEHCLR (CODE varchar(3) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE VEHSTYLE (BODYSTYLE varchar(3) COLLATE NOCASE NOT NULL, DESCRIPT varchar(40) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);

-- Choices of the suite's lists, by group, in Priority order.
CREATE TABLE CfgChoices (
  ChoiceID int,
  GroupID varchar(30) COLLATE NOCASE NOT NULL,
  ShortDescr varchar(10) COLLATE NOCASE,
  LongDescr varchar(60) COLLATE NOCASE,
  Priority int DEFAULT 0,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CfgChoices_Group ON CfgChoices (GroupID, Priority);

-- Incident-based reporting: offense codes and the choices of its lists.
CREATE TABLE CFGIBRS (CODE varchar(5) COLLATE NOCASE NOT NULL, DESCRIPT varchar(80) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY);
CREATE TABLE CFGIBRSChoices (
  GroupID varchar(30) COLLATE NOCASE NOT NULL,
  Code varchar(5) COLLATE NOCASE NOT NULL,
  Description varchar(60) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CFGIBRSChoices_Group ON CFGIBRSChoices (GroupID, Code);

CREATE TABLE CfgCourtTypes (
  CourtCode varchar(10) COLLATE NOCASE,
  CourtDesc varchar(50) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CfgSubjectResistanceChoices (
  Description varchar(60) COLLATE NOCASE NOT NULL,
  Priority int DEFAULT 0,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

-- Property types with their incident-based reporting codes.
CREATE TABLE CfgPropertyType (
  PropertyType varchar(10) COLLATE NOCASE NOT NULL,
  Description varchar(60) COLLATE NOCASE,
  UCRCode varchar(5) COLLATE NOCASE,
  NIBRSCode varchar(5) COLLATE NOCASE,
  LastModified datetime,
  ModifiedBy varchar(15) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CfgBusinessTypeStandard (
  Code varchar(10) COLLATE NOCASE NOT NULL,
  Description varchar(60) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE TABLE CfgBusinessType (
  Code varchar(10) COLLATE NOCASE NOT NULL,
  Description varchar(60) COLLATE NOCASE,
  StandardFKey varchar(22),
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
