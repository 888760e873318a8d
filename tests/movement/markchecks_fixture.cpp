#include "markchecks_fixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QTest>

#include "foundation/jailcfg/dmjailcfg.h"
#include "movement/dmMove.h"
#include "movement/fmMoveMainMenu.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "support/testsql.h"

namespace markchecks_test {

QVariant scalar(hv::db::Connection &c, const QString &sql) {
  const auto rs = hv::test::ownSql([&] { return c.select(sql); });
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

std::unique_ptr<TfrmHalvernMainMenu> openMarkingWindow(QStringList *messages) {
  hv::test::whenModal([](QWidget *dialog) {
    dtmJAILCFG->tblCFGFACI.first();
    static_cast<hv::ui::LookupDialog *>(dialog)->accept();
  });
  hv::ui::ScopedMessageResponder boxes;
  auto w = std::make_unique<TfrmHalvernMainMenu>(QStringList{QStringLiteral("DEMO_FA"), QStringLiteral("FA")});
  if (!w->TerminateRequested()) {
    w->show();
    if (QTest::qWaitForWindowExposed(w.get())) w->rgLastXTimeItems->button(4)->click();
  }
  *messages = boxes.texts();
  if (w->TerminateRequested() || !messages->isEmpty()) return nullptr;
  return w;
}

hv::db::DataSet &MarkChecks::list() { return dtmMove->qryMove; }

QString MarkChecks::field(const char *name) { return list().fieldByName(QLatin1String(name)).asString(); }

QString MarkChecks::pickPendingMovement() {
  hv::db::DataSet &q = list();
  for (q.first(); !q.eof(); q.next()) {
    const QString key = field("UNIQUEKEY");
    if (!q.fieldByName(QStringLiteral("COMPLETE")).asBoolean() && !q.fieldByName(QStringLiteral("CANCELED")).asBoolean() &&
        !used_.contains(key)) {
      used_ << key;
      return key;
    }
  }
  return QString();
}

QString MarkChecks::storedFlags(const QString &key) {
  return scalar(jail_, QStringLiteral("SELECT CONCAT(IFNULL(COMPLETE, 0), IFNULL(CANCELED, 0)) FROM KRMOVE WHERE UNIQUEKEY = '%1'")
                           .arg(key))
      .toString();
}

int MarkChecks::auditRows(int event, const QString &moveNo) {
  return scalar(jail_, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE EVENT = %1 AND KEY3 = '%2'").arg(event).arg(moveNo))
      .toInt();
}

int MarkChecks::allAuditRows() { return scalar(jail_, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(); }

QString MarkChecks::lockTables() {
  return scalar(jail_, QStringLiteral("SELECT group_concat(name) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK%'")).toString();
}

}  // namespace markchecks_test
