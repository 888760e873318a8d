-- Demo jail configuration: dorms, cells and beds of each facility, property
-- locations with their containers, log codes, case and charge states,
-- classification and other look-up lists.

INSERT INTO CFGCPR (CLASS, DESCRIPT, UNIQUEKEY) VALUES
  ('MAX', 'Maximum security', '2aJXTzxg5BNJn5U1qLGdJ6'), ('MED', 'Medium security', '0cJ2SbUZ8SGWQPFe|kmBC4'), ('MIN', 'Minimum security', '0BAMnennLhgw9n3uWHESrB');

INSERT INTO CFGLOG (LOGCODE, CODEDESC, ConsulateNotificationLogCode, UNIQUEKEY) VALUES
  ('GEN', 'General entry', 0, '35z2sD4Q8Nlr|HT0{gV1gX'),
  ('HC', 'Head count', 0, '3hAUbhTLiY7Kp{QeOFEIV9'),
  ('MED', 'Medical', 0, '0wDTUrOtpd2bNklvspL6ot'),
  ('WATCH', 'Watch started or ended', 0, '1cuE47UMz4JhC1KGRNvWEU'),
  ('WSUSP', 'Watch suspended', 0, '0tqV0XC5JqGSQLaB8{QXRG'),
  ('WRES', 'Watch resumed', 0, '3y82FMdPyUn2QKXNCw|wji'),
  ('CONS', 'Consulate notification', 1, '17Nsn0{e4n9uSnQQDZi5AQ');

INSERT INTO CFGCASST (CASE_STATUS_CODE, CASE_STATUS_DESC, UNIQUEKEY) VALUES
  ('FEL', 'Felony', '2eGbDwDOO3wCM{RKObY6F6'), ('MIS', 'Misdemeanor', '1tXAki19zwug0Y5DFff2xL'), ('TRF', 'Traffic', '0B0Bff|zIiN9IsL32G2ZCl'), ('ORD', 'Ordinance', '2{rJzvLTUje0mghbY|f5q7');

INSERT INTO CFGCHRST (CHARGE_STATUS_CODE, CHARGE_STATUS_DESC, UNIQUEKEY) VALUES
  ('OPEN', 'Open', '0FU3OIOM9cfYmTgTyPXLjY'), ('BOND', 'Bonded out', '2VcbjCp{WlXkiqnXQp6ujK'), ('SENT', 'Sentenced', '18wnINZDY7Z1ilyJjedRWY'), ('DISM', 'Dismissed', '2UwKai6s6BWjboUqImVF97'),
  ('NOLP', 'Nolle prosequi', '38KK6BuNDzFitIOJnbgpPp');

INSERT INTO CFGCUSTODYLEVELS (LevelName, Description, UniqueKey) VALUES
  ('Maximum', 'Maximum custody', '1'), ('Medium', 'Medium custody', '2'), ('Minimum', 'Minimum custody', '3');

INSERT INTO CFGDORMS (FACILITYID, DORMCODE, DORMDESC, UNIQUEKEY) VALUES
  ('MAIN', 'A', 'Pod A - General population', '1CqwYr2V2ZurIl9u{91qoL'),
  ('MAIN', 'B', 'Pod B - General population', '2NmkzS0zqZjmQpJ1YXWV4c'),
  ('MAIN', 'C', 'Pod C - Medium custody', '0Q|k0lq0zhSBEnfhQ3Vpwm'),
  ('MAIN', 'D', 'Pod D - Maximum custody', '2wv{rXgC5bLkpIUxVhbqEX'),
  ('ANNEX', 'N1', 'North dorm 1', '2|AVYMIbRYdDUoOr91pvEF'),
  ('WRC', 'W1', 'Work release dorm', '1VOzYWkoTLrBTKH|V0smmn'),
  ('JDC', 'J1', 'Juvenile unit', '0K0Pq7hK3PufUqJiM5KyMu');

