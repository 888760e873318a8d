-- Visitors of a booking (KRVISIT; STATUS 0 disallowed, 1 allowed, 2
-- banned), the visit log (KRVSTLOG), visitors waiting (KRVisitWaiting),
-- scheduled visits (KRVisitScheduled, done once a visit-log row is linked)
-- and the restrictions of an inmate's visitation (KRVisitRestrictionLog;
-- Status 0 active, 2 cancelled; an empty ExpireDate is indefinite).

CREATE TABLE KRVISIT (
  VisitNo int,
  INM_BOOKNO varchar(15) COLLATE NOCASE,
  INM_ECSOID varchar(15) COLLATE NOCASE,
  VECSOID varchar(15) COLLATE NOCASE,
  [TIME] datetime,
  [DATE] datetime,
  CELLKEY int,
  CELLASSIGN varchar(45) COLLATE NOCASE,
  FNAME varchar(15) COLLATE NOCASE,
  MNAME varchar(15) COLLATE NOCASE,
  LNAME varchar(20) COLLATE NOCASE,
  PLACEOFBIRTH varchar(15) COLLATE NOCASE,
  CITIZENSHIP varchar(15) COLLATE NOCASE,
  RACE varchar(2) COLLATE NOCASE,
  SEX varchar(1) COLLATE NOCASE,
  HEIGHT varchar(5) COLLATE NOCASE,
  WEIGHT int,
  HAIR varchar(3) COLLATE NOCASE,
  EYES varchar(3) COLLATE NOCASE,
  SSN varchar(11) COLLATE NOCASE,
  DRIVERLICENSENO varchar(25) COLLATE NOCASE,
  SID varchar(15) COLLATE NOCASE,
  FBI_ID varchar(15) COLLATE NOCASE,
  OCA_ID varchar(15) COLLATE NOCASE,
  PRINTS varchar(20) COLLATE NOCASE,
  ALLOWED bit,
  STATUS int,
  ACTIVE bit,
  COMPLETED bit,
  VIC_UPDATE bit,
  TIMEIN datetime,
  TIMEOUT datetime,
  BOOTH varchar(20) COLLATE NOCASE,
  PASSID varchar(20) COLLATE NOCASE,
  DLIMAGE image,
  MNIIMAGE image,
  STATE_ID varchar(15) COLLATE NOCASE,
  HENRY varchar(38) COLLATE NOCASE,
  DOB datetime,
  AGE int,
  PHYSICALADDRESS varchar(60) COLLATE NOCASE,
  HOUSENU varchar(8) COLLATE NOCASE,
  QUAD varchar(2) COLLATE NOCASE,
  STREET varchar(30) COLLATE NOCASE,
  CITY varchar(18) COLLATE NOCASE,
  STATE varchar(2) COLLATE NOCASE,
  ZIP varchar(5) COLLATE NOCASE,
  PHONENUMBER varchar(15) COLLATE NOCASE,
  COMMENT text COLLATE NOCASE,
  VPICTURE image,
  FACILITY varchar(45) COLLATE NOCASE,
  FACICODE varchar(10) COLLATE NOCASE,
  RELATIONSHIP varchar(20) COLLATE NOCASE,
  USERNAME varchar(20) COLLATE NOCASE,
  DisAllowedExpirationDate datetime,
  DisAllowedComment text COLLATE NOCASE,
  DisAllowedBy varchar(20) COLLATE NOCASE,
  PermanentBan bit,
  EXPIRED datetime,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRVISIT_BOOKNO ON KRVISIT (INM_BOOKNO, VisitNo);
CREATE INDEX IX_KRVISIT_VECSOID ON KRVISIT (VECSOID, STATUS);
-- A person is on a booking's visitors list once.
CREATE UNIQUE INDEX UX_KRVISIT_VISITOR ON KRVISIT (INM_BOOKNO, VECSOID);

CREATE TABLE KRVSTLOG (
  BOOKNO varchar(15) COLLATE NOCASE,
  ECSOID varchar(15) COLLATE NOCASE,
  VECSOID varchar(15) COLLATE NOCASE,
  ILNAME varchar(20) COLLATE NOCASE,
  IFNAME varchar(15) COLLATE NOCASE,
  IMNAME varchar(15) COLLATE NOCASE,
  VLNAME varchar(20) COLLATE NOCASE,
  VFNAME varchar(15) COLLATE NOCASE,
  VMNAME varchar(15) COLLATE NOCASE,
  RELATIONSHIP varchar(20) COLLATE NOCASE,
  FACICODE varchar(10) COLLATE NOCASE,
  BOOTH varchar(20) COLLATE NOCASE,
  VISITDATE datetime,
  TIMEIN datetime,
  TIMEOUT datetime,
  TOTALTIME varchar(8) COLLATE NOCASE,
  ACTIVE bit,
  COMPLETED bit,
  COMMENTS text COLLATE NOCASE,
  VIC_UPDATE bit,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRVSTLOG_BOOKNO ON KRVSTLOG (BOOKNO, VECSOID);

CREATE TABLE KRVisitWaiting (
  KRVisitFKey varchar(22) NOT NULL,
  AddedOn datetime,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRVisitWaiting_Visit ON KRVisitWaiting (KRVisitFKey);

CREATE TABLE KRVisitScheduled (
  KRVisitFKey varchar(22) NOT NULL,
  KRVSTLogFKey varchar(22),
  ScheduledDateTime datetime,
  ConfirmedNoShow bit DEFAULT 0,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRVisitScheduled_Visit ON KRVisitScheduled (KRVisitFKey, ScheduledDateTime);

CREATE TABLE KRVisitRestrictionLog (
  BookNo varchar(15) COLLATE NOCASE,
  Status int,
  EnteredOn datetime,
  EnteredByPerNo varchar(15) COLLATE NOCASE,
  ExpireDate datetime,
  Comment text COLLATE NOCASE,
  CancelOn datetime,
  CancelByPerNo varchar(15) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRVisitRestrictionLog_BookNo ON KRVisitRestrictionLog (BookNo, Status);
