// The text rules of the booking's printed reports: names, cells, dorms,
// missing values, durations of sentenced time, adjustment kinds, warrant
// statuses, arrest types and money, and the guard a failing rule runs in.
#include <QTest>

#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/ui/messagebox.h"
#include "reports/bookingreports/layoutrules.h"

using namespace hv::bookingreports;

// Each private slot is one test; a slot named X_data fills the table of rows, and Qt Test runs X
// once per row with QFETCH reading that row's columns.
class TestLayoutRules : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives a cell value and what each of the three cell rules must print for it.
  void cellRules_data() {
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QString>("null");
    QTest::addColumn<QString>("bedCut");
    const QString none = QStringLiteral("Cell not assigned.");
    // BedCutRule drops the last star-separated part, so "A*B*3" becomes "A*B", and a value with no
    // star comes back empty.
    QTest::newRow("cell with a bed") << QVariant(QStringLiteral("A*B*3")) << "A*B*3" << "A*B*3" << "A*B";
    QTest::newRow("no star") << QVariant(QStringLiteral("101")) << "101" << "101" << "";
    // An empty string splits the rules: CellBlankRule and BedCutRule treat it as missing and print
    // the placeholder, while CellNullRule only replaces a null value and passes "" through.
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << none << "" << none;
    QTest::newRow("null") << QVariant() << none << none << none;
  }
  void cellRules() {
    QFETCH(QVariant, cell);
    QFETCH(QString, blank);
    QFETCH(QString, null);
    QFETCH(QString, bedCut);
    QCOMPARE(CellBlankRule(cell), blank);
    QCOMPARE(CellNullRule(cell), null);
    QCOMPARE(BedCutRule(cell), bedCut);
  }

  // Parts are trimmed and any part left empty is skipped before joining with stars, so no doubled
  // "**" or padded text appears; a single part has no star at all.
  void cellLocationSkipsEmptyParts() {
    QCOMPARE(CellLocation({QStringLiteral("MAIN"), QStringLiteral(" T1 "), QString(), QStringLiteral("2"),
                           QStringLiteral("  "), QStringLiteral("B")}),
             QStringLiteral("MAIN*T1*2*B"));
    QCOMPARE(CellLocation({QStringLiteral("MAIN")}), QStringLiteral("MAIN"));
  }

  void missingValues_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("dorm null") << 0 << QVariant()
                               << "These cells are not assigned to a dorm or a cell has not been assigned.";
    QTest::newRow("dorm") << 0 << QVariant(QStringLiteral("EAST")) << "EAST";
    QTest::newRow("N/A null") << 1 << QVariant() << "N/A";
    // NotAvailableRule replaces only a null value; an empty string is kept as it is.
    QTest::newRow("N/A empty text stays") << 1 << QVariant(QStringLiteral("")) << "";
    QTest::newRow("N/A value") << 1 << QVariant(QStringLiteral("TRUSTY 1")) << "TRUSTY 1";
    QTest::newRow("court null") << 2 << QVariant() << "No court assigned.";
    QTest::newRow("court") << 2 << QVariant(QStringLiteral("COUNTY")) << "COUNTY";
    QTest::newRow("comments null") << 3 << QVariant() << "No comments available.";
    QTest::newRow("comments") << 3 << QVariant(QStringLiteral("Quiet.")) << "Quiet.";
  }
  void missingValues() {
    QFETCH(int, rule);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // The array order must match the "rule" column numbers in missingValues_data: 0 dorm, 1 N/A, 2
    // court, 3 comments.
    QString (*rules[])(const QVariant &) = {DormRule, NotAvailableRule, CourtRule, CommentsRule};
    QCOMPARE(rules[rule](value), text);
  }

  void durations_data() {
    QTest::addColumn<QVariant>("days");
    QTest::addColumn<QString>("dhm");
    QTest::addColumn<QString>("hm");
    QTest::newRow("half a day") << QVariant(0.5) << "0d 12h 0m" << "12h 0m";
    QTest::newRow("a day and a half") << QVariant(1.5) << "1d 12h 0m" << "36h 0m";
    // Both formats take a fraction of days: 1.25 days is 30 hours, so the day form prints "1d 6h
    // 0m" and the hour form folds the whole day in as "30h 0m".
    QTest::newRow("a day and a quarter") << QVariant(1.25) << "1d 6h 0m" << "30h 0m";
    QTest::newRow("1 day 2 hours 5 minutes") << QVariant(1 + 2.0 / 24 + 5.0 / 1440) << "1d 2h 5m" << "26h 5m";
    // 5.5/24 is 5.5 hours, so 2 days plus it is 53.5 hours, printed as "53h 30m".
    QTest::newRow("2 days 5 hours 30 minutes") << QVariant(2 + 5.5 / 24) << "2d 5h 30m" << "53h 30m";
    // A null value counts as zero in both formats.
    QTest::newRow("null") << QVariant() << "0d 0h 0m" << "0h 0m";
  }
  void durations() {
    QFETCH(QVariant, days);
    QFETCH(QString, dhm);
    QFETCH(QString, hm);
    QCOMPARE(DaysHoursMinutes(days), dhm);
    QCOMPARE(HoursMinutes(days), hm);
  }

  void adjustmentKinds_data() {
    QTest::addColumn<QVariant>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << QVariant(1) << "Extra time EARNED from case time worked.";
    QTest::newRow("2") << QVariant(2) << "Extra time EARNED because of any incident.";
    QTest::newRow("3") << QVariant(3) << "Good conduct time EARNED from case time served.";
    QTest::newRow("4") << QVariant(4) << "General time LOST because of any incident.";
    QTest::newRow("5") << QVariant(5) << "Good conduct time LOST because of any incident.";
    // Kinds outside 1 to 5 are not rejected; the number itself is printed as text.
    QTest::newRow("6") << QVariant(6) << "6";
    QTest::newRow("0") << QVariant(0) << "0";
  }
  void adjustmentKinds() {
    QFETCH(QVariant, kind);
    QFETCH(QString, text);
    QCOMPARE(AdjustmentKindText(kind), text);
  }

  void warrantStatuses_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    // Each codes string lists several one-letter codes that share the same text.
    const struct {
      const char *codes, *text;
    } table[] = {{"15W", "Active"},
                 {"246S", "Served"},
                 {"89BR", "Recalled"},
                 {"E", "Expired"},
                 {"7", "Permanent Not Served"},
                 {"P", "Permanent Served"},
                 {"N", "Temp Active Not Served"},
                 {"D", "Temp Active Served"},
                 {"A", "Affidavit"},
                 {"H", "On Hold"},
                 {"Z", "Rejected By Supervisor"},
                 {"X", "Rejected/Unsigned By Judge"},
                 {"J", "Sent To Judge"},
                 {"3QC", "N/A"}};
    // One row is added per character, named after that character, so "15W" gives the rows "1", "5"
    // and "W", each expecting "Active".
    for (const auto &row : table)
      for (const char *c = row.codes; *c; ++c) QTest::addRow("%c", *c) << QString(QLatin1Char(*c)) << row.text;
    // Only a single known letter matches; an empty code or one of two letters both fall back to
    // "N/A".
    QTest::newRow("empty") << "" << "N/A";
    QTest::newRow("two letters") << "WS" << "N/A";
  }
  void warrantStatuses() {
    QFETCH(QString, code);
    QFETCH(QString, text);
    QCOMPARE(WarrantStatusText(code), text);
  }

  void arrestTypes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("A") << "A" << "Arrest Report";
    QTest::newRow("C") << "C" << "Commitment";
    QTest::newRow("S") << "S" << "Criminal Summons";
    QTest::newRow("D") << "D" << "Dvi";
    // W and T map to the same text.
    QTest::newRow("W") << "W" << "Warrant/Ottic";
    QTest::newRow("T") << "T" << "Warrant/Ottic";
    // Any letter not listed gives "N/A".
    QTest::newRow("other") << "Q" << "N/A";
  }
  void arrestTypes() {
    QFETCH(QString, code);
    QFETCH(QString, text);
    QCOMPARE(ArrestTypeText(code), text);
  }

  void money() {
    // A null value prints as zero, with two decimals.
    QCOMPARE(Currency(QVariant()), QStringLiteral("$0.00"));
    // Thousands are grouped with commas and the cents are padded, so 1234.5 prints as "$1,234.50".
    QCOMPARE(Currency(1234.5), QStringLiteral("$1,234.50"));
    // The minus sign goes before the dollar sign.
    QCOMPARE(Currency(-7), QStringLiteral("-$7.00"));
  }

  void namesWithAndWithoutSuffix() {
    // The pipeline's columns are LNAME, FNAME, MNAME and TITLE, and PersonNameOf reads the current
    // row by those field names.
    hv::report::MemoryPipeline p(QStringLiteral("p"), {QStringLiteral("LNAME"), QStringLiteral("FNAME"),
                                                       QStringLiteral("MNAME"), QStringLiteral("TITLE")});
    p.addRow({QStringLiteral("DOE"), QStringLiteral("JOHN"), QStringLiteral("Q"), QStringLiteral("JR")});
    // The pipeline is moved to its one row before the name is read.
    p.first();
    // By default the TITLE value follows the last name, before the comma.
    QCOMPARE(PersonNameOf(p), QStringLiteral("DOE JR, JOHN Q"));
    // Passing false leaves out the TITLE value.
    QCOMPARE(PersonNameOf(p, false), QStringLiteral("DOE, JOHN Q"));
  }

  // A rule that fails warns with its procedure and the report goes on.
  void failingRuleWarnsAndPrintingGoesOn() {
    // Records the text of each message box raised while it is in scope, so the test can check it
    // afterwards.
    hv::ui::ScopedMessageResponder boxes;
    bool after = false;
    QString text = QStringLiteral("before");
    // Rule wraps the lambda under a procedure name; here the lambda always throws.
    auto handler = Rule(QStringLiteral("TfrmKarrowReports.varTestGetText"),
                        [](const hv::report::TextEvent &, QString &) { throw std::runtime_error("No field LNAME"); });
    hv::report::Report r;
    hv::report::Label &l = r.title().label(QString());
    // The call returns normally, because the wrapper catches the exception instead of letting it
    // reach the test.
    handler(hv::report::TextEvent{r, l, QVariant()}, text);
    after = true;
    QVERIFY(after);
    // The lambda threw before writing, so the text keeps its earlier value.
    QCOMPARE(text, QStringLiteral("before"));
    // The warning joins the exception message and the procedure name with " / procedure: ", and
    // exactly one box is raised.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No field LNAME / procedure: TfrmKarrowReports.varTestGetText")});
  }
};

// Builds the application object and runs every slot of TestLayoutRules.
QTEST_MAIN(TestLayoutRules)
#include "test_layoutrules.moc"