INSERT INTO CFGCELL (CELLKEY, FACILITYID, FACILITY, DORMCODE, PHASE, TOWER, FLOOR, POD, CELLNO, CELLTYPE, ALLOW,
  ALLOWMANY, ONCELL, MAXALLOW, AVAILABLE, SUN_FROM, SUN_TO, SAT_FROM, SAT_TO, MaintenanceHold, CfgCustodyLevelsFKey,
  UNIQUEKEY) VALUES
  (10101, 'MAIN', 'Halvern County Main Jail', 'A', '1', 'EAST', '1', 'A', '101', 'DOUBLE', 2, 0, 0, 2, 1,
   '1899-12-30 13:00:00', '1899-12-30 15:00:00', '1899-12-30 09:00:00', '1899-12-30 11:00:00', 0, NULL, '002HWMYo1Ph5dmdtRrRzuk'),
  (10102, 'MAIN', 'Halvern County Main Jail', 'A', '1', 'EAST', '1', 'A', '102', 'DOUBLE', 2, 0, 0, 2, 1,
   NULL, NULL, NULL, NULL, 0, NULL, '3SWm6K{LPt2JQlK1b8Anop'),
  (10103, 'MAIN', 'Halvern County Main Jail', 'A', '1', 'EAST', '1', 'A', '103', 'QUAD', 4, 0, 0, 4, 1,
   NULL, NULL, NULL, NULL, 1, NULL, '3Ty6|2fHESNYZBjxYCilgN'),
  (11101, 'MAIN', 'Halvern County Main Jail', 'B', '1', 'EAST', '1', 'B', '101', 'DOUBLE', 2, 0, 0, 2, 1,
   NULL, NULL, NULL, NULL, 0, '3', '0wfouEBwk51XPvV60LWLKa'),
  (12101, 'MAIN', 'Halvern County Main Jail', 'C', '1', 'WEST', '2', 'C', '101', 'DOUBLE', 2, 0, 0, 2, 1,
   NULL, NULL, NULL, NULL, 0, '2', '39uuQeMQ6yydeqPUWQNpAK'),
  (13101, 'MAIN', 'Halvern County Main Jail', 'D', '2', 'WEST', '2', 'D', '101', 'SINGLE', 1, 0, 0, 1, 1,
   NULL, NULL, NULL, NULL, 0, '1', '0|zOZAJVAGiOcCBuzEgQno'),
  (20101, 'ANNEX', 'North Annex Detention Center', 'N1', '1', 'NORTH', '1', 'N1', '101', 'DOUBLE', 2, 0, 0, 2, 1,
   NULL, NULL, NULL, NULL, 0, NULL, '3wFL3sJ3pc|13|arGCITW4'),
  (20102, 'ANNEX', 'North Annex Detention Center', 'N1', '1', 'NORTH', '1', 'N1', '102', 'DOUBLE', 2, 0, 0, 2, 1,
   NULL, NULL, NULL, NULL, 0, NULL, '3fjmL1t|ISWKMQK0L8PSaA'),
  (30101, 'WRC', 'Work Release Center', 'W1', '1', 'WEST', '1', 'W1', '101', 'DORM', 8, 1, 0, 8, 1,
   NULL, NULL, NULL, NULL, 0, NULL, '1hc9vbNvOn41H7NG2mJVAe'),
  (40101, 'JDC', 'Juvenile Detention Center', 'J1', '1', 'SOUTH', '1', 'J1', '101', 'SINGLE', 1, 0, 0, 1, 1,
   NULL, NULL, NULL, NULL, 0, NULL, '0E9i5SVd1sGVwVwztxaf3u'),
  (40102, 'JDC', 'Juvenile Detention Center', 'J1', '1', 'SOUTH', '1', 'J1', '102', 'SINGLE', 1, 0, 0, 1, 1,
   NULL, NULL, NULL, NULL, 0, NULL, '2P2gBPb52|SyIR5lf6Rp5x');

INSERT INTO CFGBED (CELLKEY, CELLNO, BEDNO, BEDDESC, AVAILABLE, UNIQUEKEY) VALUES
  (10101, '101', 1010101, 'Bed 1', 1, '1U{b3GfmJBQhq8Qj69XHSg'), (10101, '101', 1010102, 'Bed 2', 1, '0R76fV2|atzKHegf5xqihN'),
  (10102, '102', 1010201, 'Bed 1', 1, '1HcbgjPEMkYHbnoUzhizmK'), (10102, '102', 1010202, 'Bed 2', 1, '3oBczkLrd6xSqlJrv5fB8m'),
  (10103, '103', 1010301, 'Bed 1', 1, '08HSio|pTJfu|NAgRaYmT7'), (10103, '103', 1010302, 'Bed 2', 1, '2pmkQHsver23uZOq5obcNp'),
  (10103, '103', 1010303, 'Bed 3', 1, '3For9TPNMMe|scISOqT57B'), (10103, '103', 1010304, 'Bed 4', 1, '1V2YjO8kj4yARC8AyUTSmz'),
  (11101, '101', 1110101, 'Bed 1', 1, '3KFHuj4zHBxWq9U1HPYtCc'), (11101, '101', 1110102, 'Bed 2', 1, '0RYV58AmLctlZDNk{rNZEg'),
  (12101, '101', 1210101, 'Bed 1', 1, '0HbOFF|y7DDts3NNDC|qh5'), (12101, '101', 1210102, 'Bed 2', 1, '04wg{Aztl16{uvS9W1KF7K'),
  (13101, '101', 1310101, 'Bed 1', 1, '2N4MlwXMKXwCZGJregY8i0'),
  (20101, '101', 2010101, 'Bed 1', 1, '0H|1KyQvV8a7lltvUdAJJt'), (20101, '101', 2010102, 'Bed 2', 1, '1tI61QENg0uB8kljR1RHR3'),
  (20102, '102', 2010201, 'Bed 1', 1, '1bkVz84gzaNsQrzOmQTSrl'), (20102, '102', 2010202, 'Bed 2', 1, '0upFpGV9kiM5dBNd9VySh2'),
  (30101, '101', 3010101, 'Bed 1', 1, '14ItYXqt2QmCgzuXLpFuy{'), (30101, '101', 3010102, 'Bed 2', 1, '1jk3CpWcr2UQg1zF6j7BST'),
  (30101, '101', 3010103, 'Bed 3', 1, '0PP3M8gsNI3FLq4nVjwcKw'), (30101, '101', 3010104, 'Bed 4', 1, '2vJ74NEwN6LTvsOWjxt3f2'),
  (40101, '101', 4010101, 'Bed 1', 1, '0nLF2io6xUvmd1dKhgRjIM'), (40102, '102', 4010201, 'Bed 1', 1, '3jqAv2vxUrUTAlfy5|EoAg');

