// The record window's Reports menu, File > Forms and Print Inmate Record on
// the demo suite, for a current and a released booking: the rows each
// report reads (from KARROW or KRHISTO), the detail rows printed under the
// booking, the audit row written once the report printed, the empty
// messages; the signature step through a recording double; adjustments of
// several cases printed once per case; the outside report libraries.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "assessments/MedicalScreeningSharedFrame.h"
#include "assessments/dmKRInmateDetailsMedScreening.h"
#include "booking_data/dmKarrow.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/forms/entrydialogs.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/report/devices.h"
#include "platform/report/document.h"
#include "platform/report/pdffile.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecViewReports.h"
#include "record_view/medicalscreeningdetail.h"
#include "recordview_fixture.h"
#include "reports/dmSignatures.h"
#include "reports/issuedprop/dmKRInmateDetailsIssuedPropertyReport.h"
#include "reports/property/dmKRInmateDetailsPropertyReport.h"
#include "reports/jailforms/fmKarrowForms.h"
#include "reports/labels/fmKarrowReports.h"
#include "reports/logs/fmRelatedOfficerLogRpt.h"
#include "support/longvalues.h"
#include "support/printerdialog.h"
#include "support/testsql.h"
#include "support/reportdevices.h"
#include "support/testdouble.h"
#include "support/uitest.h"

using recordview_test::Mode;

namespace {

struct Printed {
  QString title;
  QString text;
  std::shared_ptr<const hv::report::Document> doc;
};

// Catches report previews; saves the first page of each as a picture when
// `screenshot` is set and HALVERN_SCREENSHOT_DIR is.
class PreviewCatcher {
 public:
  PreviewCatcher() {
    hv::report::PreviewWindow::setInterceptor([this](hv::report::PreviewWindow &w) {
      Printed p;
      p.doc = w.viewer().document();
      p.title = p.doc ? p.doc->title : QString();
      p.text = p.doc ? p.doc->text() : QString();
      const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
      if (!dir.isEmpty() && !screenshot.isEmpty() && p.doc) {
        QDir().mkpath(dir + QStringLiteral("/reports"));
        hv::report::ImageDevice::renderPage(*p.doc, 0, 110)
            .save(dir + QStringLiteral("/reports/") + screenshot + QStringLiteral(".png"));
      }
      printed << p;
    });
  }
  ~PreviewCatcher() { hv::report::PreviewWindow::setInterceptor({}); }
  QList<Printed> printed;
  QString screenshot;
};

// Errors that reach the application's handler.
class ErrorCatcher {
 public:
  ErrorCatcher() {
    previous_ = hv::ui::setApplicationExceptionHandler(
        [this](const std::exception_ptr &e) { errors << hv::ui::exceptionText(e); });
  }
  ~ErrorCatcher() { hv::ui::setApplicationExceptionHandler(previous_); }
  QStringList errors;

 private:
  hv::ui::ExceptionHandler previous_;
};

int occurrences(const QString &text, const QString &part) { return int(text.count(part, Qt::CaseInsensitive)); }

// The text printed right of a caption on the first page ("" for none).
QString textRightOf(const hv::report::Document &doc, const QString &caption) {
  const hv::report::Primitive *label = nullptr, *next = nullptr;
  for (const hv::report::Primitive &p : doc.pages.front().items)
    if (p.kind == hv::report::Primitive::Kind::Text && p.text == caption) label = &p;
  if (!label) return {};
  for (const hv::report::Primitive &p : doc.pages.front().items)
    if (p.kind == hv::report::Primitive::Kind::Text && qAbs(p.rect.top() - label->rect.top()) < 0.01 &&
        p.rect.left() > label->rect.left() && (!next || p.rect.left() < next->rect.left()))
      next = &p;
  return next ? next->text : QString();
}

}  // namespace

