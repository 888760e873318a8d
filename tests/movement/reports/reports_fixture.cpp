#include "reports_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/config/nolvaneini.h"
#include "foundation/db/translog.h"
#include "movement/reports/fmHalvernReports.h"
#include "movement/reports/fmMoveDestDateRange.h"
#include "platform/report/devices.h"
#include "platform/report/preview.h"
#include "platform/ui/datetimepicker.h"
#include "support/uitest.h"
#include "support/testsql.h"

namespace hv::test {

ReportSuite::ReportSuite(TempSuite::Kind kind, const hv::schema::DemoSize &size) : suite(kind, size) {
  hv::config::setSuiteSearchPlaces(
      hv::config::SuiteSearchPlaces{suite.root() + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), suite.root(), {}});
  mastCfg = std::make_unique<TdtmMastCfg>();
  jailCfg = std::make_unique<TdtmJAILCFG>();
  // The movement destinations, as the program's start-up selects them.
  jailCfg->tblCFGMOVE.macroByName(QStringLiteral("Where")).value = QStringLiteral(" AND IsMovement = 1");
  dm = std::make_unique<TdtmMove>();
  auto bind = [this](TNvMSQuery &q, const char *name) {
    q.setObjectName(QLatin1String(name));
    q.setConnection(&dm->dbJail);
  };
  bind(qryGeneric, "qryGeneric");
  bind(qryGeneric2, "qryGeneric2");
  bind(qryInmateTracking_Select, "qryInmateTracking_Select");
  qryInmateTracking_Select.setSql({QStringLiteral("SELECT * FROM INMATETRACKING WHERE BOOKNO = :BookingNumber AND ACTIVE = 1")});
  raw_ = std::make_unique<hv::schema::SqliteFile>(suite.databaseFile(QStringLiteral("JAIL")), hv::schema::SqliteFile::ReadOnly);
}

ReportSuite::~ReportSuite() {
  for (TNvMSQuery *q : {&qryGeneric, &qryGeneric2, &qryInmateTracking_Select}) q->close();
  raw_.reset();
  dm.reset();
  jailCfg.reset();
  mastCfg.reset();
  hv::config::setSuiteSearchPlaces(std::nullopt);
}

TMoveReportEnvironment ReportSuite::environment(const QString &facility) {
  TMoveReportEnvironment env;
  env.FacilityID = facility;
  env.UserName = officer();
  env.qryGeneric = &qryGeneric;
  env.qryGeneric2 = &qryGeneric2;
  env.qryMoveGeneric = &dm->qryGeneric;
  env.qryInmateTracking_Select = &qryInmateTracking_Select;
  TdtmMove *module = dm.get();
  env.WriteTransLog = [module](const QString &key1, const QString &key2, const QString &key3, const QString &note2,
                               const QString &table, TnvTransEventType event) {
    TnvTransEvent e;
    e.sKEY1 = key1;
    e.sKEY2 = key2;
    e.sKEY3 = key3;
    e.sEVENT_TABLE = table;
    e.sUSER_ID = officer();
    e.sNOTE1 = QStringLiteral("Halvern Module");
    e.sNOTE2 = note2;
    e.nvEVENT = event;
    WriteTransLog(&module->qryJailTransLog, e);
  };
  return env;
}

QVector<QStringList> ReportSuite::select(const QString &sql) { return raw_->select(sql); }

QString ReportSuite::scalar(const QString &sql) {
  const auto rows = select(sql);
  return rows.isEmpty() || rows.front().isEmpty() ? QString() : rows.front().front();
}

void ReportSuite::execute(const QString &sql) {
  const hv::test::TestOwnSql ownSql;
  dm->dbJail.execute(sql);
}

int ReportSuite::auditCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(); }

QStringList ReportSuite::lastAudit() {
  const auto rows = select(QStringLiteral(
      "SELECT KEY1, KEY2, KEY3, NOTE1, NOTE2, USER_ID, EVENT, EVENT_TABLE FROM JAILTRANSLOG ORDER BY rowid DESC LIMIT 1"));
  return rows.isEmpty() ? QStringList() : rows.front();
}

