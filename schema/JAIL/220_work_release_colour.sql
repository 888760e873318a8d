-- The colour of a booking's work-release type, copied from the type
-- (CFGWORKREL.COLOR, as text) when the officer chooses it on the booking's
-- Classification tab.

ALTER TABLE KARROW ADD COLUMN workrelcolor varchar(20) COLLATE NOCASE;
ALTER TABLE KRHISTO ADD COLUMN workrelcolor varchar(20) COLLATE NOCASE;
