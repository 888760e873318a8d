-- Demo employee configuration.
INSERT INTO CFG_EMPMAST_ID_TYPE (IdType, Description, UniqueKey) VALUES ('BADGE', 'Badge', '3YiIm1lzZwT0IulKhQ7P9h'),
  ('STATE CERT', 'State certification', '3B27SBsuEsHeK6LApryzn3');
INSERT INTO CfgEmpMastHistType (Description, UniqueKey) VALUES ('Promotion', '0OXjkndEWUgklM3mt43Ss5'), ('Transfer', '3QDSM9Z4tZ|i6wlQhawyzU');
INSERT INTO CfgEmpMastHistFields (FieldName, DisplayName, UniqueKey) VALUES ('RANK', 'Rank', '1xkNOS0YhMU15VEkJ3fZFT'), ('UNIT', 'Unit', '3{jXuKvb5ZguRaW303GYrH');
INSERT INTO CfgTerminateReason (Description, UniqueKey) VALUES ('Resigned', '1Pty7X5rtBpPilnK2J349r'), ('Retired', '1mCjOdY{FRoV9qjfAgIBdd'), ('Dismissed', '1tkM3Q{u{M7hwUfCS0kkZP');
