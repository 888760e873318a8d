#pragma once
// The two look-ups that every access level rests on: a login name to its
// person number (Users), and a person number with a right (suite, module,
// section) to its level (AccessV4). The caching helper answers each
// distinct question from the database once per run.
#include <QHash>
#include <QString>

#include "platform/db/connection.h"

class TUserAccessHelper {
 public:
  // The connections are not owned.
  TUserAccessHelper(hv::db::Connection *AEmpMastConnection, hv::db::Connection *AUserAccessConnection);
  virtual ~TUserAccessHelper() = default;

  // The trimmed, upper-cased level; "XX" for an empty person number or
  // without a stored level.
  virtual QString GetAccessLevelByPerNo(const QString &APerNo, const QString &ASuite, const QString &AModule,
                                        const QString &ASection);
  // The trimmed, upper-cased person number; empty for an empty name or
  // without a Users row.
  virtual QString GetLoginPerNo(const QString &ALoginName);

 protected:
  hv::db::Connection *FEmpMastConnection;
  hv::db::Connection *FUserAccessConnection;
};

class TUserAccessCachingHelper : public TUserAccessHelper {
 public:
  using TUserAccessHelper::TUserAccessHelper;

  QString GetAccessLevelByPerNo(const QString &APerNo, const QString &ASuite, const QString &AModule,
                                const QString &ASection) override;
  // An empty answer is not kept (a user added during the run is found).
  QString GetLoginPerNo(const QString &ALoginName) override;

 private:
  QHash<QString, QString> FUserNamePerNoCache;
  QHash<QString, QString> FPerNoAccessLevelCache;
};
