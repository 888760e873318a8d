-- Demo officers for signing in to the movement module (their passwords are
-- set when the demo suite is made, see schema/suite/demosignin.h):
--   DEMO_FA     every movement right at full access, juvenile records
--   DEMO_LA     the movement rights at limited access, juvenile records
--   DEMO_XX     no access to the movement module
--   DEMO_NOJUV  every movement right at full access, no juvenile records

INSERT INTO EMPMAST (PERNO, SSN, FNAME, MNAME, LNAME, UNIT, RANK, NAME, EMPID, BADGE_NUMBER, PrimaryAgency, Office_No,
                     UniqueKey) VALUES
  ('9001', '900-11-0001', 'Avery', 'J', 'Holbrook', 'TRANSPORT', 'SERGEANT', 'Holbrook, Avery J', 'E9001', '901', 'HCSO',
   '555-0191', '2pWv0d7mgIL4dUdI{|rEEI'),
  ('9002', '900-11-0002', 'Lena', NULL, 'Marsh', 'BOOKING', 'DEPUTY', 'Marsh, Lena', 'E9002', '902', 'HCSO', '555-0192',
   '3TLMUaNSqqOCJE1Rjunvck'),
  ('9003', '900-11-0003', 'Tobias', 'K', 'Renner', 'CIVILIAN', 'CLERK', 'Renner, Tobias K', 'E9003', NULL, 'HCSO',
   '555-0193', '10QNmGoe4BbPbzYPVzA2P4'),
  ('9004', '900-11-0004', 'Priya', 'S', 'Castell', 'TRANSPORT', 'CORPORAL', 'Castell, Priya S', 'E9004', '904', 'HCSO',
   '555-0194', '0463WWJXpCUtzKiho8gkkg');

INSERT INTO Users (UserName, PerNo, WindowsUserName, UseWindowsAuthentication, EncryptedPassword, PwdLastChanged,
                   PwdChangeNow) VALUES
  ('DEMO_FA', '9001', NULL, 0, NULL, NULL, 0),
  ('DEMO_LA', '9002', NULL, 0, NULL, NULL, 0),
  ('DEMO_XX', '9003', NULL, 0, NULL, NULL, 0),
  ('DEMO_NOJUV', '9004', NULL, 0, NULL, NULL, 0);
