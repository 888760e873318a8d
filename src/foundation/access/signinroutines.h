#pragma once
// The sign-in routines of the embedded suite's employee database, in place
// of the stored procedures and functions a site's SQL Server holds:
//
//   nvsp_Login (@UserName, @Password, @PasswordExpired OUT, @ErrorMessage OUT,
//               @PrimaryLogin, @ModuleName, @ModuleVersion, @LoginSessionKey OUT)
//       returns 1 when the password is right, else 0 with the reason in
//       @ErrorMessage; @PasswordExpired says that the user must choose a new
//       password (Users.PwdChangeNow). A primary sign-in opens a session
//       (LoginSessions) whose 22-character key comes back. Every attempt is
//       written to LoginHistory.
//   nvsp_Logout (@LoginSessionKey): closes the session.
//   nvsp_WriteLoginHistory (@UserName, @Success, @PrimaryLogin, @ModuleName,
//               @ModuleVersion, @LoginSessionKey OUT): records a sign-in by a
//       name the caller vouches for (no password was checked); a successful
//       primary one opens a session. Returns 0; 1 when there is no such
//       user, whose attempt is recorded as refused.
//   nvsp_CheckPasswordStrength (@UserName, @Password, @ErrorMessage OUT)
//       returns 1 when the password may be used, else 0 with the rule broken.
//   fnnv_CheckPassword(UserName, Password): 1 when the password is the user's.
//   fnnv_EncryptPassword(Password): the stored form of a new password.
//
// Passwords are stored only as PBKDF2 hashes (passwordhash.h). Passwords are
// typed in capitals; the routines compare them in capitals.
#include <QString>

namespace hv::access {

// Registers the routines with the embedded suite (once per process; later
// calls do nothing). The access data module does it when it is created.
void RegisterSignInRoutines();

// The strength rules of nvsp_CheckPasswordStrength: empty when `password`
// may be used by `userName`, else the message of the first rule it breaks.
// The comparison with the current password is left to the routine.
QString PasswordStrengthProblem(const QString &userName, const QString &password);

// The longest password the sign-in routines take.
inline constexpr int kMaxPasswordLength = 15;
inline constexpr int kMinPasswordLength = 8;

}  // namespace hv::access
