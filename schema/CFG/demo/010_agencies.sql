-- Demo agencies: the sheriff's office (primary) and a city police department.

INSERT INTO CFGAGNCY (ORG, ORG_ABBREV, ORG_COUNTY, ORG_STATE, ORG_STATEA, ORG_HEAD, ORG_TITLE, ORG_ADD, ORG_CITY, ORG_ZIP,
                      ORG_MADD, ORG_MCITY, ORG_MSTATE, ORG_MZIP, ORG_PHONE, ORI, Pop_Served, "PRIMARY", ServerKey, UseNIBRS,
                      UNIQUEKEY) VALUES
  ('Halvern County Sheriff''s Office', 'HCSO', 'HALVERN', 'OHIO', 'OH', 'Dana R. Whitlock', 'Sheriff', '400 Court Street',
   'HALVERN', '45990', 'P.O. Box 400', 'HALVERN', 'OH', '45990', '555-0100', 'OH0990000', 84200, 1, 'EMBEDDED', 1,
   '3UFqWRuBb3EVXqAXEwvP83'),
  ('Ashby Police Department', 'APD', 'HALVERN', 'OHIO', 'OH', 'Marcus Ellery', 'Chief of Police', '12 Main Street', 'ASHBY',
   '45992', '12 Main Street', 'ASHBY', 'OH', '45992', '555-0140', 'OH0990100', 9100, 0, 'EMBEDDED', 1, '3Rfm4JgMN4Axnwbe58|rdF');
