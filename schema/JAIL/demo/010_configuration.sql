-- Demo configuration: movement destinations, courts, vehicles and judges.

INSERT INTO CFGMOVE (MOVEMENT, DESCRIPT, IsMovement, UNIQUEKEY) VALUES
  ('ARRAIGNMENT', 'Arraignment', 1, '0JniNnYSb7fxIATB|rL0DP'),
  ('ATTORNEY VISIT', 'Attorney visit at the courthouse', 1, '3MzPY5kavFMwT4YLIVblWo'),
  ('CIRCUIT COURT', 'Circuit court appearance', 1, '0N5k3EMVD0lfWNKP8ZwWhj'),
  ('DENTAL', 'Outside dental appointment', 1, '2lBR9mcfv4jA39dcl4gfDQ'),
  ('DISPOSITION HEARING', 'Disposition hearing', 1, '05t4MNxA15TBIDuR94Ip2B'),
  ('DISTRICT COURT', 'District court appearance', 1, '0j{tHoWN92sB5eu9sLZDTT'),
  ('FIRST APPEARANCE', 'First appearance before a magistrate', 1, '23KEA02Xj6{Og5v5CUBdZc'),
  ('HOSPITAL', 'County hospital', 1, '18UFwUCrvADvymSuN6SWlj'),
  ('JUVENILE COURT', 'Juvenile court appearance', 1, '2H4gJfYLL6fvktuQy60{Nf'),
  ('MEDICAL APPOINTMENT', 'Outside medical appointment', 1, '2YAEtZWyD1oOzH3NQYlxlv'),
  ('MUNICIPAL COURT', 'Municipal court appearance', 1, '1DlSNgS0r2j9{XIr91eE5B'),
  ('SHERIFF''S OFFICE', 'Interview at the Sheriff''s Office', 1, '0mqOA7WXj7JvVJ2MsVasx3'),
  ('STATE HOSPITAL', 'Mental health evaluation at the state hospital', 1, '1gaQp207z7FANMBffp1xpZ'),
  ('TRANSPORT TO DOC', 'Transfer to the Department of Corrections', 1, '16Yppt4ST1RvoKDLj5Zd8x'),
  ('TRANSPORT TO OTHER COUNTY', 'Transfer to another county', 1, '3R2L1Gk0H3UgUUmvYRC{ZY'),
  ('VIDEO COURT', 'Video arraignment', 1, '0{9CgtjEfDpwy|eKY0Agdw'),
  ('WORK DETAIL', 'Outside work detail', 1, '1NBB6mqADE28O13AaDEVY6'),
  ('MOVE TO CELL', 'Cell move', 0, '3ME25XyCD20B0GNg9fX|Lj'),
  ('REMOVE FROM CELL', 'Removal from a cell', 0, '3ZAENJnO58g8aJSzB|aMTi');

INSERT INTO CFGCOURT (COURT, CITY, STATE, UNIQUEKEY) VALUES
  ('HALVERN COUNTY CIRCUIT COURT', 'HALVERN', 'OH', '2U1C7V9qDFBgRtwRSpYrIO'),
  ('HALVERN COUNTY DISTRICT COURT', 'HALVERN', 'OH', '1A|0x7MkH5uvQCtFYkvvNG'),
  ('HALVERN COUNTY JUVENILE COURT', 'HALVERN', 'OH', '1dt6f7jDDAkhz31cOS3oLd'),
  ('ASHBY MUNICIPAL COURT', 'ASHBY', 'OH', '1757kn69nD4PjI{UkbYmKW'),
  ('MARLOW MUNICIPAL COURT', 'MARLOW', 'OH', '2cU5vFbz19beFTFjNwHF1a'),
  ('O''NEILL TOWNSHIP COURT', 'KESTER', 'OH', '2S{55onV980uoD9lL5YBA|'),
  ('US DISTRICT COURT', 'BROOKFIELD', 'OH', '2pBTmwOt93TeTkWy|qIUaT');

INSERT INTO CFGVEH (VEHICLE, DESCRIPT, UNIQUEKEY) VALUES
  ('VAN 1', 'Transport van 1 (12 seats)', '2RoHbjEDn859CCSCy5nkHd'),
  ('VAN 2', 'Transport van 2 (12 seats)', '25|JyV3r13zB70J7teqgrW'),
  ('VAN 3', 'Transport van 3 (8 seats, wheelchair lift)', '0pWFsTAuTFABFRvAporulm'),
  ('BUS 1', 'Transport bus (30 seats)', '0boA2tDz5DoglG{Q5u9srS'),
  ('CAR 14', 'Patrol car 14', '2WrnyhdmjAEvFLwgISSlXQ'),
  ('CAR 22', 'Patrol car 22', '3i|KJm59nFcgS3n8q4pDDN'),
  ('SEDAN 3', 'Unmarked sedan 3', '0MG0Oqm9vAsOuvKyGJoEqW'),
  ('NONE', 'No vehicle', '1As4{QQkL3yPEwyW7BrXFW');

INSERT INTO CFGJUDGE (JUDGE, UNIQUEKEY) VALUES
  ('HON. A. WHITFIELD', '09N|{qrOH4cfQOrqUDZVc{'),
  ('HON. R. CALDERON', '0oyNc{qgD2SfG2L4TdrHN|'),
  ('HON. M. OKAFOR', '3MaWNTMvX9r9ndFv5{V7E7'),
  ('HON. J. BRENNAN', '0DO9FmWvTDOvMwilF99d1f'),
  ('HON. S. LINDQVIST', '0SpsnHvbzFeh{TyHBo7|m5'),
  ('HON. T. O''HARA', '2jm{Ae3yT8PAn6debyFD3x'),
  ('HON. P. NAKAMURA', '0jOHh8l510eBLaw25FDs0q');
