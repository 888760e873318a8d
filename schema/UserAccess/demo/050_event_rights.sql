-- Demo right of the event window's gain or loss days: DEMO_FA may adjust
-- an inmate's sentence; DEMO_LA may not.

INSERT INTO UAMODULES (SUITE, MODULE, SECTION, LEVEL, MODULEDESC, SECTIONDESC, LEVELDESC, AVAILABLE, UNIQUEKEY) VALUES
  ('JAIL', 'SENTENCING', 'ADJUST_SENTENCE', 'FA', 'Sentencing', 'Adjust sentences', 'Full access', 1, 'EvtAdjSentFullAccess01'),
  ('JAIL', 'SENTENCING', 'ADJUST_SENTENCE', 'XX', 'Sentencing', 'Adjust sentences', 'No access', 1, 'EvtAdjSentNoAccess0001');

INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES
  ('9001', 'JAIL', 'SENTENCING', 'ADJUST_SENTENCE', 'FA', 'EvtAdjSentDemoFA000001');
