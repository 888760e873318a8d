-- A person's identification numbers (one row per number), each of a type
-- of the suite's identification types (TYPEFKEY); the jail reads the
-- person's SPN, type '2nNBcebib7YB1P4qgjsEBs', into a new interview.
CREATE TABLE mni_id (
  UNIQUEKEY varchar(22) COLLATE NOCASE NOT NULL PRIMARY KEY,
  MNINO varchar(15) COLLATE NOCASE NOT NULL,
  TYPEFKEY varchar(22) COLLATE NOCASE NOT NULL,
  ID varchar(30) COLLATE NOCASE
);
CREATE INDEX mni_id_MNINO ON mni_id (MNINO, TYPEFKEY);
