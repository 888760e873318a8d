// The jail configuration module on a demo suite: every dataset opens, the
// jail ini file's formats become the program's, the local ini readers, the
// report paragraphs, the facility condition, fees and vendors, the
// property-container checks and the checks before posting.
#include <QTest>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "support/sessioncheckpause.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "platform/db/connection.h"
#include "platform/sys/abort.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"
#include "support/datasetcheck.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/testsql.h"
#include "support/boundvalues.h"
#include "platform/db/sqlcapturetap.h"

using hv::test::TempSuite;

class TestJailCfg : public QObject {
  Q_OBJECT
  std::unique_ptr<TempSuite> suite_;
  // Keeps the program pointed at the demo suite for the module; cleanupTestCase releases it only
  // after the module.
  std::unique_ptr<hv::test::ProgramInSuite> place_;
  // The module under test. Building it sets the global dtmJAILCFG, and destroying it clears it, as
  // initTestCase and cleanupTestCase check.
  std::unique_ptr<TdtmJAILCFG> module_;
  // The program's format settings as they were before any test. Every test that changes them puts
  // them back, and so does cleanupTestCase.
  hv::sys::FormatSettings formats_;

  // One connection shared by every call. Its connection string is set again each time, so it
  // follows the current suite.
  hv::db::Connection &jail() {
    static hv::db::Connection c;
    c.setConnectionString(suite_->jailConnectionString());
    return c;
  }
  // Returns the first column of the first row, or a null QVariant when nothing comes back; callers
  // turn that into 0, false or empty text.
  QVariant scalar(const QString &sql) {
    const hv::test::TestOwnSql ownSql;
    const hv::db::ResultSet rs = jail().select(sql);
    return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
  }
  // Writes the file into the suite's configuration folder, replacing any earlier content; the ini
  // readers and the module constructor read it from there.
  void writeConfigFile(const QString &name, const QByteArray &text) {
    QFile f(suite_->configDir() + u'/' + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // A property item of a booking in a container.
  void addItem(const QString &bookNo, int locKey, int container, bool released) {
    // The counter lives for the whole run, so each item gets a new PROPITEMNO and a 22-character
    // key made of "ITEM" and 18 zero-padded digits, such as ITEM000000000000000001.
    static int n = 0;
    ++n;
    jail().execute(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, BOOKNO, LOCKEY, CONTAINERID, RELEASE, UNIQUEKEY) "
                                  "VALUES (:n, :b, :l, :c, :r, :k)"),
                   {{QStringLiteral("n"), QString::number(n)},
                    {QStringLiteral("b"), bookNo},
                    {QStringLiteral("l"), locKey},
                    {QStringLiteral("c"), container},
                    {QStringLiteral("r"), released},
                    {QStringLiteral("k"), QStringLiteral("ITEM%1").arg(n, 18, 10, QChar(u'0'))}});
  }
  // Reads the container's AVAILABLE flag. A missing container reads as not available, because its
  // null value turns into 0.
  bool containerAvailable(int locKey, int container) {
    return scalar(QStringLiteral("SELECT AVAILABLE FROM CFGPROPC WHERE LOCKEY = %1 AND CONTAINERID = %2").arg(locKey).arg(container))
               .toInt() != 0;
  }

 private slots:
  void initTestCase() {
    // Taken before the module exists, because building the module copies the jail ini file's
    // formats into these settings.
    formats_ = hv::sys::formatSettings();
    suite_ = std::make_unique<TempSuite>();
    place_ = std::make_unique<hv::test::ProgramInSuite>(*suite_);
    // Without the demo suite's JailConfig.Ini (the incident role captions):
    // the module starts from no local ini file.
    QFile::remove(suite_->configDir() + QStringLiteral("/JailConfig.Ini"));
    hv::ui::ScopedMessageResponder boxes;
    // Built while boxes are recorded, so any box raised during construction fails the next check.
    module_ = std::make_unique<TdtmJAILCFG>();
    QVERIFY(boxes.requests().isEmpty());
    QCOMPARE(dtmJAILCFG, module_.get());
    QVERIFY(!module_->xbBuildIWthDBConnected);
    QVERIFY(!module_->xfJailCFGini);
  }
  void cleanupTestCase() {
    // The module goes first, so the global can be checked cleared while the program is still in
    // the suite.
    module_.reset();
    QVERIFY(dtmJAILCFG == nullptr);
    place_.reset();
    hv::sys::formatSettings() = formats_;
  }