INSERT INTO CFGBOOTHS (FACILITYID, BOOTH, DESCRIPTION, ACTIVE, UNIQUEKEY) VALUES
  ('MAIN', 'V1', 'Visiting booth 1', 1, '2qEhBCiutGBDwjh68SQZWO'), ('MAIN', 'V2', 'Visiting booth 2', 1, '1J8NvO3Dc42UEexLVayCWM'),
  ('MAIN', 'ATT', 'Attorney room', 1, '3FfWlV5FUKTux95kf7LAVC'), ('ANNEX', 'V1', 'Visiting booth 1', 1, '319mhROzWpyq6FCW|9o{x6');

INSERT INTO CFGPROPL (LOCKEY, FACILITYID, LOCATIONCODE, LOCATION, ALLOW, ONLOC, AVAILABLE, DEFAULTLOCATION, UNIQUEKEY) VALUES
  (1, 'MAIN', 'BIN-A', 'Property room, shelf A', 3, 1, 1, 1, '1ZlpGgKAGyohIjOt1D68QH'),
  (2, 'MAIN', 'BIN-B', 'Property room, shelf B', 2, 2, 0, 0, '0hMKPuip78TywLqHG|mHnv'),
  (3, 'MAIN', 'SAFE', 'Property safe', 2, 0, 1, 0, '1cTiTb9izDNyJO3F|8wWT9');

INSERT INTO CFGPROPC (CONTAINERID, LOCKEY, LOCATIONCODE, CONTAINER, AVAILABLE, UNIQUEKEY) VALUES
  (1, 1, 'BIN-A', 'Bag A-1', 0, '0zLP2cA9njLo1ls0kxQFBO'), (2, 1, 'BIN-A', 'Bag A-2', 1, '1jv3Iwvacx9JpOOCveapso'), (3, 1, 'BIN-A', 'Bag A-3', 1, '2yZxLJ3Ii7|M80YWKR7ru5'),
  (1, 2, 'BIN-B', 'Bag B-1', 0, '3L3L5PfD7{TZf57yqC|rZM'), (2, 2, 'BIN-B', 'Bag B-2', 0, '0VQsBfX0KwpGCGTqnZM|eW'),
  (1, 3, 'SAFE', 'Envelope S-1', 1, '07uaooUwWaNcppLUrZvgBs'), (2, 3, 'SAFE', 'Envelope S-2', 1, '1r7wstV5UOJaI7RVOXzCwk');

INSERT INTO CFGMEDSVC (MEDSVC, DESCRIPTION, COST, UNIQUEKEY) VALUES
  ('SICK', 'Sick call', 10.00, '3lfHok3pKvxIT3cyvHgbwn'), ('DENT', 'Dental visit', 15.00, '1nP{{JqwonnKr7nP95kXWm'), ('RX', 'Prescription', 5.00, '3923vaaEGOAzNiNdRbCDYt');

INSERT INTO CFGMEDICATION (MEDICATIONNO, MEDICATIONNAME, DOSAGE, UNIQUEKEY) VALUES
  ('M001', 'Acetaminophen', '500 mg', '13aa0m1v951QjBehPa53pu'), ('M002', 'Ibuprofen', '200 mg', '1r4pPrK7Vw2fe{tAAhBO5a'), ('M003', 'Insulin', 'per chart', '1Ru8VilWeD9XqDYQ1LsDjp'),
  ('M004', 'Lisinopril', '10 mg', '1lUwyPq1KRL2UR1jkIRsi6'), ('M005', 'Metformin', '500 mg', '053hlsfrhKn|4I3xELMc1v');

INSERT INTO CFGMEDINTERACTION (MEDICATION1, MEDICATION2, DESCRIPTION, UNIQUEKEY) VALUES
  ('M002', 'M004', 'Ibuprofen may reduce the effect of lisinopril', '0UUlpQFhBDTXMdjboFZcb1');

