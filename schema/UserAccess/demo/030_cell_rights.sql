-- Demo rights of the cell actions: DEMO_FA holds them all, DEMO_LA may assign
-- and reserve but holds none of the overrides.

INSERT INTO UAMODULES (SUITE, MODULE, SECTION, LEVEL, MODULEDESC, SECTIONDESC, LEVELDESC, AVAILABLE, UNIQUEKEY) VALUES
  ('JAIL', 'KARROW', 'ASSIGN_CELL', 'FA', 'Booking', 'Assign cells', 'Full access', 1, 'KTK87pcSAOogbhnASeIiqb'),
  ('JAIL', 'KARROW', 'ASSIGN_CELL', 'XX', 'Booking', 'Assign cells', 'No access', 1, '1jRoDpby1AochYKRHuamb|'),
  ('JAIL', 'KARROW', 'RESERVE', 'FA', 'Booking', 'Reserve cells', 'Full access', 1, 'iOlZk2zr3fG60E0XUH8V|T'),
  ('JAIL', 'KARROW', 'RESERVE', 'XX', 'Booking', 'Reserve cells', 'No access', 1, 'jln6x7DlkKksxzRmjn53la'),
  ('JAIL', 'KARROW', 'UNRESERVE', 'FA', 'Booking', 'Cancel cell reservations', 'Full access', 1, 'Wp1ElwrDm35bM2p1mU3EpR'),
  ('JAIL', 'KARROW', 'UNRESERVE', 'XX', 'Booking', 'Cancel cell reservations', 'No access', 1, 'chQtAL|UAcfO3pVzJUGzkj'),
  ('JAIL', 'KARROW', 'RESERVE_OVER', 'FA', 'Booking', 'Overwrite reserved cells', 'Full access', 1, '|XpovVHQqDlP3mub8ym7lJ'),
  ('JAIL', 'KARROW', 'RESERVE_OVER', 'XX', 'Booking', 'Overwrite reserved cells', 'No access', 1, '0TB9fat{FYb4kSKwkFrKjl'),
  ('JAIL', 'KARROW', 'CELL_CUST_ASSIG', 'FA', 'Booking', 'Override cell custody levels', 'Full access', 1, 'jqnGy7fVbonCMtx|i0zHsl'),
  ('JAIL', 'KARROW', 'CELL_CUST_ASSIG', 'XX', 'Booking', 'Override cell custody levels', 'No access', 1, 'th9j3DnFlWsZrPfvawNR3g');

INSERT INTO AccessV4 (PerNo, Suite, Module, Section, Level, UniqueKey) VALUES
  ('9001', 'JAIL', 'KARROW', 'ASSIGN_CELL', 'FA', 'KotuLvWR3{fwGmnHY1xWon'),
  ('9002', 'JAIL', 'KARROW', 'ASSIGN_CELL', 'FA', 'mJmHq{N7W5cWCCIdSzWft3'),
  ('9001', 'JAIL', 'KARROW', 'RESERVE', 'FA', 'ujf|AqdzS7yC|cdtcspyTb'),
  ('9002', 'JAIL', 'KARROW', 'RESERVE', 'FA', '4z5J2WZ2vqWADhUa5yi1K0'),
  ('9001', 'JAIL', 'KARROW', 'UNRESERVE', 'FA', 'zYK9cW5CBJzZh0XAXcb6yh'),
  ('9002', 'JAIL', 'KARROW', 'UNRESERVE', 'FA', 'vjhf2NNSEVYp7{Vs|nIHnO'),
  ('9001', 'JAIL', 'KARROW', 'RESERVE_OVER', 'FA', '3VndgUARfIwmThiVJIVOjR'),
  ('9002', 'JAIL', 'KARROW', 'RESERVE_OVER', 'XX', '5YGJHVLJ0tYjKSVKKdCTSP'),
  ('9001', 'JAIL', 'KARROW', 'CELL_CUST_ASSIG', 'FA', 'IoMIe7e8jYzphf5fI3Zb|o'),
  ('9002', 'JAIL', 'KARROW', 'CELL_CUST_ASSIG', 'XX', 'n9Nj0G5TgDuD{YGFK7DiZ7');
