-- Further records of a booking: deleted keep-from rows, check-ins and
-- check-outs, location tracking, the officer log and its links to bookings,
-- watches, special requirements, skills and work programs, sentence
-- adjustments, crime-information-center requests, DOC population totals
-- and the error log.

-- A deleted keep-from row with who deleted it, why and when.
CREATE TABLE KeepFromHistory (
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
  DeletedByPerno varchar(15) COLLATE NOCASE,
  Comment text COLLATE NOCASE,
  DeleteDate datetime,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KeepFromHistory_ECSOID ON KeepFromHistory (ECSOID);

-- Check-ins and check-outs of a booking (reason -1: booked, -2: released).
CREATE TABLE CheckInOut (
  BookNo varchar(15) COLLATE NOCASE,
  CheckInOutId varchar(22),
  CheckInTime datetime,
  CheckInReasonCode int,
  CheckInOfficerName varchar(60) COLLATE NOCASE,
  CheckInOfficerNumber varchar(15) COLLATE NOCASE,
  CheckOutTime datetime,
  CheckOutReasonCode int,
  CheckOutOfficerName varchar(60) COLLATE NOCASE,
  CheckOutOfficerNumber varchar(15) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CheckInOut_BookNo ON CheckInOut (BookNo, CheckInTime);

-- Where an inmate is (STATUS 1 checked in at LOCATION, 2 checked out to
-- NEXTLOCATION); one active row per booking.
CREATE TABLE INMATETRACKING (
  BOOKNO varchar(15) COLLATE NOCASE,
  MNINO varchar(15) COLLATE NOCASE,
  LNAME varchar(20) COLLATE NOCASE,
  FNAME varchar(15) COLLATE NOCASE,
  MNAME varchar(15) COLLATE NOCASE,
  TITLE varchar(5) COLLATE NOCASE,
  FACICODE varchar(10) COLLATE NOCASE,
  LOCATION varchar(60) COLLATE NOCASE,
  NEXTLOCATION varchar(60) COLLATE NOCASE,
  STATUS int,
  ACTIVE bit,
  CHECKINDATE datetime,
  CHECKINTIME datetime,
  CheckInOfficerName varchar(60) COLLATE NOCASE,
  CHECKINOFFICERNO varchar(15) COLLATE NOCASE,
  CHECKOUTDATE datetime,
  CHECKOUTTIME datetime,
  CheckOutOfficerName varchar(60) COLLATE NOCASE,
  CHECKOUTOFFICERNO varchar(15) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_INMATETRACKING_BOOKNO ON INMATETRACKING (BOOKNO, ACTIVE);
CREATE INDEX IX_INMATETRACKING_MNINO ON INMATETRACKING (MNINO);

-- The jail's officer log and the bookings an entry is about.
CREATE TABLE KRLOG (
  JAILLOGNO varchar(15) COLLATE NOCASE,
  [DATE] datetime,
  [TIME] datetime,
  OccurrenceDateTime datetime,
  EntryDateTime datetime,
  LOGENTRY text COLLATE NOCASE,
  OFFICER varchar(60) COLLATE NOCASE,
  PERNO varchar(15) COLLATE NOCASE,
  USERNAME varchar(20) COLLATE NOCASE,
  PRIORITY bit,
  LOGCODE varchar(10) COLLATE NOCASE,
  CODEDESC varchar(40) COLLATE NOCASE,
  FACICODE varchar(10) COLLATE NOCASE,
  FACILITY varchar(45) COLLATE NOCASE,
  DOORMSCODE varchar(10) COLLATE NOCASE,
  DOORMSDESC varchar(50) COLLATE NOCASE,
  CellNo varchar(45) COLLATE NOCASE,
  WatchLogFKey varchar(22),
  ConditionAttitudeFKey varchar(22),
  runningcount int,
  VIC_UPDATE bit,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRLOG_JAILLOGNO ON KRLOG (JAILLOGNO);
CREATE INDEX IX_KRLOG_WATCH ON KRLOG (WatchLogFKey);

CREATE TABLE JL_KR_XREF (
  JAILOGNO varchar(15) COLLATE NOCASE,
  MNINO varchar(15) COLLATE NOCASE,
  BOOKNO varchar(15) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_JL_KR_XREF_BOOKNO ON JL_KR_XREF (BOOKNO, JAILOGNO);

-- Suicide, medical and other watches of a booking.
CREATE TABLE KRWatchLog (
  BookNo varchar(15) COLLATE NOCASE,
  EcsoId varchar(15) COLLATE NOCASE,
  WatchTypeFKey varchar(22),
  WatchStart datetime,
  WatchStartPerNo varchar(15) COLLATE NOCASE,
  WatchEnd datetime,
  WatchEndPerNo varchar(15) COLLATE NOCASE,
  Suspend bit DEFAULT 0,
  Complete bit DEFAULT 0,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRWatchLog_BookNo ON KRWatchLog (BookNo);

-- Dietary and other requirements of a booking row (FK_KRUniqueKey), each
-- valid between two optional dates.
CREATE TABLE KRSpecialRequirements (
  FK_KRUniqueKey varchar(22) NOT NULL,
  FK_SRUniqueKey varchar(22),
  StartDate datetime,
  EndDate datetime,
  Comments text COLLATE NOCASE,
  AddedByPerno varchar(15) COLLATE NOCASE,
  AddedOn datetime,
  LastModifiedBy varchar(15) COLLATE NOCASE,
  LastModifiedOn datetime,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_KRSpecialRequirements_Booking ON KRSpecialRequirements (FK_KRUniqueKey);

-- Skills of a booking row, and its work-program assignments with the log
-- of removals from them.
CREATE TABLE InmateSkillsXRef (
  UniqueKey varchar(22) NOT NULL PRIMARY KEY,
  SkillFKey varchar(22) NOT NULL,
  InmateFKey varchar(22) NOT NULL
);
CREATE INDEX IX_InmateSkillsXRef_Inmate ON InmateSkillsXRef (InmateFKey);

CREATE TABLE InmateProgramAssignments (
  InmateFKey varchar(22) NOT NULL,
  ProgramTypeFKey varchar(22),
  AssignedOn datetime,
  AssignedByFKey varchar(22),
  RemovedOn datetime,
  RemovedByFKey varchar(22),
  RemovalReason text COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_InmateProgramAssignments_Inmate ON InmateProgramAssignments (InmateFKey, RemovedOn);

CREATE TABLE ProgramUnassignLog (
  InmateFKey varchar(22),
  RemovedBy varchar(22),
  RemovedDateTime datetime,
  RemovalReason text COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

-- Time adjustments of a booking's sentences and the cases each applies to.
CREATE TABLE SentenceAdjustments (
  AdjustmentID int,
  BookNo varchar(15) COLLATE NOCASE,
  AdjustmentTime datetime,
  AdjustmentKind int,
  AdjustmentScope int,
  AdjustmentAmount float,
  AdjustmentComments text COLLATE NOCASE,
  AdjusterName varchar(60) COLLATE NOCASE,
  AdjusterID varchar(15) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_SentenceAdjustments_BookNo ON SentenceAdjustments (BookNo, AdjustmentID);

CREATE TABLE SentenceAdjCaseList (
  AdjustmentID int,
  BookNo varchar(15) COLLATE NOCASE,
  CaseNo varchar(15) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_SentenceAdjCaseList_BookNo ON SentenceAdjCaseList (BookNo, AdjustmentID);

-- Wanted-person queries sent to the crime information center for a booking
-- row (Inmate_FKey); the replies are stored in Quentar..CicReplies.
CREATE TABLE CICRequest (
  CICRequest_FKey varchar(40),
  EmpMast_FKey varchar(15) COLLATE NOCASE,
  Inmate_FKey varchar(22),
  RequestDate datetime,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_CICRequest_Inmate ON CICRequest (Inmate_FKey, RequestDate);

-- Population totals of a facility reported by the DOC jail service.
CREATE TABLE DOCTotals (
  FACICODE varchar(10) COLLATE NOCASE,
  REPORTDATE datetime,
  CATEGORY varchar(20) COLLATE NOCASE,
  STATUS varchar(20) COLLATE NOCASE,
  GENDER varchar(1) COLLATE NOCASE,
  RACE varchar(2) COLLATE NOCASE,
  ADULT bit,
  TOTAL int,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
CREATE INDEX IX_DOCTotals_FaciCode ON DOCTotals (FACICODE, REPORTDATE);

-- Errors the booking screens record.
CREATE TABLE ErrorLog (
  [DATE] datetime,
  [TIME] datetime,
  DESCRIPTION text COLLATE NOCASE,
  MODULE varchar(60) COLLATE NOCASE,
  ERRORPLACE varchar(100) COLLATE NOCASE,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
