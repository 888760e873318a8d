#pragma once
// A demo suite for the crime-information-center tests: the data modules
// the booking side runs with, the officer DEMO_FA signed in without a
// password, the CIC facade double in the program's folder and, unless
// told otherwise, the four web-service addresses.
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/db/nvdatasets.h"
#include "platform/db/connection.h"
#include "support/suite_fixture.h"

class TdtmAccess;
class TdtmSharedINI;
class TdtmJAILCFG;
class TdtmMastCfg;
class TdtmKarrow;

namespace cic_test {

// DEMO_FA's password in the test suite.
inline const QString kOfficerPassword = QStringLiteral("cicpass1");

// The test side of the facade double: the same loaded file, reached
// through its test-only exports.
class FacadeDouble {
 public:
  explicit FacadeDouble(const QString &path);
  ~FacadeDouble();
  template <typename F>
  F fn(const char *name) const { return reinterpret_cast<F>(symbol(name)); }
  QStringList calls() const;
  void clearCalls() const;
  void setLoginMode(int mode) const;  // 0 never, 1 at once, 2 from its own thread
  void setInitialized(bool value) const;
  void setQueryAnswer(const char *requestId) const;
  void addReplyAfterQuery(const char *requestId, const char *responseId) const;
  int raiseNewMessage(const char *requestId, const char *responseId, bool ownThread) const;

 private:
  void *symbol(const char *name) const;
  void *handle_ = nullptr;
};

class CicSuite {
 public:
  explicit CicSuite(bool withAddresses = true);
  ~CicSuite();

  const hv::test::TempSuite &suite() const { return *suite_; }
  hv::db::Connection &jail() { return jail_; }
  QString programFolder() const;
  QString facadePath() const { return facadePath_; }
  FacadeDouble &facade() { return *double_; }
  void setAddress(const QString &serviceName, const QString &address);
  void removeAddress(const QString &serviceName);
  // Makes the booking `bookNo` the one in use.
  void useBooking(const QString &bookNo);
  QVariant scalar(const QString &sql, const hv::db::ParamValues &params = {});

 private:
  std::unique_ptr<hv::test::TempSuite> suite_;
  QString facadePath_;
  std::unique_ptr<FacadeDouble> double_;
  std::unique_ptr<TdtmAccess> access_;
  std::unique_ptr<TdtmSharedINI> shared_;
  std::unique_ptr<TdtmJAILCFG> jailCfg_;
  std::unique_ptr<TdtmMastCfg> mastCfg_;
  std::unique_ptr<TdtmKarrow> karrow_;
  std::unique_ptr<TNvMSQuery> booking_;
  hv::db::Connection jail_;
};

}  // namespace cic_test
