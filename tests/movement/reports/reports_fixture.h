#pragma once
// A suite with the data modules the report commands use (master and jail
// configuration, movements) and their scratch queries, the audit routine of
// the main window, and the catching of the previews the commands print to.
#include <QDate>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>

#include "foundation/db/nvdatasets.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "movement/dmMove.h"
#include "movement/reports/movereports.h"
#include "platform/report/document.h"
#include "schema/suite/sqlitefile.h"
#include "support/suite_fixture.h"

namespace hv::test {

class ReportSuite {
 public:
  explicit ReportSuite(TempSuite::Kind kind = TempSuite::Demo, const hv::schema::DemoSize &size = TempSuite::defaultDemoSize());
  ~ReportSuite();

  TempSuite suite;
  std::unique_ptr<TdtmMastCfg> mastCfg;
  std::unique_ptr<TdtmJAILCFG> jailCfg;
  std::unique_ptr<TdtmMove> dm;
  TNvMSQuery qryGeneric, qryGeneric2, qryInmateTracking_Select;

  // What the main window hands the commands, for a facility.
  TMoveReportEnvironment environment(const QString &facility);
  static QString officer() { return QStringLiteral("JDOE"); }

  // The jail database read directly (values as text, NULL as a null
  // string), and written through the movement data module's connection.
  QVector<QStringList> select(const QString &sql);
  QString scalar(const QString &sql);
  void execute(const QString &sql);

  // The audit rows: their number, and the last one's KEY1, KEY2, KEY3,
  // NOTE1, NOTE2, USER_ID, EVENT, EVENT_TABLE.
  int auditCount();
  QStringList lastAudit();

 private:
  std::unique_ptr<hv::schema::SqliteFile> raw_;
};

// One preview a command opened: its pages, and the rows of the query the
// layout was printed from: BOOKNO|MOVENO (BOOKNO|yyyy-MM-dd of the scheduled
// date for the first appearances, whose queries have no movement number).
struct PrintedReport {
  std::shared_ptr<const hv::report::Document> doc;
  QStringList rows;
  QString name;  // the layout
  QString text() const { return doc ? doc->text() : QString(); }
};

// While it lives, previews are caught instead of shown (and saved as
// pictures of their first page under HALVERN_SCREENSHOT_DIR/reports when
// that variable is set and `screenshot` names the picture).
class PreviewCatcher {
 public:
  PreviewCatcher();
  ~PreviewCatcher();
  QList<PrintedReport> printed;
  QString screenshot;
};

// Answers the range dialog, once it is up: fills what is given and presses
// OK (or Cancel).
void answerRangeDialog(const QDate &from, const QTime &fromTime, const QDate &to, const QTime &toTime,
                       const QString &destination = {}, bool contains = false);
void cancelRangeDialog();

// The number of times `needle` occurs in `text`.
int occurrences(const QString &text, const QString &needle);

// A movement written straight into KRMOVE (dates "YYYY-MM-DD", times
// "HH:MM:SS"; flags "0", "1" or "NULL"; empty texts as NULL).
struct Move {
  Move(QString booking, QString number, QString day, QString at, QString destination = QStringLiteral("ARRAIGNMENT"))
      : bookNo(std::move(booking)), moveNo(std::move(number)), date(std::move(day)), time(std::move(at)),
        dest(std::move(destination)) {}
  QString bookNo, moveNo, date;
  QString time;  // "hh:mm:ss" on 1899-12-30 as the suite stores times, or a whole stored date-time
  QString dest;
  QString complete = QStringLiteral("0"), canceled = QStringLiteral("0"), firstAppear = QStringLiteral("0");
  QString court, judge, vehicle, city, state, comments;
  QString facility = QStringLiteral("MAIN");
  QString key;  // empty: a new one
  QString entryTime = QStringLiteral("1899-12-30 09:30:00");
  QString entryDate = QStringLiteral("2024-03-01 00:00:00");
};
// Returns the movement's unique key.
QString addMove(ReportSuite &suite, Move move);
// A booking at MAIN in KARROW or KRHISTO.
void addBooking(ReportSuite &suite, const QString &table, const QString &bookNo, const QString &last,
                const QString &first, bool released);
// The audit row of a printed report, as lastAudit() reads it.
QStringList auditRow(const QString &note2, const QString &key1 = {}, const QString &key2 = {}, const QString &key3 = {});

}  // namespace hv::test
