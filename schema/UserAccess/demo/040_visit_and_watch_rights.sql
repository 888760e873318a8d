-- Demo rights of the booking side's scheduled visits, visitation
-- restrictions, watches and special requirements: DEMO_FA holds them all,
-- the other demo officers none.

INSERT INTO UAMODULES (SUITE, MODULE, SECTION, LEVEL, MODULEDESC, SECTIONDESC, LEVELDESC, AVAILABLE, UNIQUEKEY) VALUES
  ('JAIL', 'KARROW', 'SCHED_VISIT', 'FA', 'Booking', 'Schedule visits', 'Full access', 1, 'F|Q0GxyiYr3C77VDngg77z'),
  ('JAIL', 'KARROW', 'SCHED_VISIT', 'XX', 'Booking', 'Schedule visits', 'No access', 1, 'SRbLIkcStwt0KJ8HVvcb|l'),
  ('JAIL', 'KARROW', 'SCHED_VISIT_DEL', 'FA', 'Booking', 'Delete scheduled visits', 'Full access', 1, 'aqQ1LeLvoaBJu37dxkKVVg'),
  ('JAIL', 'KARROW', 'SCHED_VISIT_DEL', 'XX', 'Booking', 'Delete scheduled visits', 'No access', 1, '8xj5yn36YllPKqlS17a54N'),
  ('JAIL', 'JAILVISIT', 'EDITRESTRICTION', 'FA', 'Visitation', 'Add, edit and cancel visitation restrictions', 'Full access', 1, '{5ydD8do1fN4PURIgfMW2F'),
  ('JAIL', 'JAILVISIT', 'EDITRESTRICTION', 'XX', 'Visitation', 'Add, edit and cancel visitation restrictions', 'No access', 1, 'WIsxg6vvF5NiG2ZmyYrimU'),
  ('JAIL', 'KARROW', 'SUSPEND_WATCH', 'FA', 'Booking', 'Suspend and resume watches', 'Full access', 1, 'IIo3U{BRdKTK161rhytsua'),
  ('JAIL', 'KARROW', 'SUSPEND_WATCH', 'XX', 'Booking', 'Suspend and resume watches', 'No access', 1, 'mjthpfLONEaZbIA5HJ|N3t'),
  ('JAIL', 'KARROW', 'COMPLETE_WATCH', 'FA', 'Booking', 'Complete watches', 'Full access', 1, 'O3|rY0HoPBgKNoSFcORW2h'),
  ('JAIL', 'KARROW', 'COMPLETE_WATCH', 'XX', 'Booking', 'Complete watches', 'No access', 1, '9OcO8mI5kTZp17VIZhoF{T'),
  ('JAIL', 'KARROW', 'ADD_SPEC_REQ', 'FA', 'Booking', 'Add and edit special requirements', 'Full access', 1, 'FFFZn|lcDp31rX232MSVoA'),
  ('JAIL', 'KARROW', 'ADD_SPEC_REQ', 'XX', 'Booking', 'Add and edit special requirements', 'No access', 1, '8pHMU|QsYACrknzXNB1Prm'),
  ('JAIL', 'KARROW', 'DEL_SPEC_REQ', 'FA', 'Booking', 'Delete special requirements', 'Full access', 1, 'OfDfbSXFKP6o3aAhk0lviG'),
  ('JAIL', 'KARROW', 'DEL_SPEC_REQ', 'XX', 'Booking', 'Delete special requirements', 'No access', 1, '7P{DzrSAQBNZFXrmpSKdQ2');

INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES
  ('9001', 'JAIL', 'KARROW', 'SCHED_VISIT', 'FA', 'Z|V4phqHm6rcH0z6Huy6IS'),
  ('9001', 'JAIL', 'KARROW', 'SCHED_VISIT_DEL', 'FA', 'aiBG3nZj1EXePz{iHHxRdK'),
  ('9001', 'JAIL', 'JAILVISIT', 'EDITRESTRICTION', 'FA', 'JG3Dxz8Uizf9iSVOpFFYVj'),
  ('9001', 'JAIL', 'KARROW', 'SUSPEND_WATCH', 'FA', 'M0gagsxrWOh8uBvf|zEyg0'),
  ('9001', 'JAIL', 'KARROW', 'COMPLETE_WATCH', 'FA', 'RMIJ{gEBgGruG5G17jVDHS'),
  ('9001', 'JAIL', 'KARROW', 'ADD_SPEC_REQ', 'FA', 'i{wCCc{mEZzYNfp7wMg4Gf'),
  ('9001', 'JAIL', 'KARROW', 'DEL_SPEC_REQ', 'FA', 'aIfXFTkBt{AQ5846PMxWTx');
