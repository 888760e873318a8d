-- Demo arrest types (group 1), warrant states (group 2) and the types of a
-- notice to appear (group 3).

INSERT INTO CfgArrType (GroupID, TypeID, ArrestType, WarStatus, LongDescription, ShortDescription, Comment, LinkToOffense,
                        Include, BasePaperType, UNIQUEKEY) VALUES
  (1, 1, 'A', NULL, 'ON-VIEW ARREST', 'ON-VIEW', NULL, 1, 1, 'A', '0dZfEq7kTQ1mxa2Xv8Jb1c'),
  (1, 2, 'W', NULL, 'ARREST ON WARRANT', 'WARRANT', NULL, 0, 1, 'W', '1KpR4Yw9sNe3Bd6Lh0Ta2m'),
  (1, 3, 'N', NULL, 'NOTICE TO APPEAR', 'NTA', NULL, 1, 1, 'N', '2Vq8Gz5cHj7Uf1Mr4Xk3Ps'),
  (1, 4, 'S', NULL, 'SUMMONS', 'SUMMONS', NULL, 0, 0, 'S', '3Ct6Nb2eWl9Ko5Ay8Qi4Rd'),
  (2, 5, NULL, 'A', 'ACTIVE', 'ACTIVE', NULL, 0, 1, NULL, '0Hs3Lm7pFx1Ve9Cj5Wn6Tb'),
  (2, 6, NULL, 'S', 'SERVED', 'SERVED', NULL, 0, 1, NULL, '1Ry5Dk8tJq2Zg6Bu0Mo7Ea'),
  (2, 7, NULL, 'R', 'RECALLED', 'RECALLED', NULL, 0, 1, NULL, '2Nw9Ag4vSe3Xi7Fl1Pc8Kh'),
  (3, 8, 'N', NULL, 'NOTICE TO APPEAR - CRIMINAL', 'NTA CRIM', NULL, 1, 1, 'N', '3Uo2Tj6yBd5Ql8Hm0Rz9Gf');
