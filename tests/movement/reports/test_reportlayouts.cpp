// The seven movement report layouts as built: page set-up, the labels the
// commands set and hide, and the reading of empty times by their value.
#include <QTest>

#include "movement/reports/fmHalvernReports.h"
#include "movement/reports/reportvalues.h"
#include "platform/report/items.h"

using namespace hv::report;

// Each slot builds its own report form and checks the layouts it holds, or the helper that reads
// empty times.
class TestReportLayouts : public QObject {
  Q_OBJECT
 private slots:
  // Three layouts have a bottom margin of 6.35 like their other margins; four use 19.05.
  void pageSetup_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<QString>("titleLabel");
    QTest::addColumn<QString>("headerLabel");
    QTest::newRow("by date") << "rptMoveDate" << 19.05 << "pplblMoveTitle" << "pplblMoveHeader";
    QTest::newRow("by destination") << "rptMoveDateDest" << 19.05 << "lblByDestDateTitle" << "lblByDestDateHeader";
    QTest::newRow("first, court") << "rptFirstAppearanceCourt" << 19.05 << "lblFAByCourtTitle" << "lblFAByCourtHeader";
    QTest::newRow("first, destination") << "rptAllFirstAppearanceDest" << 6.35 << "lblFAByDestTitle" << "lblFAByDestHeader";
    QTest::newRow("unscheduled") << "rptUnschMove" << 6.35 << "lblUnschMoveTitle" << "lblUnschMoveHeader";
    QTest::newRow("inmate") << "rptMoveInm" << 19.05 << "lblInmateMoveRptTitle" << "lblInmateMoveRptHeader";
    QTest::newRow("grouped") << "rptMoveGroup" << 6.35 << "lblDestAndDateTitle" << "lblDestAndDateHeader";
  }
  void pageSetup() {
    QFETCH(QString, layout);
    QFETCH(double, bottom);
    QFETCH(QString, titleLabel);
    QFETCH(QString, headerLabel);
    TfrmHalvernReports f;
    // Constructing the form makes it the global frmHalvernReports.
    QCOMPARE(frmHalvernReports, &f);
    Report *r = nullptr;
    // Finds the layout by its name; r stays null when no name matches, which the next check
    // catches.
    for (Report *l : f.Layouts())
      if (l->name() == layout) r = l;
    QVERIFY(r);
    QCOMPARE(r->page().paper(), Paper::Letter);
    QCOMPARE(r->page().orientation(), Orientation::Portrait);
    QCOMPARE(r->page().marginLeft(), 6.35);
    QCOMPARE(r->page().marginRight(), 6.35);
    QCOMPARE(r->page().marginTop(), 6.35);
    QCOMPARE(r->page().marginBottom(), bottom);
    // "Page x of y" is completed when the pages are known: no second pass.
    QVERIFY(!r->twoPass());
    // The page header is kept off the first page, so the header label is the title's copy on later
    // pages.
    QVERIFY(!r->pageHeader().printOnFirstPage());
    // The title and its copy on the following pages change together.
    TfrmHalvernReports::SetTitle(*r, titleLabel, headerLabel, QStringLiteral("A Title"));
    QCOMPARE(r->find<Label>(titleLabel)->caption(), QStringLiteral("A Title"));
    QCOMPARE(r->find<Label>(headerLabel)->caption(), QStringLiteral("A Title"));
    // Every layout carries these shared items; QVERIFY2 names whichever one is missing.
    for (const char *common : {"ppAgencyName", "imgLogoLeft", "imgLogoRight", "dbtFacility", "ppvarUserName",
                               "ppSysPrintedOn", "ppSysPage"})
      QVERIFY2(r->findItem(QLatin1String(common)), common);
  }

  void defaultTitles() {
    TfrmHalvernReports f;
    QCOMPARE(f.rptMoveDate.find<Label>(QStringLiteral("pplblMoveTitle"))->caption(),
             QStringLiteral("Active Inmate Movement Report"));
    QCOMPARE(f.rptUnschMove.find<Label>(QStringLiteral("lblUnschMoveTitle"))->caption(),
             QStringLiteral("Unscheduled Inmate Moves"));
    // The grouped layout's first group breaks on the MOVEMENT field.
    QCOMPARE(f.rptMoveGroup.group(0).field(), QStringLiteral("MOVEMENT"));
    QCOMPARE(f.rptMoveDate.body().groupCount(), 3);
    QCOMPARE(f.rptMoveGroup.body().groupCount(), 4);
    QCOMPARE(f.rptFirstAppearanceCourt.group(0).field(), QStringLiteral("COURT"));
    QCOMPARE(f.rptAllFirstAppearanceDest.group(0).field(), QStringLiteral("DEST"));
    QCOMPARE(f.rptUnschMove.body().groupCount(), 0);
    // Every group of every layout must keep together.
    for (Report *r : f.Layouts())
      for (int g = 0; g < r->body().groupCount(); ++g) QVERIFY(r->group(g).keepTogether());
  }

  void hiddenRangeLabels() {
    TfrmHalvernReports f;
    for (Report *r : {&f.rptFirstAppearanceCourt, &f.rptAllFirstAppearanceDest}) {
      // HideRangeLabels hides both range titles and all the from/to labels of a layout but leaves
      // lblOrderedBy shown.
      TfrmHalvernReports::HideRangeLabels(*r);
      for (const char *name : {"lblBySpecificTitle", "lblBySpecificHeader", "lblFrom", "lblTo", "pplblDateFrom",
                               "pplblTimeFrom", "pplblDateTo", "pplblTimeTo"}) {
        Item *item = r->findItem(QLatin1String(name));
        QVERIFY2(item, name);
        QVERIFY(!item->isVisible());
      }
      QVERIFY(r->findItem(QStringLiteral("lblOrderedBy"))->isVisible());
    }
  }

  // An empty time is known by its value, whatever the date format, and by
  // its time of day alone, whatever date it is stored on.
  void emptyTimes_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("empty");
    // A null value and a string that is not a date both count as empty.
    QTest::newRow("null") << QVariant() << true;
    QTest::newRow("stored zero") << QVariant(QStringLiteral("1900-01-01 00:00:00")) << true;
    QTest::newRow("zero date-time") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << true;
    QTest::newRow("not a date") << QVariant(QStringLiteral("soon")) << true;
    // The same base day with a nonzero time is a real time, so only the time of day decides.
    QTest::newRow("stored time") << QVariant(QStringLiteral("1900-01-01 14:30:00")) << false;
    QTest::newRow("time on the base day") << QVariant(QDateTime(QDate(1900, 1, 1), QTime(9, 5))) << false;
    QTest::newRow("stored zero on the zero date") << QVariant(QStringLiteral("1899-12-30 00:00:00")) << true;
    QTest::newRow("stored time on the zero date") << QVariant(QStringLiteral("1899-12-30 00:01:00")) << false;
    // Midnight counts as empty even on a full calendar date, while any other time does not.
    QTest::newRow("midnight with a full date") << QVariant(QDateTime(QDate(2024, 3, 14), QTime(0, 0))) << true;
    QTest::newRow("time with a full date") << QVariant(QStringLiteral("2024-03-14 16:20:00")) << false;
  }
  void emptyTimes() {
    QFETCH(QVariant, value);
    QFETCH(bool, empty);
    // IsEmptyTimeValue takes the raw field value, string or date-time, and returns whether it
    // holds no time.
    QCOMPARE(hv::movement::IsEmptyTimeValue(value), empty);
  }
};

// QTEST_MAIN runs this class as its own test program; the moc include is needed for the Q_OBJECT
// class defined in this file.
QTEST_MAIN(TestReportLayouts)
#include "test_reportlayouts.moc"
