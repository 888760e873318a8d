-- Demo master configuration: the agencies (the sheriff's office is the
-- primary one, with its logo), their numbers, shared settings, the
-- configuration lists of the suite and the custom texts of the jail forms.

INSERT INTO CFGAGNCY (ORG, ORG_ABBREV, ORG_COUNTY, ORG_STATE, ORG_STATEA, ORG_HEAD, ORG_TITLE, ORG_ADD, ORG_CITY,
  ORG_ZIP, ORG_MADD, ORG_MCITY, ORG_MSTATE, ORG_MZIP, ORG_PHONE, ORI, Pop_Served, "PRIMARY", ServerKey, UseNIBRS,
  UNIQUEKEY) VALUES
  ('HALVERN COUNTY SHERIFF''S OFFICE', 'HCSO', 'HALVERN', 'OHIO', 'OH', 'MARGARET A. DOYLE', 'SHERIFF',
   '100 COURTHOUSE SQ', 'HALVERN', '45601', 'P.O. BOX 100', 'HALVERN', 'OH', '45601', '(740)555-0100', 'OH0590000',
   61250, 1, 'HV1', 1, '1hLm3Cw0XbB9Qk2Rt5Vn7A'),
  ('ASHBY POLICE DEPARTMENT', 'APD', 'HALVERN', 'OHIO', 'OH', 'THOMAS REED', 'CHIEF OF POLICE', '20 MAIN ST', 'ASHBY',
   '45602', NULL, NULL, NULL, NULL, '(740)555-0200', 'OH0590100', NULL, 0, 'HV1', 0, '2pQr8Sx1YcC4Lm9Tu6Wo3B'),
  ('MARLOW POLICE DEPARTMENT', 'MPD', 'HALVERN', 'OHIO', 'OH', 'JANET KOWALSKI', 'CHIEF OF POLICE', '5 RIVER RD',
   'MARLOW', '45603', NULL, NULL, NULL, NULL, '(740)555-0300', 'OH0590200', 4100, 0, 'HV2', 0, '1XCfL3qq9DGeyvqQPeggsB');

INSERT INTO CFGLOGO (AGENCY, AGENCYLOGO, UNIQUEKEY) VALUES
  ('1hLm3Cw0XbB9Qk2Rt5Vn7A', X'@LOGO', '3pAQV4PCAOWadWKF2YTSU7');

INSERT INTO CfgNextNumber (TYPE, AGENCY, ServerKey, DESCRIPTION, NUMBERFORMAT, NEXTNUMBER, RESETYEARLY, LASTYEAR, UNIQUEKEY) VALUES
  ('KRN', 'HCSO', NULL, 'Booking number', 'HCSO[YY]KRN[NNNNNN]', 500001, 0, NULL, '0cZHgvJZtKLpFGsiSE6OtM'),
  ('JLG', 'HCSO', NULL, 'Jail log entry', 'JLG[YY][NNNNNNN]', 1, 1, NULL, '1AEb0epw6LFwg19DBgWAc5'),
  ('JIN', 'HCSO', NULL, 'Jail incident report', 'JIN[YY]-[NNNNN]', 1, 1, NULL, '0OS1K3HdGrZDnCRUPSCcGn'),
  ('KRN', 'APD', NULL, 'Booking number', 'APD[YY]KRN[NNNNNN]', 1, 0, NULL, '1Av{0MOdpCbQkcIC0Z7nla');

INSERT INTO CfgServer (ServerKey, ServerName, Description, UniqueKey) VALUES
  ('HV1', 'HALVERN-SQL1', 'County data center', '3xC8yR18h1MZbC05RQpAka'), ('HV2', 'MARLOW-SQL', 'Marlow police department', '36HmooW0wB{eTPbvhmQ6iH');

INSERT INTO CfgAGNCYAPP (ORG_ABBREV, APPLICATION, UniqueKey) VALUES
  ('HCSO', 'JAIL', '0l2FzUIb0HkiI2TtvVonbb'), ('HCSO', 'RMS', '0|YjGxU{GjfIFY4OloRdyM'), ('APD', 'RMS', '1GZ39LhZVeAIXXCGc9|55y');

