#pragma once
// A demo suite for the sign-in tests: the demo sign-in officers with known
// passwords, the suite configuration file found through the usual search,
// and plain connections to look at what the sign-in wrote.
#include <QString>
#include <QVariant>

#include <memory>

#include "platform/db/connection.h"
#include "support/suite_fixture.h"

class TdtmAccess;

namespace access_test {

// The passwords the suite is made with (as typed: capitals).
inline const QString kPasswordFA = QStringLiteral("FULLACC3SS");
inline const QString kPasswordLA = QStringLiteral("LIMIT3D99");
inline const QString kPasswordXX = QStringLiteral("NOACC3SS1");
inline const QString kPasswordNoJuv = QStringLiteral("NOJUV2024");

class AccessSuite {
 public:
  AccessSuite();
  ~AccessSuite();

  const hv::test::TempSuite &suite() const { return *suite_; }
  hv::db::Connection &empmast() { return *empmast_; }
  hv::db::Connection &userAccess() { return *userAccess_; }
  hv::db::Connection &cfg() { return *cfg_; }

  // Lines added to the suite configuration file as it was made (read when
  // an access data module is created); empty restores the file.
  void setIniExtra(const QString &text);
  // One value of a query on a connection.
  static QVariant scalar(hv::db::Connection &c, const QString &sql, const hv::db::ParamValues &params = {});
  int loginHistoryRows(const QString &userName);

 private:
  std::unique_ptr<hv::test::TempSuite> suite_;
  QByteArray ini_;
  std::unique_ptr<hv::db::Connection> empmast_, userAccess_, cfg_;
};

}  // namespace access_test
