// The inmate record window opened through the host on the demo suite, for
// an officer with every right (DEMO_FA) and one with limited run levels
// only (DEMO_LA): caption, status panels, the Info controls, the Medical
// tab and the CIC sub-page; every tab's rows against hand-written queries
// and the rights read on entering it; a new booking without an inmate
// keeps the Info tab; the Sentence tab returns to Info.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/grid/nvgridsorter.h"
#include "platform/db/connection.h"
#include "platform/ui/action.h"
#include "platform/ui/apphelp.h"
#include "platform/ui/formposition.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/shortcutcheck.h"
#include "platform/ui/statuspanels.h"
#include "devices/attachmentsframe/faAttachments.h"
#include "devices/attachmentsframe/cameracapture.h"
#include "devices/sentencing/sentencinglibrary.h"
#include "record_details/dmKRIncident.h"
#include "record_view/fmDetails.h"
#include "recordview_fixture.h"
#include "support/testdouble.h"
#include "support/testsql.h"
#include "support/uitest.h"

using recordview_test::Mode;
// Registers Mode with Qt's meta-type system so that QTest::addColumn<Mode> and QFETCH(Mode, ...)
// can carry it through the data rows of the tests below.
Q_DECLARE_METATYPE(Mode)

class TestRecordWindow : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;

  // Binds the one value to the parameter named "v", so every count query in this class must name
  // its placeholder :v; the scalar result is read as an int.
  int count(const QString &sql, const QString &value) {
    return s->scalar(sql, {{QStringLiteral("v"), value}}).toInt();
  }
  // The record view opened by DEMO_FA at `size` (as the window's opening
  // bounds its designed minimum on a screen of that size).
  std::unique_ptr<TfrmKRInmRecView> openAt(const QSize &size) {
    // An empty pointer goes back to the caller unchanged, so the caller's QVERIFY(w) reports the
    // failure instead of this helper dereferencing null.
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    if (!w) return w;
    // The minimum is lowered before resizing because resize is clamped to the minimum size;
    // boundedTo keeps the smaller of each dimension, so a minimum of, for instance, 1020x820
    // bounded to 1020x708 becomes 1020x708, and the later QCOMPARE(w->size(), size) can hold.
    w->setMinimumSize(w->minimumSize().boundedTo(size));
    w->resize(size);
    return w;
  }

 private slots:
  // QtTest runs init before each test function and each data row, so every row gets a fresh suite
  // and never sees another row's edits to the demo databases.
  void init() { s = std::make_unique<recordview_test::RecordViewSuite>(); }
  // Destroying the suite after each row, before the next init builds a new one, releases whatever
  // the previous row left open.
  void cleanup() { s.reset(); }

  // One row per login and record mode. Only DEMO_FA in Current or Insert mode gets editable Info
  // controls and the change-book-date action; the Medical tab follows the login alone; the CIC
  // sub-page shows for DEMO_FA except on a released record.
  void opening_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("infoEnabled");
    QTest::addColumn<QString>("jurisdictionButton");
    QTest::addColumn<bool>("changeBookDate");
    QTest::addColumn<bool>("medicalTab");
    QTest::addColumn<bool>("cicPage");
    QTest::addRow("FA current") << "DEMO_FA" << Mode::Current << "FA" << true << "Pick" << true << true << true;
    QTest::addRow("FA released") << "DEMO_FA" << Mode::Released << "FA" << false << "Pick" << false << true << false;
    QTest::addRow("FA view only") << "DEMO_FA" << Mode::ViewOnly << "FA" << false << "View" << false << true << true;
    QTest::addRow("FA insert") << "DEMO_FA" << Mode::Insert << "FA" << true << "Pick" << true << true << true;
    QTest::addRow("LA current") << "DEMO_LA" << Mode::Current << "LA" << false << "View" << false << false << false;
    QTest::addRow("LA released") << "DEMO_LA" << Mode::Released << "LA" << false << "View" << false << false << false;
    QTest::addRow("LA view only") << "DEMO_LA" << Mode::ViewOnly << "LA" << false << "View" << false << false << false;
    QTest::addRow("LA insert") << "DEMO_LA" << Mode::Insert << "LA" << false << "View" << false << false << false;
  }
  // Opens the window for the row's login and mode and checks caption, the four status panels,
  // which controls are enabled, which pages are visible, the shortcut map and the mode flags the
  // host set on the data module.
  void opening() {
    QFETCH(QString, login);
    QFETCH(Mode, mode);
    QFETCH(QString, level);
    QFETCH(bool, infoEnabled);
    QFETCH(QString, jurisdictionButton);
    QFETCH(bool, changeBookDate);
    QFETCH(bool, medicalTab);
    QFETCH(bool, cicPage);
    // Every agency named after its abbreviation; the officer's is his
    // primary agency, else the suite's primary one.
    const QString agency = hv::test::ownSql([&] {
      hv::db::Connection cfg, emp;
      cfg.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("CFG")));
      emp.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("EMPMAST")));
      cfg.execute(QStringLiteral("UPDATE CFGAGNCY SET ORG = 'Agency of ' || TRIM(ORG_ABBREV)"));
      // The LEFT JOIN keeps the user's row even without an EmpMast row, and IFNULL with TRIM turns
      // a missing primary agency into an empty string; no user row at all also leaves the
      // abbreviation empty.
      const auto own = emp.select(QStringLiteral("SELECT TRIM(IFNULL(E.PrimaryAgency, '')) FROM Users U LEFT JOIN EmpMast E "
                                                 "ON U.PerNo = E.PerNo WHERE U.UserName = :u"),
                                  {{QStringLiteral("u"), login}});
      QString abbrev = own.rows.empty() ? QString() : own.rows.front().value(0).toString();
      // An empty abbreviation falls back to the first agency flagged primary; PRIMARY is quoted
      // because it is an SQL keyword.
      if (abbrev.isEmpty())
        abbrev = cfg.select(QStringLiteral("SELECT TRIM(ORG_ABBREV) FROM CFGAGNCY WHERE \"PRIMARY\" = 1")).rows.at(0).value(0).toString();
      return QStringLiteral("Agency of ") + abbrev;
    });
    // Catches any message box raised while opening so none blocks the test; its texts are not
    // checked in this test.
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(login, mode);
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    // The caption embeds the booking number the data module holds after opening, with the spacing
    // exactly as written here.
    QCOMPARE(w->windowTitle(), QStringLiteral("Inmate Record [Book No # %1 ]").arg(dm.xsKRNO));
    // Status panels 0 to 3 hold the login, its run level, the agency worked out above and the
    // build's version string.
    QCOMPARE(hv::ui::statusPanelText(f.barKRMainMenu, 0), login);
    QCOMPARE(hv::ui::statusPanelText(f.barKRMainMenu, 1), level);
    QCOMPARE(hv::ui::statusPanelText(f.barKRMainMenu, 2), agency);
    QCOMPARE(hv::ui::statusPanelText(f.barKRMainMenu, 3), QStringLiteral(HALVERN_VERSION));
    // The failure message names the control whose enabled state differs from the row's
    // infoEnabled.
    for (QWidget *c : QList<QWidget *>{f.dbchlbxAdult, f.dbchkbxJuvenile, f.DBChkbxFedInmate, f.dbchkICE, f.dckDOC,
                                       f.dlstMugType, f.dbedtBookBy, f.wwDBLkpSearchBy, f.wwDBLkpPhotoBy,
                                       f.wwDBLkpFingerPrintsBy, f.dbereligion, f.lkpMaritalStatus})
      QVERIFY2(c->isEnabled() == infoEnabled, qPrintable(c->objectName()));
    QCOMPARE(f.btnChangeJurisdiction->text(), jurisdictionButton);
    // The SID editor is editable exactly when the jurisdiction button offers "Pick" rather than
    // "View".
    QCOMPARE(f.dbedtSID->isEnabled(), jurisdictionButton == QLatin1String("Pick"));
    QCOMPARE(w->actChangeBookDate->isEnabled(), changeBookDate);
    QCOMPARE(f.pgctrlInmateRecView->isTabVisible(TfrmKRInmRecView::tiMedical), medicalTab);
    // Sub-page 2 of the release page control is the one the cicPage column is about;
    // everyTabShowsItsRows checks the same index on a released record.
    QCOMPARE(f.pgcRelease->isTabVisible(2), cicPage);
    // Fifteen main pages; tabsLoadTheirRowsAndRights walks indexes 0 to 14 on the same count.
    QCOMPARE(f.pgctrlInmateRecView->count(), 15);
    // No shortcut key may have two owners on the page shown at opening; the list of clashes must
    // be empty.
    QCOMPARE(hv::ui::ambiguousShortcuts(w.get()), QStringList());
    // The record modes as the host set them.
    QCOMPARE(dm.xbIsRelease, mode == Mode::Released);
    QCOMPARE(dm.xbViewMode, mode == Mode::ViewOnly);
    QCOMPARE(dm.xbInsertMode, mode == Mode::Insert);
    // A released record reads from qryKRHisto, any other mode from tblKarrow; both sides are cast
    // to DataSet pointers so QCOMPARE compares one type.
    QCOMPARE(dm.xsJailTableInUse, mode == Mode::Released ? static_cast<hv::db::DataSet *>(&dm.qryKRHisto)
                                                         : static_cast<hv::db::DataSet *>(&dm.tblKarrow));
    w->close();
  }

  // Both logins run the same walk; only the expected rights differ.
  void tabsLoadTheirRowsAndRights_data() {
    QTest::addColumn<QString>("login");
    QTest::addRow("DEMO_FA") << "DEMO_FA";
    QTest::addRow("DEMO_LA") << "DEMO_LA";
  }
  void tabsLoadTheirRowsAndRights() {
    QFETCH(QString, login);
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(login, Mode::Current);
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    // b is the booking number and p the value in xsKRMNINO; tabs whose rows belong to the person
    // rather than the booking (keep-froms, incidents) filter by p.
    const QString b = dm.xsKRNO, p = dm.xsKRMNINO;
    // "XX" never equals "FA", so for DEMO_LA every right must read something other than "FA".
    const QString expected = login == QLatin1String("DEMO_FA") ? QStringLiteral("FA") : QStringLiteral("XX");
    // One data set loaded on entering a page: the page index, the data set (nullptr where only
    // rights are checked), a count query with the :v placeholder, the value bound to it and the
    // right strings the page reads on entry.
    struct Tab {
      int index;
      hv::db::DataSet *rows;
      QString sql;
      QString value;
      QList<QString *> rights;
    };
    // Pages that load two data sets appear twice; the second entry enters the same page again and
    // checks the other data set.
    const QList<Tab> tabs{
        {TfrmKRInmRecView::tiProperty, &dm.qryProperty, "SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = :v", b,
         {&dm.xsAddProperty, &dm.xsDeleteProperty, &dm.xsViewProperty, &dm.xsReleaseProperty}},
        {TfrmKRInmRecView::tiProperty, &dm.qryKRIssuedProp, "SELECT COUNT(*) FROM KRISSUEDPROP WHERE BookNo = :v", b, {}},
        {TfrmKRInmRecView::tiMedical, &dm.qryMedical, "SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :v", b,
         {&dm.xsAddMedicalScreening, &dm.xsDeleteMedicalScreening, &dm.xsViewMedicalScreening}},
        {TfrmKRInmRecView::tiClassification, &dm.qryKpFrom, "SELECT COUNT(*) FROM KRKPFROM WHERE ECSOID = :v", p,
         {&dm.xsAddKeepFromAccess, &dm.xsEditKeepFromAccess, &dm.xsDeleteKeepFromAccess, &dm.xsTransferInmateAccess,
          &dm.xsAddEditCustodyAssess, &dm.xsApproveDisapproveOverride}},
        {TfrmKRInmRecView::tiClassification, &dm.qryKRWatchLog, "SELECT COUNT(*) FROM KRWatchLog WHERE BookNo = :v", b, {}},
        {TfrmKRInmRecView::tiVisitors, &dm.qryVisit, "SELECT COUNT(*) FROM KRVISIT WHERE INM_BOOKNO = :v", b,
         {&dm.xsAddVisitorsAccess, &dm.xsDeleteVisitorsAccess, &dm.xsAllowOrDisallowAccess}},
        {TfrmKRInmRecView::tiCases, &dm.qryCases, "SELECT COUNT(*) FROM KRCASE WHERE BOOKNO = :v", b,
         {&dm.xsAdd_EditCasesAccess, &dm.xsDeleteCasesAccess, &dm.xsImportArrestChargesAccess}},
        {TfrmKRInmRecView::tiEvents, &dm.qryEvent, "SELECT COUNT(*) FROM KREVENT WHERE BOOKNO = :v", b, {}},
        {TfrmKRInmRecView::tiTransportation, &dm.qryKRMove, "SELECT COUNT(*) FROM KRMOVE WHERE BOOKNO = :v", b, {}},
        {TfrmKRInmRecView::tiRelease, nullptr, QString(), b, {&dm.xsInmateHoldAccessLevel}},
        {TfrmKRInmRecView::tiOfficerLog, &dm.qryJL_KR_XRef, "SELECT COUNT(*) FROM JL_KR_XREF WHERE BOOKNO = :v", b, {}},
        {TfrmKRInmRecView::tiAllVictims, &dm.qryVictims, "SELECT COUNT(*) FROM KRVICTIM WHERE BOOKNO = :v", b,
         {&dm.xsViewVictimAccessLevel, &dm.xsAddVictimAccessLevel, &dm.xsDeleteVictimAccessLevel}},
        {TfrmKRInmRecView::tiSpecialRequirements, &dm.qrySpecialRequirements,
         "SELECT COUNT(*) FROM KRSpecialRequirements R JOIN KARROW K ON K.UNIQUEKEY = R.FK_KRUniqueKey WHERE K.BOOKNO = :v", b,
         {&dm.xsAddSpecialRequirementsAccess, &dm.xsDeleteSpecialRequirementsAccess}},
        {TfrmKRInmRecView::tiIncidents, &KRIncident().qryMainGridIncidents,
         "SELECT COUNT(*) FROM KRINCIDE I WHERE I.ECSOID = :v OR I.INCIDENTNO IN (SELECT INCIDENTNO FROM KRINCPER WHERE "
         "PERECSOID = :v OR LINKINMNI = :v)",
         p, {}},
    };
    // For each entry: clear its rights, enter the page, confirm the page is active, compare row
    // counts, then compare each right as re-read.
    for (const Tab &t : tabs) {
      // Clearing first proves the rights are read on entering the page; a value left from opening
      // would otherwise pass the check.
      for (QString *r : t.rights) r->clear();
      w->NavigateTabs(t.index);
      QCOMPARE(w->ActiveTab(), t.index);
      if (t.rows) {
        const int n = count(t.sql, t.value);
        // Requiring at least one demo row keeps the comparison from passing on an empty 0 = 0.
        QVERIFY2(n > 0, qPrintable(QStringLiteral("demo rows of tab %1").arg(t.index)));
        // The data set's record count must equal the hand-written query's count for the same key.
        QCOMPARE(t.rows->recordCount(), n);
      }
      // DEMO_LA holds none of these at full access (some at "LA").
      for (QString *r : t.rights) QCOMPARE(*r == QLatin1String("FA"), expected == QLatin1String("FA"));
    }
    // The attachments frame lists the booking's attachments.
    w->NavigateTabs(TfrmKRInmRecView::tiAttachments);
    // The attachments frame is keyed by the booking number and lists as many rows as KRAttachments
    // holds for it.
    QCOMPARE(w->fraKRInmRecView1->fraAttachments1->AttachedToFKey(), b);
    QCOMPARE(w->fraKRInmRecView1->fraAttachments1->RecordCount(),
             count(QStringLiteral("SELECT COUNT(*) FROM KRAttachments WHERE AttachedToFKey = :v"), b));
    // Two of the incidents are the inmate's (his own and one he is named in).
    QCOMPARE(KRIncident().qryMainGridIncidents.recordCount(), 2);
    // The release tab: no CIC service in the demo suite; the officer is told.
    QVERIFY(boxes.texts().contains(QStringLiteral(
        "There was a problem establishing a link to the CIC Service. Please verify your Web Services configuration is "
        "correct and try again.")));
    QVERIFY(!w->fraKRInmRecView1->btnCicWanted->isEnabled());
    // The release information group is editable only for the full-access login.
    QCOMPARE(w->fraKRInmRecView1->grpKRReleaseInfo->isEnabled(), login == QLatin1String("DEMO_FA"));
    // Each page, shortcuts without two owners.
    for (int i = 0; i < 15; ++i) {
      w->fraKRInmRecView1->pgctrlInmateRecView->setCurrentIndex(i);
      QCOMPARE(hv::ui::ambiguousShortcuts(w.get()).join(u'|'), QString());
    }
    w->close();
  }

  // The Cases grid footer under BONDJUDGEAMOUNT must show the sum over the booking's cases that
  // are neither cancelled nor sealed, formatted as US dollars with two decimals: a sum of 1500
  // reads "$1,500.00".
  void casesShowTheirBondTotals() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    w->NavigateTabs(TfrmKRInmRecView::tiCases);
    const double judge = s->scalar(QStringLiteral("SELECT SUM(BONDJUDGEAMOUNT) FROM KRCASE WHERE BOOKNO = :b AND "
                                                  "IFNULL(CANCEL, 0) = 0 AND IFNULL(Seal, 0) = 0"),
                                   {{"b", s->dm().xsKRNO}})
                             .toDouble();
    // A positive sum keeps the footer check from matching a trivial zero.
    QVERIFY(judge > 0);
    // The grid inside the cases frame, whose footer is read by column name.
    hv::ui::DataGrid *grid = w->fraKRInmRecView1->fraCasesGenericGrid.grid->wwDBGrid1;
    QVERIFY(grid->footerVisible());
    QCOMPARE(grid->footerText(QStringLiteral("BONDJUDGEAMOUNT")),
             QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(judge, QStringLiteral("$"), 2));
    w->hide();
  }

  void helpOpensTheBookingHelpFile() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QList<int> commands;
    QString file;
    // setHelpHandler hands back the previous handler, which is put back after the action runs;
    // meanwhile every help call records its command and the help file in effect at that moment.
    auto previous = hv::ui::setHelpHandler([&](int command, qintptr) {
      commands << command;
      file = hv::ui::applicationHelpFile();
      return true;
    });
    w->actHelp->execute();
    hv::ui::setHelpHandler(previous);
    // Exactly one help call is expected, and it asks for the contents.
    QCOMPARE(commands, QList<int>{hv::ui::HelpContents});
    // The help file path is built from the suite's root folder.
    QCOMPARE(file, s->karrow().suite().root() + QStringLiteral("/Help/Bastrel_Booking.chm"));
    w->hide();
  }

  // The Sentence tab returns to Info whether or not the sentencing library
  // loads; without it the officer is told the library could not be loaded.
  void sentenceReturnsToInfo() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    // The window is made active and waited for so the later key clicks reach its shortcuts.
    QApplication::setActiveWindow(w.get());
    QTest::qWaitForWindowActive(w.get());
    // Events is entered first so the page in effect before the Sentence attempt is not Info.
    w->NavigateTabs(TfrmKRInmRecView::tiEvents);
    w->NavigateTabs(TfrmKRInmRecView::tiSentence);
    QCOMPARE(w->ActiveTab(), int(TfrmKRInmRecView::tiInfo));
    // The suite has no sentencing library: the officer is told so.
    const QString missing = QStringLiteral("Corduff2.so could not be loaded.");
    // Exactly one box, and it is the library message; nothing else is raised by the two page
    // changes.
    QCOMPARE(boxes.texts(), QStringList{missing});
    // By the View menu's key as well.
    QTest::keyClick(w.get(), Qt::Key_F8);
    QCOMPARE(w->ActiveTab(), int(TfrmKRInmRecView::tiInfo));
    // The second attempt adds a second identical message, so the failure to load is reported on
    // every attempt.
    QCOMPARE(boxes.texts(), (QStringList{missing, missing}));
    // F9 must land on the Events page.
    QTest::keyClick(w.get(), Qt::Key_F9);
    QCOMPARE(w->ActiveTab(), int(TfrmKRInmRecView::tiEvents));
    w->close();
  }

  // Entering the Sentence tab opens the sentencing library's sentence
  // window for the booking, brings the weekender flag up to date (not in a
  // read-only view) and ends on the Info tab; without the library the
  // officer is told it could not be loaded, and a library without an entry
  // point gives the loader's own two messages only.
  void sentenceTabShowsTheSentenceWindow_data() {
    // "full" installs the test double as the sentencing library, "none" leaves no library file,
    // "broken" installs the double built with the "no-case-values" variant.
    QTest::addColumn<QString>("library");  // full, none, broken
    QTest::addColumn<Mode>("mode");
    // shown is the expected number of show calls the double records; messages is the expected
    // number of boxes raised on entering the page.
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("messages");
    QTest::addRow("current") << "full" << Mode::Current << 1 << 0;
    QTest::addRow("view only") << "full" << Mode::ViewOnly << 1 << 0;
    QTest::addRow("released") << "full" << Mode::Released << 1 << 0;
    QTest::addRow("no library") << "none" << Mode::Current << 0 << 1;
    QTest::addRow("library without an entry point") << "broken" << Mode::Current << 0 << 2;
  }
  void sentenceTabShowsTheSentenceWindow() {
    QFETCH(QString, library);
    QFETCH(Mode, mode);
    QFETCH(int, shown);
    QFETCH(int, messages);
    // Unloading before and, through the scope guard, after each row keeps a library loaded by one
    // row from serving the next.
    UnloadSentencingDll();
    const auto unload = qScopeGuard([] { UnloadSentencingDll(); });
    const hv::test::TempSuite &suite = s->karrow().suite();
    // Any library already in the suite's library folder is removed, so the "none" row really finds
    // no file.
    QFile::remove(suite.layout().libDir() + QStringLiteral("/Corduff2.so"));
    QString path;
    if (library == QLatin1String("full")) path = suite.installTestLibrary(QStringLiteral("Corduff2.so"));
    if (library == QLatin1String("broken"))
      path = suite.installTestLibrary(QStringLiteral("Corduff2.so"), QStringLiteral("no-case-values"));
    // The double's record of calls outlives its unloading by the program.
    std::unique_ptr<hv::test::LoadedDouble> lib;
    // The double is opened here as well so its recorded globals can be read after the program has
    // used it; no path means nothing to read.
    if (!path.isEmpty()) lib = std::make_unique<hv::test::LoadedDouble>(path, true);
    const QString book = mode == Mode::Released ? s->releasedBooking() : s->demoBooking();
    // A weekender flag the booking's cases do not bear out.
    s->execute(QStringLiteral("UPDATE KRCASE SET CasePartTimeFlag = 0 WHERE BOOKNO = :b"), {{"b", book}});
    s->execute(QStringLiteral("UPDATE KARROW SET WEEKENER = 1 WHERE BOOKNO = :b"), {{"b", book}});
    // The same fixed stamp goes into both KARROW and KRHISTO, so current and released bookings
    // pass the same value to the library.
    const QDateTime stamp(QDate(2026, 3, 4), QTime(18, 0));
    for (const char *table : {"KARROW", "KRHISTO"})
      s->execute(QStringLiteral("UPDATE %1 SET BOOKTIMESTAMP = :t WHERE BOOKNO = :b").arg(QLatin1String(table)),
                 {{"t", stamp}, {"b", book}});
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), mode);
    QVERIFY(w);
    TdtmKarrow &dm = s->dm();
    QCOMPARE(dm.xsKRNO, book);
    // Boxes raised while opening are dropped so only those from entering the Sentence page are
    // counted.
    boxes.clear();
    w->NavigateTabs(TfrmKRInmRecView::tiSentence);
    QCOMPARE(w->ActiveTab(), int(TfrmKRInmRecView::tiInfo));
    QCOMPARE(boxes.requests().size(), messages);
    // With no library there is nothing to read, so 0 stands in for the call count.
    QCOMPARE(lib ? lib->intOf("TestDouble_ShowCalls") : 0, shown);
    if (shown) {
      QCOMPARE(lib->wideOf("TestDouble_BookNo"), book);
      QCOMPARE(lib->wideOf("TestDouble_MNINo"), dm.xsKRMNINO);
      QCOMPARE(lib->wideOf("TestDouble_FullName"), dm.xsInmateFullName);
      QCOMPARE(lib->wideOf("TestDouble_UserName"), QStringLiteral("DEMO_FA"));
      QCOMPARE(lib->intOf("TestDouble_ViewOnly"), mode == Mode::ViewOnly ? 1 : 0);
      QCOMPARE(lib->intOf("TestDouble_Released"), mode == Mode::Released ? 1 : 0);
      // 4 March 2026, 18:00 as days since 30 December 1899.
      QCOMPARE(lib->fn<double (*)()>("TestDouble_TimeStamp")(), 46085.75);
    }
    // A released booking lives in KRHISTO, so KARROW is not read for it; the flag is cleared only
    // when the window was shown in Current mode, and view-only or failed attempts leave 1.
    if (mode != Mode::Released)
      QCOMPARE(s->scalar(QStringLiteral("SELECT WEEKENER FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toInt(),
               shown && mode == Mode::Current ? 0 : 1);
    w->close();
  }

  // A change typed into the booking posts as the Sentence tab is entered:
  // the booking released or deleted by another workstation meanwhile is
  // told once, in its own words, nothing is written and the officer is back
  // on Info, the typed text still shown.
  void sentenceTabOverABookingGoneElsewhere_data() {
    QTest::addColumn<bool>("released");
    QTest::addRow("released elsewhere") << true;
    QTest::addRow("deleted elsewhere") << false;
  }
  void sentenceTabOverABookingGoneElsewhere() {
    QFETCH(bool, released);
    UnloadSentencingDll();
    const auto unload = qScopeGuard([] { UnloadSentencingDll(); });
    // The double is installed for this test and removed again by the guard below when the test
    // ends.
    const QString path = s->karrow().suite().installTestLibrary(QStringLiteral("Corduff2.so"));
    const auto uninstall = qScopeGuard([path] { QFile::remove(path); });
    const hv::test::LoadedDouble lib(path, true);
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    QApplication::setActiveWindow(w.get());
    QTest::qWaitForWindowActive(w.get());
    const QString book = s->demoBooking();
    // The booking's UNIQUEKEY, used to move or delete its row directly.
    const QString key = s->bookingKey(book);
    QLineEdit *sid = w->fraKRInmRecView1->dbedtSID;
    sid->setFocus();
    // Pressing End then typing appends "X2" to the SID text, leaving the booking with an unposted
    // change.
    QTest::keyClick(sid, Qt::Key_End);
    QTest::keyClicks(sid, QStringLiteral("X2"));
    const QString typed = sid->text();
    QVERIFY(typed.endsWith(QStringLiteral("X2")));
    {
      // The statements in this block act as another workstation would: "released" copies the row
      // into KRHISTO and then deletes it from KARROW; "deleted" only deletes it.
      const hv::test::TestOwnSql own;
      auto &jail = s->karrow().jail();
      if (released)
        jail.execute(QStringLiteral("INSERT INTO KRHISTO SELECT * FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
      jail.execute(QStringLiteral("DELETE FROM KARROW WHERE UNIQUEKEY = :k"), {{"k", key}});
    }
    // A snapshot of KARROW, KRHISTO and JAILTRANSLOG joined with '#'; log rows whose NOTE2 starts
    // with "View" are left out. An unchanged snapshot shows nothing was written.
    const auto stored = [&] {
      return recordview_test::RowsText(*s, QStringLiteral("SELECT * FROM KARROW ORDER BY UNIQUEKEY")) + u'#' +
             recordview_test::RowsText(*s, QStringLiteral("SELECT * FROM KRHISTO ORDER BY UNIQUEKEY")) + u'#' +
             recordview_test::RowsText(*s, QStringLiteral("SELECT * FROM JAILTRANSLOG WHERE NOTE2 NOT LIKE 'View%' "
                                                          "ORDER BY 1"));
    };
    const QString before = stored();
    boxes.clear();
    // The page is changed on the page control directly rather than through NavigateTabs.
    w->fraKRInmRecView1->pgctrlInmateRecView->setCurrentIndex(TfrmKRInmRecView::tiSentence);
    // Exactly one box, a warning whose wording tells released from deleted.
    QCOMPARE(boxes.requests().size(), 1);
    const hv::ui::MessageRequest told = boxes.requests().first();
    QCOMPARE(told.kind, hv::ui::MsgKind::Warning);
    QCOMPARE(told.text, released ? QStringLiteral("This inmate has been released by another user meanwhile. Nothing "
                                                  "was saved.")
                                 : QStringLiteral("This booking no longer exists: another user has deleted it. Nothing "
                                                  "was saved."));
    // Both the window's notion of the active page and the page control itself must be back on
    // Info.
    QCOMPARE(w->ActiveTab(), int(TfrmKRInmRecView::tiInfo));
    QCOMPARE(w->fraKRInmRecView1->pgctrlInmateRecView->currentIndex(), int(TfrmKRInmRecView::tiInfo));
    // The typed text is still shown in the editor after the refused post.
    QCOMPARE(sid->text(), typed);
    QCOMPARE(stored(), before);
    // The sentence window was not shown on this first attempt.
    QCOMPARE(lib.intOf("TestDouble_ShowCalls"), 0);
    // Told once: the Sentence tab entered again (its key) shows the
    // sentence for viewing only, with no box, and ends on Info again.
    boxes.clear();
    // F8 enters the Sentence page again; this time no box is raised, the double records one show
    // call with the view-only flag set, and nothing is written.
    QTest::keyClick(w.get(), Qt::Key_F8);
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'/')));
    QCOMPARE(lib.intOf("TestDouble_ShowCalls"), 1);
    QCOMPARE(lib.intOf("TestDouble_ViewOnly"), 1);
    QCOMPARE(w->ActiveTab(), int(TfrmKRInmRecView::tiInfo));
    QCOMPARE(sid->text(), typed);
    QCOMPARE(stored(), before);
    w->close();
  }

  void insertModeWithoutInmateKeepsInfo() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Insert);
    QVERIFY(w);
    QApplication::setActiveWindow(w.get());
    QTest::qWaitForWindowActive(w.get());
    boxes.clear();
    // Switching straight to Cases on a booking without an inmate is turned back to Info.
    w->fraKRInmRecView1->pgctrlInmateRecView->setCurrentIndex(TfrmKRInmRecView::tiCases);
    QCOMPARE(w->ActiveTab(), int(TfrmKRInmRecView::tiInfo));
    // F7 is turned back to Info as well; together the two attempts raise two boxes, the first
    // starting with the no-inmate text.
    QTest::keyClick(w.get(), Qt::Key_F7);
    QCOMPARE(w->ActiveTab(), int(TfrmKRInmRecView::tiInfo));
    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY(boxes.texts().first().startsWith(QStringLiteral("This record has no inmate associated with it")));
    // A new booking can be saved only once its inmate is added.
    hv::ui::Action::updateAll();
    QVERIFY(w->acAddInmate->isEnabled());
    QVERIFY(!w->actSaveInmateSoFar->isEnabled());
    QVERIFY(!w->actSaveAndExit->isEnabled());
    w->close();
  }

  void addInmateRecordOpensTheRecordView() {
    // The officer is signed in and the data module's user name set before the record view host is
    // installed.
    s->signIn(QStringLiteral("DEMO_FA"));
    s->dm().xsKRUserName = QStringLiteral("DEMO_FA");
    InstallRecordViewHost();
    // The Attachments tab can take pictures from the camera window.
    QVERIFY(bool(hv::attachments::cameraCapture()));
    QString caption;
    bool insert = false;
    // Runs when a modal window appears: records its caption and the insert flag at that moment,
    // then closes it so AddInmateRecord can return.
    hv::test::whenModal([&](QWidget *w) {
      caption = w->windowTitle();
      insert = s->dm().xbInsertMode;
      w->close();
    });
    // Every question asked while adding is answered Yes.
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    QVERIFY(s->dm().AddInmateRecord());
    QVERIFY(insert);
    QCOMPARE(caption, QStringLiteral("Inmate Record [Book No # %1 ]").arg(s->dm().xsKRNO));
  }

  void hostRefusesAnUnknownBooking() {
    hv::ui::ScopedMessageResponder boxes;
    TRecordViewRequest r;
    r.BookNo = QStringLiteral("NO-SUCH-BOOKING");
    r.LoginName = QStringLiteral("DEMO_FA");
    // An unknown booking is refused with mrCancel and a single box saying no records are
    // available.
    QCOMPARE(OpenBookingInRecordView(r), int(hv::ui::mrCancel));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("There are no records available to view.")});
  }

  // Every tab of the demo booking, and a released booking's Release tab
  // (pictures only when HALVERN_SCREENSHOT_DIR is set), at a size that fits
  // a 1024 x 768 screen.
  void everyTabShowsItsRows() {
    // Walks the main pages at 1020x740 and saves a picture of each, then of each classification
    // sub-page and of a released booking's Release page.
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    w->resize(1020, 740);
    QTabWidget *tabs = w->fraKRInmRecView1->pgctrlInmateRecView;
    for (int i = 0; i < tabs->count(); ++i) {
      // Sentence is skipped because entering it ends on Info, which would fail the ActiveTab
      // check.
      if (i == TfrmKRInmRecView::tiSentence) continue;
      w->NavigateTabs(i);
      QCOMPARE(w->ActiveTab(), i);
      QString name = tabs->tabText(i).toLower();
      name.replace(u' ', u'-');
      // The file name carries the zero-padded index and the lowered tab text with spaces as
      // dashes: page 3 titled "Some Tab" gives "record-view-tab-03-some-tab".
      hv::test::saveScreenshot(w.get(), QStringLiteral("record-view-tab-%1-%2").arg(i, 2, 10, QLatin1Char('0')).arg(name));
    }
    w->NavigateTabs(TfrmKRInmRecView::tiClassification);
    // Sub-page 0 was already shown in the classification page's own picture, so the loop starts at
    // 1.
    for (int sub = 1; sub < w->fraKRInmRecView1->pgcClassification->count(); ++sub) {
      w->fraKRInmRecView1->pgcClassification->setCurrentIndex(sub);
      hv::test::saveScreenshot(w.get(), QStringLiteral("record-view-classification-%1").arg(sub));
    }
    w->hide();
    auto released = s->open(QStringLiteral("DEMO_FA"), Mode::Released);
    released->resize(1020, 740);
    released->NavigateTabs(TfrmKRInmRecView::tiRelease);
    // On a released booking the CIC sub-page is hidden.
    QVERIFY(!released->fraKRInmRecView1->pgcRelease->isTabVisible(2));
    hv::test::saveScreenshot(released.get(), QStringLiteral("record-view-released-release-tab"));
    released->hide();
  }

  // At the window's designed size every control of every tab page and
  // sub-page keeps at least its minimum size and every grid shows three
  // rows or more.
  void everyControlKeepsItsSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("designed size") << QSize(1020, 820);
    // What the window takes on a 1024 x 768 screen below a panel.
    QTest::newRow("768-line screen") << QSize(1020, 708);
  }
  void everyControlKeepsItsSize() {
    QFETCH(QSize, size);
    hv::ui::ScopedMessageResponder boxes;
    auto w = openAt(size);
    QVERIFY(w);
    QCOMPARE(w->size(), size);
    QStringList squeezed;
    // Events are processed first so layouts settle. Hidden widgets and the inner parts of tab bars
    // and combo boxes are skipped; buttons, line edits, combo boxes and group boxes must reach
    // their minimum size hint; a grid's viewport must hold three default rows, so rows of 20 px
    // need 60 px.
    auto check = [&squeezed](QWidget *page, const QString &where) {
      QApplication::processEvents();
      for (QWidget *c : page->findChildren<QWidget *>()) {
        if (!c->isVisible() || qobject_cast<QTabBar *>(c->parentWidget()) || qobject_cast<QComboBox *>(c->parentWidget()))
          continue;
        // A widget without an object name is reported by its class name.
        const QString name = where + u'/' + (c->objectName().isEmpty() ? QLatin1String(c->metaObject()->className()) : c->objectName());
        if (qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c) ||
            qobject_cast<QGroupBox *>(c)) {
          const QSize m = c->minimumSizeHint();
          if (c->width() < m.width() || c->height() < m.height())
            squeezed << QStringLiteral("%1 %2x%3 < %4x%5").arg(name).arg(c->width()).arg(c->height()).arg(m.width()).arg(m.height());
        }
        if (auto *g = qobject_cast<hv::ui::DataGrid *>(c)) {
          if (g->viewport()->height() < 3 * g->verticalHeader()->defaultSectionSize())
            squeezed << QStringLiteral("%1 shows %2 px of rows").arg(name).arg(g->viewport()->height());
        }
      }
    };
    QTabWidget *tabs = w->fraKRInmRecView1->pgctrlInmateRecView;
    for (int i = 0; i < tabs->count(); ++i) {
      if (i == TfrmKRInmRecView::tiSentence) continue;
      w->NavigateTabs(i);
      QWidget *page = tabs->currentWidget();
      // A page holding inner tab widgets is checked sub-page by sub-page instead of as a whole;
      // hidden sub-pages are skipped and each inner control is put back on its first sub-page.
      const auto inner = page->findChildren<QTabWidget *>();
      if (inner.isEmpty()) check(page, tabs->tabText(i));
      for (QTabWidget *sub : inner) {
        if (!sub->isVisible()) continue;
        for (int j = 0; j < sub->count(); ++j) {
          if (!sub->isTabVisible(j)) continue;
          sub->setCurrentIndex(j);
          check(sub->currentWidget(), tabs->tabText(i) + u'/' + sub->tabText(j));
        }
        sub->setCurrentIndex(0);
      }
    }
    // Every squeezed control is listed, one per line, in the failure message.
    QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.join(u'\n')));
    w->hide();
  }

  // The Release tab's captions show whole at the sizes the window takes on
  // a 1024 x 768 screen: no label is narrower than its text, and no control
  // beside it (the officer combo beside "Releasing Officer") covers part
  // of it.
  void releaseTabShowsEveryCaptionWhole_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("768-line screen below a panel") << QSize(1020, 708);
    QTest::newRow("whole 1024 x 768 screen") << QSize(1024, 740);
  }
  void releaseTabShowsEveryCaptionWhole() {
    QFETCH(QSize, size);
    hv::ui::ScopedMessageResponder boxes;
    auto w = openAt(size);
    QVERIFY(w);
    QCOMPARE(w->size(), size);
    w->NavigateTabs(TfrmKRInmRecView::tiRelease);
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    // The release information sub-page is made current and events are processed so its labels
    // carry their laid-out geometry.
    f.pgcRelease->setCurrentWidget(f.tsReleaseInfo);
    QApplication::processEvents();
    QStringList cut, seen;
    for (QLabel *l : f.tsReleaseInfo->findChildren<QLabel *>()) {
      // Hidden, empty or word-wrapped labels are not checked, since wrapped text may legitimately
      // be narrower than its one-line width.
      if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
      seen << l->text();
      const int needed = l->fontMetrics().horizontalAdvance(l->text());
      // A label is cut when narrower than its size hint or when its contents rectangle cannot hold
      // its text's measured advance.
      if (l->width() < l->sizeHint().width() || l->contentsRect().width() < needed)
        cut << QStringLiteral("\"%1\" %2 px wide, its text needs %3 (size hint %4)")
                   .arg(l->text())
                   .arg(l->width())
                   .arg(needed)
                   .arg(l->sizeHint().width());
      // Nor does a control beside it cover part of it.
      for (QWidget *other : l->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (other != l && other->isVisible() && other->geometry().intersects(l->geometry()))
          cut << QStringLiteral("\"%1\" (%2 to %3) covered by %4 (%5 to %6)")
                     .arg(l->text())
                     .arg(l->geometry().left())
                     .arg(l->geometry().right())
                     .arg(other->objectName())
                     .arg(other->geometry().left())
                     .arg(other->geometry().right());
    }
    // The officer label must be among those seen, so the check cannot pass by visiting nothing.
    QVERIFY2(seen.contains(QStringLiteral("Releasing Officer")), qPrintable(seen.join(u',')));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    w->hide();
  }

  // The window opens at its designed size where the screen has room, and
  // never larger than the screen's available area.
  void windowFitsTheScreen_data() {
    QTest::addColumn<QSize>("designed");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("size");
    // The expected size is the designed size capped by the available area less the frame: 1366x728
    // less 0x30 caps the height at 698; 800x560 less 8x30 gives 792x530; 1400x1000 leaves 1020x820
    // whole.
    QTest::newRow("room") << QSize(1020, 820) << QRect(0, 0, 1400, 1000) << QSize(0, 30) << QSize(1020, 820);
    QTest::newRow("768 lines") << QSize(1020, 820) << QRect(0, 0, 1366, 728) << QSize(0, 30) << QSize(1020, 698);
    QTest::newRow("narrow") << QSize(1020, 820) << QRect(0, 40, 800, 560) << QSize(8, 30) << QSize(792, 530);
  }
  void windowFitsTheScreen() {
    QFETCH(QSize, designed);
    QFETCH(QRect, available);
    QFETCH(QSize, frame);
    QFETCH(QSize, size);
    QCOMPARE(hv::ui::sizeWithin(designed, available, frame), size);
  }

  void ageFollowsTheBirthDateOrIsLeftAlone() {
    const QString b = s->demoBooking();
    // A 1 January birth date with a stale age of 3; the trigger then aborts any update of AGE.
    s->execute(QStringLiteral("UPDATE KARROW SET DOB = '1980-01-01 00:00:00', AGE = 3 WHERE BOOKNO = :b"), {{"b", b}});
    // The database refuses the age: the row is given back as stored, not
    // left in edit holding its lock, and nobody is told.
    s->execute(QStringLiteral("CREATE TRIGGER test_refuse_age BEFORE UPDATE OF AGE ON KARROW BEGIN "
                              "SELECT RAISE(ABORT, 'age refused'); END"));
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    QCOMPARE(boxes.texts(), QStringList());
    // After the refused write the table is back in Browse state and no '##LOCK' entry is left in
    // sqlite_master.
    QVERIFY(s->dm().tblKarrow.state() == hv::db::DataSetState::Browse);
    QCOMPARE(s->scalar(QStringLiteral("SELECT AGE FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toInt(), 3);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '##LOCK%'")).toInt(), 0);
    w->hide();
    // The first window is destroyed before the trigger is dropped and a second one opened on the
    // same booking.
    w.reset();
    s->execute(QStringLiteral("DROP TRIGGER test_refuse_age"));
    // An age already right is not written again: the update is refused if tried.
    const int age = QDate::currentDate().year() - 1980 - (QDate::currentDate() < QDate(QDate::currentDate().year(), 1, 1) ? 1 : 0);
    s->execute(QStringLiteral("UPDATE KARROW SET AGE = :a, LASTUPDUSERNAME = 'NOBODY' WHERE BOOKNO = :b"), {{"a", age}, {"b", b}});
    w = s->open(QStringLiteral("DEMO_FA"), Mode::Current, b);
    // LASTUPDUSERNAME still reading NOBODY shows the opening wrote nothing to the row.
    QCOMPARE(s->scalar(QStringLiteral("SELECT LASTUPDUSERNAME FROM KARROW WHERE BOOKNO = :b"), {{"b", b}}).toString(),
             QStringLiteral("NOBODY"));
    w->hide();
  }

  void officerLogDateTimeSortTogglesBothKeys() {
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    w->NavigateTabs(TfrmKRInmRecView::tiOfficerLog);
    hv::ui::DataGrid *grid = w->fraKRInmRecView1->fraKRGenericGrid7.grid->wwDBGrid1;
    TNvGridSorter *sorter = w->OfficerLogSorter();
    // Two Date/Time title clicks sort both DATE and TIME ascending, then both descending; after a
    // third Date/Time click and a LOGCODE click the first definition is expected upper-cased and
    // still descending.
    grid->onTitleButtonClick(*grid, QStringLiteral("Date/Time"));
    QCOMPARE(sorter->AltSortDefs.first(), QStringLiteral("Date/Time=DATE ASC, TIME ASC"));
    grid->onTitleButtonClick(*grid, QStringLiteral("Date/Time"));
    QCOMPARE(sorter->AltSortDefs.first(), QStringLiteral("Date/Time=DATE DESC, TIME DESC"));
    grid->onTitleButtonClick(*grid, QStringLiteral("Date/Time"));
    grid->onTitleButtonClick(*grid, QStringLiteral("LOGCODE"));
    QCOMPARE(sorter->AltSortDefs.first(), QStringLiteral("DATE/TIME=DATE DESC, TIME DESC"));
    QCOMPARE(boxes.texts(), QStringList());
    w->hide();
  }

  void openingReadsNoFileWithoutAName() {
    // The spelling set-up finds no auto-correction list in the suite's
    // configuration folder: nothing is opened in its place.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("No file name specified")));
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    w->close();
  }

  void headerKeepsItsDaysTextOnEveryTab() {
    // The booking's time worked, never entered: the header shows no days
    // worked as "0d", before and after another tab is shown.
    hv::test::ownSql([&] {
      s->execute(QStringLiteral("UPDATE KARROW SET InmateTimeWorked = NULL WHERE BOOKNO = :b"), {{"b", s->demoBooking()}});
    });
    hv::ui::ScopedMessageResponder boxes;
    auto w = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    auto *worked = w->findChild<hv::ui::DBEdit *>(QStringLiteral("rvInmateTimeWorked"));
    QVERIFY(worked);
    QCOMPARE(worked->text(), QStringLiteral("0d"));
    // The cases page reads the booking's cases; turning to it and back
    // leaves the header as it was.
    QTabBar *tabs = w->fraKRInmRecView1->pgctrlInmateRecView->tabBar();
    for (int page : {int(TfrmKRInmRecView::tiCases), int(TfrmKRInmRecView::tiInfo)}) {
      // Clicks land on each tab's centre so the change goes through the tab bar, as a mouse would.
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
      QCOMPARE(w->fraKRInmRecView1->pgctrlInmateRecView->currentIndex(), page);
      QCOMPARE(worked->text(), QStringLiteral("0d"));
    }
    // Shift+F2 lands on the Incidents page; F2 follows; the header text must stay "0d" throughout.
    QTest::keyClick(w.get(), Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(w->fraKRInmRecView1->pgctrlInmateRecView->currentIndex(), int(TfrmKRInmRecView::tiIncidents));
    QCOMPARE(worked->text(), QStringLiteral("0d"));
    QTest::keyClick(w.get(), Qt::Key_F2);
    QCOMPARE(worked->text(), QStringLiteral("0d"));
    w->close();
  }

  void hostRunsTheWindowModally() {
    TRecordViewRequest r;
    r.BookNo = s->demoBooking();
    r.LoginName = QStringLiteral("DEMO_FA");
    s->signIn(r.LoginName);
    QString caption;
    // Records the caption, saves a picture at 1020x740 and closes the window so
    // OpenBookingInRecordView returns.
    hv::test::whenModal([&](QWidget *w) {
      caption = w->windowTitle();
      w->resize(1020, 740);
      hv::test::saveScreenshot(w, QStringLiteral("record-view-info"));
      w->close();
    });
    hv::ui::ScopedMessageResponder boxes;
    OpenBookingInRecordView(r);
    QCOMPARE(caption, QStringLiteral("Inmate Record [Book No # %1 ]").arg(r.BookNo));
  }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestRecordWindow)
#include "test_recordwindow.moc"
