-- Each answer of a suicide test names its run (KRSUISUM.UNIQUEKEY), so
-- that two runs of a booking started within the same minute keep their
-- own answers. The run's booking, date and start time stay on the answer
-- as the suite's other programs read them.

ALTER TABLE KRSURRES ADD COLUMN SUISUM_FKEY varchar(22);
CREATE INDEX IX_KRSURRES_SUISUM ON KRSURRES (SUISUM_FKEY, QUESTION);
