-- Agencies of the suite (CFGAGNCY): name, abbreviation, addresses, head,
-- ORI, population served, the server key of the number service; the
-- primary agency has PRIMARY = 1.

CREATE TABLE CFGAGNCY (
  ORG varchar(60) COLLATE NOCASE,
  ORG_ABBREV varchar(4) COLLATE NOCASE NOT NULL,
  ORG_COUNTY varchar(30) COLLATE NOCASE,
  ORG_STATE varchar(20) COLLATE NOCASE,
  ORG_STATEA varchar(2) COLLATE NOCASE,
  ORG_HEAD varchar(40) COLLATE NOCASE,
  ORG_TITLE varchar(40) COLLATE NOCASE,
  ORG_ADD varchar(60) COLLATE NOCASE,
  ORG_CITY varchar(30) COLLATE NOCASE,
  ORG_ZIP varchar(10) COLLATE NOCASE,
  ORG_MADD varchar(60) COLLATE NOCASE,
  ORG_MCITY varchar(30) COLLATE NOCASE,
  ORG_MSTATE varchar(2) COLLATE NOCASE,
  ORG_MZIP varchar(10) COLLATE NOCASE,
  ORG_PHONE varchar(20) COLLATE NOCASE,
  ORI varchar(9) COLLATE NOCASE,
  Pop_Served int,
  "PRIMARY" bit,
  ServerKey varchar(20) COLLATE NOCASE,
  UseNIBRS bit,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX IX_CFGAGNCY_ABBREV ON CFGAGNCY (ORG_ABBREV);
