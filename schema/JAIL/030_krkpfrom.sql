-- Keep-from (separation) rows: a separation between two persons is two
-- mirrored rows, one on each person's list. ECSOID holds the row, KPF_MNINO
-- is the person to keep away from.

CREATE TABLE KRKPFROM (
  BOOKNO varchar(15) COLLATE NOCASE,
  ECSOID varchar(15) COLLATE NOCASE,
  KPF_BOOKNO varchar(15) COLLATE NOCASE,
  KPF_MNINO varchar(15) COLLATE NOCASE,
  LNAME varchar(30) COLLATE NOCASE,
  FNAME varchar(30) COLLATE NOCASE,
  MNAME varchar(30) COLLATE NOCASE,
  FACILITY varchar(45) COLLATE NOCASE,
  CELLNO varchar(45) COLLATE NOCASE,
  KPFROM_INM_PIC image,
  KPFROM_COMMENTS text COLLATE NOCASE,
  VIC_UPDATE bit,
  KeepFromType varchar(22) COLLATE NOCASE,
  AddedByPerno varchar(15) COLLATE NOCASE,
  AddedOn datetime,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);

CREATE INDEX IX_KRKPFROM_ECSOID ON KRKPFROM (ECSOID, KPF_MNINO);
CREATE INDEX IX_KRKPFROM_KPF_MNINO ON KRKPFROM (KPF_MNINO);
