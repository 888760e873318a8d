-- Every demo choice gets its number, by which other tables refer to it.

UPDATE CfgChoices SET ChoiceID = rowid WHERE ChoiceID IS NULL;