INSERT INTO CFGMEDLAB (LABCODE, DESCRIPTION, UNIQUEKEY) VALUES
  ('TB', 'Tuberculosis skin test', '08D81bH{KyVO8Jpx0pa|FA'), ('CBC', 'Complete blood count', '1oQfzcqt0LFHS6x79oTLtd');

INSERT INTO CFGWORKREL (WORKRELTYPE, DESCRIPTION, COLOR, UNIQUEKEY) VALUES
  ('DAY', 'Day work release', 65280, '2pZBJeyd{waNgMWdU1qKtG'), ('NIGHT', 'Night work release', 16776960, '1ztwgkEj{qrKbdofQ7wknu'), ('WKND', 'Weekend detail', 16711935, '2rpTCW8lwmmaPdxWzwHr0K');

INSERT INTO CFGGlobalFees (BookingFee, DailyFee, MedicalVisitFee, PrescriptionFee, IDCardFee, UNIQUEKEY) VALUES
  (25.00, 3.50, 10.00, 5.00, 2.00, '2aewY|mnnwiYJFUnulT6To');

INSERT INTO CFGINSCOUNTRYCODE (COUNTRY, COUNTRYCODE, Notification, FirstName, MiddleName, LastName, Street, City,
  State, Zipcode, Email, FaxNumber, PhoneNumber, UNIQUEKEY) VALUES
  ('UNITED STATES', 'US', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '1t5jTH9XamW8nmQQwuylvI'),
  ('MEXICO', 'MX', 1, 'ELENA', 'M', 'ORTIZ', '1 Consulate Plaza', 'COLUMBUS', 'OH', '43215', 'consulmex@example.org',
   '(614)555-0141', '(614)555-0140', '1zs8edK52LdxpR6Gvz71tM'),
  ('CANADA', 'CA', 0, 'DAVID', NULL, 'LEBLANC', '600 Lakeside Ave', 'CLEVELAND', 'OH', '44114', 'consul@example.ca',
   '(216)555-0191', '(216)555-0190', '2CaoQIwIeNdEYLtFKCrBX1'),
  ('GUATEMALA', 'GT', 1, 'JORGE', 'L', 'PEREZ', '25 Main St', 'CHICAGO', 'IL', '60601', 'consgt@example.org',
   '(312)555-0121', '(312)555-0120', '2tE6V4Tv1loGM6y|hDyfi|');

INSERT INTO CFGINMATESTATUS (INMATESTATUS, INMATESTATUSDESC, UNIQUEKEY) VALUES
  ('PT', 'Pre-trial', '3XjkXlX{FgKvegFbSbtVF3'), ('SN', 'Sentenced', '3CreqFUiZiWPlizVnsxGlB'), ('HD', 'Hold for other agency', '0hi0V1N8bMARNkIJhOlsPW'), ('WR', 'Work release', '2SayWd2vVRLrks13a2y5{k');

INSERT INTO CFGDISPOcodes (DISPOCODE, DISPOCODEDESC, UNIQUEKEY) VALUES
  ('GLTY', 'Guilty', '1hP|tqeEKOdYzQHcYIYGt3'), ('NGLT', 'Not guilty', '19G{bV62sZ6RTBEOHVd0hq'), ('DISM', 'Dismissed', '29Tt{xAfKUhIyK4Vd2Z1nq'), ('PLEA', 'Plea agreement', '3BPpH4d25u2bnZV1ue5BLw');

INSERT INTO CFGFINGERPRINT (FINGERPRINTCODE, DESCRIPTION, UNIQUEKEY) VALUES
  ('ARR', 'Arrest', '3C4HjcT5RpCzenAImT3hhW'), ('REG', 'Registration', '1oo{rlXj{qk8RQ7BGkNjAZ');

INSERT INTO CFGCHARGECODES_FBI (FBI_CHARGECODE, FBI_CHARGEDESC, UNIQUEKEY) VALUES
  ('13A', 'Aggravated assault', '3qJUMcv5SmUopz0{82bC7h'), ('23H', 'All other larceny', '0|IndFNUfSY9s9UOCFI3RE'), ('35A', 'Drug/narcotic violations', '1lSGcgWRmMVZPoc|r4O7Qj'),
  ('90D', 'Driving under the influence', '0TgYSIuPtIHsVi6M8um{tN');

INSERT INTO CFGRELATIONSHIP (RELATIONSHIP, UNIQUEKEY) VALUES
  ('ATTORNEY', '3v3oxrseiMfAnIa7PaDo2i'), ('CHILD', '3ulnacFWSCDx5wDAIA6Cg5'), ('FRIEND', '2sPju2n79d5LeEn2ZjX{9j'), ('PARENT', '3yzyKKf3JWv8pWhtt|RnBD'), ('SIBLING', '1kTvFkwedVLK9NsX5TUEiI'), ('SPOUSE', '08z4M30zjmq1micqf20EM5');

