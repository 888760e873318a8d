-- A person's biometric records (fingerprints captured at booking); the
-- release counts them to decide whether the prints can be matched.
CREATE TABLE MNIBiometrics (
  UNIQUEKEY varchar(22) COLLATE NOCASE NOT NULL PRIMARY KEY,
  MNINo varchar(15) COLLATE NOCASE NOT NULL,
  BiometricType varchar(20) COLLATE NOCASE,
  CaptureDate datetime
);
CREATE INDEX MNIBiometrics_MNINo ON MNIBiometrics (MNINo);
