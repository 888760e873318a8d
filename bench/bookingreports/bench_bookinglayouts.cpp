// The booking reports' roster of 2,000 inmates printed to a PDF file
// through the report engine, beside the same lines written plainly with
// QPainter into the same kind of PDF device; and the release sheet of a
// booking printed during its release, from the record window's Release
// Sheet item to its preview.
//
//   bench_bookinglayouts [--suite DIR] [--inmates N] [--runs N] [--keep]
//
// Without --suite a suite is generated once into bench-layouts-<N> and
// reused: one facility with N current bookings. --keep leaves the two PDF
// files in the current folder.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/report/document.h"
#include "platform/report/pdffile.h"
#include "platform/report/preview.h"
#include "platform/ui/action.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recordviewhost.h"
#include "reports/labels/fmKarrowReports.h"
#include "schema/suite/demodata.h"
#include "schema/suite/suitebuilder.h"

namespace {

QTextStream out(stdout);

// Takes the vector by value so sorting leaves the caller's list alone, and needs at least one
// value; an even count gives the upper of the two middle values, e.g. sorted {10, 12, 15, 20}
// gives index 2, that is 15.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Display text of the named field in the dataset's current row.
QString text(const hv::db::DataSet &q, const char *field) { return q.fieldByName(QLatin1String(field)).displayText(); }

// The roster's lines plainly: each inmate's texts at the roster's column
// positions, one line per inmate, on landscape Letter pages in the
// roster's margins.
int writePlainPdf(hv::db::DataSet &q, const QString &fileName) {
  // Landscape Letter at 600 dots per inch with zero margins, so every position below is measured
  // from the paper's edge and the roster's margins are applied by hand.
  hv::report::PdfFile writer(fileName, QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()), 600);
  writer.setTitle(QStringLiteral("Inmate Roster"));
  QPainter p(&writer);
  p.setFont(QFont(QStringLiteral("Arial"), 8));
  // Millimetres to device dots: 600 / 25.4 is about 23.62 dots per millimetre.
  const double dotsPerMm = 600 / 25.4;
  // Landscape Letter is 215.9 mm tall, less 6.35 mm at top and bottom. With 5 mm lines starting at
  // 6.35, the last line that fits starts at 201.35 mm, because the next would end at 211.35 past
  // 209.55. That gives 40 lines a page, so 2,000 inmates fill 50 pages.
  const double lineMm = 5, top = 6.35, bottom = 215.9 - 6.35;
  // Each roster column's field and its left edge in millimetres; the name column is drawn
  // separately at the left margin.
  const struct {
    const char *field;
    double left;
  } columns[] = {{"ECSOID", 63.85},  {"BOOKNO", 92.35},       {"CELLNO", 121.85}, {"HOLD", 148.35},
                 {"RELDEMANDAGNCYDESC", 156.85}, {"CLASSCODE", 192.35}, {"TRUSTYSTATUS", 203.85},
                 {"DOB", 225.35},    {"WORKRELEASE", 242.85}, {"BOOKDATE", 256.35}};
  double y = top;
  int pages = 1;
  // Walks the dataset from its first row to its end, so it leaves the cursor at eof.
  for (q.first(); !q.eof(); q.next()) {
    // Checked before drawing, so a line that would cross the bottom margin starts a new page
    // instead.
    if (y + lineMm > bottom) {
      writer.newPage();
      ++pages;
      y = top;
    }
    // The text baseline sits 4 mm below the top of its 5 mm line.
    const double base = (y + 4) * dotsPerMm;
    p.drawText(QPointF(6.35 * dotsPerMm, base), text(q, "LNAME") + QStringLiteral(", ") + text(q, "FNAME"));
    for (const auto &c : columns) p.drawText(QPointF(c.left * dotsPerMm, base), text(q, c.field));
    y += lineMm;
  }
  // Counting starts at 1, so an empty dataset still reports one page.
  return pages;
}

}  // namespace

