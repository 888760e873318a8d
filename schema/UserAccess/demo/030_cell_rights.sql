-- Demo rights of the booking side's cell and jurisdiction actions: DEMO_FA
-- holds them all, DEMO_LA may assign and reserve cells but holds none of the
-- overrides and may not edit jurisdiction billing.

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
  ('JAIL', 'KARROW', 'CELL_CUST_ASSIG', 'XX', 'Booking', 'Override cell custody levels', 'No access', 1, 'th9j3DnFlWsZrPfvawNR3g'),
  ('JAIL', 'KARROW', 'RUN', 'FA', 'Booking', 'Run the booking module', 'Full access', 1, 'NkXhG2veCUICTSgo|ZLe3o'),
  ('JAIL', 'KARROW', 'RUN', 'LA', 'Booking', 'Run the booking module', 'Limited access', 1, 'muIcqkT3oxsLbzm64CVzLs'),
  ('JAIL', 'KARROW', 'RUN', 'XX', 'Booking', 'Run the booking module', 'No access', 1, 'DwGbNVsMr3GYZ1x2ZK4IKA'),
  ('JAIL', 'KARROW', 'EditJurRecords', 'FA', 'Booking', 'Edit jurisdiction billing records', 'Full access', 1, 'U9aZ7sSN75qFhZfdS0VlQ{'),
  ('JAIL', 'KARROW', 'EditJurRecords', 'XX', 'Booking', 'Edit jurisdiction billing records', 'No access', 1, '5nB0Q6KqJ3x5aZFEURvZPK');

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
  ('9002', 'JAIL', 'KARROW', 'CELL_CUST_ASSIG', 'XX', 'n9Nj0G5TgDuD{YGFK7DiZ7'),
  ('9001', 'JAIL', 'KARROW', 'RUN', 'FA', '1|G1BZNvmas0KDF00ch|bo'),
  ('9002', 'JAIL', 'KARROW', 'RUN', 'LA', 'kVnkT|aM|W{mPZZMMB7jPH'),
  ('9001', 'JAIL', 'KARROW', 'EditJurRecords', 'FA', 'ksgdF5R3D3UAyYNge8|xJ8'),
  ('9002', 'JAIL', 'KARROW', 'EditJurRecords', 'XX', 'ClAcQDHBY3EL7pL|rd4QfS');