INSERT INTO CFGDIVISIONS (DIVISION, ORG_ABBREV, UNIQUEKEY) VALUES
  ('DETENTION', 'HCSO', '0DivDetention000000001'), ('PATROL', 'HCSO', '0DivPatrol000000000002'),
  ('COURT SERVICES', 'HCSO', '0DivCourtServices00003');

INSERT INTO CFGUNIT (ORG_ABBREV, ORG_UNIT, DESCRIPTION, GEO_PRIMARY_AREA, UNIQUEKEY) VALUES
  ('HCSO', 'BOOKING', 'Booking and intake', 'HC', '3oCHdrLwuzJMOPbFOvpx8d'), ('HCSO', 'CLASSIFICATION', 'Classification', 'HC', '0RQdQatyCkVNlbJ1gmIaG8'),
  ('HCSO', 'TRANSPORT', 'Transport', 'HC', '14EZrBOuuq5MMC|cKVZTFC'), ('HCSO', 'PATROL', 'Road patrol', 'HC', '3tgUL7vB3a3WjXdp8k17MK');

INSERT INTO CFGPUNIT (UNITPOS, DESCRIPTION, UNIQUEKEY) VALUES ('SUPERVISOR', 'Unit supervisor', '19ur50RnxBaxbgDvOJF4jN'),
  ('MEMBER', 'Unit member', '1NSb0F6SsmZhGe61ByMIQi');
INSERT INTO CFGRANK (RANK, DESCRIPTION, UNIQUEKEY) VALUES
  ('DEPUTY', 'Deputy', '1IbCLcxQAFJ3Jjdk2X3v0e'), ('CORPORAL', 'Corporal', '2ywd634A2drZwZAs93o2X1'), ('SERGEANT', 'Sergeant', '00eD|tDg31F4TvVil8F8VW'), ('LIEUTENANT', 'Lieutenant', '3x|55xANKRVPUa5Giweu|0'),
  ('CAPTAIN', 'Captain', '2FkPaIM7TWM41DODywYT7t');
INSERT INTO CFGPOSIT (POSITION, DESCRIPTION, UNIQUEKEY) VALUES ('DETENTION OFFICER', 'Detention officer', '1agdVi{s8QQR|xfJwp83Iy'),
  ('TRANSPORT OFFICER', 'Transport officer', '16zW0Dx5SF2H9Sn3hQWZeR');
INSERT INTO CfgTerminateReason (Description, UniqueKey) VALUES ('Resigned', '1r6W1UuhrflABoyMYG9J5H'), ('Retired', '1F3RBgU5{THoDwWQ6eo9su'), ('Dismissed', '3rFSVeC2O05hLrh6TJXcya');
INSERT INTO AREACODE (AREACODE, UNIQUEKEY) VALUES ('740', '0f9TwSa1RmFQBupzrQHBHo');

INSERT INTO SharedINI (VariableGroup, VariableId, VariableValue, UniqueKey) VALUES
  ('JuvenileAges', 'S', '18', '37wVBnf8AlGR55VG3DGXyt'),
  ('JuvenileAges', 'V', '18', '2LxNH5OEjxyf6egnD2uN8u'),
  ('JuvenileAges', 'General', '18', '1PetOKi5IciX8Un|612zkT'),
  ('Booking', 'InmateStatusMandatory', 'TRUE', '3AyeQuCpBDNsoIcHabkMtl'),
  ('Booking', 'PrintReleaseSheet', '2', '2ZRUgE0a{HhyRlcSgbuAJX'),
  ('Booking', 'KeepFromAtCellLevel', 'TRUE', '0aQ{AZzHmA54cZJ4Lg4W3W'),
  ('Karrow', 'ShowXFieldAsBarcodeOnWristBand', 'BOOKNO', '3|57H4HL2nZET7L7CZaIFd'),
  ('JailReports', 'CaptureSignatures', 'FALSE', '3FSD8K4qn36ojpMG3Wf0d{'),
  ('RMS_SectionCfg', 'Offense', 'TRUE', '3WdVFEKYBTZwcdVAY4aAcK'),
  ('RMS_SectionCfg', 'Arrest', 'TRUE', '3Zs8AlyT9Gzaj8XpRvsecm');

