// The movement report by date of 10,000 pending movements printed to a PDF
// file through the report engine, beside the same movements written as
// plain text lines with QPainter into the same kind of PDF device, in the
// same run.
//
//   bench_movereports [--suite DIR] [--movements N] [--runs N] [--keep]
//
// Without --suite a suite is generated once into build/bench-reports-<N>
// and reused: a small demo suite plus N pending movements of current
// bookings at the facility BENCH, spread over March 2024. --keep leaves the
// two PDF files in the current folder.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

#include "foundation/config/nolvaneini.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/validation/jailpermissions.h"
#include "movement/reports/fmHalvernReports.h"
#include "movement/reports/movereportsql.h"
#include "platform/db/connection.h"
#include "platform/report/devices.h"
#include "platform/report/pdffile.h"
#include "platform/sys/formatsettings.h"
#include "schema/suite/suitebuilder.h"

namespace {

QTextStream out(stdout);
const QString kFacility = QStringLiteral("BENCH");

// N pending movements of the current bookings at BENCH, 8:00 to 17:00 on
// the days of March 2024, with one active tracking row per booking.
void addBenchMovements(hv::db::Connection &c, int movements) {
  QVector<QPair<QString, QString>> bookings;
  for (const auto &row : c.select(QStringLiteral("SELECT BOOKNO, ECSOID FROM KARROW WHERE NAMERELEAS = 0 ORDER BY BOOKNO")).rows)
    bookings.append({row.value(0).toString(), row.value(1).toString()});
  QStringList destinations;
  for (const auto &row : c.select(QStringLiteral("SELECT MOVEMENT FROM CFGMOVE WHERE IsMovement = 1 ORDER BY MOVEMENT")).rows)
    destinations << row.value(0).toString();
  const QStringList courts = {QStringLiteral("HALVERN COUNTY CIRCUIT COURT"), QStringLiteral("ASHBY MUNICIPAL COURT"), QString()};
  c.startTransaction();
  for (int i = 0; i < movements; ++i) {
    const auto &b = bookings[i % bookings.size()];
    const QDateTime day(QDate(2024, 3, 1 + i % 31), QTime(0, 0));
    const QTime time(8 + (i / 31) % 9, ((i / 279) % 4) * 15);
    const QString court = courts[i % courts.size()];
    c.execute(QStringLiteral("INSERT INTO KRMOVE (MOVENO, MOVEINT, BOOKNO, ECSOID, DATE, TIME, SCHMOVDATE, SCHMOVTIME, DEST, "
                             "JUDGE, VEHICLE, COURT, CITY, STATE, COMMENTS, TRANSREQ, FIRSTAPPEAR, COMPLETE, CANCELED, "
                             "FACICODE, FACILITY, MOVETYPE, UNIQUEKEY) VALUES (:MOVENO, :MOVEINT, :BOOKNO, :ECSOID, :DATE, "
                             ":TIME, :SCHMOVDATE, :SCHMOVTIME, :DEST, :JUDGE, :VEHICLE, :COURT, :CITY, :STATE, :COMMENTS, 1, "
                             "0, 0, :CANCELED, 'BENCH', 'Bench Facility', 'O', :UNIQUEKEY)"),
              {{QStringLiteral("MOVENO"), QStringLiteral("MOV%1").arg(9000 + i / bookings.size(), 4, 10, QLatin1Char('0'))},
               {QStringLiteral("MOVEINT"), 9000 + i / int(bookings.size())},
               {QStringLiteral("BOOKNO"), b.first},
               {QStringLiteral("ECSOID"), b.second},
               {QStringLiteral("DATE"), QDateTime(QDate(2024, 2, 20), QTime(0, 0))},
               {QStringLiteral("TIME"), QDateTime(QDate(1900, 1, 1), QTime(9, 30))},
               {QStringLiteral("SCHMOVDATE"), day},
               {QStringLiteral("SCHMOVTIME"), QDateTime(QDate(1900, 1, 1), time)},
               {QStringLiteral("DEST"), destinations[i % destinations.size()]},
               {QStringLiteral("JUDGE"), court.isEmpty() ? QVariant() : QVariant(QStringLiteral("HON. A. WHITFIELD"))},
               {QStringLiteral("VEHICLE"), QStringLiteral("VAN %1").arg(1 + i % 3)},
               {QStringLiteral("COURT"), court.isEmpty() ? QVariant() : QVariant(court)},
               {QStringLiteral("CITY"), court.isEmpty() ? QVariant() : QVariant(QStringLiteral("HALVERN"))},
               {QStringLiteral("STATE"), court.isEmpty() ? QVariant() : QVariant(QStringLiteral("OH"))},
               {QStringLiteral("COMMENTS"), i % 5 == 0 ? QVariant(QStringLiteral("Restraints required")) : QVariant()},
               {QStringLiteral("CANCELED"), i % 7 == 0 ? QVariant() : QVariant(0)},
               {QStringLiteral("UNIQUEKEY"), QStringLiteral("BENCHMOVE%1").arg(i, 13, 10, QLatin1Char('0'))}});
  }
  for (int i = 0; i < bookings.size(); ++i)
    c.execute(QStringLiteral("INSERT INTO INMATETRACKING (BOOKNO, LOCATION, CHECKINDATE, CHECKINTIME, STATUS, ACTIVE, UNIQUEKEY) "
                             "VALUES (:BOOKNO, 'HOUSING', :D, :T, 1, 1, :K)"),
              {{QStringLiteral("BOOKNO"), bookings[i].first},
               {QStringLiteral("D"), QDateTime(QDate(2024, 2, 28), QTime(0, 0))},
               {QStringLiteral("T"), QDateTime(QDate(1900, 1, 1), QTime(7, 45))},
               {QStringLiteral("K"), QStringLiteral("BENCHTRACK%1").arg(i, 12, 10, QLatin1Char('0'))}});
  c.commit();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

QString text(const hv::db::DataSet &q, const char *field) { return q.fieldByName(QLatin1String(field)).displayText(); }

// The movements' texts as plain lines, one line per line of the report's
// movement block, on Letter pages in the report's margins.
int writePlainPdf(hv::db::DataSet &q, const QString &fileName) {
  hv::report::PdfFile writer(fileName, QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()), 600);
  writer.setTitle(QStringLiteral("Inmate Movements"));
  writer.setCreator(QStringLiteral("Halvern"));
  QPainter p(&writer);
  p.setFont(QFont(QStringLiteral("Arial"), 9));
  const double dotsPerMm = 600 / 25.4;
  const double lineMm = 5.5, top = 6.35, bottom = 279.4 - 19.05;
  double y = top;
  int pages = 1;
  auto line = [&](const QString &t) {
    if (y + lineMm > bottom) {
      writer.newPage();
      ++pages;
      y = top;
    }
    p.drawText(QPointF(6.35 * dotsPerMm, (y + 4) * dotsPerMm), t);
    y += lineMm;
  };
  auto box = [&](const char *field) { return q.fieldByName(QLatin1String(field)).asBoolean() ? QStringLiteral("[X]") : QStringLiteral("[ ]"); };
  for (q.first(); !q.eof(); q.next()) {
    line(QStringLiteral("Name: %1, %2 Booking No: %3 MNI No: %4").arg(text(q, "LNAME"), text(q, "FNAME"), text(q, "BOOKNO"), text(q, "ECSOID")));
    line(QStringLiteral("Cell No: %1").arg(text(q, "CELLNO")));
    line(QStringLiteral("Move Number: %1 Time: %2 Destination: %3").arg(text(q, "MOVENO"), text(q, "SCHMOVTIME"), text(q, "DEST")));
    line(QStringLiteral("Judge: %1 Vehicle Used: %2 Court: %3").arg(text(q, "JUDGE"), text(q, "VEHICLE"), text(q, "COURT")));
    line(QStringLiteral("City: %1 State: %2 %3 Completed %4 Canceled %5 First Appearance %6 Transportation Required")
             .arg(text(q, "CITY"), text(q, "STATE"), box("COMPLETE"), box("CANCELED"), box("FIRSTAPPEAR"), box("TRANSREQ")));
    line(QStringLiteral("Comments: %1").arg(text(q, "COMMENTS")));
  }
  return pages;
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString suiteDir;
  int movements = 10000, runs = 3;
  bool keep = false;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--keep")) keep = true;
    if (i + 1 >= args.size()) continue;
    if (args[i] == QLatin1String("--suite")) suiteDir = args[i + 1];
    if (args[i] == QLatin1String("--movements")) movements = args[i + 1].toInt();
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
  }
  if (suiteDir.isEmpty()) suiteDir = QDir::current().filePath(QStringLiteral("bench-reports-%1").arg(movements));
  hv::schema::SuiteBuilder builder(suiteDir);
  hv::db::Connection conn;
  conn.setConnectionString(builder.layout().connectionString(QStringLiteral("JAIL")));
  if (!builder.exists()) {
    out << "Generating a suite with " << movements << " pending movements at " << kFacility << "..." << Qt::endl;
    hv::schema::DemoSize size;
    size.movements = 2000;
    size.facilities = 1;
    size.now = QDateTime(QDate(2024, 3, 14), QTime(10, 30));
    builder.build(&size);
    addBenchMovements(conn, movements);
  }

