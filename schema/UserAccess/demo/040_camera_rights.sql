-- Demo rights of the jail configuration: DEMO_FA may add, edit and delete
-- the agency's IP cameras; DEMO_LA may only choose among them.

INSERT INTO UAMODULES (SUITE, MODULE, SECTION, LEVEL, MODULEDESC, SECTIONDESC, LEVELDESC, AVAILABLE, UNIQUEKEY) VALUES
  ('JAIL', 'JAILCFG', 'RUN', 'FA', 'Jail configuration', 'Run the jail configuration', 'Full access', 1, 'bfrP511oV4vI5IvG1xOPfQ'),
  ('JAIL', 'JAILCFG', 'RUN', 'XX', 'Jail configuration', 'Run the jail configuration', 'No access', 1, 'l1BSluWz14I6sZpvHcYjcN');

INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES
  ('9001', 'JAIL', 'JAILCFG', 'RUN', 'FA', 'dJxPX12gAVU0ACdcTen{HU'),
  ('9002', 'JAIL', 'JAILCFG', 'RUN', 'XX', 'javTSn3mw4vRFoChY9FL8y');
