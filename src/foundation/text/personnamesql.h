#pragma once
// The person index database's name function for the embedded suite:
//
//   fnnv_MakeFullName (FName, MName, LName, Title): the name as
//       FormatPersonName writes it ("WATCHER JR, WALLY W").
//
// Registered once per process for every connection of the embedded suite.
void RegisterPersonNameSuiteRoutine();