INSERT INTO CFGGOC (GOC, DESCRIPTION, UNIQUEKEY) VALUES
  ('ASLT', 'Assault', '0jyKk3wuzuu|ejd7Dg1Bzi'), ('BURG', 'Burglary', '1uMIGE2{WbWbJHR|eKA|sq'), ('DRUG', 'Drug offense', '1s15Ymj6AvMCuWdfP50RhB'), ('DUI', 'Driving under the influence', '0{gJ3Vwyr3AcwoAdRhTwCd'),
  ('THFT', 'Theft', '2anXrwk7g8B|oeMlscYtxo');

INSERT INTO FSS_AFIS (FSN, FSDESC, FCICCODEV, CHARGENUM, ACL, ACD, AON, ACTIVE, UNIQUEKEY) VALUES
  ('2903.13', 'ASSAULT', '1313', '2903.13A', 'M', '1', 'O', 1, '174q7Z7LETI2uE3GiKQ6Xu'),
  ('2911.12', 'BURGLARY', '2202', '2911.12A2', 'F', '2', 'O', 1, '21pDxGtlNDklckxb{Ts|ra'),
  ('2913.02', 'THEFT', '2399', '2913.02A1', 'M', '1', 'O', 1, '0A3LAjsl6FQpLsEXIXiEUc'),
  ('4511.19', 'OPERATING A VEHICLE UNDER THE INFLUENCE', '5404', '4511.19A1A', 'M', '1', 'O', 1, '1Qo|zrs6MxF6OUQoULKVpA'),
  ('2925.11', 'POSSESSION OF DRUGS (REPEALED NUMBERING)', '3562', '2925.11A', 'F', '5', 'O', 0, '1a0SEd|JhNtH53h{kM{9sl');

INSERT INTO CFGCustomReportText (OwnerModule, ReportName, ReportSection, Pos, ReportText, UniqueKey) VALUES
  ('Jail', 'Release Sheet', 'Footer', 1, 'I acknowledge that I have received all property listed above.', 'RelSheetFooter00000001'),
  ('Jail', 'Release Sheet', 'Footer', 2, 'Report any missing property to the shift supervisor before leaving.', '0E8XDaORb63SKSaqVsgqHN'),
  ('Jail', 'Property Receipt', 'Header', 1, 'Property taken from the inmate at booking.', '2EAj4BEmmd93yWmJKLISxx'),
  ('RMS', 'Offense Report', 'Header', 1, 'Not a jail text.', '2nm4yCoAF5TUTnf6o0TygQ');

INSERT INTO CFGRACE (CODE, DESCRIPT, IBRSCODE, UNIQUEKEY) VALUES ('W', 'White', 'W', '21iVMaT5ui{tjOoYnlCaLY'), ('B', 'Black', 'B', '1sI8VGYikk3LovHAIbtoff'),
  ('A', 'Asian', 'A', '06KjkeTRrOOc3VnCB5omXG'), ('I', 'American Indian', 'I', '2sEvKn{wTXFXMZw0PaID4H'), ('U', 'Unknown', 'U', '0kb3yRWLzvNk3S33X7U3Z4');
INSERT INTO CFGGEND (CODE, DESCRIPT, IBRSCODE, UNIQUEKEY) VALUES ('M', 'Male', 'M', '2EGAJzSszEy97SRRQ4mD{X'), ('F', 'Female', 'F', '1mztDjnN0reiZVmfrT6iL7'),
  ('U', 'Unknown', 'U', '2C2gFw2e|YwketaYwRaFEN');
INSERT INTO CFGHAIR (CODE, DESCRIPT, UNIQUEKEY) VALUES ('BLK', 'Black', '3uxWH2e0E8clrhdPE{JUNr'), ('BRO', 'Brown', '3qb9cO2TKL|Ac|AAe0BJIR'), ('BLN', 'Blond', '3nzU|{vNF0wrVx{{ENJI{Q'),
  ('GRY', 'Gray', '36Y|TTDjE{fC3KG1tIJd32'), ('RED', 'Red', '18cJZ2D9ZULt2nuTI90NtH');
