-- Demo case configuration of the offense database.
INSERT INTO CfgSolvabilityQuestions (Question, Points, Priority, Active, UniqueKey) VALUES
  ('Was there a witness to the crime?', 3, 1, 1, '3xvONyNCvcIB5ovK1874OU'), ('Can a suspect be named?', 5, 2, 1, '0xfuPTb|0AwZqAWeTa38Dp'),
  ('Is there physical evidence?', 2, 3, 1, '0bn820RQ6ymor9PYhBdg1q');
INSERT INTO CfgSolvabilityRecommendations (LowScore, HighScore, Recommendation, UniqueKey) VALUES
  (0, 4, 'Inactivate pending new information', '0HVC17x{MOvOGrnEorR0Yc'), (5, 99, 'Assign for follow-up', '0QNoC5IRuX1gbn99BQV1ll');
INSERT INTO CfgCaseRoles (Description, UniqueKey) VALUES ('Suspect', '3GzHnNJdTVOKPnzAr6DD4W'), ('Victim', '1oWr{bM8GTz9ZRQ28YqvV7'), ('Witness', '0MalGBkHvgH42yjd429z8d');
INSERT INTO CfgCaseActivity (Description, UniqueKey) VALUES ('Interview', '2H99vl5GhjAy9r3|1mm19A'), ('Evidence collected', '0EWrgnwuxA3dBz2TE|{W1l');
