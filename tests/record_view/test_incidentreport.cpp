// Incident report printing on the demo suite, rendered: "P&rint Selected"
// on the record view's Incidents tab prints the incident marked in the
// grid (its title and inmate, its charges, persons and narratives, the
// narrative types in words, the role captions of JailConfig.Ini with
// "NOT APPLICABLE" and no signature line for a role the site leaves
// empty), two marked incidents print under the plural title, nothing
// marked is refused, and the selection conditions bind their numbers.
#include <QFile>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/db/nvdatasets.h"
#include "platform/report/devices.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "record_details/dmKRIncident.h"
#include "record_details/incidents/dmIncidentReport.h"
#include "record_view/fmDetails.h"
#include "recordview_fixture.h"
#include "support/reportdevices.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

namespace {

const QString kDemoIncident = QStringLiteral("JIN26000090");
const QString kNothingSelected = QStringLiteral("You must select a record or records for this report!");

// What one print run showed: the document's text, the title and caption
// labels and the items the signature blocks hid.
struct Printed {
  QString text, title, caption;
  QStringList hidden, touching;
  int pages = 0;
};

class Previews {
 public:
  Previews() {
    hv::report::PreviewWindow::setInterceptor([this](hv::report::PreviewWindow &w) {
      auto doc = w.viewer().document();
      Printed p;
      p.text = doc ? doc->text() : QString();
      p.pages = doc ? int(doc->pages.size()) : 0;
      if (doc) {
        // Room between every two texts of a line, as the screen places them.
        p.touching = hv::report::touchingTexts(*doc, hv::test::ReportDevices().screen());
      }
      if (dtmIncidentReport) {
        hv::report::Report &r = dtmIncidentReport->rptSelectedIncidents;
        p.title = r.find<hv::report::Label>(QStringLiteral("lblTitle"))->caption();
        p.caption = r.find<hv::report::Label>(QStringLiteral("lblSelected"))->caption();
        for (const char *name : {"SupervisorName", "SupervisorIdNo", "SupervisorSignCaption", "ReportingOfficerName",
                                 "ReportingOfficerSignCaption", "BureauSupervisorHearing"})
          if (hv::report::Item *i = r.findItem(QLatin1String(name)); i && !i->isVisible()) p.hidden << QLatin1String(name);
      }
      const QString dir = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
      if (!dir.isEmpty() && doc && printed.isEmpty()) {
        QDir().mkpath(dir + QStringLiteral("/reports"));
        hv::report::ImageDevice::renderPage(*doc, 0, 110).save(dir + QStringLiteral("/reports/incident-report.png"));
        if (doc->pages.size() > 1)
          hv::report::ImageDevice::renderPage(*doc, int(doc->pages.size()) - 1, 110)
              .save(dir + QStringLiteral("/reports/incident-report-signatures.png"));
      }
      printed << p;
    });
  }
  ~Previews() { hv::report::PreviewWindow::setInterceptor({}); }
  QList<Printed> printed;
};

}  // namespace