  // Every dataset opens (the scratch queries hold no statement of their own).
  void everyDatasetOpens_data() {
    QTest::addColumn<QString>("name");
    // One data row for each dataset child that has a statement, named after the dataset's object
    // name.
    for (hv::db::DataSet *ds : module_->findChildren<hv::db::DataSet *>())
      if (!ds->sqlText().trimmed().isEmpty()) QTest::newRow(qPrintable(ds->objectName())) << ds->objectName();
  }
  void everyDatasetOpens() {
    QFETCH(QString, name);
    QVERIFY(hv::test::dataSetOpens(module_.get(), name));
  }

  void datasetsWithParameters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("rows");
    QTest::newRow("dorms of a facility") << "qryDorm" << "FACILITYID" << QVariant("MAIN") << 4;
    QTest::newRow("booths of a facility") << "qryCfgBooths" << "FACILITYID" << QVariant("MAIN") << 3;
    QTest::newRow("beds of a cell") << "qryBed" << "CELLKEY" << QVariant(10103) << 4;
    QTest::newRow("containers") << "qryContainers" << "LOCKEY" << QVariant(1) << 3;
    QTest::newRow("a cell") << "qryGenericCellInfo" << "CELLKEY" << QVariant(11101) << 1;
    QTest::newRow("user forms") << "qryCfg_UserDef_Forms" << "FORM_TYPE" << QVariant(1) << 1;
    QTest::newRow("suicide test") << "qrySelectedSuicideTest" << "TestId" << QVariant(1) << 1;
    QTest::newRow("questions") << "tblCFGCTQ" << "TestId" << QVariant(1) << 4;
  }
  void datasetsWithParameters() {
    QFETCH(QString, name);
    QFETCH(QString, param);
    QFETCH(QVariant, value);
    QFETCH(int, rows);
    auto *ds = module_->findChild<hv::db::DataSet *>(name);
    // Closed first so the next open uses the new parameter value, and closed again at the end so
    // later tests find it shut.
    ds->close();
    ds->paramByName(param).value = value;
    ds->open();
    QCOMPARE(ds->recordCount(), rows);
    ds->close();
  }

  void lookupsOtherModulesRelyOn() {
    // Opens the lookup tables checked below; each must be active and hold rows.
    module_->TurnKRCFGTalesOn();
    for (hv::db::DataSet *ds : std::initializer_list<hv::db::DataSet *>{
             &module_->tblCFGDOORMS, &module_->tblCFGCELL, &module_->tblCFGMOVE, &module_->tblCFGFACI,
             &module_->tblCFGGOC, &module_->tblCFGDLL, &module_->tblCFGVendor, &module_->tblINSCountryCodes})
      QVERIFY2(ds->active() && !ds->isEmpty(), qPrintable(ds->objectName()));
    // Just after opening, the facility table stands on ANNEX, the cell's LevelName is empty and
    // the vendor table stands on V100.
    QCOMPARE(module_->tblCFGFACI.fieldByName(QStringLiteral("FACILITYID")).asString(), QStringLiteral("ANNEX"));
    QCOMPARE(module_->tblCFGCELL.fieldByName(QStringLiteral("LevelName")).asString(), QString());
    QCOMPARE(module_->tblCFGVendor.fieldByName(QStringLiteral("VENDORNO")).asString(), QStringLiteral("V100"));
    // The movement destinations as the main window limits them.
    module_->tblCFGMOVE.close();
    // The macro text is pasted into the statement, so it is set while the table is closed; this
    // filter gives the 17 movement rows.
    module_->tblCFGMOVE.macroByName(QStringLiteral("Where")).value = QStringLiteral(" AND IsMovement = 1");
    module_->tblCFGMOVE.open();
    QCOMPARE(module_->tblCFGMOVE.recordCount(), 17);
    QCOMPARE(module_->tblCFGMOVE.fieldByName(QStringLiteral("MOVEMENT")).asString(), QStringLiteral("ARRAIGNMENT"));
    // Inactive statutes are left out.
    module_->tblFSS_AFIS.open();
    QCOMPARE(module_->tblFSS_AFIS.recordCount(), 8);
    QCOMPARE(module_->tblFSS_AFIS.fieldByName(QStringLiteral("FSN")).asString(), QStringLiteral("2903.13"));
  }

  // The queries over one configuration table can be ordered by one of the
  // table's indexes.
  void tableQueriesOrderByAnIndex() {
    TNvMSSearchQuery &q = module_->tblCFGMOVE;
    q.close();
    // Kept so the statement can be put back at the end, letting later tests see tblCFGMOVE as it
    // was built.
    const QString sql = q.sqlText();
    q.macroByName(QStringLiteral("Where")).value = QStringLiteral(" AND IsMovement = 1");
    q.SetTableName(QStringLiteral("CFGMOVE"));
    // The statement stays (with its condition); the indexes are read.
    QVERIFY(q.sqlText().contains(QStringLiteral("&Where")));
    const QStringList names = [&q] {
      QStringList r;
      for (const TIndexDef &d : q.IndexDefs()) r << d.Name;
      return r;
    }();
    // The first named index SQLite holds for CFGMOVE. Indexes that SQLite creates by itself have
    // no sql text and are left out.
    const QString index = scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CFGMOVE' "
                                                "AND sql IS NOT NULL ORDER BY name")).toString();
    QVERIFY2(!index.isEmpty(), "the demo suite indexes CFGMOVE");
    QVERIFY2(names.contains(index), qPrintable(names.join(u',')));
    q.open();
    const int rows = q.recordCount();
    // Choosing an index reopens the query in that order: it stays active and returns the same
    // number of rows.
    q.SetIndexName(index);
    QVERIFY(q.active());
    QCOMPARE(q.recordCount(), rows);
    // These other configuration tables load their index definitions on their own.
    for (TNvMSSearchQuery *other : {&module_->tblCFGVendor, &module_->tblCFGPROPL, &module_->tblCFGINCHG, &module_->tblCFGCLASS,
                                    &module_->tblCFGCHECKINOUTREASONS, &module_->tblFSS_AFIS, &module_->tblCFGCELL})
      QVERIFY(other->AutoLoadIndexDefs);
    // With no index name, the statement carries no ORDER BY.
    q.SetIndexName(QString());
    QVERIFY(!q.sqlText().contains(QStringLiteral("ORDER BY"), Qt::CaseInsensitive));
    q.close();
    q.setSqlText(sql);
  }

  void displayTexts() {
    // In this format the cell's times show as 1:00:00 PM and 11:00:00 AM, and an empty time shows
    // as empty text.
    hv::sys::formatSettings().longTimeFormat = QStringLiteral("h:nn:ss AMPM");
    module_->QryCell.close();
    module_->QryCell.paramByName(QStringLiteral("FACILITYID")).value = QStringLiteral("MAIN");
    module_->QryCell.paramByName(QStringLiteral("DORMCODE")).value = QStringLiteral("A");
    module_->QryCell.open();
    QCOMPARE(module_->QryCell.fieldByName(QStringLiteral("SUN_FROM")).displayText(), QStringLiteral("1:00:00 PM"));
    QCOMPARE(module_->QryCell.fieldByName(QStringLiteral("SAT_TO")).displayText(), QStringLiteral("11:00:00 AM"));
    QCOMPARE(module_->QryCell.fieldByName(QStringLiteral("MON_FROM")).displayText(), QString());
    module_->QryCell.close();
    // Put back before the next checks, so the bed and location texts use the saved formats.
    hv::sys::formatSettings() = formats_;

    // Bed 1010302 is made unavailable. In cell 10103 the first bed still shows Available and the
    // next one, this bed, shows In Use.
    jail().execute(QStringLiteral("UPDATE CFGBED SET AVAILABLE = 0 WHERE BEDNO = 1010302"));
    module_->qryBed.close();
    module_->qryBed.paramByName(QStringLiteral("CELLKEY")).value = 10103;
    module_->qryBed.open();
    QCOMPARE(module_->qryBed.fieldByName(QStringLiteral("AVAILABLE")).displayText(), QStringLiteral("Available"));
    module_->qryBed.next();
    QCOMPARE(module_->qryBed.fieldByName(QStringLiteral("AVAILABLE")).displayText(), QStringLiteral("In Use"));
    module_->qryBed.close();

    // BIN-B holds 2 containers with 2 in use, so it shows as full; BIN-A does not.
    module_->qryPropertyLocations.open();
    QVERIFY(module_->qryPropertyLocations.locate(QStringLiteral("LOCATIONCODE"), QStringLiteral("BIN-B")));
    QCOMPARE(module_->qryPropertyLocations.fieldByName(QStringLiteral("ContainersOnLocation")).asInteger(), 2);
    QCOMPARE(module_->qryPropertyLocations.fieldByName(QStringLiteral("AmountUse2")).asInteger(), 2);
    QCOMPARE(module_->qryPropertyLocations.fieldByName(QStringLiteral("Full")).displayText(), QStringLiteral("Yes"));
    QVERIFY(module_->qryPropertyLocations.locate(QStringLiteral("LOCATIONCODE"), QStringLiteral("BIN-A")));
    QCOMPARE(module_->qryPropertyLocations.fieldByName(QStringLiteral("Full")).displayText(), QStringLiteral("No"));
    module_->qryPropertyLocations.close();
  }

  // The jail ini file's [SYSTEM] formats become the program's at creation.
  void jailIniFormats_data() {
    QTest::addColumn<QByteArray>("file");  // empty: no file
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("longTime");
    QTest::addColumn<QString>("written");  // 5 March 2015 14:05:09 in the short date and long time
    // With no file the formats stay at the defaults set in the test, M/d/yyyy and h:mm:ss AMPM, so
    // 5 March 2015 14:05:09 reads 3/5/2015 2:05:09 PM.
    QTest::newRow("no file") << QByteArray() << "M/d/yyyy" << "h:mm:ss AMPM" << "3/5/2015 2:05:09 PM";
    // The file's values replace both formats: yyyy-mm-dd and hh:nn:ss write the same moment as
    // 2015-03-05 14:05:09.
    QTest::newRow("year first")
        << QByteArray("[SYSTEM]\r\nNVShortDateFormat=yyyy-mm-dd\r\nNVLongTimeFormat=hh:nn:ss\r\n") << "yyyy-mm-dd"
        << "hh:nn:ss" << "2015-03-05 14:05:09";
    // Lower-case section and key names are still read, and the empty values leave the defaults in
    // place.
    QTest::newRow("empty values keep the formats")
        << QByteArray("[system]\nnvshortdateformat=\nNVLongDateFormat=\n") << "M/d/yyyy" << "h:mm:ss AMPM"
        << "3/5/2015 2:05:09 PM";
  }
  void jailIniFormats() {
    QFETCH(QByteArray, file);
    QFETCH(QString, shortDate);
    QFETCH(QString, longTime);
    QFETCH(QString, written);
    // Default formats before each row, so one row's expectations do not depend on the row before
    // it.
    hv::sys::formatSettings() = hv::sys::FormatSettings();
    // The demo suite's own JailConfig.Ini (the incident role captions) too.
    for (const char *name : {"/JAILCONFIG.ini", "/JailConfig.Ini"})
      QFile::remove(suite_->configDir() + QLatin1String(name));
    if (!file.isEmpty()) writeConfigFile(QStringLiteral("JailConfig.ini"), file);
    {
      // A second module, built in its own scope, reads the file at construction and is gone before
      // the file is removed.
      TdtmJAILCFG other;
      // xfJailCFGini is set exactly when a file was there to read.
      QCOMPARE(bool(other.xfJailCFGini), !file.isEmpty());
      const hv::sys::FormatSettings &fs = hv::sys::formatSettings();
      QCOMPARE(fs.shortDateFormat, shortDate);
      QCOMPARE(fs.longTimeFormat, longTime);
      const QDateTime at(QDate(2015, 3, 5), QTime(14, 5, 9));
      QCOMPARE(hv::sys::formatDateTime(fs.shortDateFormat, at) + u' ' + hv::sys::formatDateTime(fs.longTimeFormat, at), written);
    }
    // Removed again so later tests start without a jail ini file.
    QFile::remove(suite_->configDir() + QStringLiteral("/JailConfig.ini"));
    hv::sys::formatSettings() = formats_;
    // Building and then destroying the second module moved the global away from module_, so it is
    // pointed back.
    dtmJAILCFG = module_.get();
  }

  void localIniReaders() {
    // There is no local ini file yet, so the default true comes back.
    QCOMPARE(module_->ReadJailConfigBoolean(QStringLiteral("GUI"), QStringLiteral("ShowWarningLabels"), true), true);
    // The files are written after the module was built and are still read, so the readers go to
    // the file on each call.
    writeConfigFile(QStringLiteral("JailConfig.Ini"), "[GUI]\r\nShowWarningLabels=0\r\n[Labels]\r\nWitness=Deputy\r\nCopies=3\r\n");
    writeConfigFile(QStringLiteral("KarrowUISettings.ini"), "[Grid]\r\nColumns=BOOKNO,LNAME\r\n");
    QCOMPARE(module_->ReadJailConfigBoolean(QStringLiteral("GUI"), QStringLiteral("ShowWarningLabels"), true), false);
    QCOMPARE(module_->ReadJailConfigString(QStringLiteral("Labels"), QStringLiteral("Witness"), QString()), QStringLiteral("Deputy"));
    QCOMPARE(module_->ReadJailConfigInteger(QStringLiteral("Labels"), QStringLiteral("Copies"), 1), 3);
    // A key the file lacks gives the default, 1.
    QCOMPARE(module_->ReadJailConfigInteger(QStringLiteral("Labels"), QStringLiteral("Missing"), 1), 1);
    QCOMPARE(module_->ReadJailUISettingsString(QStringLiteral("Grid"), QStringLiteral("Columns"), QString()),
             QStringLiteral("BOOKNO,LNAME"));
    // Removed so no later test finds these settings.
    QFile::remove(suite_->configDir() + QStringLiteral("/JailConfig.Ini"));
    QFile::remove(suite_->configDir() + QStringLiteral("/KarrowUISettings.ini"));
  }

  void customReportText_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("jail paragraph") << "RelSheetFooter00000001" << "I acknowledge that I have received all property listed above.";
    QTest::newRow("unknown key") << "NoSuchKey0000000000000" << "";
    // A key with a quote finds no paragraph and returns empty text.
    QTest::newRow("quote in the key") << "x' OR '1'='1" << "";
  }
  void customReportText() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QStringList sent;
    {
      // Records every statement sent while the tap exists; the block ends the tap before the
      // checks.
      const hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql; });
      QCOMPARE(module_->GetCustomReportText(key), text);
    }
    // The routine closes its query after reading.
    QVERIFY(!module_->qryCFGCustomReportText.active());
    // The key is bound: no statement holds it.
    QVERIFY(!sent.isEmpty());
    QCOMPARE(hv::test::StatementsHolding(sent, {key}), QStringList());
  }

  void facilityCondition_data() {
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("condition");
    // Each id becomes one FaciCode test; the tests are joined by OR inside one bracket after AND,
    // so A, B and C give three.
    QTest::newRow("three") << QStringList{"A", "B", "C"} << "AND ( FaciCode = 'A' OR FaciCode = 'B' OR FaciCode = 'C')";
    QTest::newRow("one") << QStringList{"MAIN"} << "AND ( FaciCode = 'MAIN')";
    // A quote in an id is doubled, turning O'NEIL into O''NEIL, so the literal stays closed.
    QTest::newRow("quote") << QStringList{"O'NEIL"} << "AND ( FaciCode = 'O''NEIL')";
  }
  void facilityCondition() {
    QFETCH(QStringList, ids);
    QFETCH(QString, condition);
    // A static function, so no module state or database is needed.
    QCOMPARE(TdtmJAILCFG::FacilityCondition(ids), condition);
  }

  // The facility chooser with several rows: the marked facilities, the
  // first one when none is marked, nothing when cancelled.
  void facilityStringFromTheChooser_data() {
    QTest::addColumn<QList<int>>("marks");  // rows clicked; empty list and cancel below
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("condition");
    // Rows are clicked 2 then 0, yet ANNEX (row 0) comes before MAIN (row 2), so the condition
    // follows grid order, not click order.
    QTest::newRow("two marked") << QList<int>{2, 0} << true << "AND ( FaciCode = 'ANNEX' OR FaciCode = 'MAIN')";
    // With nothing marked, the first row, ANNEX, is taken alone.
    QTest::newRow("none marked") << QList<int>{} << true << "AND ( FaciCode = 'ANNEX')";
    // Cancelling gives an empty condition even though a row was marked.
    QTest::newRow("cancelled") << QList<int>{1} << false << "";
  }
  void facilityStringFromTheChooser() {
    QFETCH(QList<int>, marks);
    QFETCH(bool, confirm);
    QFETCH(QString, condition);
    QString caption;
    // The handler runs when the chooser shows. It records the caption, clicks the listed rows in
    // column 1 and closes with OK or Cancel.
    hv::test::whenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<hv::ui::LookupDialog *>(w);
      caption = dlg->windowTitle();
      hv::ui::DataGrid *g = dlg->grid();
      for (int r : marks)
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, 1)).center());
      QTest::mouseClick(confirm ? dlg->okButton() : dlg->cancelButton(), Qt::LeftButton);
    });
    QCOMPARE(module_->CreateFacilityString(), condition);
    QCOMPARE(caption, QStringLiteral("Select Your Facility"));
    // The stored facility string lacks the closing bracket that the returned condition has; it is
    // checked only when the chooser was confirmed.
    if (confirm) QCOMPARE(module_->xsFacilityString + u')', condition);
  }

  void singleFacilityChooser() {
    // The dialog is only set up here; execute below shows it modally.
    hv::ui::LookupDialog &d = module_->dlstSelectFaci();
    QCOMPARE(d.windowTitle(), QStringLiteral("Select Your Facility"));
    QCOMPARE(d.grid()->columns().size(), 2);
    QCOMPARE(d.grid()->columns().at(0).title, QStringLiteral("Facility"));
    QCOMPARE(d.grid()->columns().at(1).width, 45);
    bool searchHadFocus = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<hv::ui::LookupDialog *>(w);
      // The search box has focus as soon as the dialog shows, so typing goes straight into it.
      searchHadFocus = dlg->searchEdit()->hasFocus();
      // "wr" followed by Return picks the matching facility, WRC, and moves tblCFGFACI onto it.
      QTest::keyClicks(dlg->searchEdit(), QStringLiteral("wr"));
      QTest::keyClick(dlg->searchEdit(), Qt::Key_Return);
    });
    // execute gives a value when the dialog is confirmed.
    QVERIFY(d.execute().has_value());
    QVERIFY(searchHadFocus);
    QCOMPARE(module_->tblCFGFACI.fieldByName(QStringLiteral("FACILITYID")).asString(), QStringLiteral("WRC"));
  }

  void idTemplateChooser() {
    hv::ui::LookupDialog &d = module_->dlgInmateIDTemplates();
    QCOMPARE(d.windowTitle(), QStringLiteral("Select an ID template layout"));
    QCOMPARE(d.grid()->columns().at(0).fieldName, QStringLiteral("TITLE"));
    QCOMPARE(d.grid()->columns().at(1).title, QStringLiteral("Layout"));
    QString typed;
    hv::test::whenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<hv::ui::LookupDialog *>(w);
      // Typed in lower case; the search box holds the text in upper case.
      QTest::keyClicks(dlg->searchEdit(), QStringLiteral("halvern county jail -"));
      typed = dlg->searchEdit()->text();
      QTest::keyClick(dlg->searchEdit(), Qt::Key_Return);
    });
    QVERIFY(d.execute().has_value());
    QCOMPARE(typed, QStringLiteral("HALVERN COUNTY JAIL -"));
    QCOMPARE(module_->tblCFGInmatesIDTemplates.fieldByName(QStringLiteral("IDLAYOUT")).asString(), QStringLiteral("LANDSCAPE"));
  }

  void vendorAndFees() {
    hv::ui::ScopedMessageResponder boxes;
    // Known values come back without any box: vendor V100, a booking fee of 25 and a daily fee of
    // 3.5.
    QCOMPARE(module_->GetPrimaryVendor(), QStringLiteral("V100"));
    QCOMPARE(module_->GetFees(QStringLiteral("BookingFee")), 25.0);
    QCOMPARE(module_->GetFees(QStringLiteral("DailyFee")), 3.5);
    QVERIFY(boxes.requests().isEmpty());
    // An unknown fee name gives 0.0 and one box. A name carrying extra statement text does the
    // same, so there are two boxes: the second ends with the routine name, and the first is a
    // warning.
    QCOMPARE(module_->GetFees(QStringLiteral("NoSuchFee")), 0.0);
    QCOMPARE(module_->GetFees(QStringLiteral("BookingFee FROM CFGGlobalFees; DELETE")), 0.0);
    QCOMPARE(boxes.requests().size(), 2);
    QVERIFY(boxes.texts().at(1).endsWith(QLatin1String(" TdtmJAILCFG.GetFees")));
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Warning);
  }

  void propertyLocations() {
    // An unknown location code gives key 0.
    QCOMPARE(module_->GetCurrentPropertyLocation_Key(QStringLiteral("BIN-B")), 2);
    QCOMPARE(module_->GetCurrentPropertyLocation_Key(QStringLiteral("NOWHERE")), 0);
    // Location 2, BIN-B, is full; location 1 is not.
    QVERIFY(module_->PropertyLocationFull(2));
    QVERIFY(!module_->PropertyLocationFull(1));
  }

  // A container stays in use while the booking has unreleased items in it.
  void containerStatus() {
    // The caller works on a second suite whose jail database has the same name.
    const hv::test::SessionCheckPause onPurpose;
    const QString book = QStringLiteral("HCSO24KRN999001");
    // Location 3 gets container 1 with one unreleased and one released item, and container 2 with
    // a released item only.
    addItem(book, 3, 1, false);
    addItem(book, 3, 1, true);
    addItem(book, 3, 2, true);
    // Only unreleased items count, so location 3 and container 3/1 are in use by the booking,
    // while container 3/2 and location 1 are not.
    QVERIFY(module_->InmateIsUsingContainersOnThisLocation(book, 3));
    QVERIFY(!module_->InmateIsUsingContainersOnThisLocation(book, 1));
    QVERIFY(module_->InmateIsUsingThisContainer(book, 3, 1));
    QVERIFY(!module_->InmateIsUsingThisContainer(book, 3, 2));
    QVERIFY(module_->RemainingInmateItemsOnContainer(book, 3, 1));
    QVERIFY(!module_->RemainingInmateItemsOnContainer(book, 3, 2));

    // Marking both containers in use clears their AVAILABLE flags.
    module_->UpdateContainerStatus(3, 1, QStringLiteral("INUSE"), book);
    module_->UpdateContainerStatus(3, 2, QStringLiteral("INUSE"), book);
    QVERIFY(!containerAvailable(3, 1));
    QVERIFY(!containerAvailable(3, 2));
    // On release a container turns available only when no unreleased item is left: 3/1 still has
    // one, 3/2 has none.
    module_->UpdateContainerStatus(3, 1, QStringLiteral("RELEASED"), book);
    module_->UpdateContainerStatus(3, 2, QStringLiteral("RELEASED"), book);
    QVERIFY(!containerAvailable(3, 1));  // an item is still in it
    QVERIFY(containerAvailable(3, 2));
    // Another booking's unreleased item in it keeps it in use as well.
    addItem(QStringLiteral("HCSO24KRN999002"), 3, 2, false);
    module_->UpdateContainerStatus(3, 2, QStringLiteral("RELEASED"), book);
    QVERIFY(!containerAvailable(3, 2));
    // Setting the status directly does not make the container available either while the other
    // booking's item is there.
    module_->SetContainerStatus(3, 2, QStringLiteral("AVAILABLE"), book);
    QVERIFY(!containerAvailable(3, 2));
    // With the other booking's item gone, a release frees 3/2.
    jail().execute(QStringLiteral("DELETE FROM KRPITEMS WHERE BOOKNO = 'HCSO24KRN999002'"));
    module_->UpdateContainerStatus(3, 2, QStringLiteral("RELEASED"), book);
    QVERIFY(containerAvailable(3, 2));

    // On the caller's connection, inside its transaction: the caller here
    // works on another jail database, so the rows show which connection
    // read and wrote. There the booking still has an item in container
    // 3/2, which stays in use; in the module's own database nothing moves.
    TempSuite other(TempSuite::Empty);
    hv::db::Connection caller;
    caller.setConnectionString(other.jailConnectionString());
    // The other suite has the same container 3/2 marked available, with an unreleased item of the
    // same booking in it.
    caller.execute(QStringLiteral("INSERT INTO CFGPROPC (CONTAINERID, LOCKEY, AVAILABLE, UNIQUEKEY) VALUES "
                                  "(2, 3, 1, 'OTHERCONTAINER00000001')"));
    caller.execute(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, BOOKNO, LOCKEY, CONTAINERID, RELEASE, UNIQUEKEY) "
                                  "VALUES ('1', :b, 3, 2, 0, 'OTHERITEM0000000000001')"),
                   {{QStringLiteral("b"), book}});
    const auto availableThere = [&] {
      return caller.select(QStringLiteral("SELECT AVAILABLE FROM CFGPROPC WHERE LOCKEY = 3 AND CONTAINERID = 2"))
                 .rows.front()
                 .value(0)
                 .toInt() != 0;
    };
    // Inside the caller's transaction the routine reads and writes through the caller: the other
    // database's container goes in use, while the module's stays available.
    caller.startTransaction();
    module_->UpdateContainerStatus(3, 2, QStringLiteral("INUSE"), book, &caller);
    QVERIFY(!availableThere());
    QVERIFY(containerAvailable(3, 2));
    // Made available again on the caller's side and then released; the unreleased item in the
    // other database keeps it in use.
    caller.execute(QStringLiteral("UPDATE CFGPROPC SET AVAILABLE = 1"));
    module_->UpdateContainerStatus(3, 2, QStringLiteral("RELEASED"), book, &caller);  // the item there counts
    QVERIFY(!availableThere());
    // Rolling back restores the AVAILABLE value of 1 inserted above, which shows the routine's
    // writes ran inside the caller's transaction.
    caller.rollback();
    QVERIFY(availableThere());
    QVERIFY(containerAvailable(3, 2));
    // After the calls that used a caller's connection, the module's generic queries are on its own
    // jail connection again.
    QCOMPARE(module_->qryCFGGeneric.connection(), &module_->dbJail);
    QCOMPARE(module_->QryGeneric.connection(), &module_->dbJail);
  }

  // Only one log code may be the consulate notification code.
  void oneConsulateLogCode() {
    hv::ui::ScopedMessageResponder boxes;
    TNvMSTable &t = module_->tblCFGLOGCODE;
    t.close();
    t.open();
    // GEN is not the flagged code. Flagging it as well makes the post abort with one message and
    // leaves the table browsing, with one flagged row still in the database.
    QVERIFY(t.locate(QStringLiteral("LOGCODE"), QStringLiteral("GEN")));
    t.edit();
    t.fieldByName(QStringLiteral("ConsulateNotificationLogCode")).setAsBoolean(true);
    QVERIFY_THROWS_EXCEPTION(hv::sys::EAbort, t.post());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("There can only be one Consulate Notification Log Code")});
    QCOMPARE(t.state(), hv::db::DataSetState::Browse);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM CFGLOG WHERE ConsulateNotificationLogCode = 1")).toInt(), 1);
    // The flagged row itself can still be edited.
    QVERIFY(t.locate(QStringLiteral("LOGCODE"), QStringLiteral("CONS")));
    t.edit();
    t.fieldByName(QStringLiteral("CODEDESC")).setAsString(QStringLiteral("Consulate notified"));
    t.post();
    // The edit of the flagged row posts without a further box.
    QCOMPARE(boxes.requests().size(), 1);
    t.close();
  }

  void noDuplicateChargeCodes() {
    hv::ui::ScopedMessageResponder boxes;
    TNvMSSearchQuery &q = module_->tblCFGINCHG;
    q.close();
    q.open();
    q.append();
    // Appending fills a 22-character unique key before anything is typed.
    QCOMPARE(q.fieldByName(QStringLiteral("UNIQUEKEY")).asString().size(), 22);
    q.fieldByName(QStringLiteral("CHARGECODE")).setAsString(QStringLiteral("102"));
    // Charge code 102 exists already, so the post aborts with a message and the row stays open for
    // the new code set next.
    QVERIFY_THROWS_EXCEPTION(hv::sys::EAbort, q.post());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Duplicate Charge Codes are not allowed!")});
    q.fieldByName(QStringLiteral("CHARGECODE")).setAsString(QStringLiteral("105"));
    q.fieldByName(QStringLiteral("CHARGEDESC")).setAsString(QStringLiteral("Tampering with a lock"));
    q.post();
    // Only the accepted row was added, bringing the table to five rows.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM CFGINCHG")).toInt(), 5);
    q.close();
  }

  void embassyOfABooking() {
    // Any booking will do; its country code is set to MX so the embassy query has a country to
    // look up.
    const QString book = scalar(QStringLiteral("SELECT BOOKNO FROM KARROW LIMIT 1")).toString();
    jail().execute(QStringLiteral("UPDATE KARROW SET INSCOUNTRYCODE = 'MX' WHERE BOOKNO = :b"), {{QStringLiteral("b"), book}});
    module_->qryGetEmbassyInfo.close();
    module_->qryGetEmbassyInfo.paramByName(QStringLiteral("BookNo")).value = book;
    module_->qryGetEmbassyInfo.open();
    // For MX the query returns the country name MEXICO and the embassy phone.
    QCOMPARE(module_->qryGetEmbassyInfo.fieldByName(QStringLiteral("Country")).asString(), QStringLiteral("MEXICO"));
    QCOMPARE(module_->qryGetEmbassyInfo.fieldByName(QStringLiteral("PhoneNumber")).asString(), QStringLiteral("(614)555-0140"));
    module_->qryGetEmbassyInfo.close();
  }

  void keyboardAndTasks() {
    // No modifier key is held while the tests run.
    QVERIFY(!TdtmJAILCFG::CtrlDown());
    QVERIFY(!TdtmJAILCFG::ShiftDown());
    QVERIFY(!TdtmJAILCFG::AltDown());
    // KillTask gives 0 for a program that is not running.
    QCOMPARE(TdtmJAILCFG::KillTask(QStringLiteral("no-such-program-of-the-suite.exe")), 0);
  }
};

// The slots run in declaration order on the one demo suite, so rows added by earlier slots, such
// as container items and the charge code, are still there for later ones.
QTEST_MAIN(TestJailCfg)
#include "test_jailcfg.moc"
