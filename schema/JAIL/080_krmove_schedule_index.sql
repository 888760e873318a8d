-- requires functions: JustTheDate, JustTheTime
-- The movement list sorts by the scheduled date and time as the two date
-- functions give them; this index returns one facility's movements in that
-- order without sorting.

CREATE INDEX IX_KRMOVE_FACI_JUSTSCHEDULE ON KRMOVE (FACICODE, JustTheDate(SCHMOVDATE), JustTheTime(SCHMOVTIME));