namespace {
QStringList rowsOf(hv::db::DataSet *ds) {
  QStringList rows;
  if (!ds || !ds->active()) return rows;
  const int book = ds->fieldByName(QStringLiteral("BOOKNO")).index();
  // First-appearance queries have no movement number: their rows are
  // named by the scheduled date instead.
  hv::db::Field *moveNo = ds->findField(QStringLiteral("MOVENO"));
  const int move = (moveNo ? *moveNo : ds->fieldByName(QStringLiteral("SCHMOVDATE"))).index();
  for (int r = 0; r < ds->recordCount(); ++r) {
    const QVariant v = ds->valueAt(r, move);
    rows << ds->valueAt(r, book).toString() + u'|' +
                (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd")) : v.toString());
  }
  return rows;
}
}  // namespace

PreviewCatcher::PreviewCatcher() {
  hv::report::PreviewWindow::setInterceptor([this](hv::report::PreviewWindow &w) {
    PrintedReport p;
    p.doc = w.viewer().document();
    p.name = p.doc ? p.doc->title : QString();
    if (frmHalvernReports) {
      hv::db::DataSet *grouped = frmHalvernReports->dbpMoveGroup.dataSet();
      p.rows = rowsOf(grouped ? grouped : frmHalvernReports->dbpHalvern.dataSet());
    }
    const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
    if (!dir.isEmpty() && !screenshot.isEmpty() && p.doc) {
      QDir().mkpath(dir + QStringLiteral("/reports"));
      hv::report::ImageDevice::renderPage(*p.doc, 0, 110).save(dir + QStringLiteral("/reports/") + screenshot + QStringLiteral(".png"));
    }
    printed << p;
  });
}

PreviewCatcher::~PreviewCatcher() { hv::report::PreviewWindow::setInterceptor({}); }

void answerRangeDialog(const QDate &from, const QTime &fromTime, const QDate &to, const QTime &toTime,
                       const QString &destination, bool contains) {
  whenModal([=](QWidget *w) {
    auto *d = qobject_cast<TfrmMoveDestDateRange *>(w);
    if (!d) return;
    if (from.isValid()) d->edtFromDate->setDate(from);
    if (to.isValid()) d->edtToDate->setDate(to);
    if (fromTime.isValid()) d->dtFromTime->setTime(fromTime);
    if (toTime.isValid()) d->dtToTime->setTime(toTime);
    d->edtDestination->setText(destination);
    d->chkbxPrintAllMovementsDestinationsThatInclude_X_Word->setChecked(contains);
    d->btnOk->click();
  });
}

void cancelRangeDialog() {
  whenModal([](QWidget *w) {
    if (auto *d = qobject_cast<TfrmMoveDestDateRange *>(w)) d->btnCancel->click();
  });
}

int occurrences(const QString &text, const QString &needle) { return int(text.count(needle)); }

namespace {
QString textOrNull(const QString &v) {
  return v.isEmpty() ? QStringLiteral("NULL") : u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
}
int keySerial = 0;
}  // namespace

QString addMove(ReportSuite &s, Move m) {
  if (m.key.isEmpty()) m.key = QStringLiteral("TESTMOVEKEY%1").arg(++keySerial, 11, 10, QLatin1Char('0'));
  s.execute(QStringLiteral("INSERT INTO KRMOVE (MOVENO, BOOKNO, ECSOID, DATE, TIME, SCHMOVDATE, SCHMOVTIME, DEST, COURT, "
                           "JUDGE, VEHICLE, CITY, STATE, COMMENTS, FIRSTAPPEAR, TRANSREQ, COMPLETE, CANCELED, FACICODE, "
                           "FACILITY, UNIQUEKEY) VALUES (%1, %2, 'TESTMNI', '2024-03-01 00:00:00', %3, %4, %5, %6, %7, "
                           "%8, %9, %10, %11, %12, %13, 1, %14, %15, %16, 'Halvern County Main Jail', %17)")
                .arg(textOrNull(m.moveNo), textOrNull(m.bookNo), textOrNull(m.entryTime),
                     m.date.isEmpty() ? QStringLiteral("NULL") : textOrNull(m.date + QStringLiteral(" 00:00:00")),
                     m.time.isEmpty()        ? QStringLiteral("NULL")
                     : m.time.contains(u'-') ? textOrNull(m.time)
                                             : textOrNull(QStringLiteral("1899-12-30 ") + m.time),
                     textOrNull(m.dest), textOrNull(m.court), textOrNull(m.judge), textOrNull(m.vehicle))
                .arg(textOrNull(m.city), textOrNull(m.state), textOrNull(m.comments), m.firstAppear, m.complete,
                     m.canceled, textOrNull(m.facility), textOrNull(m.key)));
  if (m.entryDate != QLatin1String("2024-03-01 00:00:00"))
    s.execute(QStringLiteral("UPDATE KRMOVE SET DATE = %1 WHERE UNIQUEKEY = %2").arg(textOrNull(m.entryDate), textOrNull(m.key)));
  return m.key;
}

void addBooking(ReportSuite &s, const QString &table, const QString &bookNo, const QString &last, const QString &first,
                bool released) {
  s.execute(QStringLiteral("INSERT INTO %1 (BOOKNO, ECSOID, LNAME, FNAME, MNAME, FACICODE, FACILITY, CELLNO, NAMERELEAS, "
                           "UNIQUEKEY) VALUES ('%2', 'TESTMNI', '%3', '%4', NULL, 'MAIN', 'Halvern County Main Jail', NULL, "
                           "%5, 'BOOKKEY%2')")
                .arg(table, bookNo, last, first, released ? QStringLiteral("1") : QStringLiteral("0")));
}

QStringList auditRow(const QString &note2, const QString &key1, const QString &key2, const QString &key3) {
  return {key1, key2, key3, QStringLiteral("Halvern Module"), note2, ReportSuite::officer(), QStringLiteral("17"),
          QStringLiteral("KRMOVE")};
}

}  // namespace hv::test