INSERT INTO CFGDLL (DLLNAME, DESCRIPTION, ACTIVE, UNIQUEKEY) VALUES
  ('Corduff2.dll', 'Sentencing', 1, '2L2vEJ5L|9vA3wqIT4OTkR'), ('Fenmoor.dll', 'Fingerprints', 0, '1mam7U2Jp{2QFahQOW6wIj');

INSERT INTO CFGVENDOR (VENDORNO, VENDORNAME, STREET, CITY, STATE, ZIP, PHONENO, EMAIL, COMMISSION, VENDORTAX,
  PRIMARYVENDOR, INTERFACETYPE, INTERFACE_DLL, ACTIVE, FILEPATH, UNIQUEKEY) VALUES
  ('V100', 'Tri-County Commissary Services', '12 Depot Rd', 'HALVERN', 'OH', '45601', '(740)555-0170',
   'orders@example.com', 0.15, 0.0725, 1, 'Synch', NULL, 0, NULL, '0Yr5BVqggUntBCfesPsUYf'),
  ('V200', 'Inmate Phone Company', '400 Tower Ave', 'COLUMBUS', 'OH', '43215', '(614)555-0110',
   'support@example.net', 0.10, 0.0, 0, 'File', NULL, 1, NULL, '0ZTxKiTAomTxCV69zv8wKF');

INSERT INTO CFGCLASS (CLASSCODE, CLASSDESC, UNIQUEKEY) VALUES
  ('GP', 'General population', '3PVdDpEF4lBUZaGp6J4s29'), ('PC', 'Protective custody', '0NBzOiJaSp2tJ{OSJ7XzC2'), ('AS', 'Administrative segregation', '1iZv|V5NT{XJ1Fxt7spn4D'),
  ('DS', 'Disciplinary segregation', '3gvzfA0g18axsCikoKs9{B');

INSERT INTO CFGINCHG (CHARGECODE, CHARGEDESC, PENALTY, UNIQUEKEY) VALUES
  ('101', 'Fighting', '10 DAYS', '3cc3{udYQmvmdWwTIzsYeP'), ('102', 'Disobeying an order', '5 DAYS', '2J9uEXNhXqrNG8{juuQoWB'),
  ('103', 'Possession of contraband', '15 DAYS', '1hx8VZskOZP3x8vGoecGk5'), ('104', 'Damage to property', 'RESTITUT', '2vev3cXeh3EPd7cIyifI0A');

INSERT INTO CFGINMATEIDTEMPLATES (TITLE, IDLAYOUT, ColorValue, MarginTop, MarginBottom, MarginLeft, MarginRight, UNIQUEKEY) VALUES
  ('HALVERN COUNTY JAIL', 'PORTRAIT', 16777215, 0.1, 0.1, 0.1, 0.1, '1|Ima97CJn0sfp151CgMfx'),
  ('HALVERN COUNTY JAIL - WORK RELEASE', 'LANDSCAPE', 12648384, 0.1, 0.1, 0.1, 0.1, '3MJI2KwitFB|jD9bqJdfXx');

INSERT INTO CFGEDUCATIONLEVEL (EducationLevel, UNIQUEKEY) VALUES
  ('NONE', '0EG|7KZ|OTQFP1Q98ISon7'), ('GRADE SCHOOL', '00c5wsEiz3Bfojik{TeL2m'), ('HIGH SCHOOL / GED', '15YjpZAO{{VHO4fNjLh8tO'), ('SOME COLLEGE', '2Mp{lFXXqxZELuBzQoJEyv'), ('COLLEGE DEGREE', '1r3gPfntRpd21AY6b5NBz6');