int main(int argc, char **argv) {
  // Set before QApplication is built, because the platform is chosen then; offscreen lets the
  // windows and previews run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString suiteDir;
  int inmates = 2000, runs = 5;
  bool keep = false;
  const QStringList args = app.arguments();
  // --keep is tested before the value check, so it works even as the last argument. A value option
  // given last is ignored. --runs is raised to at least 1.
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--keep")) keep = true;
    if (i + 1 >= args.size()) continue;
    if (args[i] == QLatin1String("--suite")) suiteDir = args[i + 1];
    if (args[i] == QLatin1String("--inmates")) inmates = args[i + 1].toInt();
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
  }
  // The default folder carries the inmate count, so suites of different sizes sit side by side.
  if (suiteDir.isEmpty()) suiteDir = QDir::current().filePath(QStringLiteral("bench-layouts-%1").arg(inmates));
  hv::schema::SuiteBuilder builder(suiteDir);
  // An existing suite is reused as it is, so --inmates only counts when the suite is first built.
  if (!builder.exists()) {
    out << "Generating a suite with " << inmates << " current bookings..." << Qt::endl;
    hv::schema::DemoSize size;
    size.facilities = 1;
    size.movements = inmates;
    size.currentBookings = inmates;
    size.releasedBookings = 50;
    size.now = QDateTime(QDate(2024, 3, 14), QTime(10, 30));
    builder.build(&size);
  }
  hv::config::setSuiteSearchPlaces(
      hv::config::SuiteSearchPlaces{suiteDir + QStringLiteral("/NOLVANE.APP/Halvern/halvern"), suiteDir, {}});

  // Queues answers for message boxes while in scope; the release sheet run below adds a Yes per
  // run.
  hv::ui::ScopedMessageResponder boxes;
  QObject modules;
  CreateMovementDataModules(&modules);
  dtmAccess->SetUserName(QStringLiteral("DEMO_FA"), true);
  dtmKarrow->xsKRUserName = QStringLiteral("DEMO_FA");
  hv::db::Connection jail;
  jail.setConnectionString(builder.layout().connectionString(QStringLiteral("JAIL")));
  // The facility with the most bookings comes first, and the roster is printed for it.
  const auto top = jail.select(QStringLiteral("SELECT FACICODE, COUNT(*) FROM KARROW GROUP BY FACICODE ORDER BY COUNT(*) DESC"));
  const QString facility = top.rows.front().value(0).toString();
  dtmKarrow->xsFacilityID = facility;

  // ---- The roster
  frmKarrowReports = new TfrmKarrowReports(&modules);
  // Scratch PDFs go to a temporary folder removed on exit unless --keep asks for files in the
  // current folder.
  QTemporaryDir tmp;
  const QString reportPdf = keep ? QDir::current().filePath(QStringLiteral("bench-roster.pdf")) : tmp.filePath(QStringLiteral("roster.pdf"));
  const QString plainPdf = keep ? QDir::current().filePath(QStringLiteral("bench-roster-plain.pdf")) : tmp.filePath(QStringLiteral("plain.pdf"));
  std::vector<double> reportMs, plainMs;
  int rows = 0, reportPages = 0, plainPages = 0;
  for (int run = 0; run < runs; ++run) {
    // Each run reopens the layout and its data, so every run reads the roster again; qryGeneric is
    // filled here and counted next.
    hv::report::Report &r = frmKarrowReports->OpenLayoutData(QStringLiteral("rptInmRoster"), facility);
    rows = dtmKarrow->qryGeneric.recordCount();
    // Options are set on each run because the report is reopened each time.
    r.printOptions().deviceType = QStringLiteral("PDF");
    r.printOptions().fileName = reportPdf;
    r.printOptions().showPrintDialog = false;
    QElapsedTimer t;
    t.start();
    const hv::report::Document doc = r.generate();
    // Layout time only; the timer keeps running, so the figure pushed after output covers layout
    // plus writing the PDF.
    const double generated = t.nsecsElapsed() / 1e6;
    r.output(doc, r.printOptions());
    reportMs.push_back(t.nsecsElapsed() / 1e6);
    out << "  laid out in " << generated << " ms" << Qt::endl;
    reportPages = doc.pageCount();
    t.restart();
    // Must run before CloseLayoutData, because it reads the same qryGeneric rows the report just
    // used.
    plainPages = writePlainPdf(dtmKarrow->qryGeneric, plainPdf);
    plainMs.push_back(t.nsecsElapsed() / 1e6);
    frmKarrowReports->CloseLayoutData();
    out << "run " << run + 1 << ": roster " << Qt::fixed << qSetRealNumberPrecision(1) << reportMs.back() << " ms ("
        << reportPages << " pages), plain " << plainMs.back() << " ms (" << plainPages << " pages)" << Qt::endl;
  }
  // The 0.001 floor keeps a zero plain median from dividing by zero; for example 900 ms against
  // 600 ms gives 1.5, which still meets the target.
  const double ratio = median(reportMs) / std::max(0.001, median(plainMs));
  out << "Roster of " << rows << " inmates to PDF: median " << median(reportMs) << " ms (target < 1000 ms: "
      << (median(reportMs) < 1000 ? "met" : "NOT met") << "), plain lines " << median(plainMs) << " ms, ratio "
      << qSetRealNumberPrecision(2) << ratio << " (target <= 1.5: " << (ratio <= 1.5 ? "met" : "NOT met") << ")"
      << Qt::endl;

  // ---- The release sheet during a release, to its preview
  const auto booking = jail.select(
      QStringLiteral("SELECT k.BOOKNO FROM KARROW k WHERE EXISTS (SELECT 1 FROM KRCASE c WHERE c.BOOKNO = k.BOOKNO) "
                     "ORDER BY (SELECT COUNT(*) FROM KRCHARGE ch WHERE ch.BOOKNO = k.BOOKNO) DESC LIMIT 1"));
  TRecordViewRequest request;
  request.LoginName = QStringLiteral("DEMO_FA");
  request.BookNo = booking.rows.front().value(0).toString();
  // The booking must be prepared before the record window is built; on failure the program exits
  // with 1.
  if (!PrepareBookingForRecordView(request)) {
    out << "The booking could not be opened." << Qt::endl;
    return 1;
  }
  auto window = std::make_unique<TfrmKRInmRecView>();
  auto *item = window->findChild<hv::ui::Action *>(QStringLiteral("ReleaseSheet1"));
  QElapsedTimer t;
  double toPreview = 0;
  // Records the elapsed time when the preview window appears, in place of showing it; t is
  // restarted before each run.
  hv::report::PreviewWindow::setInterceptor([&](hv::report::PreviewWindow &) { toPreview = t.nsecsElapsed() / 1e6; });
  std::vector<double> sheet;
  for (int run = 0; run < runs; ++run) {
    // Makes the Release Sheet item act as during a release, with a queued Yes for its preview
    // question; the flag is cleared after each run.
    window->xbCallOnInmateRelease = true;
    boxes.addAnswer(hv::ui::mrYes);  // "Show release information report preview?"
    t.start();
    item->execute();
    sheet.push_back(toPreview);
    window->xbCallOnInmateRelease = false;
  }
  // Cleared because the lambda refers to locals of main.
  hv::report::PreviewWindow::setInterceptor({});
  // The target is judged on the worst run, not the median.
  out << "Release sheet of " << request.BookNo << " to its preview: median " << median(sheet) << " ms, worst "
      << *std::max_element(sheet.begin(), sheet.end()) << " ms (target < 300 ms: "
      << (*std::max_element(sheet.begin(), sheet.end()) < 300 ? "met" : "NOT met") << ")" << Qt::endl;
  return 0;
}
