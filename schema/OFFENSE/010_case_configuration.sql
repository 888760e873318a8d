-- Configuration of offense cases: solvability questions and the
-- recommendations their scores lead to, case roles and case activities.
CREATE TABLE CfgSolvabilityQuestions (
  Question varchar(255) COLLATE NOCASE NOT NULL,
  Points int DEFAULT 0,
  Priority int DEFAULT 0,
  Active bit DEFAULT 1,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CfgSolvabilityRecommendations (
  LowScore int,
  HighScore int,
  Recommendation varchar(255) COLLATE NOCASE,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CfgCaseRoles (
  Description varchar(50) COLLATE NOCASE NOT NULL,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);

CREATE TABLE CfgCaseActivity (
  Description varchar(50) COLLATE NOCASE NOT NULL,
  UniqueKey varchar(22) NOT NULL PRIMARY KEY
);