  // The agency's name and logo come from the master configuration.
  hv::config::setSuiteSearchPlaces(
      hv::config::SuiteSearchPlaces{suiteDir + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), suiteDir, {}});
  TdtmMastCfg masterConfiguration;

  TNvMSQuery q;
  q.setConnection(&conn);
  TNvMSQuery tracking;
  tracking.setConnection(&conn);
  tracking.setSql({QStringLiteral("SELECT * FROM INMATETRACKING WHERE BOOKNO = :BookingNumber AND ACTIVE = 1")});
  const hv::movement::TScheduleRange range{
      GetSQLTimeStamp(QStringLiteral("3/1/2024"), QStringLiteral("12:00 AM"), false, conn.dialect()),
      GetSQLTimeStamp(QStringLiteral("3/31/2024"), QStringLiteral("11:59 PM"), true, conn.dialect())};
  q.setSql({hv::movement::MovesInRangeSql(range, true, false)});
  q.paramByName(QStringLiteral("FACICODE")).value = kFacility;
  q.paramByName(QStringLiteral("RELEASED")).value = false;

  QTemporaryDir tmp;
  const QString reportPdf = keep ? QDir::current().filePath(QStringLiteral("bench-report.pdf")) : tmp.filePath(QStringLiteral("report.pdf"));
  const QString plainPdf = keep ? QDir::current().filePath(QStringLiteral("bench-plain.pdf")) : tmp.filePath(QStringLiteral("plain.pdf"));

  std::vector<double> queryMs, generateMs, reportMs, plainMs;
  int reportPages = 0, plainPages = 0, rows = 0;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer t;
    t.start();
    q.close();
    q.open();
    rows = q.recordCount();
    queryMs.push_back(t.nsecsElapsed() / 1e6);

    // The report: the layout, then the PDF device.
    TfrmHalvernReports reports;
    reports.dbpHalvern.setDataSet(&q);
    reports.qryInmateTracking_Select = &tracking;
    reports.Texts.xsDateStart = QStringLiteral("3/1/2024");
    reports.Texts.xsDateEnd = QStringLiteral("3/31/2024");
    reports.Texts.xsTimeStart = QStringLiteral("12:00 AM");
    reports.Texts.xsTimeEnd = QStringLiteral("11:59 PM");
    reports.Texts.xsHVUsername = QStringLiteral("BENCH");
    t.restart();
    const hv::report::Document doc = reports.rptMoveDate.generate();
    generateMs.push_back(t.nsecsElapsed() / 1e6);
    hv::report::PdfDevice(reportPdf).output(doc);
    reportMs.push_back(t.nsecsElapsed() / 1e6);
    reportPages = doc.pageCount();

    t.restart();
    plainPages = writePlainPdf(q, plainPdf);
    plainMs.push_back(t.nsecsElapsed() / 1e6);
  }
  const double report = median(reportMs), plain = median(plainMs);
  out << "Movement report by date, " << rows << " movements, median of " << runs << " runs" << Qt::endl;
  out << QStringLiteral("  query (dataset open)          %1 ms").arg(median(queryMs), 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("  report: layout                 %1 ms").arg(median(generateMs), 8, 'f', 1) << Qt::endl;
  out << QStringLiteral("  report: layout + PDF           %1 ms  (%2 pages, %3 KB)")
             .arg(report, 8, 'f', 1).arg(reportPages).arg(QFileInfo(reportPdf).size() / 1024)
      << Qt::endl;
  out << QStringLiteral("  plain text lines to PDF        %1 ms  (%2 pages, %3 KB)")
             .arg(plain, 8, 'f', 1).arg(plainPages).arg(QFileInfo(plainPdf).size() / 1024)
      << Qt::endl;
  out << QStringLiteral("  ratio report / plain           %1").arg(plain > 0 ? report / plain : 0.0, 8, 'f', 2) << Qt::endl;
  return 0;
}