class TestReportsMenu : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  recordview::SignatureStepHandler savedStep;

  int audits(const QString &bookNo, const QString &table, const QString &note) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :b AND EVENT_TABLE = :t AND NOTE2 = :n"),
                     {{"b", bookNo}, {"t", table}, {"n", note}})
        .toInt();
  }
  static void trigger(TfrmKRInmRecView &w, const QString &item) {
    auto *a = w.findChild<hv::ui::Action *>(item);
    QVERIFY2(a, qPrintable(item));
    a->execute();
  }
  // The demo booking's facility is the officer's; the released booking is
  // the one of that facility with the most movements.
  QString facility() {
    return s->scalar(QStringLiteral("SELECT FACICODE FROM KARROW WHERE BOOKNO = :b"), {{"b", s->demoBooking()}}).toString();
  }
  QString released() {
    return s->scalar(QStringLiteral("SELECT h.BOOKNO FROM KRHISTO h WHERE h.FACICODE = :f ORDER BY (SELECT COUNT(*) "
                                    "FROM KRMOVE m WHERE m.BOOKNO = h.BOOKNO) DESC, h.BOOKNO LIMIT 1"),
                     {{"f", facility()}})
        .toString();
  }
  QString lastName(const QString &bookNo, bool isReleased) {
    return s->scalar(QStringLiteral("SELECT LNAME FROM %1 WHERE BOOKNO = :b").arg(isReleased ? "KRHISTO" : "KARROW"),
                     {{"b", bookNo}})
        .toString()
        .trimmed();
  }
  // The window on screen, for the officer's clicks on its menus.
  static bool shown(TfrmKRInmRecView &w) {
    w.show();
    return QTest::qWaitForWindowExposed(&w);
  }
  std::unique_ptr<TfrmKRInmRecView> open(bool isReleased, const QString &bookNo = {}) {
    s->dm().xsFacilityID = facility();
    return s->open(QStringLiteral("DEMO_FA"), isReleased ? Mode::Released : Mode::Current,
                   !bookNo.isEmpty() ? bookNo : isReleased ? released() : s->demoBooking());
  }

 private slots:
  void init() {
    s = std::make_unique<recordview_test::RecordViewSuite>();
    savedStep = recordview::SignatureStep();
  }
  void cleanup() {
    recordview::SignatureStep() = savedStep;
    delete dtmSignatures;  // made on first use, on this suite's connections
    s.reset();
  }

  void menusAndKeys() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = open(false);
    QStringList reports;
    for (QAction *a : w->Reports1->actions()) reports << a->text();
    QCOMPARE(reports, (QStringList{"Face Sheet", "Medical Screening", "Cases and Charges", "Case Adjustment(s)",
                                   "Movements", "Events", "Property", "Issued Property", "Visitor List",
                                   "Classification", "Release Sheet", "Related Officer Log", "Days Worked"}));
    QStringList forms;
    for (QAction *a : w->Forms1->actions()) forms << a->text();
    QCOMPARE(forms, (QStringList{"Classification Interview", "Inmate Visitation Form", "Physical Information",
                                 "Medical Receiving Screening", "Intake/Release Information"}));
    QCOMPARE(w->mnKRRecord->actions().first()->text(), QStringLiteral("Fi&le"));
    // No key of the menus is taken twice on any tab.
    for (int i = 0; i < TfrmKRInmRecView::TabCount; ++i) {
      if (i == TfrmKRInmRecView::tiSentence) continue;
      w->NavigateTabs(i);
      QCOMPARE(hv::ui::ambiguousShortcuts(w.get()).join(u'|'), QString());
    }
  }

  // Each item on a current and a released booking, each on a freshly
  // opened record view (no tab opened before: a report reads its own
  // data). `rows` counts the booking's detail rows in the database;
  // `marker` is the field name each printed detail row shows once; `data`
  // gives values of the booking's rows the report prints, each of them.
  // Without rows the item gives `empty`.
  void everyItemPrints_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("data");
    struct Item {
      const char *item, *title, *table, *note, *rows, *marker, *empty, *data;
    };
    const Item items[] = {
        {"Movement1", "Movements Report", "KRMOVE", "Inmate Reports, Movements",
         "SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :b", "Move Number:", "This inmate does not have any movement records.",
         "SELECT MOVENO FROM KRMOVE WHERE BOOKNO = :b"},
        {"Events1", "Incident Report", "KRINCIDE", "Inmate Reports, Incidents",
         "SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :b", "Incident Number:", "No events were found for this inmate.",
         "SELECT EVENTNO FROM KREVENT WHERE BOOKNO = :b"},
        {"VisitorsList1", "Visitor Report", "KRVISIT", "Inmate Reports, Visitor List",
         "SELECT COUNT(*) FROM KRVISIT WHERE INM_BOOKNO = :b", "Phone Number", "This inmate does not have a visitors list.",
         "SELECT LNAME FROM KRVISIT WHERE INM_BOOKNO = :b"},
        // The keep-from list of the person, which the Classification tab
        // also shows.
        {"lassification1", "Classification Report", "KARROW", "Inmate Reports, Classification",
         "SELECT COUNT(*) FROM KRKPFROM WHERE ECSOID IN (SELECT ECSOID FROM Karrow_KRHisto_View WHERE BOOKNO = :b)",
         "", "",
         "SELECT KPF_MNINO FROM KRKPFROM WHERE ECSOID IN (SELECT ECSOID FROM Karrow_KRHisto_View WHERE BOOKNO = :b) "
         "UNION SELECT LNAME FROM KRKPFROM WHERE ECSOID IN (SELECT ECSOID FROM Karrow_KRHisto_View WHERE BOOKNO = :b)"},
        {"ReleaseSheet1", "Release Sheet", "KARROW", "Inmate Reports, Release Sheet",
         "SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b", "", "", ""},
        {"miFaceSheet", "", "KARROW", "Inmate Reports, Face Sheet", "", "", "",
         "SELECT ECSOID FROM Karrow_KRHisto_View WHERE BOOKNO = :b"},
        {"mmMedicalScreenPrint", "Medical Report", "KRMEDI", "Inmate Reports, Medical Screening",
         "SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b", "Medical Number:",
         "This inmate does not have any medical information available.", "SELECT MEDICALNO FROM KRMEDI WHERE BOOKNO = :b"},
        {"Property1", "Property Report", "KRIPROP", "Inmate Reports, Property",
         "SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = :b", "Property Number:", "No property was found for this inmate.",
         "SELECT PROPERTYNO FROM KRIPROP WHERE BOOKNO = :b UNION SELECT PROPITEMNO FROM KRPITEMS WHERE BOOKNO = :b"},
        {"CaseAdjustments1", "Case Adjustment Report", "KRCASE", "Inmate Reports, Case Adjustments",
         "SELECT COUNT(*) FROM SENTENCEADJCASELIST WHERE BookNo = :b", "", "No adjustments were found for any active inmates.",
         "SELECT CaseNo FROM SENTENCEADJCASELIST WHERE BookNo = :b"},
        {"ClassificationInterview1", "Classification Interview", "KARROW",
         "Inmate Reports, Forms, Classification Interview", "", "", "", ""},
        {"InmateVisitorsForm1", "Inmate Visitation Form", "KARROW", "Inmate Reports, Forms, Inmate Visitation Form", "",
         "", "", ""},
        {"PhisicalInfoForms1", "", "KARROW", "Inmate Reports, Forms, Physical Information", "", "", "", ""},
        {"MedicalReceivingScreening1", "Medical Receiving Screening", "KARROW",
         "Inmate Reports, Forms, Medical Receiving Screening", "", "", "", ""},
        {"IntakeReleaseInformation1", "Intake/Release Information", "KARROW",
         "Inmate Reports, Forms, Intake/Release Information", "", "", "", ""},
        // The outside library reads the cases itself: it gets the booking.
        {"Cases2", "", "", "", "", "", "", ""},
        {"miIssuedProperty", "Issued Property Report", "KRISSUEDPROP", "Inmate Reports, Issued Property",
         "SELECT COUNT(*) FROM KRISSUEDPROP WHERE BookNo = :b", "", "No issued property was found for this inmate.",
         "SELECT p.Description FROM KRISSUEDPROP ip JOIN CfgIssueProp p ON p.UniqueKey = ip.CfgIssuePropFKey "
         "WHERE ip.BookNo = :b"},
        // Asks for its dates and log codes first (all of them); its audit
        // row names the report in its first note.
        {"ReleatedOfficerLog2", "Related Jail Log Entries", "JL_KR_XREF", "Inmate Reports, Related Officer Log",
         "SELECT COUNT(*) FROM JL_KR_XREF x JOIN KRLOG l ON l.JAILLOGNO = x.JAILOGNO WHERE x.BOOKNO = :b", "Jail Log No:",
         "There are no records that match your search.",
         "SELECT x.JAILOGNO FROM JL_KR_XREF x JOIN KRLOG l ON l.JAILLOGNO = x.JAILOGNO WHERE x.BOOKNO = :b "
         "UNION SELECT l.LOGENTRY FROM JL_KR_XREF x JOIN KRLOG l ON l.JAILLOGNO = x.JAILOGNO WHERE x.BOOKNO = :b"},
        // Asks for its dates first (from the booking to today); writes no
        // audit row.
        {"miDaysWorked", "Total Days Worked", "", "", "SELECT COUNT(*) FROM WorkLog WHERE BookNo = :b", "",
         "No work days found for Book Number %1",
         "SELECT 'Total Days Worked: ' || COUNT(*) FROM WorkLog WHERE BookNo = :b "
         "UNION SELECT TRUSTY_STATUS_DESC FROM CFGTRUSTYSTATUS WHERE TRUSTY_STATUS IN "
         "(SELECT TRUSTYSTATUS FROM Karrow_KRHisto_View WHERE BOOKNO = :b)"},
    };
    for (bool released : {false, true})
      for (const Item &i : items)
        QTest::addRow("%s %s", released ? "released" : "current", i.item)
            << released << i.item << i.title << i.table << i.note << i.rows << i.marker << i.empty << i.data;
  }
  void everyItemPrints() {
    QFETCH(bool, released);
    QFETCH(QString, item);
    QFETCH(QString, title);
    QFETCH(QString, table);
    QFETCH(QString, note);
    QFETCH(QString, rows);
    QFETCH(QString, marker);
    QFETCH(QString, empty);
    QFETCH(QString, data);
    hv::ui::ScopedMessageResponder boxes;
    ErrorCatcher errors;
    const bool library = item == QStringLiteral("Cases2");
    const QString libraryFile = QDir(hv::config::GetLibraryFolder()).filePath(QStringLiteral("Pallmere.so"));
    if (library) QVERIFY(QFile::copy(s->karrow().suite().installTestLibrary(QStringLiteral("Tesmor.so")), libraryFile));
    auto w = open(released);
    const QString bookNo = released ? this->released() : s->demoBooking();
    const int detailRows = rows.isEmpty() ? -1 : s->scalar(rows, {{"b", bookNo}}).toInt();
    empty.replace(QStringLiteral("%1"), bookNo);
    // The demo's current booking gives every report something to print
    // (the adjustments print from a fixture of their own below).
    if (!released && item != QStringLiteral("CaseAdjustments1")) QVERIFY2(detailRows != 0, qPrintable(rows));
    // The related officer log names the report in the audit row's first
    // note; Days Worked writes none.
    const auto audited = [&] {
      if (item == QStringLiteral("ReleatedOfficerLog2"))
        return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :b AND EVENT_TABLE = :t AND NOTE1 = :n"),
                         {{"b", bookNo}, {"t", table}, {"n", note}})
            .toInt();
      return table.isEmpty() ? 0 : audits(bookNo, table, note);
    };
    PreviewCatcher catcher;
    if (!released && (item == QStringLiteral("Movement1") || item == QStringLiteral("miFaceSheet")))
      catcher.screenshot = QStringLiteral("record-view-report-") + item;
    // The release sheet goes to the printer: a print cancelled in its
    // dialog printed nothing and writes no audit row.
    const bool toPrinter = item == QStringLiteral("ReleaseSheet1");
    bool dialogShown = false;
    if (toPrinter)
      hv::test::whenModal([&dialogShown](QWidget *d) {
        auto *dialog = qobject_cast<QPrintDialog *>(d);
        if (!dialog) return;
        dialogShown = true;
        dialog->reject();
      });
    // The windows that ask first: the officer's OK (a window left up by
    // an empty result is closed after).
    bool asked = false;
    if (item == QStringLiteral("ReleatedOfficerLog2") || item == QStringLiteral("miDaysWorked"))
      hv::test::whenModal([this, &asked, &item, &bookNo](QWidget *d) {
        asked = true;
        if (auto *range = qobject_cast<TfrmDateTimeEntry *>(d)) {
          const QDate booked =
              s->scalar(QStringLiteral("SELECT BOOKDATE FROM Karrow_KRHisto_View WHERE BOOKNO = :b"), {{"b", bookNo}})
                  .toDateTime()
                  .date();
          range->edtFromDate->setDate(booked);
          range->edtToDate->setDate(QDate::currentDate());
          QTest::mouseClick(range->btnOK, Qt::LeftButton);
        } else if (auto *log = qobject_cast<TfrmRelatedOfficerLogRpt *>(d)) {
          QTest::mouseClick(log->btnOK, Qt::LeftButton);
        } else {
          QFAIL(qPrintable(item + QStringLiteral(" asked in ") + QString::fromLatin1(d->metaObject()->className())));
        }
        if (d->isVisible()) d->close();
      });
    trigger(*w, item);
    QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join(u'\n')));
    if (library) {
      // The library gets the booking and whether it is a released one.
      QCOMPARE(boxes.texts(), QStringList{});
      QCOMPARE(catcher.printed.size(), 0);
      hv::test::LoadedDouble lib(libraryFile);
      QVERIFY(lib.isLoaded());
      const QString calls = lib.textOf("TestDouble_Log");
      QVERIFY2(calls.contains(QStringLiteral("|") + bookNo + u'|'), qPrintable(calls));
      QVERIFY2(calls.contains(released ? QStringLiteral("ReportType=1") : QStringLiteral("ReportType=0")), qPrintable(calls));
      return;
    }
    if (item == QStringLiteral("ReleatedOfficerLog2") || item == QStringLiteral("miDaysWorked")) QVERIFY(asked);
    if (toPrinter) {
      QVERIFY(dialogShown);
      QCOMPARE(catcher.printed.size(), 0);
      QCOMPARE(audited(), 0);
      return;
    }
    if (detailRows == 0 && !empty.isEmpty()) {
      QCOMPARE(boxes.texts(), QStringList{empty});
      QCOMPARE(catcher.printed.size(), 0);
      QCOMPARE(audited(), 0);
      return;
    }
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(catcher.printed.size(), 1);
    const Printed &p = catcher.printed.first();
    if (!title.isEmpty()) QCOMPARE(p.title, title);
    // The paper forms name the inmate rather than the booking; the
    // intake/release sheet is a blank paper form.
    if (item == QStringLiteral("IntakeReleaseInformation1"))
      QVERIFY(p.text.contains(QStringLiteral("TYPE OF RELEASE")));
    else if (released && item == QStringLiteral("PhisicalInfoForms1"))  // reads the current table only
      QVERIFY(!p.text.contains(lastName(bookNo, released)));
    else if (item.startsWith(QStringLiteral("ClassificationInterview")) || item.startsWith(QStringLiteral("InmateVisitors")) ||
             item.startsWith(QStringLiteral("MedicalReceiving")) || item.startsWith(QStringLiteral("PhisicalInfo")))
      QVERIFY2(p.text.contains(lastName(bookNo, released)), qPrintable(p.text.left(400)));
    else
      QVERIFY2(p.text.contains(bookNo), qPrintable(p.text.left(400)));
    if (detailRows > 0 && !marker.isEmpty()) QCOMPARE(occurrences(p.text, marker), detailRows);
    if (!data.isEmpty()) {
      const hv::test::TestOwnSql own;
      const auto values = s->karrow().jail().select(data, {{QStringLiteral("b"), bookNo}}).rows;
      QVERIFY2(detailRows == 0 || !values.empty(), qPrintable(data));
      for (const auto &row : values) {
        const QString value = row.value(0).toString().trimmed();
        if (!value.isEmpty()) QVERIFY2(p.text.contains(value), qPrintable(value + QStringLiteral("\n---\n") + p.text));
      }
    }
    if (!table.isEmpty()) QCOMPARE(audited(), 1);
    // The scratch queries are closed again (the medical report reads
    // through queries of its own).
    if (item != QStringLiteral("mmMedicalScreenPrint")) {
      QVERIFY2(!s->dm().qryGeneric.active(), qPrintable(s->dm().qryGeneric.sqlText()));
      QVERIFY(!s->dm().qryGeneric2.active());
    }
  }

  // The Issued Property and Property reports write their audit row once
  // the report was printed: a print cancelled in the printer's dialog, or a preview that
  // fails, writes none (the failure told once). "btnPrint" is the Print
  // Record button of the medical screening window the Medical Screening
  // tab's View Record opens.
  void issuedPropertyAuditedOnlyWhenPrinted_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("rows");
    for (const char *item : {"miIssuedProperty", "Property1", "PropertyTag1", "CardCount1", "mmMedicalScreenPrint",
                             "btnPrint"}) {
      const QByteArray name(item);
      QTest::newRow(name + ": previewed") << QString::fromLatin1(item) << "preview" << 1;
      QTest::newRow(name + ": printer's dialog cancelled") << QString::fromLatin1(item) << "cancel" << 0;
      QTest::newRow(name + ": preview fails") << QString::fromLatin1(item) << "fail" << 0;
    }
  }
  void issuedPropertyAuditedOnlyWhenPrinted() {
    QFETCH(QString, item);
    QFETCH(QString, how);
    QFETCH(int, rows);
    const QString bookNo = s->demoBooking();
    const bool issued = item == QStringLiteral("miIssuedProperty");
    const bool label = item == QStringLiteral("PropertyTag1") || item == QStringLiteral("CardCount1");
    const bool screeningWindow = item == QStringLiteral("btnPrint");
    const bool medical = item == QStringLiteral("mmMedicalScreenPrint") || screeningWindow;
    const QString table = screeningWindow ? QStringLiteral("KRMedi")
                          : medical  ? QStringLiteral("KRMEDI")
                          : label  ? QStringLiteral("KARROW")
                          : issued ? QStringLiteral("KRISSUEDPROP")
                                   : QStringLiteral("KRIPROP");
    const QString note = item == QStringLiteral("PropertyTag1") ? QStringLiteral("Inmate Reports, Identifications, Property Tag")
                         : item == QStringLiteral("CardCount1") ? QStringLiteral("Inmate Reports, Identifications, Card Count")
                         : issued ? QStringLiteral("Inmate Reports, Issued Property")
                         : medical ? QStringLiteral("Inmate Reports, Medical Screening")
                                   : QStringLiteral("Inmate Reports, Property");
    QVERIFY(s->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE BookNo = :b"), {{"b", bookNo}})
                .toInt() > 0);
    hv::ui::ScopedMessageResponder boxes;
    auto w = open(false);
    PreviewCatcher catcher;
    if (how == QStringLiteral("fail"))
      hv::report::PreviewWindow::setInterceptor(
          [](hv::report::PreviewWindow &) { throw hv::report::ReportError(QStringLiteral("preview refused by the test")); });
    bool dialogShown = false;
    if (how == QStringLiteral("cancel")) {
      // The report held as the menu item finds it, set to the printer.
      if (label) {
        if (!frmKarrowReports) frmKarrowReports = new TfrmKarrowReports(qApp);
        (item == QStringLiteral("CardCount1") ? frmKarrowReports->rptCardCount : frmKarrowReports->rptPropertyTag)
            .printOptions()
            .deviceType = QStringLiteral("Printer");
      } else if (medical) {
        dtmKRInmateDetailsMedScreening = new TdtmKRInmateDetailsMedScreening();
        dtmKRInmateDetailsMedScreening->rptMedical.printOptions().deviceType = QStringLiteral("Printer");
      } else if (issued) {
        dtmKRInmateDetailsIssuedPropertyReport = new TdtmKRInmateDetailsIssuedPropertyReport();
        dtmKRInmateDetailsIssuedPropertyReport->rptProperty.printOptions().deviceType = QStringLiteral("Printer");
      } else {
        dtmKRInmateDetailsPropertyReport = new TdtmKRInmateDetailsPropertyReport();
        dtmKRInmateDetailsPropertyReport->rptProperty.printOptions().deviceType = QStringLiteral("Printer");
      }
      // Over the screening window, the dialog is watched for once it is up.
      if (!screeningWindow) hv::test::cancelNextPrinterDialog(dialogShown);
    }
    // The label holder is kept for the program: set back to the screen.
    auto screen = qScopeGuard([] {
      if (frmKarrowReports) {
        frmKarrowReports->rptCardCount.printOptions().deviceType = QStringLiteral("Screen");
        frmKarrowReports->rptPropertyTag.printOptions().deviceType = QStringLiteral("Screen");
      }
    });
    const int before = audits(bookNo, table, note);
    ErrorCatcher errors;
    if (label) {
      // The identification labels sit in their own menu of the window.
      auto *a = w->findChild<QAction *>(item);
      QVERIFY2(a, qPrintable(item));
      a->trigger();
    } else if (screeningWindow) {
      RegisterMedicalScreeningDetail();
      const auto unregister = qScopeGuard([] { RegisterDetailFrame(dfkMedicalScreening, nullptr); });
      w->NavigateTabs(TfrmKRInmRecView::tiMedical);
      QApplication::processEvents();
      bool printPressed = false;
      hv::test::whenModal([&](QWidget *window) {
        auto *frame = window->findChild<TfraMedicalScreeningShared *>();
        if (frame && frame->btnPrint->isVisible() && frame->btnPrint->isEnabled()) {
          if (how == QStringLiteral("cancel")) hv::test::cancelNextPrinterDialog(dialogShown, window);
          QTest::mouseClick(frame->btnPrint, Qt::LeftButton);
          printPressed = true;
        }
        window->close();
      });
      recordview_test::ClickEnabled(w->fraKRInmRecView1->fraKRGenericGrid2.buttons->bbViewRecord);
      QApplication::processEvents();
      QVERIFY(printPressed);
    } else {
      trigger(*w, item);
    }
    QCOMPARE(audits(bookNo, table, note), before + rows);
    QCOMPARE(catcher.printed.size(), how == QStringLiteral("preview") ? 1 : 0);
    QCOMPARE(dialogShown, how == QStringLiteral("cancel"));
    const QStringList told = boxes.texts() + errors.errors;
    if (how == QStringLiteral("fail")) {
      QCOMPARE(told.size(), 1);
      QVERIFY2(told.front().contains(QStringLiteral("preview refused by the test")), qPrintable(told.front()));
    } else {
      QCOMPARE(told, QStringList{});
    }
  }

  // File > Identifications > Card Count prints the arrest date of the
  // booking's first case ("DOA:") on a freshly opened record view, and the
  // same card after the Cases tab was opened and moved to another case:
  // the print reads the cases itself.
  void cardCountIsTheSameWhicheverTabWasOpened() {
    const QString bookNo =
        s->scalar(QStringLiteral("SELECT k.BOOKNO FROM KARROW k WHERE (SELECT COUNT(DISTINCT c.ARR_DATE) FROM KRCASE c "
                                 "WHERE c.BOOKNO = k.BOOKNO) > 1 AND (SELECT c.ARR_DATE FROM KRCASE c WHERE c.BOOKNO = "
                                 "k.BOOKNO ORDER BY c.CaseInt LIMIT 1) IS NOT NULL ORDER BY k.BOOKNO LIMIT 1"))
            .toString();
    QVERIFY(!bookNo.isEmpty());
    const QString arrested =
        s->scalar(QStringLiteral("SELECT ARR_DATE FROM KRCASE WHERE BOOKNO = :b ORDER BY CaseInt LIMIT 1"), {{"b", bookNo}})
            .toDateTime()
            .date()
            .toString(QStringLiteral("M/d/yyyy"));
    hv::ui::ScopedMessageResponder boxes;
    // The officer at the booking's facility.
    s->dm().xsFacilityID =
        s->scalar(QStringLiteral("SELECT FACICODE FROM KARROW WHERE BOOKNO = :b"), {{"b", bookNo}}).toString();
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, bookNo);
    auto free = qScopeGuard([] {
      delete frmKarrowReports;
      frmKarrowReports = nullptr;
    });
    PreviewCatcher catcher;
    auto *card = w->findChild<QAction *>(QStringLiteral("CardCount1"));
    QVERIFY(card);
    card->trigger();
    QCOMPARE(catcher.printed.size(), 1);
    QCOMPARE(textRightOf(*catcher.printed[0].doc, QStringLiteral("DOA:")), arrested);
    // The Cases tab, on the booking's last case.
    w->NavigateTabs(TfrmKRInmRecView::tiCases);
    QApplication::processEvents();
    QVERIFY(s->dm().qryCases.active());
    s->dm().qryCases.last();
    card->trigger();
    QCOMPARE(catcher.printed.size(), 2);
    QCOMPARE(textRightOf(*catcher.printed[1].doc, QStringLiteral("DOA:")), arrested);
    QCOMPARE(catcher.printed[1].text, catcher.printed[0].text);
    QCOMPARE(boxes.texts(), QStringList());
  }

  // With the booking's rows gone each report shows its message, prints
  // nothing and writes no audit row.
  void emptyMessages_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("note");
    QTest::newRow("movements") << "Movement1" << "DELETE FROM KRMOVE WHERE BOOKNO = :b"
                               << "This inmate does not have any movement records." << "Inmate Reports, Movements";
    QTest::newRow("events") << "Events1" << "DELETE FROM KREVENT WHERE BOOKNO = :b"
                            << "No events were found for this inmate." << "Inmate Reports, Incidents";
    QTest::newRow("visitors") << "VisitorsList1" << "DELETE FROM KRVISIT WHERE INM_BOOKNO = :b"
                              << "This inmate does not have a visitors list." << "Inmate Reports, Visitor List";
    QTest::newRow("adjustments without cases") << "CaseAdjustments1" << "DELETE FROM KRCASE WHERE BOOKNO = :b"
                                               << "No cases were found for any active inmates."
                                               << "Inmate Reports, Case Adjustments";
    QTest::newRow("cases without adjustments") << "CaseAdjustments1" << "DELETE FROM SENTENCEADJCASELIST WHERE BookNo = :b"
                                               << "No adjustments were found for any active inmates."
                                               << "Inmate Reports, Case Adjustments";
    QTest::newRow("property") << "Property1" << "DELETE FROM KRIPROP WHERE BOOKNO = :b"
                              << "No property was found for this inmate." << "Inmate Reports, Property";
  }
  void emptyMessages() {
    QFETCH(QString, item);
    QFETCH(QString, clear);
    QFETCH(QString, message);
    QFETCH(QString, note);
    const QString bookNo = s->demoBooking();
    s->execute(clear, {{"b", bookNo}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = open(false);
    PreviewCatcher catcher;
    trigger(*w, item);
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(catcher.printed.size(), 0);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :b AND NOTE2 = :n"),
                       {{"b", bookNo}, {"n", note}})
                 .toInt(),
             0);
  }

  // An adjustment that applies to two cases prints under each of them
  // once, one of one case once under it.
  void adjustmentsPrintOncePerCase() {
    const QString bookNo = s->demoBooking();
    s->execute(QStringLiteral("DELETE FROM KRCASE WHERE BOOKNO = :b"), {{"b", bookNo}});
    s->execute(QStringLiteral("DELETE FROM SentenceAdjustments WHERE BookNo = :b"), {{"b", bookNo}});
    s->execute(QStringLiteral("DELETE FROM SentenceAdjCaseList WHERE BookNo = :b"), {{"b", bookNo}});
    for (const char *c : {"CASE-A", "CASE-B"})
      s->execute(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, UNIQUEKEY) SELECT :c, :i, BOOKNO, "
                                "ECSOID, :k FROM KARROW WHERE BOOKNO = :b"),
                 {{"c", QString::fromLatin1(c)}, {"i", c[5] == 'A' ? 1 : 2},
                  {"k", QStringLiteral("KEY-%1-000000000000000").arg(QLatin1String(c))}, {"b", bookNo}});
    s->execute(QStringLiteral("INSERT INTO SENTENCEADJUSTMENTS (AdjustmentID, BookNo, AdjusterName, AdjustmentAmount, "
                              "AdjustmentComments, AdjustmentTime, UNIQUEKEY) VALUES (901, :b, 'SGT GREY', 5, "
                              "'twocases', '2024-03-01 09:00:00', 'ADJ-TWO-00000000000000'), (902, :b, 'SGT BLUE', "
                              "3, 'onecase', '2024-03-02 09:00:00', 'ADJ-ONE-00000000000000')"),
               {{"b", bookNo}});
    s->execute(QStringLiteral("INSERT INTO SENTENCEADJCASELIST (AdjustmentID, BookNo, CaseNo, UNIQUEKEY) VALUES "
                              "(901, :b, 'CASE-A', 'L1-0000000000000000000'), (901, :b, 'CASE-B', "
                              "'L2-0000000000000000000'), (902, :b, 'CASE-B', 'L3-0000000000000000000')"),
               {{"b", bookNo}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = open(false);
    PreviewCatcher catcher;
    catcher.screenshot = QStringLiteral("record-view-case-adjustments");
    trigger(*w, QStringLiteral("CaseAdjustments1"));
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(catcher.printed.size(), 1);
    const QString text = catcher.printed.first().text;
    QCOMPARE(occurrences(text, QStringLiteral("twocases")), 2);
    QCOMPARE(occurrences(text, QStringLiteral("onecase")), 1);
    QCOMPARE(s->dm().qryGeneric4.recordCount(), 2);
    QCOMPARE(audits(bookNo, QStringLiteral("KRCASE"), QStringLiteral("Inmate Reports, Case Adjustments")), 1);
  }

  // The signature step: a current booking with CaptureSignatures on goes to
  // the signature window (here a recording double) with the booking as the
  // owner key; a released booking prints.
  void signatureStep_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<bool>("signs");
    QTest::newRow("current, capture on") << false << true << true;
    QTest::newRow("current, capture off") << false << false << false;
    QTest::newRow("released, capture on") << true << true << false;
  }
  void signatureStep() {
    QFETCH(bool, released);
    QFETCH(bool, capture);
    QFETCH(bool, signs);
    dtmSharedINI->WriteBooleanValue(QStringLiteral("JailReports"), QStringLiteral("CaptureSignatures"), capture);
    QStringList calls;
    recordview::SignatureStep() = [&calls](const QString &caption, const QString &key, hv::report::Report *r) {
      calls << caption + u'|' + key + u'|' + (r ? r->name() : QString()) + u'|' + Signatures().AttachedToFKey();
    };
    hv::ui::ScopedMessageResponder boxes;
    auto w = open(released);
    const QString bookNo = released ? this->released() : s->demoBooking();
    PreviewCatcher catcher;
    trigger(*w, QStringLiteral("lassification1"));
    QCOMPARE(calls, signs ? QStringList{QStringLiteral("Jail Signature Reports|8|rptClassification|") + bookNo}
                          : QStringList{});
    QCOMPARE(catcher.printed.size(), signs ? 0 : 1);
    QCOMPARE(audits(bookNo, QStringLiteral("KARROW"), QStringLiteral("Inmate Reports, Classification")), 1);
  }

  // Without a site's own layouts the confinement placement forms print the
  // forms holder's paper forms (blank but for the agency), audited once
  // printed.
  void confinementFormsPrintFromTheFormsContainer_data() {
    QTest::addColumn<bool>("protective");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("note");
    QTest::newRow("protective") << true << "PROTECTIVE CONFINEMENT PLACEMENT FORM"
                                << "Inmate Reports, Forms, Confinement Placement, Protective";
    QTest::newRow("administrative") << false << "ADMINISTRATIVE CONFINEMENT PLACEMENT FORM"
                                    << "Inmate Reports, Forms, Confinement Placement, Administrative";
  }
  void confinementFormsPrintFromTheFormsContainer() {
    QFETCH(bool, protective);
    QFETCH(QString, title);
    QFETCH(QString, note);
    hv::ui::ScopedMessageResponder boxes;
    auto w = open(false);
    const QString bookNo = s->demoBooking();
    PreviewCatcher catcher;
    (protective ? w->actConfinementProtective : w->actConfinementAdministrative)->execute();
    QCOMPARE(catcher.printed.size(), 1);
    QVERIFY(catcher.printed.first().text.contains(title));
    QCOMPARE(audits(bookNo, QStringLiteral("KARROW"), note), 1);
    // The shared query the form read the booking into is closed again.
    QVERIFY2(!s->dm().qryGeneric.active(), qPrintable(s->dm().qryGeneric.sqlText()));
  }

  // The officer opens File > Forms and clicks each form: the paper form
  // prints with the inmate's data and its audit row. The forms holder
  // outlives the window that made it.
  void formsMenuPrintsThePaperForms() {
    hv::ui::ScopedMessageResponder boxes;
    ErrorCatcher errors;
    auto w = open(false);
    const QString bookNo = s->demoBooking();
    QVERIFY(shown(*w));
    struct Form {
      const char *item, *printedTitle, *note;
    };
    const Form forms[] = {
        {"ClassificationInterview1", "CLASSIFICATION INTERVIEW FORM", "Classification Interview"},
        {"InmateVisitorsForm1", "INMATE VISITATION FORM", "Inmate Visitation Form"},
        {"PhisicalInfoForms1", "ADDITIONAL PHYSICAL INFORMATION", "Physical Information"},
        {"MedicalReceivingScreening1", "RECEIVING SCREENING", "Medical Receiving Screening"},
        {"IntakeReleaseInformation1", "INTAKE / RELEASE INFORMATION", "Intake/Release Information"},
    };
    PreviewCatcher catcher;
    for (const Form &f : forms) {
      auto *a = w->findChild<hv::ui::Action *>(QLatin1String(f.item));
      QVERIFY(a);
      w->Forms1->popup(w->mapToGlobal(QPoint(40, 40)));
      QVERIFY(QTest::qWaitForWindowExposed(w->Forms1));
      if (QLatin1String(f.item) == QLatin1String("ClassificationInterview1"))
        hv::test::saveScreenshot(w->Forms1, QStringLiteral("record-view-forms-menu"));
      catcher.screenshot = QStringLiteral("record-view-form-") + QLatin1String(f.item);
      QTest::mouseClick(w->Forms1, Qt::LeftButton, {}, w->Forms1->actionGeometry(a).center());
      QTRY_COMPARE(catcher.printed.size(), int(&f - forms) + 1);
      QVERIFY2(catcher.printed.last().text.contains(QLatin1String(f.printedTitle)), f.item);
      QCOMPARE(audits(bookNo, QStringLiteral("KARROW"), QStringLiteral("Inmate Reports, Forms, ") + QLatin1String(f.note)), 1);
    }
    QVERIFY(catcher.printed[0].text.contains(lastName(bookNo, false)));
    TfrmJailForms *holder = frmJailForms;
    QVERIFY(holder);
    QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join(u'\n')));
    // The window goes; the next window prints from the same holder.
    w.reset();
    QCOMPARE(frmJailForms, holder);
    auto again = open(false);
    trigger(*again, QStringLiteral("InmateVisitorsForm1"));
    QCOMPARE(catcher.printed.size(), 6);
    QCOMPARE(frmJailForms, holder);
    QCOMPARE(boxes.texts(), QStringList{});
  }

  // A report of the menu prints what the window shows: a SID typed on the
  // Info tab (the booking in edit, not saved) is stored first, as Save So
  // Far stores it, and then printed; the audit rows say both. When that
  // save is refused (the booking changed elsewhere meanwhile) the officer
  // is told once and nothing prints: no preview, no print audit row.
  void faceSheetPrintsTheTypedSid_data() {
    QTest::addColumn<bool>("changedElsewhere");
    QTest::newRow("stored, then printed") << false;
    QTest::newRow("save refused, nothing printed") << true;
  }
  void faceSheetPrintsTheTypedSid() {
    QFETCH(bool, changedElsewhere);
    hv::ui::ScopedMessageResponder boxes;
    ErrorCatcher errors;
    auto w = open(false);
    const QString bookNo = s->demoBooking();
    QVERIFY(shown(*w));
    QApplication::setActiveWindow(w.get());
    w->NavigateTabs(TfrmKRInmRecView::tiInfo);
    hv::ui::DBEdit *sid = w->fraKRInmRecView1->dbedtSID;
    sid->setFocus();
    sid->selectAll();
    QTest::keyClicks(sid, QStringLiteral("SID777"));
    if (changedElsewhere)
      hv::test::ownSql([&] {
        s->execute(QStringLiteral("UPDATE KARROW SET SID = 'ELSEWHERE' WHERE BOOKNO = :b"), {{"b", bookNo}});
      });
    PreviewCatcher catcher;
    QTest::mouseClick(w->mnKRRecord, Qt::LeftButton, {}, w->mnKRRecord->actionGeometry(w->Reports1->menuAction()).center());
    QVERIFY(QTest::qWaitForWindowExposed(w->Reports1));
    QTest::mouseClick(w->Reports1, Qt::LeftButton, {}, w->Reports1->actionGeometry(w->miFaceSheet).center());
    const QString storedSid =
        s->scalar(QStringLiteral("SELECT SID FROM KARROW WHERE BOOKNO = :b"), {{"b", bookNo}}).toString();
    QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join(u'\n')));
    if (changedElsewhere) {
      // Save So Far's own refusal, once, in its own words.
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The record was changed by another user meanwhile. This change "
                                                         "was not saved.")});
      QCOMPARE(catcher.printed.size(), 0);
      QCOMPARE(storedSid, QStringLiteral("ELSEWHERE"));
      QCOMPARE(audits(bookNo, QStringLiteral("KARROW"), QStringLiteral("Save So Far")), 0);
      QCOMPARE(audits(bookNo, QStringLiteral("KARROW"), QStringLiteral("Inmate Reports, Face Sheet")), 0);
      // The officer keeps the typed value.
      QCOMPARE(w->Booking().fieldByName(QStringLiteral("SID")).asString(), QStringLiteral("SID777"));
      w->Booking().cancel();
      return;
    }
    QTRY_COMPARE(catcher.printed.size(), 1);
    QVERIFY2(catcher.printed.first().text.contains(QStringLiteral("SID777")),
             qPrintable(catcher.printed.first().text.left(600)));
    QCOMPARE(storedSid, QStringLiteral("SID777"));
    QCOMPARE(audits(bookNo, QStringLiteral("KARROW"), QStringLiteral("Save So Far")), 1);
    QCOMPARE(audits(bookNo, QStringLiteral("KARROW"), QStringLiteral("Inmate Reports, Face Sheet")), 1);
    QCOMPARE(boxes.texts(), QStringList{});
  }

  // Physical Information reads the current table even for a released
  // booking (which is then not found there and prints its title only).
  void physicalInformationReadsTheCurrentTable() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = open(true);
    const QString bookNo = released();
    PreviewCatcher catcher;
    trigger(*w, QStringLiteral("PhisicalInfoForms1"));
    QCOMPARE(catcher.printed.size(), 1);
    QCOMPARE(catcher.printed.first().title, QStringLiteral("Physical Information"));
    QVERIFY(!catcher.printed.first().text.contains(lastName(bookNo, true)));
    QVERIFY(!catcher.printed.first().text.contains(QStringLiteral("LOCAL ADDRESS:")));
    auto current = open(false);
    const QString currentNo = s->demoBooking();
    trigger(*current, QStringLiteral("PhisicalInfoForms1"));
    QCOMPARE(catcher.printed.size(), 2);
    QVERIFY(catcher.printed.last().text.contains(lastName(currentNo, false)));
  }

  // The release sheet during a release asks whether to preview; No prints
  // to the printer (here a PDF file device stands in for no printer).
  void releaseSheetDuringRelease() {
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    auto w = open(false);
    w->xbCallOnInmateRelease = true;
    PreviewCatcher catcher;
    catcher.screenshot = QStringLiteral("record-view-release-sheet");
    trigger(*w, QStringLiteral("ReleaseSheet1"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Show release information report preview?")});
    QCOMPARE(catcher.printed.size(), 1);
  }

  // Every text column of the booking's rows filled to its width (keys
  // and codes the reports select by keep their values): no text a report
  // of the menus prints runs over another, on the screen and in a PDF
  // file.
  void longValuesNeverPrintOverTheirNeighbours_data() {
    QTest::addColumn<QString>("item");
    for (const char *item : {"Movement1", "Events1", "VisitorsList1", "lassification1", "ReleaseSheet1", "miFaceSheet",
                             "mmMedicalScreenPrint", "Property1", "ClassificationInterview1",
                             "InmateVisitorsForm1", "PhisicalInfoForms1", "MedicalReceivingScreening1"})
      QTest::newRow(item) << QString::fromLatin1(item);
  }
  void longValuesNeverPrintOverTheirNeighbours() {
    QFETCH(QString, item);
    const QString bookNo = s->demoBooking();
    const QRegularExpression kept(
        QStringLiteral("^(BOOKNO|ECSOID|MNINO|INM_BOOKNO|INM_ECSOID|VECSOID|KPF_BOOKNO|KPF_MNINO|CASENO|CHARGENO|MOVENO|"
                       "EVENTNO|INCIDENTNO|PROPERTYNO|PROPITEMNO|MEDICALNO|FACICODE|FACILITYID|SEX|.*KEY|.*ID)$"),
        QRegularExpression::CaseInsensitiveOption);
    hv::db::Connection &jail = s->karrow().jail();
    const QString booking = QStringLiteral("BOOKNO = '%1'").arg(bookNo);
    for (const char *table : {"KARROW", "KRMOVE", "KREVENT", "KRINCIDE", "KRMEDI", "KRIPROP", "KRPITEMS", "KRCASE",
                              "KRCHARGE", "KRDISPO"})
      hv::test::fillTextColumns(jail, QLatin1String(table), booking, kept);
    hv::test::fillTextColumns(jail, QStringLiteral("KRVISIT"), QStringLiteral("INM_BOOKNO = '%1'").arg(bookNo), kept);
    hv::test::fillTextColumns(jail, QStringLiteral("SENTENCEADJUSTMENTS"), booking, kept);
    hv::test::fillTextColumns(jail, QStringLiteral("KRKPFROM"),
                              QStringLiteral("ECSOID IN (SELECT ECSOID FROM KARROW WHERE %1)").arg(booking), kept);
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    ErrorCatcher errors;
    auto w = open(false);
    w->xbCallOnInmateRelease = item == QStringLiteral("ReleaseSheet1");  // to the preview
    PreviewCatcher catcher;
    catcher.screenshot = QStringLiteral("long-values-") + item;
    trigger(*w, item);
    QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join(u'\n')));
    QCOMPARE(catcher.printed.size(), 1);
    const hv::report::Document &doc = *catcher.printed.first().doc;
    QVERIFY2(doc.text().contains(QStringLiteral("WWWWWWWWW")), qPrintable(doc.text().left(600)));
    const QStringList faults = hv::test::ReportDevices().overlaps(doc);
    for (const QString &f : faults) qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts print over another").arg(faults.size())));
  }

  // The release sheet prints each charge's stored bond as money, and $0.00
  // for a charge without one.
  void releaseSheetPrintsBondsAsMoney_data() {
    QTest::addColumn<QVariant>("bond");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("bare");
    QTest::newRow("thousands") << QVariant(3500) << "$3,500.00" << "3500";
    QTest::newRow("cents") << QVariant(1234.5) << "$1,234.50" << "1234.5";
    QTest::newRow("none") << QVariant(0) << "$0.00" << "";
    QTest::newRow("missing") << QVariant() << "$0.00" << "";
  }
  void releaseSheetPrintsBondsAsMoney() {
    QFETCH(QVariant, bond);
    QFETCH(QString, printed);
    QFETCH(QString, bare);
    const QString bookNo = s->demoBooking();
    const int charges = s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRCHARGE WHERE BOOKNO = :b"), {{"b", bookNo}}).toInt();
    QVERIFY(charges > 0);
    s->execute(QStringLiteral("UPDATE KRCHARGE SET BONDCHARGEAMOUNT = :v WHERE BOOKNO = :b"), {{"v", bond}, {"b", bookNo}});
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    auto w = open(false);
    w->xbCallOnInmateRelease = true;
    PreviewCatcher catcher;
    trigger(*w, QStringLiteral("ReleaseSheet1"));
    QCOMPARE(catcher.printed.size(), 1);
    const QString text = catcher.printed.first().text;
    QCOMPARE(occurrences(text, printed), charges);
    if (!bare.isEmpty()) {
      const QRegularExpression alone(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(bare)));
      QVERIFY2(!alone.match(text).hasMatch(), qPrintable(text));
    }
  }

  // The outside libraries: a library missing from the library folder gives
  // the bridge's message (one in the working folder is not used); present,
  // it gets the booking, the user and the report type of the booking source.
  void casesAndInmateRecordLibraries_data() {
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("type");
    QTest::newRow("current") << false << "ReportType=0";
    QTest::newRow("released") << true << "ReportType=1";
  }
  void casesAndInmateRecordLibraries() {
    QFETCH(bool, released);
    QFETCH(QString, type);
    const QString bookNo = released ? this->released() : s->demoBooking();
    const QString folder = hv::config::GetLibraryFolder();
    // A library in the working folder only.
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QString tesmor = s->karrow().suite().installTestLibrary(QStringLiteral("Tesmor.so"));
    QVERIFY(QFile::copy(tesmor, work.path() + QStringLiteral("/Pallmere.so")));
    {
      hv::ui::ScopedMessageResponder boxes;
      auto w = open(released);
      trigger(*w, QStringLiteral("Cases2"));
      QCOMPARE(boxes.texts().size(), 1);
      // The library by its name; no folder of the machine shows.
      QCOMPARE(boxes.texts().first(), QStringLiteral("Pallmere.so could not be loaded."));
    }
    for (const char *name : {"Pallmere.so", "Pallwick.so"})
      QVERIFY(QFile::copy(tesmor, QDir(folder).filePath(QLatin1String(name))));
    hv::ui::ScopedMessageResponder boxes;
    ErrorCatcher errors;
    auto w = open(released);
    trigger(*w, QStringLiteral("Cases2"));
    w->actPrintCompleteInmateRecord->execute();
    QCOMPARE(boxes.texts(), QStringList{});
    QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join(u'\n')));
    for (const char *name : {"Pallmere.so", "Pallwick.so"}) {
      QLibrary lib(QDir(folder).filePath(QLatin1String(name)));
      QVERIFY(lib.load());
      auto log = reinterpret_cast<const char *(*)()>(lib.resolve("TestDouble_Log"));
      QVERIFY(log);
      const QString calls = QString::fromUtf8(log());
      QVERIFY2(calls.contains(QStringLiteral("|") + bookNo + u'|'), qPrintable(calls));
      QVERIFY2(calls.contains(type), qPrintable(calls));
    }
    QCOMPARE(audits(bookNo, QStringLiteral("KARROW"), QStringLiteral("Print Inmate Record")), 1);
  }

  // Print Inmate Record (the outside library reads the booking from the
  // database) stores the officer's open edit first, as the menus' prints
  // do: the typed SID is stored, with Save So Far's row, before the print.
  void printInmateRecordStoresTheTypedSid() {
    const QString bookNo = s->demoBooking();
    const QString folder = hv::config::GetLibraryFolder();
    const QString tesmor = s->karrow().suite().installTestLibrary(QStringLiteral("Tesmor.so"));
    const QString library = QDir(folder).filePath(QStringLiteral("Pallwick.so"));
    if (!QFile::exists(library)) QVERIFY(QFile::copy(tesmor, library));
    hv::ui::ScopedMessageResponder boxes;
    ErrorCatcher errors;
    auto w = open(false);
    QVERIFY(shown(*w));
    QApplication::setActiveWindow(w.get());
    w->NavigateTabs(TfrmKRInmRecView::tiInfo);
    hv::ui::DBEdit *sid = w->fraKRInmRecView1->dbedtSID;
    sid->setFocus();
    sid->selectAll();
    QTest::keyClicks(sid, QStringLiteral("SID778"));
    w->actPrintCompleteInmateRecord->update();
    QVERIFY(w->actPrintCompleteInmateRecord->isEnabled());
    w->actPrintCompleteInmateRecord->execute();
    QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join(u'\n')));
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(s->scalar(QStringLiteral("SELECT SID FROM KARROW WHERE BOOKNO = :b"), {{"b", bookNo}}).toString(),
             QStringLiteral("SID778"));
    QCOMPARE(audits(bookNo, QStringLiteral("KARROW"), QStringLiteral("Save So Far")), 1);
    QCOMPARE(audits(bookNo, QStringLiteral("KARROW"), QStringLiteral("Print Inmate Record")), 1);
  }

  // The header keeps its facility filter: a booking of another facility
  // than the officer's prints nothing and writes nothing.
  void anotherFacilitysBookingPrintsNothing() {
    const QString other = s->scalar(QStringLiteral("SELECT BOOKNO FROM KARROW WHERE FACICODE <> :f AND IFNULL(NAMERELEAS, 0) "
                                                   "= 0 ORDER BY BOOKNO LIMIT 1"),
                                    {{"f", facility()}})
                              .toString();
    QVERIFY(!other.isEmpty());
    hv::ui::ScopedMessageResponder boxes;
    auto w = open(false, other);
    PreviewCatcher catcher;
    trigger(*w, QStringLiteral("Movement1"));
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(catcher.printed.size(), 0);
    QCOMPARE(audits(other, QStringLiteral("KRMOVE"), QStringLiteral("Inmate Reports, Movements")), 0);
  }

  // Related Officer Log and Days Worked open their windows.
  void windowsOfOtherReports_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("related officer log") << "ReleatedOfficerLog2" << "TfrmRelatedOfficerLogRpt";
    // Days Worked asks for its dates first.
    QTest::newRow("days worked") << "miDaysWorked" << "TfrmDateTimeEntry";
  }
  void windowsOfOtherReports() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    hv::ui::ScopedMessageResponder boxes;
    ErrorCatcher errors;
    auto w = open(false);
    QString shown;
    hv::test::whenModal([&shown](QWidget *d) {
      shown = QString::fromLatin1(d->metaObject()->className());
      d->close();
    });
    trigger(*w, item);
    QCOMPARE(shown, window);
    QVERIFY2(errors.errors.isEmpty(), qPrintable(errors.errors.join(u'\n')));
  }

  void printInmateRecordAndFaceSheetOffWhileAddingFromMNI() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = open(false);
    w->actPrintCompleteInmateRecord->update();
    QCOMPARE(w->actPrintCompleteInmateRecord->isEnabled(), !w->acAddInmate->isEnabled());
    QCOMPARE(w->miFaceSheet->isEnabled(), w->actPrintCompleteInmateRecord->isEnabled());
    s->dm().xsKRAccessLevel = QStringLiteral("XX");
    w->actPrintCompleteInmateRecord->update();
    QVERIFY(!w->actPrintCompleteInmateRecord->isEnabled());
    QVERIFY(!w->miFaceSheet->isEnabled());
  }
};

QTEST_MAIN(TestReportsMenu)
#include "test_reportsmenu.moc"
