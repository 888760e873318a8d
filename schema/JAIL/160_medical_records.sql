-- Records of a medical visit of a booking: prescribed items (KRPMItem),
-- the doses dispensed of each item (KRMdLog), follow-up appointments
-- (KRMedApt), laboratory tests (KRMedLab) and services (KRMedSvc). Each
-- row carries a readable number unique within its visit (and prescription,
-- and item) beside its integer sequence column; the unique indexes refuse
-- a number taken twice. The visit column is named "MedVisit No", with a
-- blank, as a site's tables name it.

CREATE TABLE KRPMItem (
  PresItem_No varchar(15) COLLATE NOCASE,
  PresItemInt int,
  BookNo varchar(15) COLLATE NOCASE,
  ECSOID varchar(15) COLLATE NOCASE,
  [MedVisit No] varchar(15) COLLATE NOCASE,
  PrescrptNo varchar(15) COLLATE NOCASE,
  MedicationNo varchar(15) COLLATE NOCASE,
  Dosage varchar(50) COLLATE NOCASE,
  Instructions text COLLATE NOCASE,
  StartDate datetime,
  EndDate datetime,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX UX_KRPMItem_Number ON KRPMItem (BookNo, [MedVisit No], PrescrptNo, PresItemInt);

CREATE TABLE KRMdLog (
  DispenseNo varchar(15) COLLATE NOCASE,
  DispenseInt int,
  BookNo varchar(15) COLLATE NOCASE,
  ECSOID varchar(15) COLLATE NOCASE,
  [MedVisit No] varchar(15) COLLATE NOCASE,
  PrescrptNo varchar(15) COLLATE NOCASE,
  PresItem_No varchar(15) COLLATE NOCASE,
  DispenseDateTime datetime,
  DispensedBy varchar(15) COLLATE NOCASE,
  Refused bit,
  Comments text COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX UX_KRMdLog_Number ON KRMdLog (BookNo, [MedVisit No], PrescrptNo, PresItem_No, DispenseInt);

CREATE TABLE KRMedApt (
  FollowUpNo varchar(15) COLLATE NOCASE,
  FollowUpInt int,
  BookNo varchar(15) COLLATE NOCASE,
  ECSOID varchar(15) COLLATE NOCASE,
  [MedVisit No] varchar(15) COLLATE NOCASE,
  AppointmentDateTime datetime,
  Reason varchar(100) COLLATE NOCASE,
  Completed bit,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX UX_KRMedApt_Number ON KRMedApt (BookNo, [MedVisit No], FollowUpInt);

CREATE TABLE KRMedLab (
  LabTestNo varchar(15) COLLATE NOCASE,
  LabTestInt int,
  BookNo varchar(15) COLLATE NOCASE,
  ECSOID varchar(15) COLLATE NOCASE,
  [MedVisit No] varchar(15) COLLATE NOCASE,
  MedLab varchar(15) COLLATE NOCASE,
  TestDateTime datetime,
  Result text COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX UX_KRMedLab_Number ON KRMedLab (BookNo, [MedVisit No], LabTestInt);

CREATE TABLE KRMedSvc (
  MedSvcNo varchar(15) COLLATE NOCASE,
  MedSvcInt int,
  BookNo varchar(15) COLLATE NOCASE,
  ECSOID varchar(15) COLLATE NOCASE,
  [MedVisit No] varchar(15) COLLATE NOCASE,
  MedSvc varchar(15) COLLATE NOCASE,
  ServiceDateTime datetime,
  Cost decimal(10, 2),
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX UX_KRMedSvc_Number ON KRMedSvc (BookNo, [MedVisit No], MedSvcInt);
