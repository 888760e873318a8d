#include "foundation/db/translog.h"

#include <QDateTime>

#include <memory>

#include "platform/db/copiedvalue.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqltokens.h"
#include "platform/db/table.h"
#include "platform/db/uniquekey.h"
#include "platform/ui/messagebox.h"

using hv::db::DataSet;

std::function<void(const QString &)> TransLogErrorHandler = [](const QString &text) { hv::ui::errorBox(text); };

QString GenerateUniqueKey() { return hv::db::uniqueKeyFromGuidText(hv::db::newGuidText()); }

namespace {

void appendRow(DataSet *ds, const TnvTransEvent &e) {
  const QDateTime now = QDateTime::currentDateTime();
  // The audit row commits on its own unless the log's own connection has a
  // transaction open (then the row belongs to that change): an action
  // audited while another module's transaction is open keeps its row even
  // when that transaction rolls back.
  hv::db::AutonomousWrites own(ds->connection());
  ds->append();
  try {
    auto set = [&](const char *f, const QVariant &v) { hv::db::setCopied(*ds, QLatin1String(f), v); };
    set("KEY1", e.sKEY1);
    set("KEY2", e.sKEY2);
    set("KEY3", e.sKEY3);
    set("EVENT_DATE", now);
    set("EVENT_TIME", now);
    set("EVENT_STAMP", now);
    set("EVENT", int(e.nvEVENT));
    set("EVENT_TABLE", e.sEVENT_TABLE);
    set("USER_ID", e.sUSER_ID);
    set("USER_KEY", e.sUSER_KEY);
    set("NOTE1", e.sNOTE1);
    set("NOTE2", e.sNOTE2);
    set("NOTE3", e.sNOTE3);
    set("UNIQUEKEY", GenerateUniqueKey());
    ds->post();
  } catch (...) {
    ds->cancel();
    throw;
  }
}

// A plain dataset like the closed log dataset, returning no rows.
std::unique_ptr<DataSet> emptyCopy(DataSet *log) {
  std::unique_ptr<DataSet> copy;
  if (auto *table = qobject_cast<hv::db::Table *>(log)) {
    copy = std::make_unique<DataSet>();
    copy->setSqlText(QStringLiteral("SELECT * FROM %1 WHERE 1 = 2").arg(table->tableName()));
  } else if (qobject_cast<hv::db::StoredProc *>(log)) {
    return nullptr;
  } else {
    copy = std::make_unique<DataSet>();
    copy->setSqlText(hv::db::addWhereCondition(log->finalSql(), QStringLiteral("1 = 2")));
    for (const auto &p : log->params())
      if (auto *np = copy->findParam(p.name)) np->value = p.value;
  }
  copy->setConnection(log->connection());
  copy->open();
  return copy;
}

}  // namespace

bool WriteTransLog(DataSet *logDataSet, const TnvTransEvent &event) {
  try {
    // Reading the log's empty copy belongs to the row's own write.
    hv::db::AutonomousWrites own(logDataSet->connection());
    std::unique_ptr<DataSet> copy;
    DataSet *target = logDataSet;
    if (!logDataSet->active()) {
      copy = emptyCopy(logDataSet);
      if (!copy) {
        TransLogErrorHandler(QStringLiteral("Fatal error.  WriteTransLog() called with an unexpected data set type."));
        throw hv::db::DbError(QStringLiteral("unexpected data set type"));
      }
      target = copy.get();
    }
    appendRow(target, event);
    return true;
  } catch (...) {
    TransLogErrorHandler(QStringLiteral("Error updating transaction log, please contact your system administrator."));
    return false;
  }
}

void WriteTransLogOrRaise(DataSet *logDataSet, const TnvTransEvent &event) {
  const QString text = QStringLiteral("Error updating transaction log, please contact your system administrator.");
  try {
    // Reading the log's empty copy belongs to the row's own write.
    hv::db::AutonomousWrites own(logDataSet->connection());
    std::unique_ptr<DataSet> copy;
    DataSet *target = logDataSet;
    if (!logDataSet->active()) {
      copy = emptyCopy(logDataSet);
      if (!copy) throw hv::db::DbError(QStringLiteral("WriteTransLog() called with an unexpected data set type."));
      target = copy.get();
    }
    appendRow(target, event);
  } catch (const hv::db::DbBusyError &e) {
    throw hv::db::DbBusyError(text + QStringLiteral("\r\n\r\n") + e.message(), e.nativeCode());
  } catch (const hv::db::DbError &e) {
    throw hv::db::DbError(text + QStringLiteral("\r\n\r\n") + e.message(), e.nativeCode());
  } catch (const std::exception &e) {
    throw hv::db::DbError(text + QStringLiteral("\r\n\r\n") + QString::fromUtf8(e.what()));
  }
}

bool WriteTransLogToOpenDataSet(DataSet *logDataSet, const TnvTransEvent &event, QString *error) {
  try {
    if (!logDataSet->active()) logDataSet->open();
    appendRow(logDataSet, event);
    return true;
  } catch (const std::exception &e) {
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  } catch (...) {
    if (error) *error = QStringLiteral("Unknown error");
    return false;
  }
}
