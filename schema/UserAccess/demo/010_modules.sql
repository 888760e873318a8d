-- Demo rights: the rights of the movement module and their levels.

INSERT INTO UAMODULES (SUITE, MODULE, SECTION, LEVEL, MODULEDESC, SECTIONDESC, LEVELDESC, AVAILABLE, UNIQUEKEY) VALUES
  ('JAIL', 'JAILTRANS', 'RUN', 'FA', 'Jail movements', 'Run the module', 'Full access', 1, '1jWcjiQsj2n8L|7bQ80tJ4'),
  ('JAIL', 'JAILTRANS', 'RUN', 'LA', 'Jail movements', 'Run the module', 'Limited access', 1, '3CYVg403rFMx8SmRHuAIEa'),
  ('JAIL', 'JAILTRANS', 'RUN', 'XX', 'Jail movements', 'Run the module', 'No access', 1, '2VO43jwGH9Zv1olpvGGnVJ'),
  ('JAIL', 'JAILTRANS', 'MARK_COMPLETE', 'FA', 'Jail movements', 'Mark movements completed', 'Full access', 1, '2nuvMqx090|R77MSFcVY8i'),
  ('JAIL', 'JAILTRANS', 'MARK_COMPLETE', 'LA', 'Jail movements', 'Mark movements completed', 'Limited access', 1, '24N4eamIrFJBimJQyOHce9'),
  ('JAIL', 'JAILTRANS', 'MARK_COMPLETE', 'XX', 'Jail movements', 'Mark movements completed', 'No access', 1, '2C1v1{CAb9VhKCq|c7QUIM'),
  ('JAIL', 'JAILTRANS', 'MARK_CANCEL', 'FA', 'Jail movements', 'Mark movements cancelled', 'Full access', 1, '2SbFy|Z4b0RxVDTn1IazdO'),
  ('JAIL', 'JAILTRANS', 'MARK_CANCEL', 'LA', 'Jail movements', 'Mark movements cancelled', 'Limited access', 1, '3AlL6KNDr4seeCA{QJWJr5'),
  ('JAIL', 'JAILTRANS', 'MARK_CANCEL', 'XX', 'Jail movements', 'Mark movements cancelled', 'No access', 1, '1jurmfLUL4VOhTobeZYt78'),
  ('JAIL', 'JAILTRANS', 'EDIT', 'FA', 'Jail movements', 'Edit movements', 'Full access', 1, '3bJxJGSCr0TeEr8kfw1Eh6'),
  ('JAIL', 'JAILTRANS', 'EDIT', 'LA', 'Jail movements', 'Edit movements', 'Limited access', 1, '1d1ckYgkb6EBYscFNytXVD'),
  ('JAIL', 'JAILTRANS', 'EDIT', 'XX', 'Jail movements', 'Edit movements', 'No access', 1, '0yBpeOvaz5IB1QELlszbKC'),
  ('JAIL', 'ALL_APPS', 'VIEWJUV', 'FA', 'All jail programs', 'View juvenile information', 'Full access', 1, '3t2grjVhDFZApW0RsuTRKq'),
  ('JAIL', 'ALL_APPS', 'VIEWJUV', 'LA', 'All jail programs', 'View juvenile information', 'Limited access', 1, '3y6bbf35vBqBw5l05TrCHg'),
  ('JAIL', 'ALL_APPS', 'VIEWJUV', 'XX', 'All jail programs', 'View juvenile information', 'No access', 1, '3dizcuxtf1OwxCkgIcvNtb'),
  ('RMS', 'ALL_APPS', 'VIEWJUV', 'FA', 'All records programs', 'View juvenile information', 'Full access', 1, '1SkYyRAU5678np|nV1eozf'),
  ('RMS', 'ALL_APPS', 'VIEWJUV', 'LA', 'All records programs', 'View juvenile information', 'Limited access', 1, '19Fg{{cWPEleyYEneTy{5Y'),
  ('RMS', 'ALL_APPS', 'VIEWJUV', 'XX', 'All records programs', 'View juvenile information', 'No access', 1, '1XvL2rXan25gge|RfjE8cE'),
  ('JAIL', 'KARROW', 'ADD_KEEP_FROM', 'FA', 'Booking', 'Add and edit keep-from entries', 'Full access', 1, 'jd92plhTA6bn53c{AnY0tL'),
  ('JAIL', 'KARROW', 'ADD_KEEP_FROM', 'LA', 'Booking', 'Add and edit keep-from entries', 'Limited access', 1, 'PpcbUDYwcKQURGePKizlIm'),
  ('JAIL', 'KARROW', 'ADD_KEEP_FROM', 'XX', 'Booking', 'Add and edit keep-from entries', 'No access', 1, '3{3uC9npDD9MfMzWfhj2Gm');
