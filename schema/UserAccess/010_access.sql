-- Access levels: one row per person number and right (Suite, Module,
-- Section) with its level "FA", "LA" or "XX"; the rights a site knows
-- (UAMODULES) and the legacy access columns mapped to rights (Access_Map).

CREATE TABLE AccessV4 (
  PerNo varchar(15) COLLATE NOCASE NOT NULL,
  Suite varchar(20) COLLATE NOCASE NOT NULL,
  Module varchar(30) COLLATE NOCASE NOT NULL,
  Section varchar(30) COLLATE NOCASE NOT NULL,
  Level varchar(2) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_AccessV4_Right ON AccessV4 (PerNo, Suite, Module, Section);

CREATE TABLE UAMODULES (
  SUITE varchar(20) COLLATE NOCASE NOT NULL,
  MODULE varchar(30) COLLATE NOCASE NOT NULL,
  SECTION varchar(30) COLLATE NOCASE NOT NULL,
  LEVEL varchar(2) COLLATE NOCASE NOT NULL,
  MODULEDESC varchar(60) COLLATE NOCASE,
  SECTIONDESC varchar(60) COLLATE NOCASE,
  LEVELDESC varchar(60) COLLATE NOCASE,
  AVAILABLE bit,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_UAMODULES_Right ON UAMODULES (SUITE, MODULE, SECTION, LEVEL);

CREATE TABLE Access_Map (
  Access_Column varchar(50) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Suite varchar(20) COLLATE NOCASE,
  Module varchar(30) COLLATE NOCASE,
  Section varchar(30) COLLATE NOCASE
);
