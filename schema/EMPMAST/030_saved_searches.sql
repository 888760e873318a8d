-- Saved searches of the suite's programs: one row per search an officer
-- saved in a program. ProgramName is the program file's name without
-- folder and extension, upper-cased; PerNo the officer's person number.
-- SearchState is the search state text (it holds the control characters
-- 2, 3 and 31), SearchSummary the lines shown as the search's tip.

CREATE TABLE SavedSearches (
  UniqueKey varchar(22) NOT NULL PRIMARY KEY,
  ProgramName varchar(60) COLLATE NOCASE NOT NULL,
  PerNo varchar(15) COLLATE NOCASE NOT NULL,
  SearchName varchar(60) COLLATE NOCASE NOT NULL,
  SearchState text,
  SearchSummary text
);
CREATE INDEX IX_SavedSearches_Program_PerNo ON SavedSearches (ProgramName, PerNo, SearchName);