INSERT INTO CFGEYES (CODE, DESCRIPT, UNIQUEKEY) VALUES ('BLU', 'Blue', '1ZiE6AkHjcaLXTQJ{Jsf59'), ('BRO', 'Brown', '3jZgLOH7HYaVNyabqOAjo0'), ('GRN', 'Green', '0GIaMxPfDDrEmuw9sPxfFr'),
  ('HAZ', 'Hazel', '0PtGoZo5bX9j|WFqaLry5M');
INSERT INTO CFGRACE_FBI (FBI_RACECODE, DESCRIPT, UNIQUEKEY) VALUES ('W', 'White', '3{1922rBeISn1lDxvs{YTa'), ('B', 'Black', '3VY1lfsMx8{1UEg0d0AKeL');
INSERT INTO CFGGEND_FBI (FBI_GENDCODE, DESCRIPT, UNIQUEKEY) VALUES ('M', 'Male', '33ONCNN0uItIf4p1qUiWHM'), ('F', 'Female', '2x95D0Hfr|gDxyZe|9SZ3d');
INSERT INTO CFGHAIR_FBI (FBI_HAIRCODE, DESCRIPT, UNIQUEKEY) VALUES ('BLK', 'Black', '1x0ZBhWb0|OKdEe7iKAbSO'), ('BRO', 'Brown', '0f5w76XWuI33eFtStYRIOv');
INSERT INTO CFGEYES_FBI (FBI_EYESCODE, DESCRIPT, UNIQUEKEY) VALUES ('BLU', 'Blue', '0ia5eJiHDR3j6FEqcyx|S6'), ('BRO', 'Brown', '1c72YMk6YOOX9zMTYifSWu');
INSERT INTO CFGGNXTN (CODE, DESCRIPT, UNIQUEKEY) VALUES ('JR', 'Junior', '2c0C4ddTNPOEsURnFLGnK9'), ('SR', 'Senior', '3bnPakKyxWZ{HmRmJVL7FS'), ('III', 'The third', '0r1YRFa1TCD|iMD3ulRCOf');
INSERT INTO CFGINTEL (CODE, DESCRIPT, UNIQUEKEY) VALUES ('INF', 'Informant', '3QroJaVypkgwazygI2WIZ1'), ('OBS', 'Officer observation', '056nxeXLhrqeXrwdJIu1HW');
INSERT INTO GANGCFG (NAME, DESCRIPT, UNIQUEKEY) VALUES ('RIVERSIDE CREW', 'Local street gang', '0mI7XEj7033fNLy|gfMFYg');
INSERT INTO CFGSTATE (CODE, DESCRIPT, CountryFKey, UNIQUEKEY) VALUES
  ('US', 'United States', NULL, 'StateUS000000000000001'), ('MX', 'Mexico', NULL, 'StateMX000000000000002'),
  ('OH', 'Ohio', 'StateUS000000000000001', '3vd0LGZBw2OJ63X|G8{Ci4'), ('IN', 'Indiana', 'StateUS000000000000001', '0lZ9yP9Sux5BLmPL21khn6'),
  ('JA', 'Jalisco', 'StateMX000000000000002', '1F2esMysJ9qbWW9Yig3K0I');
INSERT INTO CFGSTATES (State, StateName, UniqueKey) VALUES ('IN', 'Indiana', '0sGWug1yU29y4Ff0SRzYmG'), ('KY', 'Kentucky', '3v1fulB6Kuxw8LOP6xTY0F'),
  ('OH', 'Ohio', '0lZdvrgbLR2Mny3IGtR0Ak'), ('PA', 'Pennsylvania', '1iGW7Ce1ExTGJ0m6{weTuY'), ('WV', 'West Virginia', '0YfICX94zIf7Y573vmd87g');
INSERT INTO CfgCountry (Code, Description, UniqueKey) VALUES ('USA', 'United States', '1a{Iygs7doXFG|ptqb|8az'), ('MEX', 'Mexico', '3mUdiaF3oqSbtUbIciNfDW'),
  ('CAN', 'Canada', '0hC9{4twFOp4Sm1g4XLTJS');