class TestIncidentReport : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  QString book_;

  // The booking of the demo incident: the third current adult booking.
  QString incidentBooking() {
    return s->scalar(QStringLiteral("SELECT BOOKNO FROM KRINCIDE WHERE INCIDENTNO = :n"), {{"n", kDemoIncident}}).toString();
  }
  void addNarrative(const QString &type, const QString &text, int minute) {
    s->execute(QStringLiteral("INSERT INTO krinc_nar (uniquekey, incidentno, type, narrative, adddate, addtime, reptaker, "
                              "officername, finished) VALUES (:k, :n, :t, :x, '2026-12-01 00:00:00', :tm, 'DEMO_FA', "
                              "'Holbrook, Avery J', 1)"),
               {{"k", QStringLiteral("TESTNARRATIVE%1").arg(minute).leftJustified(22, u'0')},
                {"n", kDemoIncident},
                {"t", type},
                {"x", text},
                {"tm", QStringLiteral("1899-12-30 20:%1:00").arg(minute, 2, 10, QLatin1Char('0'))}});
  }
  void writeCaptions(const QByteArray &reports) {
    QFile f(s->karrow().suite().configDir() + QStringLiteral("/JailConfig.Ini"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[REPORTS]\r\n" + reports);
  }
  std::unique_ptr<TfrmKRInmRecView> openIncidents() {
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, book_);
    w->NavigateTabs(TfrmKRInmRecView::tiIncidents);
    return w;
  }
  static hv::ui::DataGrid *grid(TfrmKRInmRecView &w) { return w.fraKRInmRecView1->fraKRGenericGrid11.grid->wwDBGrid1; }
  // Clicks the incident's row in the grid (a click marks it).
  static void clickIncident(TfrmKRInmRecView &w, const QString &number) {
    hv::ui::DataGrid *g = grid(w);
    hv::db::DataSet *ds = g->dataSet();
    QVERIFY(ds->locate(QStringLiteral("INCIDENTNO"), number));
    const int row = ds->recNo();
    const QRect cell = g->visualRect(g->model()->index(row, g->columnOfField(QStringLiteral("SHORTDESC"))));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(g->isRowMarked(row));
  }
  QString inmateName() {
    return s->scalar(QStringLiteral("SELECT RTRIM(INMATELNAME || ', ' || INMATEFNAME || ' ' || IFNULL(INMATEMNAME, '')) FROM "
                                    "KRINCIDE WHERE INCIDENTNO = :n"),
                     {{"n", kDemoIncident}})
        .toString();
  }

 private slots:
  void init() {
    s = std::make_unique<recordview_test::RecordViewSuite>();
    s->signIn(QStringLiteral("DEMO_FA"));
    book_ = incidentBooking();
    QVERIFY(!book_.isEmpty());
    addNarrative(QStringLiteral("I"), QStringLiteral("First report of the fight."), 1);
    addNarrative(QStringLiteral("S"), QStringLiteral("Supplement: the tray was returned."), 2);
    addNarrative(QStringLiteral("N"), QStringLiteral("Investigation of the dayroom camera."), 3);
    addNarrative(QStringLiteral("P"), QStringLiteral("Probable cause for the battery charge."), 4);
    s->execute(QStringLiteral("INSERT INTO KRINCCHG (INCIDENTNO, TYPEOFCHARGE, SHORTDESCRIPTION, COMMENTS, PENALTY, "
                              "UNIQUEKEY) VALUES (:n, 'FIGHT', 'Fighting in the dayroom', NULL, '10 DAYS', "
                              "'TESTINCIDENTCHARGE0001')"),
               {{"n", kDemoIncident}});
    writeCaptions("ReportingOfficerSignatureLabel=Reporting Deputy\r\nSupervisorSignatureLabel=\r\n");
  }
  void cleanup() {
    QFile::remove(s->karrow().suite().configDir() + QStringLiteral("/JailConfig.Ini"));
    s.reset();
  }

  // The narrative types in words: the four the suite writes, anything else
  // UNKNOWN.
  void narrativeTypeWords_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("words");
    QTest::addRow("I") << "I" << "INITIAL";
    QTest::addRow("S") << "S" << "SUPPLEMENT";
    QTest::addRow("N") << "N" << "INVESTIGATIVE";
    QTest::addRow("P") << "P" << "PROBABLE CAUSE";
    QTest::addRow("lower case") << "p" << "PROBABLE CAUSE";
    QTest::addRow("other") << "X" << "UNKNOWN";
    QTest::addRow("empty") << "" << "UNKNOWN";
  }
  void narrativeTypeWords() {
    QFETCH(QString, type);
    QFETCH(QString, words);
    QCOMPARE(IncidentNarrativeTypeText(type), words);
  }

  // One incident marked with a real click and printed with the tab's
  // button: the singular title and the inmate's name, its charge, persons,
  // narratives in words, the site's captions.
  void printOneIncident() {
    auto w = openIncidents();
    clickIncident(*w, kDemoIncident);
    Previews previews;
    ScopedMessageResponder boxes;
    QTest::mouseClick(w->bbPrintSelectedIncidents, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(previews.printed.size(), 1);
    const Printed &p = previews.printed.first();
    QCOMPARE(p.title, QStringLiteral("Jail Incident Report "));
    QCOMPARE(p.caption, inmateName());
    QVERIFY(p.text.contains(inmateName()));
    for (const char *expected :
         {"INITIAL", "SUPPLEMENT", "INVESTIGATIVE", "PROBABLE CAUSE", "Investigation of the dayroom camera.",
          "Fighting in the dayroom", "No comments available.", "Persons Involved In Incident", "Marsh, Lena",
          "I separated the two inmates with Sgt. Holbrook.", "No statement available.", "Reporting Deputy",
          "NOT APPLICABLE", "Not Applicable", "Fight at the evening meal", "User Name:"})
      QVERIFY2(p.text.contains(QLatin1String(expected)), qPrintable(QString::fromLatin1(expected) + u'\n' + p.text));
    QVERIFY(!p.text.contains(QLatin1String("UNKNOWN")));
    QVERIFY(!p.text.contains(QLatin1String("Supervisor or Equivalent")));
    // The supervisor's block is empty but for its caption; the others
    // carry their lines to sign.
    QCOMPARE(p.hidden, (QStringList{QStringLiteral("SupervisorName"), QStringLiteral("SupervisorIdNo"),
                                    QStringLiteral("SupervisorSignCaption")}));
    QCOMPARE(p.text.count(QLatin1String("Sign:")), 7);
    QVERIFY2(p.touching.isEmpty(), qPrintable(p.touching.join(u'\n')));
  }

  // Two incidents marked: the plural title, "Selected", both printed.
  void printTwoIncidents() {
    s->execute(QStringLiteral("INSERT INTO KRINCIDE (INCIDENTNO, BOOKNO, ECSOID, PRIMARYTYPE, REPTONDATE, SHORTDESC, "
                              "INMATELNAME, INMATEFNAME, COMPLETED, UNIQUEKEY) SELECT 'JINT0002', BOOKNO, ECSOID, 'I', "
                              "'2026-12-02 00:00:00', 'Contraband in the cell', LNAME, FNAME, 1, 'TESTSECONDINCIDENT0001' "
                              "FROM KARROW WHERE BOOKNO = :b"),
               {{"b", book_}});
    auto w = openIncidents();
    clickIncident(*w, kDemoIncident);
    clickIncident(*w, QStringLiteral("JINT0002"));
    Previews previews;
    ScopedMessageResponder boxes;
    QTest::mouseClick(w->bbPrintSelectedIncidents, Qt::LeftButton);
    QCOMPARE(previews.printed.size(), 1);
    const Printed &p = previews.printed.first();
    QCOMPARE(p.title, QStringLiteral("Jail Incident Reports"));
    QCOMPARE(p.caption, QStringLiteral("Selected"));
    QVERIFY(p.text.contains(QLatin1String("Fight at the evening meal")));
    QVERIFY(p.text.contains(QLatin1String("Contraband in the cell")));
    QVERIFY(p.text.contains(QLatin1String("JINT0002")));
  }

  // Nothing marked, or nothing listed: the module's refusal, nothing
  // printed.
  void nothingSelected_data() {
    QTest::addColumn<bool>("rows");
    QTest::addRow("rows, none marked") << true;
    QTest::addRow("no rows") << false;
  }
  void nothingSelected() {
    QFETCH(bool, rows);
    TNvMSQuery list;
    list.setConnection(&KRIncident().dbJail);
    list.setSql({QStringLiteral("SELECT INCIDENTNO FROM KRINCIDE WHERE INCIDENTNO = :n")});
    list.paramByName(QStringLiteral("n")).value = rows ? kDemoIncident : QStringLiteral("NONE");
    list.open();
    hv::ui::DataGrid g;
    g.setMultiSelect(true);
    g.setDataSet(&list);
    Previews previews;
    ScopedMessageResponder boxes;
    QCOMPARE(PrintSelectedIncidents(g, QStringLiteral("DEMO_FA"), {}), 0);
    QCOMPARE(boxes.texts(), QStringList{kNothingSelected});
    QCOMPARE(previews.printed.size(), 0);
    QVERIFY(!dtmIncidentReport);
  }

  // The selection conditions name parameters, never the numbers: a number
  // with SQL in it selects nothing (and breaks nothing).
  void conditionsBindTheirKeys_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("incidents");
    QTest::addRow("a number") << kDemoIncident << 1;
    QTest::addRow("padded") << kDemoIncident + QStringLiteral("  ") << 1;
    QTest::addRow("SQL in it") << QStringLiteral("X' OR '1' = '1") << 0;
    QTest::addRow("a quote") << QStringLiteral("JIN'26") << 0;
  }
  void conditionsBindTheirKeys() {
    QFETCH(QString, number);
    QFETCH(int, incidents);
    TdtmIncidentReport m(&KRIncident().dbJail);
    m.ResetIncidentNumbers();
    m.AddIncidentNumber(number);
    m.AddIncidentNumber(QStringLiteral("NO-SUCH-INCIDENT"));
    for (const QString &sql : {m.FIIncidentSQL, m.FPIncidentSQL, m.FCIncidentSQL, m.FNIncidentSQL}) {
      QVERIFY2(!sql.contains(u'\''), qPrintable(sql));
      QVERIFY(sql.contains(QLatin1String(":INCIDENTNO1")) && sql.contains(QLatin1String(" OR ")));
    }
    QCOMPARE(m.FIIncidentSQL, QStringLiteral(" I.INCIDENTNO = :INCIDENTNO1 OR  I.INCIDENTNO = :INCIDENTNO2"));
    const auto incidentRows = [this] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCIDE")).toInt() * 1000 +
             s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRINCPER")).toInt();
    };
    const int before = incidentRows();
    ScopedMessageResponder boxes;
    QCOMPARE(m.LoadReportData(), incidents > 0);
    QCOMPARE(m.QryGeneric.recordCount(), incidents);
    if (incidents == 0)
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The selected inmates did not return any information to print!")});
    else
      QCOMPARE(m.qryGeneric4.recordCount(), 4);
    // Loading changed no incident and no person of one.
    QCOMPARE(incidentRows(), before);
  }
};

QTEST_MAIN(TestIncidentReport)
#include "test_incidentreport.moc"
