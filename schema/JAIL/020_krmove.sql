-- Movements: one row per scheduled, completed, cancelled or unscheduled
-- move of a booked inmate (court appearance, first appearance, transport,
-- disposition hearing, cell move or cell reservation).
--   MOVETYPE  'D' disposition move, 'C' cell move or reservation,
--             'O' added in the transportation frame, 'F' automatic first
--             appearance.
--   COMPLETE / CANCELED  pending when neither is true (NULL reads false).
--   SCHMOVDATE NULL      unscheduled movement.
-- Dates are stored as 'YYYY-MM-DD HH:MM:SS': SCHMOVDATE and DATE at
-- midnight, SCHMOVTIME and TIME as times of day on 1899-12-30; rows the
-- move record window adds carry the moment of entry, date and all, in TIME.
-- Code compares the time of day of these columns, never their date part.

CREATE TABLE KRMOVE (
  MOVENO varchar(15) COLLATE NOCASE,
  MOVEINT int,
  BOOKNO varchar(15) COLLATE NOCASE,
  ECSOID varchar(15) COLLATE NOCASE,
  ADDITIONALKEY varchar(21) COLLATE NOCASE,
  SSN varchar(11) COLLATE NOCASE,
  APPROX_AGE int,
  [DATE] datetime,
  [TIME] datetime,
  SCHMOVDATE datetime,
  SCHMOVTIME datetime,
  DEST varchar(75) COLLATE NOCASE,
  JUDGE varchar(20) COLLATE NOCASE,
  VEHICLE varchar(10) COLLATE NOCASE,
  COURT varchar(50) COLLATE NOCASE,
  CITY varchar(10) COLLATE NOCASE,
  STATE varchar(2) COLLATE NOCASE,
  COMMENTS text COLLATE NOCASE,
  TRANSREQ bit,
  FIRSTAPPEAR bit,
  COMPLETE bit,
  CANCELED bit,
  RELEASED bit,
  [UPDATE] bit,
  VIC_UPDATE bit,
  FACICODE varchar(10) COLLATE NOCASE,
  FACILITY varchar(45) COLLATE NOCASE,
  MOVETYPE char(1) COLLATE NOCASE,
  CELLKEY bigint,
  MOVELINK varchar(22),
  FK_DISPO varchar(22),
  CreatedByFKey varchar(22),
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);

-- The movement list: one facility, newest scheduled first, optionally from
-- a scheduled date on.
CREATE INDEX IX_KRMOVE_FACI_SCHEDULE ON KRMOVE (FACICODE, SCHMOVDATE, SCHMOVTIME);
-- The movements of one booking, and the rows of a case or disposition.
CREATE INDEX IX_KRMOVE_BOOKNO ON KRMOVE (BOOKNO, MOVENO);
CREATE INDEX IX_KRMOVE_MOVELINK ON KRMOVE (MOVELINK);
CREATE INDEX IX_KRMOVE_FK_DISPO ON KRMOVE (FK_DISPO);
