#pragma once
// Error codes that the suite's outside services report.

enum TNvDLLErrorCode : int {
  errNone = 0,
  errOtherException = 1,
  errInvalidLogin = 2,
  errInsufficientAccessLevel = 3,
  errConfigError = 4,
  errNoUserLoggedIn = 5,
  errDatabaseError = 6
};
