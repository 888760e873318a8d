#include "foundation/access/useraccesshelper.h"

#include "foundation/db/dbhelpers.h"

TUserAccessHelper::TUserAccessHelper(hv::db::Connection *AEmpMastConnection, hv::db::Connection *AUserAccessConnection)
    : FEmpMastConnection(AEmpMastConnection), FUserAccessConnection(AUserAccessConnection) {}

QString TUserAccessHelper::GetAccessLevelByPerNo(const QString &APerNo, const QString &ASuite, const QString &AModule,
                                                 const QString &ASection) {
  if (APerNo.isEmpty()) return QStringLiteral("XX");
  const QString level =
      ExecuteScalar(FUserAccessConnection,
                    QStringLiteral("SELECT TOP 1 [Level] FROM AccessV4 WHERE PerNo = :PerNo AND Suite = :Suite AND "
                                   "Module = :Module AND Section = :Section"),
                    {APerNo, ASuite, AModule, ASection})
          .toString()
          .trimmed()
          .toUpper();
  return level.isEmpty() ? QStringLiteral("XX") : level;
}

QString TUserAccessHelper::GetLoginPerNo(const QString &ALoginName) {
  if (ALoginName.isEmpty()) return {};
  return ExecuteScalar(FEmpMastConnection, QStringLiteral("SELECT TOP 1 PerNo FROM dbo.Users WHERE UserName = :UserName"),
                       {ALoginName})
      .toString()
      .trimmed()
      .toUpper();
}

QString TUserAccessCachingHelper::GetAccessLevelByPerNo(const QString &APerNo, const QString &ASuite,
                                                        const QString &AModule, const QString &ASection) {
  const QChar sep(28);
  const QString key = APerNo + sep + ASuite + sep + AModule + sep + ASection;
  const auto it = FPerNoAccessLevelCache.constFind(key);
  if (it != FPerNoAccessLevelCache.constEnd()) return it.value();
  const QString level = TUserAccessHelper::GetAccessLevelByPerNo(APerNo, ASuite, AModule, ASection);
  FPerNoAccessLevelCache.insert(key, level);
  return level;
}

QString TUserAccessCachingHelper::GetLoginPerNo(const QString &ALoginName) {
  const auto it = FUserNamePerNoCache.constFind(ALoginName);
  if (it != FUserNamePerNoCache.constEnd()) return it.value();
  const QString perNo = TUserAccessHelper::GetLoginPerNo(ALoginName);
  if (!perNo.isEmpty()) FUserNamePerNoCache.insert(ALoginName, perNo);
  return perNo;
}
