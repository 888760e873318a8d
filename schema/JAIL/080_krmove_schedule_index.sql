-- The movement list of one facility, newest scheduled first: the day of the
-- scheduled date and the time of day of the scheduled time, as the list's
-- window and order take them. Only SQLite's own functions, so that any tool
-- can write the table and check the file.

CREATE INDEX IX_KRMOVE_FACI_SCHEDULEDAY ON KRMOVE (FACICODE, datetime(SCHMOVDATE, 'start of day'), time(SCHMOVTIME));
