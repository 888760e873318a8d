-- Expungement records of the person index: an expunged booking is moved to
-- one of them. The first is complete; the second has no date of birth, so
-- that an expungement into it is refused.
INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, DOB, RACE, SEX, HEIGHT, WEIGHT, HAIR, EYES, APPROX_AGE, KARROW, JAILHIST,
                 UNIQUEKEY)
VALUES ('HCSO00MNI990001', 'EXPUNGED', 'RECORD', NULL, '1970-01-01 00:00:00', 'U', 'U', '000', '0', 'XXX', 'XXX', 56, 0, 0,
        'DemoExpungeRecord00001'),
       ('HCSO00MNI990002', 'EXPUNGEMENT', 'NO', 'BIRTHDATE', NULL, 'U', 'U', '000', '0', 'XXX', 'XXX', NULL, 0, 0,
        'DemoExpungeRecord00002');
INSERT INTO MNI_ADD (ECSOID, HOUSENU, STREET, CITY, STATE, ZIP, CURRENTADD, [DATE], UNIQUEKEY)
VALUES ('HCSO00MNI990001', '1', 'COURTHOUSE SQ', 'HALVERN', 'OH', '45601', 1, '2020-01-01 00:00:00', 'DemoExpungeAddress0001');
