#include <QTest>

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

#include "foundation/appinfo/applicationinfo.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/forms/about.h"
#include "platform/ui/versioninfo.h"
#include "support/uitest.h"

namespace {
QStringList column(const QTreeWidget *list, int c) {
  QStringList texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(c);
  return texts;
}
bool sortedNoCase(const QStringList &texts, bool descending) {
  for (int i = 1; i < texts.size(); ++i) {
    const int c = texts[i - 1].compare(texts[i], Qt::CaseInsensitive);
    if (descending ? c < 0 : c > 0) return false;
  }
  return true;
}
}  // namespace

class TestAbout : public QObject {
  Q_OBJECT
  QTemporaryDir suite;

 private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("Halvern Inmate Movement"));
    QCoreApplication::setOrganizationName(QStringLiteral("Nolvane Jail Management"));
    // A suite laid out as a site lays it out: the program below
    // NOLVANE.APP, the configuration folder beside it.
    QVERIFY(suite.isValid());
    QDir(suite.path()).mkpath(QStringLiteral("NOLVANE.APP/Halvern"));
    QDir(suite.path()).mkpath(QStringLiteral("Nolvane.Cfg"));
    QFile ini(suite.filePath(QStringLiteral("Nolvane.Cfg/Nolvane.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Paths]\r\n");
    ini.close();
    hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
        suite.filePath(QStringLiteral("NOLVANE.APP/Halvern/Halvern")), suite.path(), {}});
  }
  void cleanupTestCase() { hv::config::setSuiteSearchPlaces(std::nullopt); }

  // Started directly: names, version, configuration file, the access
  // methods of this build (the embedded suite among them), no parent panel.
  void aboutPage() {
    TfrmAbout a;
    a.show();
    const QString program = QFileInfo(GetApplicationFileName()).fileName();
    QCOMPARE(a.windowTitle(), QStringLiteral("About Halvern Inmate Movement"));
    QCOMPARE(a.lblPROGRAM_GROUP->text(), QStringLiteral("Nolvane Jail Management"));
    QCOMPARE(a.lblMODULE_NAME->text(), QStringLiteral("Halvern Inmate Movement"));
    QCOMPARE(a.lblVERSION_NO->text(), program + QStringLiteral(" " HALVERN_VERSION));
    QCOMPARE(a.lblConfigFile->text(), suite.filePath(QStringLiteral("Nolvane.Cfg/Nolvane.ini")));
    QCOMPARE(a.lblDBAccessTypes->text(), QStringLiteral("SQL Server (ODBC), embedded suite (SQLite)"));
    QVERIFY(a.pnlParentAppInfo->isHidden());
    QVERIFY(!a.MemoWARN->toPlainText().contains(u'\n'));
    QCOMPARE(a.pcAbout->currentWidget(), a.tsAbout);
    // Long values stay right of the emblem, inside the box.
    QApplication::processEvents();
    QLabel *emblem = nullptr;
    for (QLabel *l : a.tsAbout->findChildren<QLabel *>())
      if (!l->pixmap().isNull()) emblem = l;
    QVERIFY(emblem);
    for (QLabel *l : {a.lblPROGRAM_GROUP, a.lblMODULE_NAME, a.lblVERSION_NO, a.lblConfigFile, a.lblDBAccessTypes}) {
      QVERIFY2(l->geometry().left() >= emblem->geometry().right(), qPrintable(l->text()));
      QVERIFY2(l->geometry().right() < a.tsAbout->width(), qPrintable(l->text()));
    }
    hv::test::saveScreenshot(&a, QStringLiteral("about"));
  }

  // Without a configuration file the box says so.
  void noConfigurationFile() {
    hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{QStringLiteral("/nonexistent/NOLVANE.APP/x/Halvern"),
                                                                    QStringLiteral("/nonexistent"), {}});
    TfrmAbout a;
    a.show();
    QCOMPARE(a.lblConfigFile->text(), QStringLiteral("Nolvane.ini not found."));
    hv::config::setSuiteSearchPlaces(hv::config::SuiteSearchPlaces{
        suite.filePath(QStringLiteral("NOLVANE.APP/Halvern/Halvern")), suite.path(), {}});
  }

  // A block with DataAccessMethod shows it.
  void dataAccessMethod() {
    hv::ui::VersionInfo::registerBlock(GetApplicationFileName(), {{"DataAccessMethod", "SQL Server (ODBC)"}});
    TfrmAbout a;
    a.show();
    hv::ui::VersionInfo::registerBlock(GetApplicationFileName(), {});
    QCOMPARE(a.lblDBAccessTypes->text(), QStringLiteral("SQL Server (ODBC)"));
  }

  // The box of a module loaded into another program names that program
  // and its version; without a version block the panel stays hidden.
  void parentApplication() {
    QTemporaryDir dir;
    const QString module = dir.filePath(QStringLiteral("Bastrel.so"));
    QFile f(module);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    hv::ui::VersionInfo::registerBlock(module, {{"FileVersion", "2.3.0"}, {"FileDescription", "Booking"}});
    TfrmAbout a;
    a.setModuleFileName(module);
    a.show();
    QVERIFY(a.pnlParentAppInfo->isVisible());
    QCOMPARE(a.lblParentAppInfo->text(),
             QFileInfo(QCoreApplication::arguments().first()).fileName() + QStringLiteral(" " HALVERN_VERSION));
    QCOMPARE(a.lblVERSION_NO->text(), QStringLiteral("Bastrel.so 2.3.0"));
  }

  // "File Versions": every module with its version, sorted by name; a
  // click on "Version" sorts by version, a second one descending, then
  // "Name" ascending again. "OK" goes back to the "About" page.
  void fileVersions() {
    TfrmAbout a;
    a.show();
    a.btnFileVersions->click();
    QCOMPARE(a.pcAbout->currentWidget(), a.tsFileVersions);
    const QStringList names = column(a.lvFileVersions, 0);
    QVERIFY(names.contains(QFileInfo(GetApplicationFileName()).fileName()));
    int core = -1;
    for (int i = 0; i < names.size(); ++i)
      if (names[i].startsWith(QLatin1String("libQt6Core.so"))) core = i;
    QVERIFY(core >= 0);
    QCOMPARE(a.lvFileVersions->topLevelItem(core)->text(1), QStringLiteral(QT_VERSION_STR));
    QVERIFY(a.lvFileVersions->topLevelItem(core)->text(2).startsWith(u'/'));
    QVERIFY(sortedNoCase(names, false));
    hv::test::saveScreenshot(&a, QStringLiteral("about-file-versions"));

    a.SortByColumn(1);
    QCOMPARE(a.SortColumn(), 1);
    QVERIFY(!a.SortDescending());
    QVERIFY(sortedNoCase(column(a.lvFileVersions, 1), false));
    a.SortByColumn(1);
    QVERIFY(a.SortDescending());
    QVERIFY(sortedNoCase(column(a.lvFileVersions, 1), true));
    a.SortByColumn(0);
    QVERIFY(!a.SortDescending());
    QVERIFY(sortedNoCase(column(a.lvFileVersions, 0), false));

    a.btnOk2->click();
    QCOMPARE(a.pcAbout->currentWidget(), a.tsAbout);
  }

  // Without the module list the box stays on the "About" page.
  void noModuleList() {
    TfrmAbout a;
    a.mapsFile = QStringLiteral("/nonexistent/maps");
    a.show();
    a.btnFileVersions->click();
    QCOMPARE(a.pcAbout->currentWidget(), a.tsAbout);
  }

  // The system facts shown by the program's windows.
  void systemInformation() {
    QVERIFY(!GetComputerNameStr().isEmpty());
    QCOMPARE(GetApplicationFileName(), QCoreApplication::applicationFilePath());
    const QString core = GetModuleFileNameStr(reinterpret_cast<const void *>(&qVersion));
    QVERIFY2(QFileInfo(core).fileName().startsWith(QLatin1String("libQt6Core.so")), qPrintable(core));
    QCOMPARE(GetModuleFileNameStr(nullptr), QString());
  }

  // ShowAbout runs the box modally and frees it; OK closes it.
  void showAbout() {
    bool seen = false;
    hv::test::whenModal([&seen](QWidget *w) {
      seen = frmAbout && w == frmAbout.data();
      QTest::keyClick(w, Qt::Key_Return);
    });
    ShowAbout();
    QVERIFY(seen);
    QVERIFY(!frmAbout);
  }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
