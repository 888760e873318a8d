-- Jail configuration tables the movement screens look up: facilities,
-- movement destinations, courts, vehicles and judges.

-- Facilities; a movement and a booking belong to one (FACICODE).
CREATE TABLE CFGFACI (
  FACILITYID varchar(10) COLLATE NOCASE NOT NULL,
  FACILITYDESC varchar(45) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX IX_CFGFACI_FACILITYID ON CFGFACI (FACILITYID);

-- Movement destinations; IsMovement marks those offered for scheduled
-- movements ("MOVE TO CELL" and "REMOVE FROM CELL" group the cell moves
-- in the reports).
CREATE TABLE CFGMOVE (
  MOVEMENT varchar(75) COLLATE NOCASE NOT NULL,
  DESCRIPT varchar(60) COLLATE NOCASE,
  IsMovement bit,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CFGMOVE_MOVEMENT ON CFGMOVE (MOVEMENT);

CREATE TABLE CFGCOURT (
  COURT varchar(50) COLLATE NOCASE NOT NULL,
  CITY varchar(10) COLLATE NOCASE,
  STATE varchar(2) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CFGCOURT_COURT ON CFGCOURT (COURT);

CREATE TABLE CFGVEH (
  VEHICLE varchar(10) COLLATE NOCASE NOT NULL,
  DESCRIPT varchar(60) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CFGVEH_VEHICLE ON CFGVEH (VEHICLE);

-- Judges: the code shown in the movement, the judge's name and, for a
-- judge who is also an employee, the person number.
CREATE TABLE CFGJUDGE (
  JUDGE varchar(20) COLLATE NOCASE NOT NULL,
  NAME varchar(50) COLLATE NOCASE,
  PERNO varchar(15) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CFGJUDGE_JUDGE ON CFGJUDGE (JUDGE);