INSERT INTO CFGCUSTASSESSPOINTS (QUESTION, ANSWER, POINTS, UNIQUEKEY) VALUES
  ('A', 'None or misdemeanor', 0, '0{bphFJuTXotov2riPi19R'),
  ('A', 'Low or moderate felony', 2, '3DWxUd038O1dZjSqxBntQJ'),
  ('A', 'High felony', 4, '39|5M9j1|BElcTriH9RxXA'),
  ('A', 'Highest felony', 7, '1sNL3MYn77|ZZzqvPZpcVk'),
  ('B', 'None or misdemeanor', 0, '0xdY3c7tJlIYAWlNBnrMVW'),
  ('B', 'Low or moderate felony', 1, '2ALDGHeHmoq5kqbVtIiUev'),
  ('B', 'High or highest felony', 3, '1kOv|A7W6{K0Wk1KF1IFUz'),
  ('C', 'No escape or attempt', 0, '3myOTA3x|EZcZfch1Kn4HR'),
  ('C', 'Escape from minimum custody, over 1 year ago', 1, '1Y|f6LbubOflaC2e5c6BPH'),
  ('C', 'Escape from medium or maximum custody', 5, '2smaBASlZZvudYXWrxbK1h'),
  ('D', 'None', 0, '0s22gdIN7ClRAUcdF2wMxq'),
  ('D', 'Assaultive incident without weapon or injury', 2, '2YB{X3cHk2JD3t6i7OLa8q'),
  ('D', 'Assault with weapon or serious injury', 7, '0kZdBOMRYUO4rGYULnfwbG'),
  ('EE', 'No risk indicated', 0, '12l2JEE16H77aHDUhzee71'),
  ('EE', 'Potential victim', 1, '3rqjBm9LNDWdbZlZ9m2QCK'),
  ('EE', 'Potential aggressor', 3, '0vUUVPhSl9nl95BTyBkwDr'),
  ('E', 'None', 0, '0VjTyc1G2MlFBhim3I4gKs'),
  ('E', 'One', 1, '0YCDBUbhPwfiTKyhTwxFrU'),
  ('E', 'Two or more', 3, '1V9Vq{wIb0yw85XqzQQSfY'),
  ('F', 'No abuse', 0, '0Hj2rDYQkT3yFj46tSb4cf'),
  ('F', 'Abuse without serious disruption', 1, '3wI9jWbZiSNg1uL2G2JGS5'),
  ('F', 'Serious abuse', 2, '10iaqf7WPrSlw2F3s7axxN'),
  ('G', '36 or over', 0, '2kDkmeGsvTJw{oaaatQE8Z'),
  ('G', '26 to 35', 1, '2Aph0uu2P5UTgeu4{MxX04'),
  ('G', '25 or younger', 2, '3sv6Mrb0KPazkDB3fflZaI'),
  ('H', 'High school diploma or GED', 0, '1owHIc9zWm6hCFQNOijslC'),
  ('H', 'No diploma or GED', 1, '3miq|ktFjk6a5patANSK6I'),
  ('I', 'Employed or in school 6 months or more', 0, '0409CTfEEXwfKJvjm6eIVH'),
  ('I', 'Employed or in school less than 6 months', 1, '07NfSlNlEZ{{5cwbKjiIxZ'),
  ('I', 'Unemployed', 2, '30nLMj5v7g7xNSbwNPxrRk'),
  ('Aa', 'None or misdemeanor', 0, '2vz3Y6fCZA0pFA|6y69|k8'),
  ('Aa', 'Low or moderate felony', 2, '2pWSwo61T|jLfjCakZBNoF'),
  ('Aa', 'High felony', 4, '3rOTOeVDm84FVd7b5i7IEa'),
  ('Aa', 'Highest felony', 7, '3Sf|VIZK30IRlXM{CQGLPt'),
  ('Ba', 'None or misdemeanor', 0, '2eKYeouAY0J9eoyemiAwBP'),
  ('Ba', 'Low or moderate felony', 1, '2tCK0YwFeMquGZVi{nVYzq'),
  ('Ba', 'High or highest felony', 3, '3qVrLv1xLZ84OHQzNxAYYY'),
  ('Ca', 'No escape or attempt', 0, '2qHhH2u0tFC0P|8q95lcCU'),
  ('Ca', 'Escape from minimum custody, over 1 year ago', 1, '1UBNom5KMY0qmL|0JR3UiK'),
  ('Ca', 'Escape from medium or maximum custody', 5, '0hrLYdKfpGyvN2bHKDDWjC'),
  ('Da', 'None', 0, '2Zmz0ep1dLfHoNaQAY4eW{'),
  ('Da', 'Assaultive incident without weapon or injury', 2, '1Dlebe1eOBoQIdMqJiokiK'),
  ('Da', 'Assault with weapon or serious injury', 7, '0TjVEyrOCYFJIrNWIRJnB|'),
  ('EEa', 'No risk indicated', 0, '0XLEOFVhNAw{mHvS8AwrI1'),
  ('EEa', 'Potential victim', 1, '3GrqzlhC4PXNTmxWbv4C|I'),
  ('EEa', 'Potential aggressor', 3, '1FWGOBSUjG2W|2d5GUbi1d'),
  ('Ea', 'None', 0, '0BUOQ0bqcw6eu2yKsqk3Hb'),
  ('Ea', 'One', 1, '0m{{r7aM{gMtGo9NaHFBN1'),
  ('Ea', 'Two or more', 3, '1j|xwSJeE8WbI16NI0KPYk'),
  ('Fa', 'None', 0, '3{82omM0zdmNPEt4pnGwxY'),
  ('Fa', 'One', 1, '3zVLl8fZcRgEeHZaRbPKHK'),
  ('Fa', 'Two or more', 3, '3NAtGfhMwJQC5QRy0UABTg'),
  ('Ga', 'None', 0, '2|jRkcUX5|Hvdb1pCYnoWn'),
  ('Ga', 'Minor report', 1, '2n5CIBje8lyhKzMRxwsuEe'),
  ('Ga', 'Major report', 3, '2Ugj4jfk|9n5Ta1wataKbH'),
  ('Ha', '36 or over', 0, '1tg41wdTi|lsyD2HF|QNWH'),
  ('Ha', '26 to 35', 1, '3khD8mE02f5zWGOYZIXqII'),
  ('Ha', '25 or younger', 2, '1ZfcO9yOreqs6bemUwB43{'),
  ('Ia', 'Good participation or performance', 0, '1gc57IdCDkek0ew4ndY3Tq'),
  ('Ia', 'Poor participation or performance', 1, '3nFejHvtzjQqtefIdfejrQ'),
  ('Ia', 'Refuses to participate', 2, '2xF2fZ2PXXkdubMtW8T|G7');

