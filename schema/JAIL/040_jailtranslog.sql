-- The audit log: one row per audited action. KEY1 to KEY3 hold the record's
-- keys, NOTE1 the module, NOTE2 the action; EVENT is the ordinal of the
-- event kind (etAdd 0 ... etUnarchive 37).

CREATE TABLE JAILTRANSLOG (
  KEY1 varchar(50) COLLATE NOCASE,
  KEY2 varchar(50) COLLATE NOCASE,
  KEY3 varchar(50) COLLATE NOCASE,
  NOTE1 text COLLATE NOCASE,
  NOTE2 text COLLATE NOCASE,
  NOTE3 text COLLATE NOCASE,
  USER_ID varchar(25) COLLATE NOCASE,
  USER_KEY varchar(25) COLLATE NOCASE,
  EVENT int,
  EVENT_TABLE varchar(50) COLLATE NOCASE,
  EVENT_STAMP datetime,
  EVENT_DATE datetime,
  EVENT_TIME datetime,
  UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY
);
