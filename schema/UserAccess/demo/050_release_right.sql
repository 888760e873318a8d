-- Demo right of the release action: DEMO_FA may release inmates (a
-- supervisor's right); DEMO_LA may not.

INSERT INTO UAMODULES (SUITE, MODULE, SECTION, LEVEL, MODULEDESC, SECTIONDESC, LEVELDESC, AVAILABLE, UNIQUEKEY) VALUES
  ('JAIL', 'KARROW', 'AUTH_RELEASE', 'FA', 'Booking', 'Release inmates', 'Full access', 1, 'RelAuthFullAccess00001'),
  ('JAIL', 'KARROW', 'AUTH_RELEASE', 'XX', 'Booking', 'Release inmates', 'No access', 1, 'RelAuthNoAccess0000001');

INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES
  ('9001', 'JAIL', 'KARROW', 'AUTH_RELEASE', 'FA', 'RelAuthDemoFA000000001');
