-- A person's approximate age as the person index records it (read when a
-- booking is expunged into an expungement record).
ALTER TABLE MNI ADD COLUMN APPROX_AGE int;