INSERT INTO NCICCODE (CODE, DESCRIPT, UNIQUEKEY) VALUES ('1313', 'Simple assault', '1f5o1y73VgHnxUoDsEeaxB'), ('2202', 'Burglary', '1IPeSmbfV2xvtfSTh6jefV');
INSERT INTO VEHCLR (CODE, DESCRIPT, UNIQUEKEY) VALUES ('BLK', 'Black', '16vetCPCR8j7hJIo1o|74v'), ('WHI', 'White', '3xY7TYWoh32B5atBppzomb'), ('RED', 'Red', '2xwHA58mULbOpLlPD8olhC');
INSERT INTO VEHSTYLE (BODYSTYLE, DESCRIPT, UNIQUEKEY) VALUES ('4D', 'Sedan, 4 door', '0DOrqC1Hvt1O36wMbToM6{'), ('PK', 'Pickup', '1exLusp0Vz{QsL62571nF8'),
  ('VN', 'Van', '2t8uOPTXRFP62A3kH9Jy1O');
INSERT INTO CfgChoices (GroupID, ShortDescr, LongDescr, Priority, UniqueKey) VALUES
  ('MaritalStatus', 'S', 'Single', 1, '22XN19eEWbReM8ESWXU1m9'), ('MaritalStatus', 'M', 'Married', 2, '3nnVxaSEnqNtrvHDwkXFv8'),
  ('MaritalStatus', 'D', 'Divorced', 3, '3dHIMPWfYOlQIO3qaY2eU|'), ('Religion', 'N', 'None stated', 1, '3V4545hAxfxFfymDjJzD7p');
INSERT INTO CFGIBRS (CODE, DESCRIPT, UNIQUEKEY) VALUES ('13A', 'Aggravated assault', '3u4v|9LGwawOjq|qUJ0a|t'), ('220', 'Burglary', '1tXGfCzoliZlz6ZXfOMyB7');
INSERT INTO CFGIBRSChoices (GroupID, Code, Description, UniqueKey) VALUES
  ('Sex', 'M', 'Male', '003eySVMzmPilfpttVq|mH'), ('Sex', 'F', 'Female', '1ly6aupcAd{via072Wyrll'), ('Race', 'W', 'White', '1ZGiAo|MMWLGYE98Y9oY{O'), ('Race', 'B', 'Black', '3l7igpfwhsOTAJtmxDBGm{');
INSERT INTO CfgCourtTypes (CourtCode, CourtDesc, UniqueKey) VALUES ('CIR', 'Circuit court', '0sZi9OuchQBoRw2Hhe6RF9'),
  ('MUN', 'Municipal court', '3q6jQDwt8ewAl7wF9VTZB5');
INSERT INTO CfgSubjectResistanceChoices (Description, Priority, UniqueKey) VALUES ('None', 1, '13md28XmktDN14iCuqjCFR'),
  ('Passive', 2, '21vRnDbj{48aREmbpnUKLG'), ('Active', 3, '0W97E8rkQCsRg9gmPzvoT8');
INSERT INTO CfgPropertyType (PropertyType, Description, UCRCode, NIBRSCode, LastModified, ModifiedBy, UniqueKey) VALUES
  ('CASH', 'Money', 'A', '20', NULL, NULL, '1UiUa1io8dxmON{2PUxzQ7'), ('JEWEL', 'Jewelry', 'C', '17', NULL, NULL, '2Cn1Dwc3A6RVvigDxZUY|0'),
  ('PHONE', 'Mobile phone', 'H', '07', NULL, NULL, '0oxc{LfxuQ5vq3KO1kuLyf');
INSERT INTO CfgBusinessTypeStandard (Code, Description, UniqueKey) VALUES ('RET', 'Retail', 'BusStdRetail0000000001');
INSERT INTO CfgBusinessType (Code, Description, StandardFKey, UniqueKey) VALUES
  ('GROC', 'Grocery store', 'BusStdRetail0000000001', '0p20F{XWokAYDQGnBVJxgw');
