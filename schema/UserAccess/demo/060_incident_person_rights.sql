-- Demo right of the incident persons dialog: DEMO_FA may make an added
-- inmate the primary inmate of an incident report; an officer without the
-- right ("XX", or no entry) may add inmates but not as the primary one.

INSERT INTO UAMODULES (SUITE, MODULE, SECTION, LEVEL, MODULEDESC, SECTIONDESC, LEVELDESC, AVAILABLE, UNIQUEKEY) VALUES
  ('JAIL', 'JAILINSID', 'ADD_PRIMARY_INM', 'FA', 'Incidents', 'Add the primary inmate', 'Full access', 1, 'IncAddPrimInmFullAcc01'),
  ('JAIL', 'JAILINSID', 'ADD_PRIMARY_INM', 'LA', 'Incidents', 'Add the primary inmate', 'Limited access', 1, 'IncAddPrimInmLimitAc01'),
  ('JAIL', 'JAILINSID', 'ADD_PRIMARY_INM', 'XX', 'Incidents', 'Add the primary inmate', 'No access', 1, 'IncAddPrimInmNoAcces01');

INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES
  ('9001', 'JAIL', 'JAILINSID', 'ADD_PRIMARY_INM', 'FA', 'IncAddPrimInmDemoFA001');