INSERT INTO CFGPOPULATIONASSIGMENT (POPULATION_ASSIGMENT_CODE, POPULATION_ASSIGMENT_DESC, UNIQUEKEY) VALUES
  ('GP', 'General population', '1LQWIZ5TOX0{vZ6ZX{e|27'), ('PC', 'Protective custody', '3HPl1PvglJ0BbVfVT08KC4'), ('MED', 'Medical housing', '0RS8XdtuilbjIMXNftDxPx');

INSERT INTO cfg_userdef_forms (FORM_TYPE, FORM_NAME, FORM_DFM, FORM_RPT, UNIQUEKEY) VALUES
  (1, 'Short Classification Interview', NULL, NULL, '0ICoc7DhgrlnPf6u4Tjew1');

INSERT INTO CFGIncidentTypes (Description, UniqueKey) VALUES
  ('Assault', '0aLKw4dBIPL7cu47P2rqHV'), ('Contraband', '0rK7omBk2eF{WQuG0UjQEj'), ('Medical emergency', '0b1snzOUl6rNPYkEwUaSXd'), ('Property damage', '31b3LVCLQrQxzMk9x4v|z5');

INSERT INTO CFGSPECIALREQUIREMENTS (Description, MealService, UniqueKey) VALUES
  ('Diabetic diet', 1, '2t|MVk5V|dLVddxGgaO9et'), ('Vegetarian diet', 1, '3IVSiHLM|bAXM3j|cJqibG'), ('Lower bunk', 0, '3doEPoWIKPVhunnLxROuQh'), ('Wheelchair', 0, '2ServGOkjF0QSUjWy|wawU');

INSERT INTO CFGKEEPFROMTYPES (Description, UniqueKey) VALUES
  ('Co-defendant', '0F3GF7PDS2S0WkF978vs4|'), ('Gang', '3WCtC5vhnWMRZPvyS2Jj6g'), ('Victim', '1KgoTUza34vI{o42r6h92{'), ('Witness', '0jGvjdfJQvDZgoRLAfZo20');

INSERT INTO CFGLABELPRINTERS (Description, PageWidth, PageHeight, MarginTop, MarginBottom, MarginLeft, MarginRight,
  ColumnCount, RowSpacing, Portrait, ColumnPositions, UniqueKey) VALUES
  ('Booking desk wristband printer', 1.0, 11.0, 0.0, 0.0, 0.0, 0.0, 1, 0.0, 1, NULL, '1CjbQEM0K7uz48fzYxTM7Y'),
  ('Sheet labels 3 across', 8.5, 11.0, 0.5, 0.5, 0.19, 0.19, 3, 0.0, 1, '4826,74676,144526', '3Dyq{54BSPimnvbkKzCQEk');

INSERT INTO CFGCONDITIONATTITUDE (Description, UniqueKey) VALUES
  ('Calm', '3vsaluFrjo0EW4G5EFIswV'), ('Agitated', '0Vz{EDyxNyUCb06HjOZeA{'), ('Asleep', '1S33ANrI{YOKjfc8UdCg{t'), ('Crying', '28U4v8XCA|wiz2PXdbmuNa');

INSERT INTO CFGWATCHTYPE (Description, UniqueKey) VALUES
  ('Suicide watch', '3IkVo1IKpHJqqnLDKn|db1'), ('Medical watch', '3MAzanmGhsL5eYSPun8R9a'), ('Detox watch', '0Um7KW0n1QxGMQJxB{zEJs');

INSERT INTO CFGISSUEPROP (Description, Defaulted, UniqueKey) VALUES
  ('Blanket', 1, 'M3ep4GdrjHn0aD|VwRcCrb'), ('Jumpsuit', 1, '2yobn3BBXCgAbzlu8Y0Nqc'), ('Towel', 1, '11FqoPyo{5Oef7AqxBGa9I'),
  ('Sandals', 0, '0WBOaLtk5AAvO5SNgsXj4G');

INSERT INTO CFGISSUEPROPSIZE (Description, CfgIssuePropFKey, UniqueKey) VALUES
  ('S', '2yobn3BBXCgAbzlu8Y0Nqc', '0OOrp|Wl1dzxRXJZCPJ0mk'), ('M', '2yobn3BBXCgAbzlu8Y0Nqc', '2G9DRT|{qvyp5PLVdpMsU1'), ('L', '2yobn3BBXCgAbzlu8Y0Nqc', '1lWXQoxfj8JKy1VHO8csAs'),
  ('XL', '2yobn3BBXCgAbzlu8Y0Nqc', '2ZKNpmHaZzjAUJCiRDxwYP'), ('9', '0WBOaLtk5AAvO5SNgsXj4G', '13iMcqnvKB1Q142KFwvZdy'), ('11', '0WBOaLtk5AAvO5SNgsXj4G', '0USCzpxQhUJwPZohhBaCgA');

