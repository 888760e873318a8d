#pragma once
// What a test of Mark Completed and Mark Cancelled reads: the movement
// list of the movement module, a pending movement no test has used yet,
// and the suite's rows as stored (the flags, the audit rows, the record
// locks) through a plain connection to the jail database.
#include <QSet>
#include <QString>
#include <QVariant>

#include <QStringList>

#include <memory>

#include "platform/db/connection.h"

class TfrmHalvernMainMenu;

namespace hv::db {
class DataSet;
}

namespace markchecks_test {

// The first value of a query of the suite's own (kept out of the T-SQL
// check).
QVariant scalar(hv::db::Connection &c, const QString &sql);

// The main window of officer DEMO_FA (level "FA", the first facility
// chosen), shown, with the time window of item 4 (the movements around the
// present); null, and the messages shown, when it could not start.
std::unique_ptr<TfrmHalvernMainMenu> openMarkingWindow(QStringList *messages);

class MarkChecks {
 public:
  explicit MarkChecks(hv::db::Connection &jail) : jail_(jail) {}

  hv::db::DataSet &list();  // the movement module's list
  QString field(const char *name);
  // Moves the list to a pending movement no test has used yet; its key.
  QString pickPendingMovement();
  // COMPLETE and CANCELED as stored: "10", "01", "00".
  QString storedFlags(const QString &key);
  int auditRows(int event, const QString &moveNo);
  int allAuditRows();
  // The record-lock tables in tempdb, joined with ","; empty when none.
  QString lockTables();

 private:
  hv::db::Connection &jail_;
  QSet<QString> used_;
};

}  // namespace markchecks_test
