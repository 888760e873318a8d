-- Demo rights of the incident report form: DEMO_FA approves incident
-- reports and may remove an incident's primary inmate; DEMO_LA may do
-- neither.

INSERT INTO UAMODULES (SUITE, MODULE, SECTION, LEVEL, MODULEDESC, SECTIONDESC, LEVELDESC, AVAILABLE, UNIQUEKEY) VALUES
  ('JAIL', 'JAILINSID', 'APPROVEREPORT', 'FA', 'Incidents', 'Approve incident reports', 'Full access', 1, 'IncApproveFullAccess01'),
  ('JAIL', 'JAILINSID', 'APPROVEREPORT', 'XX', 'Incidents', 'Approve incident reports', 'No access', 1, 'IncApproveNoAccess0001'),
  ('JAIL', 'JAILINSID', 'DEL_PRIMARY_INM', 'FA', 'Incidents', 'Delete the primary inmate', 'Full access', 1, 'IncDelPrimFullAccess01'),
  ('JAIL', 'JAILINSID', 'DEL_PRIMARY_INM', 'XX', 'Incidents', 'Delete the primary inmate', 'No access', 1, 'IncDelPrimNoAccess0001');

INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES
  ('9001', 'JAIL', 'JAILINSID', 'APPROVEREPORT', 'FA', 'IncApproveDemoFA000001'),
  ('9001', 'JAIL', 'JAILINSID', 'DEL_PRIMARY_INM', 'FA', 'IncDelPrimDemoFA000001');