INSERT INTO CFGCHECKINOUTREASONS (CheckInOutReasonString, CheckOutReason, UNIQUEKEY) VALUES
  ('Court', 1, '31U7LZq5u3lZfy0e0Thz5E'), ('Hospital', 1, '3JJWduFaHgcgckMnarcpTV'), ('Work detail', 1, '3{uaUlwsqUn1K4I8v8{YfM'), ('Returned', 0, '3ePo71UsnbVmgDmGnAiLfG');

INSERT INTO CFGSUICTEST (SUIC_ID, SUIC_TEST_DESC, HIGHRISK, POINTS, ACTIVE, LOW_RANGE, HIGH_RANGE, UNIQUEKEY) VALUES
  (1, 'Suicide screening at intake', 1, 0, 1, 0, 8, '3YdsEWuzgGV81Z8viMWq1e'),
  (2, 'Former screening (retired)', 1, 0, 0, 0, 10, '1hYF0lj2afvPbGnq0hp4Nc'),
  (3, 'Suicide risk points screening', 0, 1, 1, 5, 10, '1S9eipsvB7mUxVKYreXXXw');

INSERT INTO CFGCTQ (MODULE_NUM, QID, ACTIVE, QUESTION, ANSWER, HIGHRISK, LOWPOINTS, HIGHPOINTS, UNIQUEKEY) VALUES
  (1, 1, 1, 'Has the inmate ever attempted suicide?', NULL, 1, 0, 5, '3SpvBtdDQQiVVHRa0xbHXD'),
  (1, 2, 1, 'Is the inmate thinking about killing himself or herself now?', NULL, 1, 0, 5, '2{XvcC20W{Rb71V{LCQt4q'),
  (1, 3, 1, 'Has the inmate recently lost a family member or close friend?', NULL, 0, 0, 2, '2wk4cegaz6zPP6ACAdDgbj'),
  (1, 4, 1, 'Is the inmate under the influence of alcohol or drugs?', NULL, 0, 0, 2, '227mSablecEJudjpVNspki'),
  (3, 1, 1, 'Has the inmate expressed thoughts of killing himself or herself?', NULL, 0, 4, 6, '3JvRB9OeyyMkpoWgWGP6yd'),
  (3, 2, 1, 'Has the inmate attempted suicide before?', NULL, 0, 3, 5, '3B3oGtAZ8PM4eAAD5eyO9Z'),
  (3, 3, 1, 'Does the inmate show signs of depression (crying, withdrawal)?', NULL, 0, 2, 4, '33mmPTDkcbNKivSopF|3wV'),
  (3, 4, 1, 'Is this the inmate''s first incarceration?', NULL, 0, 1, 3, '0ljYJINZe4CCz2KcwGOW5v'),
  (3, 5, 1, 'Has the inmate lost a job, home or relationship recently?', NULL, 0, 1, 3, '29KZdHF7OmtcKtZbWQ3pU0'),
  (3, 6, 1, 'Does the inmate have no family or friends to contact?', NULL, 0, 0, 2, '3BXZm93seh57PlpCx7|tLT');

INSERT INTO CFGPROGRAMTYPES (ProgramType, Description, UniqueKey) VALUES
  ('KIT', 'Kitchen', '0dH8cF2Aa9KvPwTz1yQm3E'), ('LAUN', 'Laundry', '0L18BzyvhTPcAv3Hrf7Pir'), ('GED', 'GED classes', '1VXk73lV4uJIw{Gfm38IqW');

INSERT INTO CFGPROGRAMSKILLS (Description, Active, UniqueKey) VALUES
  ('Cooking', 1, '3OFARZQtAdGmfb9{5enYKU'), ('Food safety', 1, '0PJkGfbObzRHHVZQCCvLMj'), ('Carpentry', 1, '352{gpuo8UNIOs3WzIMCk1'), ('Welding', 0, '3{Q66k4|IvUYYnPHvGC{08');

INSERT INTO CFGTRUSTYSTATUS (TRUSTY_STATUS, TRUSTY_STATUS_DESC, ACTIVE, UNIQUEKEY) VALUES
  ('KIT', 'Kitchen worker', 1, '2z150CTMkU4D1nDeXWO47G'), ('LAU', 'Laundry worker', 1, '0y1|CHOUSQ2H86O3LYJBdY'), ('OUT', 'Outside work crew', 1, '1E{vBdn7Wa{7Z4DmTHw3cB'),
  ('OLD', 'Former category', 0, '1Kp7F0Wqm5Pjn2xCPNE|QA');
