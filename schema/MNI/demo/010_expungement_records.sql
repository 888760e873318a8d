-- Expungement records of the person index: an expunged booking is moved to
-- one of them and takes its name, date of birth and description. They
-- describe nobody: race and sex are the configured "Unknown" codes and the
-- physical description is left empty. The date of birth is the nominal one
-- the agency gives its expungement record (an expungement needs one). The
-- first is complete; the second has no date of birth, so that an
-- expungement into it is refused.
INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, DOB, RACE, SEX, HEIGHT, WEIGHT, HAIR, EYES, APPROX_AGE, KARROW, JAILHIST,
                 UNIQUEKEY)
VALUES ('HCSO00MNI990001', 'EXPUNGED', 'RECORD', NULL, '1970-01-01 00:00:00', 'U', 'U', NULL, NULL, NULL, NULL, NULL, 0, 0,
        'DemoExpungeRecord00001'),
       ('HCSO00MNI990002', 'EXPUNGEMENT', 'NO', 'BIRTHDATE', NULL, 'U', 'U', NULL, NULL, NULL, NULL, NULL, 0, 0,
        'DemoExpungeRecord00002');
INSERT INTO MNI_ADD (ECSOID, HOUSENU, STREET, CITY, STATE, ZIP, CURRENTADD, [DATE], UNIQUEKEY)
VALUES ('HCSO00MNI990001', '1', 'COURTHOUSE SQ', 'HALVERN', 'OH', '45601', 1, '2020-01-01 00:00:00', 'DemoExpungeAddress0001');
