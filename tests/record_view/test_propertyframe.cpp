// The property record of a booking in the record-details window, opened
// from the record view's Property tab on the demo suite: the group (a new
// one at the default location), its items grid, the item form (with the
// item's photo added, replaced or cleared), the release and container
// dialogs, the release workflows and the property report.
#include <QAbstractItemView>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "devices/links/linklibraries.h"
#include "booking_data/dmCell.h"
#include "booking_data/dmKarrow.h"
#include "booking_data/propertyrows.h"
#include "foundation/db/boundrowlocks.h"
#include "foundation/db/dbhelpers.h"
#include "platform/db/rowchangederror.h"
#include "platform/db/sqlcapturetap.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/lookupcombo.h"
#include "platform/report/preview.h"
#include "platform/report/devices.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "record_details/property/PropertyDialogParts.h"
#include "record_details/property/PropertyItemAddEditForm.h"
#include "record_details/property/PropertyReleaseDialog.h"
#include "record_details/property/PropertySwitchContainerDialog.h"
#include "record_details/property/faPropertyRec.h"
#include "support/otherworkstation.h"
#include "record_view/fmDetails.h"
#include "record_view/recorddetailframes.h"
#include "recordview_fixture.h"
#include "support/failingwrites.h"
#include "support/testdouble.h"
#include "support/testsql.h"
#include "support/gridfit.h"
#include "support/uitest.h"

using hv::db::DataSet;
using recordview_test::Mode;
using recordview_test::RecordViewSuite;

namespace {

// The report pages the preview would have shown.
class PreviewCatcher {
 public:
  PreviewCatcher() {
    hv::report::PreviewWindow::setInterceptor([this](hv::report::PreviewWindow &w) {
      auto doc = w.viewer().document();
      if (!doc) return;
      QString all;
      for (int p = 0; p < doc->pageCount(); ++p) all += doc->pageText(p) + u'\n';
      texts << all;
      if (!shot.isEmpty() && !qEnvironmentVariable("HALVERN_SCREENSHOT_DIR").isEmpty())
        hv::report::ImageDevice::renderPage(*doc, 0, 110).save(qEnvironmentVariable("HALVERN_SCREENSHOT_DIR") +
                                                               QStringLiteral("/") + shot + QStringLiteral(".png"));
    });
  }
  ~PreviewCatcher() { hv::report::PreviewWindow::setInterceptor({}); }
  QStringList texts;
  QString shot;
};

// While it lives, every box is first shown to `look`, then answered as
// before (by the test's ScopedMessageResponder made earlier).
class BoxWatcher {
 public:
  explicit BoxWatcher(std::function<void(const hv::ui::MessageRequest &)> look) {
    previous_ = hv::ui::setMessageResponder([this, look](const hv::ui::MessageRequest &r) {
      look(r);
      return previous_ ? previous_(r) : int(hv::ui::mrOk);
    });
  }
  ~BoxWatcher() { hv::ui::setMessageResponder(previous_); }

 private:
  hv::ui::MessageResponder previous_;
};

}  // namespace

class TestPropertyFrame : public QObject {
  Q_OBJECT
  std::unique_ptr<RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> w;
  std::unique_ptr<QDialog> host;
  TfraPropertyRec *frame = nullptr;
  QString book;

  TdtmKarrow &dm() { return s->dm(); }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) { return s->scalar(sql, p); }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] {
      s->execute(sql, p);
      return 0;
    });
  }
  int audits(const QString &note2) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", note2}}).toInt();
  }
  // What the items grid shows in its Money column, for the items that
  // show anything there, top to bottom.
  QStringList shownMoney() {
    QAbstractItemModel *m = frame->grdItems->model();
    int column = -1;
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == QLatin1String("Money")) column = c;
    QStringList shown;
    for (int r = 0; column >= 0 && r < m->rowCount(); ++r)
      if (const QString t = m->data(m->index(r, column)).toString(); !t.isEmpty()) shown << t;
    return shown;
  }
  QVariant item(const char *no, const char *column) {
    return scalar(QStringLiteral("SELECT %1 FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND "
                                 "PROPITEMNO = :n").arg(QLatin1String(column)),
                  {{"b", book}, {"n", QLatin1String(no)}});
  }
  QVariant group(const char *column, const char *no = "PROP0001") {
    return scalar(QStringLiteral("SELECT %1 FROM KRIPROP WHERE BOOKNO = :b AND PROPERTYNO = :p").arg(QLatin1String(column)),
                  {{"b", book}, {"p", QLatin1String(no)}});
  }
  int available(int container) {
    return scalar(QStringLiteral("SELECT AVAILABLE FROM CFGPROPC WHERE LOCKEY = 1 AND CONTAINERID = :c"), {{"c", container}})
        .toInt();
  }
  // The record window on the demo booking's Property tab, its first group
  // current.
  void openBooking(const QString &login = QStringLiteral("DEMO_FA")) {
    w = s->openQuietly(login, Mode::Current, book);
    QVERIFY(w);
    recordview_test::TurnToTab(*w, TfrmKRInmRecView::tiProperty);
    QVERIFY(dm().qryProperty.locate(QStringLiteral("PROPERTYNO"), QStringLiteral("PROP0001")));
  }
  // The frame on the group, in a window of its own (as the details window
  // hosts it).
  void hostFrame() {
    host = std::make_unique<QDialog>();
    host->resize(1024, 740);
    auto *v = new QVBoxLayout(host.get());
    frame = new TfraPropertyRec(host.get());
    v->addWidget(frame);
    frame->InitializePropGUI();
    host->show();
    host->activateWindow();
    if (!QTest::qWaitForWindowActive(host.get())) qWarning("the property window did not become active");
    QApplication::processEvents();
    hv::ui::Action::updateAll();
  }
  // The same, Edit Record pressed.
  void editGroupInFrame() {
    hostFrame();
    click(button(QStringLiteral("&Edit Record")));
  }
  int rowOf(const char *itemNo) {
    DataSet &items = dm().qryPropItems;
    const int f = items.fieldByName(QStringLiteral("PROPITEMNO")).index();
    for (int r = 0; r < items.recordCount(); ++r)
      if (items.valueAt(r, f).toString() == QLatin1String(itemNo)) return r;
    return -1;
  }
  void mark(std::initializer_list<const char *> itemNos) {
    frame->grdItems->unmarkAllRows();
    for (const char *n : itemNos) frame->grdItems->setRowMarked(rowOf(n), true);
    hv::ui::Action::updateAll();
  }
  void click(QAbstractButton *b) {
    hv::ui::Action::updateAll();
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), qPrintable(b->text()));
    if (qobject_cast<QCheckBox *>(b))
      b->click();  // the box and its caption
    else
      QTest::mouseClick(b, Qt::LeftButton);
  }
  QAbstractButton *button(const QString &caption) { return hv::test::findButton(frame, caption); }
  // An officer's name typed into the look-up (then Tab), or chosen in its
  // list with the keys (F4, arrows, Enter).
  void chooseOfficer(hv::ui::DBLookupCombo *combo, const QString &name, bool fromList) {
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    if (fromList) {
      QTest::keyClick(combo, Qt::Key_F4);
      QAbstractItemView *view = combo->view();
      QVERIFY(view->isVisible());
      for (int i = 0; i <= combo->count() && view->currentIndex().data().toString() != name; ++i)
        QTest::keyClick(view, Qt::Key_Down);
      QCOMPARE(view->currentIndex().data().toString(), name);
      QTest::keyClick(view, Qt::Key_Return);
      QApplication::processEvents();  // the list's closing tells the choice
      // The window is active again once the list is gone (the offscreen
      // platform leaves that to the window manager there is not).
      QApplication::setActiveWindow(combo->window());
    } else {
      QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(combo->lineEdit(), name);
      QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    }
  }
  // The demo group without its money (the wallet cash and the commissary
  // money), so that a release to a relative leaves nothing of it held.
  void takeTheMoneyOut() {
    own(QStringLiteral("DELETE FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND PROPITEMNO IN "
                       "('PROPITEM0003', 'PROPITEM0004')"),
        {{"b", book}});
  }
  // A relative in the person index (names stored with stray blanks), as
  // the person search picks it: its number.
  QString relativeInTheIndex() {
    const QString person = QStringLiteral("TESTRELTO");
    hv::db::Connection mni;
    mni.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("MNI")));
    hv::test::ownSql([&] {
      return mni.execute(QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, UNIQUEKEY) VALUES (:E, "
                                        "'RELATIVE', ' ANNA', 'B ', :E)"),
                         {{"E", person}});
    });
    return person;
  }
  // The items grid's pop-up menu at `at` (viewport), then its action.
  void chooseFromItemsMenu(QAction *action, const QPoint &at) {
    QWidget *viewport = frame->grdItems->viewport();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menuEvent);
    QMenu *menu = frame->mnuItems;
    QVERIFY(menu->isVisible());
    QVERIFY(action->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  }
  // The item form's type, chosen by typing its name into the list.
  void chooseItemType(TfrmPropertyAddEdit *f, const QString &type) {
    QTest::keyClicks(f->cboItemType, type);
    QCOMPARE(f->cboItemType->currentText(), type);
  }

  // The release and container dialogs answered as an officer does: the
  // items released to a relative typed in, or moved to Bag A-3. A handler
  // whose `alive` is false leaves the dialog to others.
  void answerDialogs(std::shared_ptr<bool> alive = std::make_shared<bool>(true)) {
    hv::test::whenModal([alive](QWidget *d) {
      if (!*alive) return;
      if (auto *r = qobject_cast<TfrmPropertyRelease *>(d)) {
        QTest::keyClicks(r->txtReleaseTo, QStringLiteral("DOE, MARY"));
        QTest::mouseClick(r->btnRelease, Qt::LeftButton);
      } else if (auto *c = qobject_cast<TfrmPropertySwitchContainer *>(d)) {
        c->picker->SelectContainer(3);
        QTest::mouseClick(c->btnSwitch, Qt::LeftButton);
      }
    });
  }
  // Another workstation (a connection of its own) takes the locks of the
  // group's items and lets them go again: false when it is refused.
  bool otherWorkstationLocksTheItems() {
    hv::db::Connection other;
    other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
    QStringList locked;
    try {
      LockRowsWhere(&other, QStringLiteral("KRPITEMS"), QStringLiteral("BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
                    {{QStringLiteral("b"), book}}, &locked);
    } catch (const std::exception &) {
      return false;
    }
    UnlockRowsByKeys(&other, QStringLiteral("KRPITEMS"), locked);
    return !locked.isEmpty();
  }
  int itemLockTables() {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK-JAIL.KRPITEMS.%'"))
        .toInt();
  }
  // The items as the grid shows them against the items as stored: item
  // number, released, released to.
  QString itemsShown() {
    DataSet &items = dm().qryPropItems;
    QStringList rows;
    const auto col = [&](const char *name) { return items.fieldByName(QLatin1String(name)).index(); };
    for (int r = 0; r < items.recordCount(); ++r)
      rows << items.valueAt(r, col("PROPITEMNO")).toString() + u':' +
                  QString::number(items.valueAt(r, col("RELEASE")).toInt()) + u':' +
                  items.valueAt(r, col("RELEASENAME")).toString().trimmed();
    return rows.join(u'|');
  }
  QString itemsStored() {
    return scalar(QStringLiteral("SELECT GROUP_CONCAT(x, '|') FROM (SELECT PROPITEMNO || ':' || COALESCE(RELEASE, 0) || "
                                 "':' || TRIM(COALESCE(RELEASENAME, '')) AS x FROM KRPITEMS WHERE BOOKNO = :b AND "
                                 "PROPERTYNO = 'PROP0001' ORDER BY PROPITEMNO)"),
                  {{"b", book}})
        .toString();
  }
  // The return data every group of the booking needs for a release.
  // Another workstation releases the first group and its items to ROE,
  // RICHARD.
  void releaseElsewhere() {
    hv::db::Connection other;
    other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
    hv::test::ownSql([&] {
      other.execute(QStringLiteral("UPDATE KRIPROP SET PROPRELEASE = 1, RELEASETONAME = 'ROE, RICHARD' WHERE BOOKNO = "
                                   ":b AND PROPERTYNO = 'PROP0001'"),
                    {{QStringLiteral("b"), book}});
      return other.execute(QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'ROE, RICHARD' WHERE BOOKNO "
                                          "= :b AND PROPERTYNO = 'PROP0001' AND RELEASE = 0"),
                           {{QStringLiteral("b"), book}});
    });
  }
  void fillReturnData() {
    own(QStringLiteral("UPDATE KRIPROP SET RETDATE = '2026-12-01', RETTIME = '1899-12-30 09:00:00', RETOFFNAME = 'SGT. "
                       "DEMO', RETOFFNO = '9001' WHERE BOOKNO = :b"),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
  }

  // Locations 1, 2, 3 of room 5, 2, 1, holding 1, 1, 0 groups; new
  // groups go to location 2.
  void placeLocations() {
    own(QStringLiteral("UPDATE CFGPROPL SET DEFAULTLOCATION = CASE WHEN LOCKEY = 2 THEN 1 ELSE 0 END, AVAILABLE = 1, "
                       "ONLOC = CASE WHEN LOCKEY = 3 THEN 0 ELSE 1 END, "
                       "ALLOW = CASE LOCKEY WHEN 1 THEN 5 WHEN 2 THEN 2 ELSE 1 END"));
  }
  QList<int> countsOnLocations() {
    QList<int> counted;
    for (int key = 1; key <= 3; ++key)
      counted << scalar(QStringLiteral("SELECT ONLOC FROM CFGPROPL WHERE LOCKEY = :k"), {{"k", key}}).toInt();
    return counted;
  }
  QList<int> locationsFree() {
    QList<int> free;
    for (int key = 1; key <= 3; ++key)
      free << scalar(QStringLiteral("SELECT AVAILABLE FROM CFGPROPL WHERE LOCKEY = :k"), {{"k", key}}).toInt();
    return free;
  }
  QString officer() {
    return scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = '9002'")).toString();
  }
  // The location box's button, and the location found by its name in the
  // dialog it opens.
  void chooseLocation(TfraPropertyRec *f, const QString &location, QWidget *except = nullptr) {
    hv::test::whenModal(
        [&](QWidget *d) {
          auto *locations = qobject_cast<hv::ui::LookupDialog *>(d);
          QVERIFY(locations);
          QTest::keyClicks(locations->searchEdit(), location);
          QTest::mouseClick(locations->okButton(), Qt::LeftButton);
        },
        except);
    QTest::mouseClick(f->btnLocation, Qt::LeftButton);
    QApplication::processEvents();
  }
  // The Property tab's Add Record, answered Yes: in the new group's
  // window the receiving officer is chosen, then each step taken (save,
  // move to the property safe, cancel, exit); none of them tells anything
  // but the cancel.
  void addGroup(const QStringList &steps) {
    hv::test::whenModal([&](QWidget *d) {
      // The window goes whatever the checks found.
      auto close = qScopeGuard([d] {
        if (d->isVisible()) d->hide();
      });
      auto *f = d->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      chooseOfficer(f->cboRecOffName, officer(), false);
      for (const QString &st : steps) {
        hv::ui::Action::updateAll();
        hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
        if (st == QLatin1String("save"))
          QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Save So Far")), Qt::LeftButton);
        else if (st == QLatin1String("move"))
          chooseLocation(f, QStringLiteral("Property safe"), d);
        else if (st == QLatin1String("cancel"))
          QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Cancel")), Qt::LeftButton);
        else if (st == QLatin1String("exit"))
          QTest::mouseClick(hv::test::findButton(d, QStringLiteral("Save And E&xit")), Qt::LeftButton);
        else
          continue;
        QApplication::processEvents();
        QVERIFY2(boxes.texts().isEmpty() || st == QLatin1String("cancel"), qPrintable(boxes.texts().join(u'|')));
      }
    });
    hv::ui::ScopedMessageResponder adding({hv::ui::mrYes});
    QVERIFY(w->actAddProperty->execute());
  }
  // The booking's group added last.
  QString lastGroup() {
    const QString added =
        scalar(QStringLiteral("SELECT MAX(PROPERTYNO) FROM KRIPROP WHERE BOOKNO = :b"), {{"b", book}}).toString();
    [&] { QVERIFY(added != QLatin1String("PROP0001")); }();
    return added;
  }
  // The Property tab's Delete Record on that group (the answers are the
  // caller's).
  void deleteGroup(const QString &propertyNo) {
    QVERIFY(dm().qryProperty.locate(QStringLiteral("PROPERTYNO"), propertyNo));
    hv::ui::Action::updateAll();
    QVERIFY(w->actDeleteProperty->isEnabled());
    QVERIFY(w->actDeleteProperty->execute());
    QApplication::processEvents();
  }
 private slots:
  void initTestCase() { hv::test::installFailingWrites(); }
  void init() {
    s = std::make_unique<RecordViewSuite>();
    book = s->demoBooking();
    RegisterPropertyDetailFrame();
    openBooking();
  }
  void cleanup() {
    frame = nullptr;
    host.reset();
    w.reset();
    RegisterDetailFrame(dfkProperty, nullptr);
    UnloadLinkLibraries();  // the person search stays loaded with the suite it came from
    s.reset();
  }

  // View on the Property tab opens the group in the details window.
  void viewFromThePropertyTab() {
    const int before = audits(QStringLiteral("View Property Record"));
    QString caption;
    int rows = -1;
    hv::test::whenModal([&](QWidget *d) {
      caption = d->windowTitle();
      auto *f = d->findChild<TfraPropertyRec *>();
      rows = f ? f->grdItems->model()->rowCount() : -1;
      hv::test::saveScreenshot(d, QStringLiteral("property-frame"));
      QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Close")), Qt::LeftButton);
    });
    QVERIFY(w->actViewProperty->isEnabled());
    QVERIFY(w->actViewProperty->execute());
    QVERIFY2(caption.startsWith(QStringLiteral("Property Record # [PROP0001] / Inmate: [")), qPrintable(caption));
    QCOMPARE(rows, 7);
    QCOMPARE(audits(QStringLiteral("View Property Record")), before + 1);
  }

  // Add on the Property tab opens a new record at the default property
  // location, or at none when no location is the default.
  void newRecordAtTheDefaultLocation_data() {
    QTest::addColumn<int>("defaultKey");  // 0: none
    QTest::addColumn<QString>("location");
    QTest::newRow("shelf B the default") << 2 << "Property room, shelf B";
    QTest::newRow("no default") << 0 << "";
  }
  void newRecordAtTheDefaultLocation() {
    QFETCH(int, defaultKey);
    QFETCH(QString, location);
    own(QStringLiteral("UPDATE CFGPROPL SET DEFAULTLOCATION = CASE WHEN LOCKEY = :k THEN 1 ELSE 0 END"), {{"k", defaultKey}});
    const int records = scalar(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    QString shown;
    QVariant key;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = d->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      shown = f->edtLocation->text();
      key = dm().qryProperty.fieldByName(QStringLiteral("LOCKEY")).value();
      // A new record is being edited: its button reads Cancel.
      hv::ui::ScopedMessageResponder closing({hv::ui::mrNo});
      QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Cancel")), Qt::LeftButton);
    });
    hv::ui::ScopedMessageResponder adding({hv::ui::mrYes});
    QVERIFY(w->actAddProperty->isEnabled());
    QVERIFY(w->actAddProperty->execute());
    QCOMPARE(shown, location);
    QCOMPARE(key.isNull() ? 0 : key.toInt(), defaultKey);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = :b"), {{"b", book}}).toInt(), records);
  }

  // Each location counts the groups stored on it: a new group once, at
  // its first store; a group moved, on both locations; a group deleted
  // gives its place back. Locations 1, 2, 3 hold 1, 1, 0 groups of room
  // 5, 2, 1 beforehand.
  void locationCounts_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("onLocation");  // afterwards, locations 1, 2, 3
    QTest::addColumn<QList<int>>("available");
    QTest::newRow("added then cancelled") << "add cancel" << QList<int>{1, 1, 0} << QList<int>{1, 1, 1};
    QTest::newRow("added and saved") << "add save exit" << QList<int>{1, 2, 0} << QList<int>{1, 0, 1};
    QTest::newRow("saved twice") << "add save save exit" << QList<int>{1, 2, 0} << QList<int>{1, 0, 1};
    QTest::newRow("placed elsewhere before its first save") << "add move save exit" << QList<int>{1, 1, 1}
                                                            << QList<int>{1, 1, 0};
    QTest::newRow("moved to another location") << "add save move save exit" << QList<int>{1, 1, 1}
                                               << QList<int>{1, 1, 0};
    QTest::newRow("stored group with items moved") << "edit move" << QList<int>{0, 1, 1} << QList<int>{1, 1, 0};
    QTest::newRow("location emptied, then released") << "return edit empty release" << QList<int>{0, 1, 0}
                                                     << QList<int>{1, 1, 1};
    QTest::newRow("deleted") << "add save exit delete" << QList<int>{1, 1, 0} << QList<int>{1, 1, 1};
  }
  void locationCounts() {
    QFETCH(QString, steps);
    QFETCH(QList<int>, onLocation);
    QFETCH(QList<int>, available);
    placeLocations();
    const QStringList step = steps.split(u' ');
    if (step.first() == QLatin1String("add")) {
      addGroup(step.mid(1));
      if (step.last() == QLatin1String("delete")) {
        const QString added = lastGroup();
        hv::ui::ScopedMessageResponder deleting({hv::ui::mrYes});
        deleteGroup(added);
        QVERIFY(group("PROPERTYNO", qPrintable(added)).isNull());
      }
    } else {
      if (step.first() == QLatin1String("return")) fillReturnData();
      editGroupInFrame();
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      if (step.contains(QLatin1String("empty"))) {
        // Emptied without the question, stored with the group's next post
        // (here the release's).
        frame->edtLocation->setFocus();
        QTest::keyClick(frame->edtLocation, Qt::Key_Delete);
        click(frame->chkReleaseAll);
        click(button(QStringLiteral("Release To Inmate")));
        QCOMPARE(group("PROPRELEASE").toInt(), 1);
        QCOMPARE(group("LOCKEY").toInt(), 0);
      } else {
        chooseLocation(frame, QStringLiteral("Property safe"));
        QCOMPARE(group("LOCKEY").toInt(), 3);
      }
    }
    QCOMPARE(countsOnLocations(), onLocation);
    QCOMPARE(locationsFree(), available);
  }

  // A location's count that cannot be written fails the change it belongs
  // to: one message, nothing of the change stored, no audit row, the
  // officer's values kept in the window.
  void countFailureWritesNothing_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("boxes");  // the question and the message
    QTest::newRow("new group saved") << "save" << 1;
    QTest::newRow("stored group moved") << "move" << 2;
    QTest::newRow("group deleted") << "delete" << 2;
  }
  void countFailureWritesNothing() {
    QFETCH(QString, change);
    QFETCH(int, boxes);
    placeLocations();
    QString added;
    if (change == QLatin1String("delete")) {
      addGroup({QStringLiteral("save"), QStringLiteral("exit")});
      added = lastGroup();
    }
    const QString groupsStored = QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = :b");
    const int groups = scalar(groupsStored, {{"b", book}}).toInt();
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    const QList<int> counts = countsOnLocations();
    own(QStringLiteral("CREATE TRIGGER test_refuse_counts BEFORE UPDATE ON CFGPROPL BEGIN SELECT RAISE(ABORT, "
                       "'refused by the test'); END"));
    QStringList told;
    const QString typed = QStringLiteral("Wallet and keys, see the officer's note");
    if (change == QLatin1String("save")) {
      hv::test::whenModal([&](QWidget *d) {
        auto close = qScopeGuard([d] {
          if (d->isVisible()) d->hide();
        });
        auto *f = d->findChild<TfraPropertyRec *>();
        QVERIFY(f);
        chooseOfficer(f->cboRecOffName, officer(), false);
        {
          hv::ui::ScopedMessageResponder shown({hv::ui::mrOk});
          click(hv::test::findButton(d, QStringLiteral("&Save So Far")));
          told = shown.texts();
        }
        // Still the new group, as the officer gave it.
        QVERIFY(d->isVisible());
        QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Insert);
        QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("RECOFFNO")).asString().trimmed(), QStringLiteral("9002"));
        QCOMPARE(f->cboRecOffName->lineEdit()->text(), officer());
        QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("LOCKEY")).asInteger(), 2);
        hv::ui::ScopedMessageResponder giveUp({hv::ui::mrYes});
        click(hv::test::findButton(d, QStringLiteral("&Cancel")));
      });
      hv::ui::ScopedMessageResponder adding({hv::ui::mrYes});
      QVERIFY(w->actAddProperty->execute());
    } else if (change == QLatin1String("move")) {
      editGroupInFrame();
      frame->pgcProperty->setCurrentWidget(frame->tsComments);
      QTest::mouseClick(frame->memComments, Qt::LeftButton);
      QTest::keyClick(frame->memComments, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(frame->memComments, typed);
      frame->pgcProperty->setCurrentIndex(0);
      hv::ui::ScopedMessageResponder shown({hv::ui::mrYes, hv::ui::mrOk});
      chooseLocation(frame, QStringLiteral("Property safe"));
      told = shown.texts();
      // Still in edit, at the location stored, the typing kept.
      QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Edit);
      QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("LOCKEY")).asInteger(), 1);
      QCOMPARE(frame->edtLocation->text(), QStringLiteral("Property room, shelf A"));
      QVERIFY2(frame->memComments->toPlainText().contains(typed), qPrintable(frame->memComments->toPlainText()));
      QVERIFY(dm().qryProperty.fieldByName(QStringLiteral("COMMENTS")).asString().contains(typed));
    } else {
      hv::ui::ScopedMessageResponder shown({hv::ui::mrYes, hv::ui::mrOk});
      deleteGroup(added);
      told = shown.texts();
      QVERIFY(dm().qryProperty.locate(QStringLiteral("PROPERTYNO"), added));
    }
    own(QStringLiteral("DROP TRIGGER test_refuse_counts"));
    QCOMPARE(told.size(), boxes);
    QVERIFY2(told.last().contains(QStringLiteral("refused by the test")), qPrintable(told.join(u'|')));
    QCOMPARE(scalar(groupsStored, {{"b", book}}).toInt(), groups);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    QCOMPARE(countsOnLocations(), counts);
    QCOMPARE(group("LOCKEY").toInt(), 1);
    QCOMPARE(item("PROPITEM0007", "LOCKEY").toInt(), 1);
    QCOMPARE(item("PROPITEM0007", "CONTAINERID").toInt(), 1);
    QCOMPARE(available(1), 0);
    if (!added.isEmpty()) QCOMPARE(group("LOCKEY", qPrintable(added)).toInt(), 2);
    if (change == QLatin1String("move")) dm().qryProperty.cancel();
  }

  // Giving up a new record (Cancel at once, or after Save So Far was
  // refused for a missing location) stores nothing and writes no cancel
  // row: the record was never stored, its number names none.
  void givingUpANewRecordWritesNoCancelRow_data() {
    QTest::addColumn<bool>("refusedFirst");
    QTest::newRow("Cancel at once") << false;
    QTest::newRow("Cancel after a refused Save So Far") << true;
  }
  void givingUpANewRecordWritesNoCancelRow() {
    QFETCH(bool, refusedFirst);
    own(QStringLiteral("UPDATE CFGPROPL SET DEFAULTLOCATION = 0"));
    const int records = scalar(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    const int cancels = audits(QStringLiteral("Cancel Property Record"));
    bool inserting = false;
    QStringList refused;
    hv::test::whenModal([&](QWidget *d) {
      inserting = dm().qryProperty.state() == hv::db::DataSetState::Insert;
      hv::ui::Action::updateAll();
      if (refusedFirst) {
        hv::ui::ScopedMessageResponder saving;
        QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Save So Far")), Qt::LeftButton);
        QApplication::processEvents();
        refused = saving.texts();
        hv::ui::Action::updateAll();
      }
      hv::ui::ScopedMessageResponder closing({hv::ui::mrNo});
      QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Cancel")), Qt::LeftButton);
      QApplication::processEvents();
      if (d->isVisible()) d->hide();
    });
    hv::ui::ScopedMessageResponder adding({hv::ui::mrYes});
    QVERIFY(w->actAddProperty->execute());
    QVERIFY(inserting);
    if (refusedFirst)
      QCOMPARE(refused, QStringList{QStringLiteral("You must enter a Location to Save or Exit this window.")});
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRIPROP WHERE BOOKNO = :b"), {{"b", book}}).toInt(), records);
    QCOMPARE(audits(QStringLiteral("Cancel Property Record")), cancels);
  }

  void saveNeedsLocationAndOfficer_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("message");
    QTest::newRow("location") << "LOCATION" << "You must enter a Location to Save or Exit this window.";
    QTest::newRow("officer") << "RECOFFNAME" << "You must enter a Receiving Officer to Save or Exit this window.";
    // A name with no personnel number is a record every release refuses.
    QTest::newRow("officer's number") << "RECOFFNO" << "You must enter a Receiving Officer to Save or Exit this window.";
  }
  void saveNeedsLocationAndOfficer() {
    QFETCH(QString, column);
    QFETCH(QString, message);
    own(QStringLiteral("UPDATE KRIPROP SET %1 = NULL WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'").arg(column),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
    editGroupInFrame();
    QVERIFY(dm().qryProperty.state() == hv::db::DataSetState::Edit);
    hv::ui::Action::updateAll();
    QVERIFY(frame->actSaveSoFar->isEnabled());
    hv::ui::ScopedMessageResponder boxes;
    click(button(QStringLiteral("&Save So Far")));
    QCOMPARE(boxes.texts(), QStringList{message});
    QVERIFY(dm().qryProperty.state() == hv::db::DataSetState::Edit);
  }

  void viewItemNeedsOneRow() {
    hostFrame();
    mark({"PROPITEM0001"});
    QVERIFY(frame->actViewItem->isEnabled());
    mark({"PROPITEM0001", "PROPITEM0002"});
    QVERIFY(!frame->actViewItem->isEnabled());
  }

  // The question lists every line; Yes deletes the items with their
  // photos and gives a container back once it is empty, all at once.
  void deleteItems() {
    hostFrame();
    mark({"PROPITEM0002", "PROPITEM0003"});
    const QString wallet = item("PROPITEM0002", "UNIQUEKEY").toString();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRIMAGES WHERE FK_UNIQUEKEY = :k"), {{"k", wallet}}).toInt(), 1);
    QCOMPARE(available(2), 0);
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    click(button(QStringLiteral("&Delete Item")));
    QCOMPARE(yes.texts().size(), 1);
    const QString q = yes.texts().first();
    QVERIFY2(q.startsWith(QStringLiteral("Delete the following property items?\r\n\r\n   1 BROWN LEATHER WALLET WALLET in "
                                         "Container Bag A-1.\r\n   ")),
             qPrintable(q));
    QVERIFY2(q.contains(QStringLiteral(" Cash in Container Bag A-2. WALLET CASH")), qPrintable(q));
    QVERIFY(item("PROPITEM0002", "UNIQUEKEY").isNull());
    QVERIFY(item("PROPITEM0003", "UNIQUEKEY").isNull());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRIMAGES WHERE FK_UNIQUEKEY = :k"), {{"k", wallet}}).toInt(), 0);
    QCOMPARE(available(2), 1);  // empty now
    QCOMPARE(available(1), 0);  // still holds the ring
    QCOMPARE(audits(QStringLiteral("Delete Property Items Record")), 2);
    QCOMPARE(frame->grdItems->markedCount(), 0);
  }

  void locationChange_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << int(hv::ui::mrNo);
    QTest::newRow("yes") << int(hv::ui::mrYes);
  }
  void locationChange() {
    QFETCH(int, answer);
    editGroupInFrame();
    const int before = audits(QStringLiteral("Property Location Changed"));
    hv::ui::ScopedMessageResponder boxes({answer});
    chooseLocation(frame, QStringLiteral("Property safe"), host.get());
    QCOMPARE(boxes.texts().size(), 1);
    const bool yes = answer == hv::ui::mrYes;
    // The move is recorded with the location the group has afterwards; the
    // officer's No changes nothing and records nothing.
    QCOMPARE(audits(QStringLiteral("Property Location Changed")), before + (yes ? 1 : 0));
    if (yes)
      QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Property Location Changed'")).toString(),
               QStringLiteral("3-Property safe-SAFE"));
    QCOMPARE(group("LOCKEY").toInt(), yes ? 3 : 1);
    QCOMPARE(item("PROPITEM0001", "LOCKEY").toInt(), yes ? 3 : 1);
    QCOMPARE(item("PROPITEM0001", "CONTAINERID").toInt(), yes ? 0 : 1);
    QCOMPARE(available(1), yes ? 1 : 0);
  }

  // Unticking Release All Items on a group saved so far (not released)
  // clears the return data the window shows: the group must still hold
  // it. Another workstation's returning officer stored meanwhile is told
  // once and kept; the window shows the group as stored.
  void untickRestsOnTheReturnDataShown() {
    fillReturnData();
    hostFrame();
    click(frame->chkReleaseAll);
    recordview_test::TypeInto(frame->edtRetOffNo, QStringLiteral("9002"));
    click(button(QStringLiteral("&Save So Far")));
    QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Browse);
    QCOMPARE(group("RETOFFNO").toString(), QStringLiteral("9002"));
    QVERIFY(frame->chkReleaseAll->isChecked());
    own(QStringLiteral("UPDATE KRIPROP SET RETOFFNAME = 'OTHER, OFFICER' WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
      click(frame->chkReleaseAll);
      QCOMPARE(boxes.texts(), QStringList{hv::db::rowChangedMessage()});
    }
    QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Browse);
    QCOMPARE(group("RETOFFNAME").toString(), QStringLiteral("OTHER, OFFICER"));
    QCOMPARE(group("RETOFFNO").toString(), QStringLiteral("9002"));
    QCOMPARE(frame->cboRetOffName->lineEdit()->text(), QStringLiteral("OTHER, OFFICER"));
    QCOMPARE(itemLockTables(), 0);
  }

  // A location chosen for a group saved so far (the window still open to
  // changes, the group no longer in edit) rests on the location the
  // window shows: another workstation's move of the group meanwhile is
  // told once, before any question, and shown; nothing is moved.
  void locationChosenOnTheLocationShown() {
    editGroupInFrame();
    click(button(QStringLiteral("&Save So Far")));
    QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Browse);
    own(QStringLiteral("UPDATE KRIPROP SET LOCATION = 'Hall closet' WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    const int before = audits(QStringLiteral("Property Location Changed"));
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
      chooseLocation(frame, QStringLiteral("Property safe"), host.get());
      QCOMPARE(boxes.texts(), QStringList{hv::db::rowChangedMessage()});
    }
    QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Browse);
    QCOMPARE(frame->edtLocation->text(), QStringLiteral("Hall closet"));
    QCOMPARE(group("LOCATION").toString(), QStringLiteral("Hall closet"));
    QCOMPARE(group("LOCKEY").toInt(), 1);
    QCOMPARE(item("PROPITEM0001", "CONTAINERID").toInt(), 1);
    QCOMPARE(audits(QStringLiteral("Property Location Changed")), before);
    // Chosen again on the location now shown, the group moves.
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
      chooseLocation(frame, QStringLiteral("Property safe"), host.get());
      QCOMPARE(boxes.texts().size(), 1);  // the question
    }
    QCOMPARE(group("LOCKEY").toInt(), 3);
    QCOMPARE(audits(QStringLiteral("Property Location Changed")), before + 1);
  }

  // The same choice, the group moved by a writer that ignores the
  // window's lock while the containers question is up: the move is
  // refused once, and the edit the choice began is given up with its
  // lock, the group shown as stored, so that no later save writes the old
  // location back over the other's.
  void locationMovedWhileAskedIsGivenUp() {
    editGroupInFrame();
    click(button(QStringLiteral("&Save So Far")));
    QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Browse);
    const int before = audits(QStringLiteral("Property Location Changed"));
    QStringList texts;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      texts << r.text;
      if (r.text.startsWith(QLatin1String("If you change the actual location"))) {
        own(QStringLiteral("UPDATE KRIPROP SET LOCATION = 'Hall closet' WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
            {{"b", book}});
        return int(hv::ui::mrYes);
      }
      return int(hv::ui::mrOk);
    });
    {
      auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
      chooseLocation(frame, QStringLiteral("Property safe"), host.get());
    }
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.at(1), hv::db::rowChangedMessage());
    QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Browse);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK-%KRIPROP.%'")).toInt(), 0);
    QCOMPARE(frame->edtLocation->text(), QStringLiteral("Hall closet"));
    QCOMPARE(group("LOCATION").toString(), QStringLiteral("Hall closet"));
    QCOMPARE(group("LOCKEY").toInt(), 1);
    QCOMPARE(item("PROPITEM0001", "CONTAINERID").toInt(), 1);
    QCOMPARE(audits(QStringLiteral("Property Location Changed")), before);
    // Nothing is left to save over the other's location.
    QVERIFY(!button(QStringLiteral("&Save So Far"))->isEnabled());
  }

  // The same while the officer edits the group himself (a comment typed,
  // then the location chosen): his comment stays in the edit, the location
  // becomes the one stored, and his save writes no location over the
  // other's.
  void locationMovedWhileAskedKeepsTheOfficersEdit() {
    editGroupInFrame();
    frame->memComments->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(frame->memComments, QStringLiteral("Typed by the officer"));
    QStringList texts;
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      texts << r.text;
      if (r.text.startsWith(QLatin1String("If you change the actual location"))) {
        own(QStringLiteral("UPDATE KRIPROP SET LOCATION = 'Hall closet' WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
            {{"b", book}});
        return int(hv::ui::mrYes);
      }
      return int(hv::ui::mrOk);
    });
    {
      auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
      chooseLocation(frame, QStringLiteral("Property safe"), host.get());
    }
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.at(1), hv::db::rowChangedMessage());
    QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Edit);
    QVERIFY(frame->memComments->toPlainText().contains(QLatin1String("Typed by the officer")));
    QCOMPARE(frame->edtLocation->text(), QStringLiteral("Hall closet"));
    {
      hv::ui::ScopedMessageResponder boxes;
      click(button(QStringLiteral("&Save So Far")));
    }
    QCOMPARE(group("LOCATION").toString(), QStringLiteral("Hall closet"));
    QVERIFY(group("COMMENTS").toString().contains(QLatin1String("Typed by the officer")));
  }

  // Delete in the location box empties the group's location while it is
  // edited (no question, no audit row, the items untouched); saving then
  // asks for a location.
  void locationEmptied() {
    hostFrame();
    QTest::keyClick(frame->edtLocation, Qt::Key_Delete);
    QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Browse);  // not edited: nothing happens
    click(button(QStringLiteral("&Edit Record")));
    const int before = audits(QStringLiteral("Property Location Changed"));
    hv::ui::ScopedMessageResponder boxes;
    frame->edtLocation->setFocus();
    QTest::keyClick(frame->edtLocation, Qt::Key_Delete);
    QCOMPARE(boxes.texts(), QStringList{});
    QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("LOCKEY")).asInteger(), 0);
    QVERIFY(dm().qryProperty.fieldByName(QStringLiteral("LOCATION")).asString().isEmpty());
    QVERIFY(dm().qryProperty.fieldByName(QStringLiteral("LOCATIONCODE")).asString().isEmpty());
    QVERIFY(frame->edtLocation->text().isEmpty());
    QCOMPARE(audits(QStringLiteral("Property Location Changed")), before);
    QCOMPARE(item("PROPITEM0001", "CONTAINERID").toInt(), 1);
    click(button(QStringLiteral("&Save So Far")));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("You must enter a Location to Save or Exit this window.")});
    dm().qryProperty.cancel();
  }

  // Items released to a person typed into the release dialog: cash stays.
  void releaseSelectedItems() {
    hostFrame();
    mark({"PROPITEM0001", "PROPITEM0003"});
    QStringList items, errors;
    QString mni, count;
    hv::test::whenModal([&](QWidget *d) {
      auto *dialog = qobject_cast<TfrmPropertyRelease *>(d);
      QVERIFY(dialog);
      for (int i = 0; i < dialog->lists->lstItems->count(); ++i) items << dialog->lists->lstItems->item(i)->text();
      for (int i = 0; i < dialog->lists->lstErrors->count(); ++i) errors << dialog->lists->lstErrors->item(i)->text();
      count = dialog->lists->lblItemsCount->text();
      QVERIFY(!dialog->btnRelease->isEnabled());
      QTest::keyClicks(dialog->txtReleaseTo, QStringLiteral("john doe"));
      mni = dialog->lblMni->text();
      hv::test::saveScreenshot(d, QStringLiteral("property-release-dialog"));
      QTest::mouseClick(dialog->btnRelease, Qt::LeftButton);
    });
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    QVERIFY(frame->actReleaseSelectedItem->isEnabled());
    QVERIFY(frame->actReleaseSelectedItem->execute());
    QCOMPARE(yes.texts(), QStringList{QStringLiteral("Are you sure you want to release this item record?")});
    QCOMPARE(items, QStringList{QStringLiteral("2 RING JEWELRY in Container Bag A-1.")});
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors.at(1), QStringLiteral("      Money can't be returned or released from here."));
    QCOMPARE(count, QStringLiteral("1 item will be released."));
    QCOMPARE(mni, QStringLiteral("<No MNI Number>"));
    QCOMPARE(item("PROPITEM0001", "RELEASE").toInt(), 1);
    QCOMPARE(item("PROPITEM0001", "RELEASENAME").toString(), QStringLiteral("JOHN DOE"));
    QCOMPARE(item("PROPITEM0003", "RELEASE").toInt(), 0);
    // One audit row for the item released, none for the money left.
    QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Release Property Items Record'"))
                 .toString(),
             QStringLiteral("PROPITEM0001"));
    QCOMPARE(audits(QStringLiteral("Release Property Items Record")), 1);
    // Unreleased again through the grid's menu: its own audit row.
    mark({"PROPITEM0001"});
    {
      hv::ui::ScopedMessageResponder again({hv::ui::mrYes});
      QVERIFY(frame->actUnrelease->isEnabled());
      QVERIFY(frame->actUnrelease->execute());
      QCOMPARE(again.texts(), QStringList{QStringLiteral("Are you sure you want to unrelease these items?")});
    }
    QCOMPARE(item("PROPITEM0001", "RELEASE").toInt(), 0);
    QCOMPARE(audits(QStringLiteral("Unrelease Property Items Record")), 1);
  }

  // A booking number with a quote in it: the window releases an item as
  // on any other booking and lets go of the group's items; no statement
  // it sends holds the number in its text.
  void releaseOnABookingNumberWithAQuote() {
    w.reset();
    const QString quoted = QStringLiteral("O'B-") + book.right(11);
    recordview_test::RenumberBooking(*s, book, quoted);
    book = quoted;
    openBooking();
    hostFrame();
    mark({"PROPITEM0001"});
    answerDialogs();
    QStringList sent;
    {
      const hv::db::SqlCaptureTap tap([&sent](const QString &sql) { sent << sql; });
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      QVERIFY(frame->actReleaseSelectedItem->execute());
      QCOMPARE(yes.texts(), QStringList{QStringLiteral("Are you sure you want to release this item record?")});
    }
    QCOMPARE(item("PROPITEM0001", "RELEASE").toInt(), 1);
    QCOMPARE(item("PROPITEM0001", "RELEASENAME").toString(), QStringLiteral("DOE, MARY"));
    QCOMPARE(itemLockTables(), 0);
    QVERIFY(otherWorkstationLocksTheItems());
    QVERIFY(!sent.isEmpty());
    const QStringList holding = recordview_test::StatementsHolding(sent, {quoted});
    QVERIFY2(holding.isEmpty(), qPrintable(holding.join(u'\n')));
  }

  void releaseDialogCounts_data() {
    QTest::addColumn<int>("good");
    QTest::addColumn<QString>("count");
    QTest::newRow("one") << 1 << "1 item will be released.";
    QTest::newRow("three") << 3 << "3 items will be released.";
  }
  void releaseDialogCounts() {
    QFETCH(int, good);
    QFETCH(QString, count);
    QList<TItemForRelease> list;
    for (int i = 0; i < good; ++i) list << TItemForRelease{QStringLiteral("1 ITEM %1").arg(i), QString(), QVariant()};
    TfrmPropertyRelease d(nullptr, &dm(), list, QStringLiteral("DOE, JOHN"));
    QCOMPARE(d.lists->lblItemsCount->text(), count);
    QVERIFY(d.lists->lstErrors->isHidden());
    // A picked person's number goes once the name is edited.
    d.show();
    d.txtReleaseTo->setText(QStringLiteral("SMITH, ANN"));
    QTest::keyClicks(d.txtReleaseTo, QStringLiteral("E"));
    QCOMPARE(d.lblMni->text(), QStringLiteral("<No MNI Number>"));
    QVERIFY(d.btnRelease->isEnabled());
  }

  // The name takes at most the 50 characters the items' RELEASENAME holds,
  // typed or picked.
  void releaseNameHoldsWhatTheItemsStore() {
    TfrmPropertyRelease d(nullptr, &dm(), {TItemForRelease{QStringLiteral("1 RING"), QString(), QVariant()}},
                          QStringLiteral("DOE, JOHN"));
    d.show();
    QTest::keyClicks(d.txtReleaseTo, QString(60, u'a'));
    QCOMPARE(d.txtReleaseTo->text(), QString(50, u'A'));
    d.txtReleaseTo->setText(QString(55, u'B'));
    QCOMPARE(d.txtReleaseTo->text().size(), 50);
  }

  // The person index's name of a picked person (the module made on use).
  void releasePersonNameFromTheIndex() {
    const QString mni = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    QVERIFY(!PropertyReleasePersonName(mni).isEmpty());
    QVERIFY(PropertyReleasePersonName(QStringLiteral("NOSUCHPERSON")).isEmpty());
  }

  // The items grid's "Release To" cell: a double click or Enter on it asks
  // the person index; a pick releases the item to that person (the
  // container it leaves is free again), a cancelled search changes
  // nothing, and the cell takes no typing.
  void releaseToCell_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("picked");
    QTest::newRow("double click, picked") << "double click" << true;
    QTest::newRow("Enter, picked") << "Enter" << true;
    QTest::newRow("double click, cancelled") << "double click" << false;
    QTest::newRow("Enter, cancelled") << "Enter" << false;
  }
  void releaseToCell() {
    QFETCH(QString, how);
    QFETCH(bool, picked);
    const QString person = relativeInTheIndex();
    // The ring is the last unreleased item in its container.
    own(QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1 WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND PROPITEMNO IN "
                       "('PROPITEM0002', 'PROPITEM0007')"),
        {{"b", book}});
    hv::test::LoadedDouble search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    search.fn<void (*)(const char *)>("TestDouble_SetAnswer")(picked ? person.toUtf8().constData() : "");
    hostFrame();
    const int views = audits(QStringLiteral("View Property Items Record"));
    hv::ui::DataGrid *grid = frame->grdItems;
    const QModelIndex cell = grid->model()->index(rowOf("PROPITEM0001"), grid->columnOfField(QStringLiteral("RELEASENAME")));
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    hv::ui::ScopedMessageResponder boxes;
    if (how == QLatin1String("Enter")) {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
      QCOMPARE(grid->currentIndex().column(), cell.column());
      QTest::keyClick(grid, Qt::Key_Return);
    } else {
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(search.intOf("TestDouble_Calls"), 1);
    QCOMPARE(search.textOf("TestDouble_LastDescription"), QStringLiteral("Jail Booking Record"));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(audits(QStringLiteral("View Property Items Record")), views);  // the item form stayed shut
    QCOMPARE(audits(QStringLiteral("Release Property Items Record")), picked ? 1 : 0);
    if (picked) {
      QCOMPARE(item("PROPITEM0001", "RELEASENAME").toString(), QStringLiteral("RELATIVE ANNA B"));
      QCOMPARE(item("PROPITEM0001", "RELEASETOMNI").toString(), person);
      QCOMPARE(item("PROPITEM0001", "RELEASE").toInt(), 1);
      QVERIFY(!item("PROPITEM0001", "ReleasedDateTime").isNull());
      QCOMPARE(available(1), 1);
      QCOMPARE(grid->model()->index(cell.row(), cell.column()).data().toString(), QStringLiteral("RELATIVE ANNA B"));
    } else {
      QVERIFY(item("PROPITEM0001", "RELEASENAME").toString().isEmpty());
      QVERIFY(item("PROPITEM0001", "RELEASETOMNI").toString().isEmpty());
      QCOMPARE(item("PROPITEM0001", "RELEASE").toInt(), 0);
      QCOMPARE(available(1), 0);
    }
    // Typing on the cell changes neither the name nor the number.
    const QVariant name = item("PROPITEM0001", "RELEASENAME"), number = item("PROPITEM0001", "RELEASETOMNI");
    QTest::keyClicks(grid, QStringLiteral("SMITH"));
    QCOMPARE(item("PROPITEM0001", "RELEASENAME"), name);
    QCOMPARE(item("PROPITEM0001", "RELEASETOMNI"), number);
    QVERIFY(dm().qryPropItems.state() == hv::db::DataSetState::Browse);
  }

  // The cell refuses what the release refuses, without asking the index:
  // money, an item released already, an officer without release rights, a row
  // another workstation is editing (nothing written).
  void releaseToCellRefused_data() {
    QTest::addColumn<QString>("itemNo");
    QTest::addColumn<bool>("rights");
    QTest::addColumn<bool>("lockedElsewhere");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("searches");
    QTest::newRow("cash") << "PROPITEM0003" << true << false << "Money can't be returned or released from here." << 0;
    QTest::newRow("released already") << "PROPITEM0006" << true << false << "Item released on " << 0;
    QTest::newRow("no release rights") << "PROPITEM0001" << false << false << "No rights to change this record." << 0;
    QTest::newRow("row locked elsewhere") << "PROPITEM0001" << true << true << "The record is already being edited." << 1;
  }
  void releaseToCellRefused() {
    QFETCH(QString, itemNo);
    QFETCH(bool, rights);
    QFETCH(bool, lockedElsewhere);
    QFETCH(QString, message);
    QFETCH(int, searches);
    if (!rights) dm().xsReleaseProperty = QStringLiteral("RO");
    const QString mni = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    hv::test::LoadedDouble search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    search.fn<void (*)(const char *)>("TestDouble_SetAnswer")(mni.toUtf8().constData());
    hostFrame();
    hv::db::Connection other;
    other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
    if (lockedElsewhere)
      LockRowsWhere(&other, QStringLiteral("KRPITEMS"),
                    QStringLiteral("BOOKNO = '%1' AND PROPITEMNO = '%2'").arg(book, itemNo));
    auto unlock = qScopeGuard([&] { UnlockRowsWhere(&other, QStringLiteral("KRPITEMS"), QStringLiteral("1 = 1")); });
    hv::ui::DataGrid *grid = frame->grdItems;
    const QModelIndex cell =
        grid->model()->index(rowOf(itemNo.toLatin1().constData()), grid->columnOfField(QStringLiteral("RELEASENAME")));
    grid->scrollTo(cell);
    hv::ui::ScopedMessageResponder boxes;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCOMPARE(search.intOf("TestDouble_Calls"), searches);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(message), qPrintable(boxes.texts().first()));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND RELEASE = 1"), {{"b", book}}).toInt(),
             2);  // the demo's two released items
    QVERIFY(dm().qryPropItems.state() == hv::db::DataSetState::Browse);
  }

  void releaseToRelativeIncomplete() {
    own(QStringLiteral("UPDATE KRIPROP SET RECOFFNO = NULL, RETDATE = '2026-12-01', RETTIME = '1899-12-30 09:00:00', "
                       "RETOFFNAME = 'SGT. DEMO', RETOFFNO = '9001' WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
    hostFrame();
    frame->chkReleaseAll->setChecked(true);
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(frame->actReleaseToRelative->execute());
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY(boxes.texts().first().endsWith(QStringLiteral("Personnel No has not been fill in.")));
    QCOMPARE(group("PROPRELEASE").toInt(), 0);
  }

  // The whole group to a relative typed in: no person number; then the
  // release undone, or not.
  void releaseToRelativeAndUndo() {
    takeTheMoneyOut();
    own(QStringLiteral("UPDATE KRIPROP SET RETDATE = '2026-12-01', RETTIME = '1899-12-30 09:00:00', RETOFFNAME = 'SGT. "
                       "DEMO', RETOFFNO = '9001' WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
    editGroupInFrame();
    click(frame->chkReleaseAll);
    click(button(QStringLiteral("&Save So Far")));
    hv::ui::Action::updateAll();
    QVERIFY(frame->actReleaseToRelative->isEnabled());
    hv::test::whenModal([&](QWidget *d) {
      auto *dialog = qobject_cast<TfrmPropertyRelease *>(d);
      QVERIFY(dialog);
      QTest::keyClicks(dialog->txtReleaseTo, QStringLiteral("DOE, MARY"));
      QTest::mouseClick(dialog->btnRelease, Qt::LeftButton);
    });
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      QVERIFY(frame->actReleaseToRelative->execute());
    }
    QCOMPARE(group("PROPRELEASE").toInt(), 1);
    QVERIFY(group("RELEASETOMNINO").isNull());
    QCOMPARE(group("RELEASETONAME").toString(), QStringLiteral("DOE, MARY"));
    QCOMPARE(item("PROPITEM0007", "RELEASE").toInt(), 1);
    QCOMPARE(audits(QStringLiteral("Release To Relative")), 1);
    QCOMPARE(available(1), 1);
    // No to the undo: still released.
    {
      hv::ui::ScopedMessageResponder no({hv::ui::mrNo});
      QVERIFY(frame->chkReleaseAll->isChecked());
      click(frame->chkReleaseAll);
      QCOMPARE(no.texts(), QStringList{QStringLiteral("Are you sure you wish to UNDO the release of this property record "
                                                      "and clear all related fields?")});
    }
    QVERIFY(frame->chkReleaseAll->isChecked());
    QCOMPARE(group("PROPRELEASE").toInt(), 1);
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      click(frame->chkReleaseAll);
    }
    QCOMPARE(group("PROPRELEASE").toInt(), 0);
    QCOMPARE(item("PROPITEM0007", "RELEASE").toInt(), 0);
    QCOMPARE(available(1), 0);
    QCOMPARE(audits(QStringLiteral("Undo Property Release")), 1);
  }

  // Unticking Release All on a released group that another workstation
  // has changed since the window showed it: the group as stored is read
  // again under the locks and the undo refused, nothing written.
  void undoReleaseActsOnTheGroupAsStored_data() {
    QTest::addColumn<QStringList>("meanwhile");  // the other workstation's statements
    QTest::addColumn<QString>("reason");
    const QString group = QStringLiteral(" WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'");
    const QString changed = QStringLiteral("Record can't be altered.\r\nThe release of this property record has been "
                                           "undone or changed by another user. Nothing was saved.");
    QTest::newRow("release undone, an item released since")
        << QStringList{QStringLiteral("UPDATE KRIPROP SET PROPRELEASE = 0, RELEASETONAME = '', RETOFFNO = ''") + group,
                       QStringLiteral("UPDATE KRPITEMS SET RELEASE = 0, RELEASENAME = ''") + group,
                       QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'ROE, RICHARD'") + group +
                           QStringLiteral(" AND PROPITEMNO = 'PROPITEM0007'")}
        << changed;
    QTest::newRow("released again to another person")
        << QStringList{QStringLiteral("UPDATE KRIPROP SET RELEASETONAME = 'ROE, RICHARD', RELEASETOMNINO = 'MNI-ROE'") +
                       group}
        << changed;
    QTest::newRow("group deleted") << QStringList{QStringLiteral("DELETE FROM KRIPROP") + group}
                                   << QStringLiteral("This property record no longer exists: another user has deleted "
                                                     "it. Nothing was saved.");
  }
  void undoReleaseActsOnTheGroupAsStored() {
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, reason);
    fillReturnData();
    own(QStringLiteral("UPDATE KRIPROP SET PROPRELEASE = 1, RELEASETONAME = 'DOE, MARY' WHERE BOOKNO = :b AND "
                       "PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    own(QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'DOE, MARY' WHERE BOOKNO = :b AND PROPERTYNO = "
                       "'PROP0001'"),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
    hostFrame();
    QVERIFY(frame->chkReleaseAll->isChecked());
    // The other workstation, through a connection of its own.
    {
      hv::db::Connection other;
      other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
      for (const QString &sql : meanwhile)
        hv::test::ownSql([&] { return other.execute(sql, {{QStringLiteral("b"), book}}); });
    }
    const auto stored = [&] {
      return scalar(QStringLiteral("SELECT COALESCE(MAX(PROPRELEASE), -1) || '|' || COALESCE(MAX(RELEASETONAME), '') || "
                                   "'|' || COALESCE(MAX(RELEASETOMNINO), '') FROM KRIPROP WHERE BOOKNO = :b AND "
                                   "PROPERTYNO = 'PROP0001'"),
                    {{"b", book}})
                 .toString() +
             u'|' +
             scalar(QStringLiteral("SELECT GROUP_CONCAT(PROPITEMNO || ':' || RELEASE) FROM (SELECT PROPITEMNO, RELEASE "
                                   "FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' ORDER BY PROPITEMNO)"),
                    {{"b", book}})
                 .toString() +
             u'|' + QString::number(available(1)) + QString::number(available(3));
    };
    const QString before = stored();
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      int lockedWhileRefused = -1;
      BoxWatcher watch([&](const hv::ui::MessageRequest &r) {
        if (r.text.endsWith(reason)) lockedWhileRefused = otherWorkstationLocksTheItems();
      });
      click(frame->chkReleaseAll);
      QVERIFY2(!boxes.texts().isEmpty() && boxes.texts().last().endsWith(reason), qPrintable(boxes.texts().join(u'|')));
      QCOMPARE(lockedWhileRefused, 1);  // the refusal is told with the items let go
    }
    QCOMPARE(stored(), before);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    QVERIFY(dm().qryProperty.state() == hv::db::DataSetState::Browse);
    // The window shows the group as stored.
    if (!group("PROPRELEASE").isNull())
      QCOMPARE(frame->chkReleaseAll->isChecked(), group("PROPRELEASE").toInt() == 1);
  }

  // A failure halfway through an action writes nothing of it.
  void failureWritesNothing_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("release to inmate") << "inmate";
    QTest::newRow("release to relative") << "relative";
    QTest::newRow("release selected") << "selected";
    QTest::newRow("change container") << "container";
  }
  void failureWritesNothing() {
    QFETCH(QString, action);
    fillReturnData();
    hostFrame();
    frame->chkReleaseAll->setChecked(true);
    own(QStringLiteral("CREATE TRIGGER test_refuse_items BEFORE UPDATE ON KRPITEMS BEGIN SELECT RAISE(ABORT, 'refused by "
                       "the test'); END"));
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    mark({"PROPITEM0007"});
    if (action != QLatin1String("inmate")) answerDialogs();  // the only one without a dialog
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
    hv::ui::Action *a = action == QLatin1String("inmate")     ? frame->actReleaseToInmate
                        : action == QLatin1String("relative") ? frame->actReleaseToRelative
                        : action == QLatin1String("selected") ? frame->actReleaseSelectedItem
                                                               : frame->actSwapContainer;
    QVERIFY(a->execute());
    QVERIFY2(boxes.texts().join(u'|').contains(QStringLiteral("refused by the test")), qPrintable(boxes.texts().join(u'|')));
    own(QStringLiteral("DROP TRIGGER test_refuse_items"));
    QCOMPARE(group("PROPRELEASE").toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND RELEASE = 1"), {{"b", book}}).toInt(),
             2);  // the demo's two released items
    QCOMPARE(item("PROPITEM0007", "CONTAINERID").toInt(), 1);
    QCOMPARE(available(1), 0);
    QCOMPARE(available(3), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    QVERIFY(dm().qryProperty.state() == hv::db::DataSetState::Browse);
  }

  // Moving an item: the dialog's texts, then both containers follow.
  void changeContainer() {
    hostFrame();
    mark({"PROPITEM0007", "PROPITEM0005"});
    QString count;
    QStringList errors;
    bool enabledBefore = true;
    hv::test::whenModal([&](QWidget *d) {
      auto *c = qobject_cast<TfrmPropertySwitchContainer *>(d);
      QVERIFY(c);
      count = c->lists->lblItemsCount->text();
      for (int i = 0; i < c->lists->lstErrors->count(); ++i) errors << c->lists->lstErrors->item(i)->text();
      enabledBefore = c->btnSwitch->isEnabled();
      QTest::keyClicks(c->picker->txtSearch, QStringLiteral("Bag A-3"));
      hv::test::saveScreenshot(d, QStringLiteral("property-switch-container"));
      QTest::mouseClick(c->btnSwitch, Qt::LeftButton);
    });
    QVERIFY(frame->actSwapContainer->isEnabled());
    QVERIFY(frame->actSwapContainer->execute());
    QCOMPARE(count, QStringLiteral("1 item will be moved."));
    QCOMPARE(errors.value(1), QStringLiteral("      Item kept by inmate."));
    QVERIFY(enabledBefore);  // the default container is chosen
    QCOMPARE(item("PROPITEM0007", "CONTAINERID").toInt(), 3);
    QCOMPARE(item("PROPITEM0007", "LOCATION").toString(), QStringLiteral("Bag A-3"));
    QCOMPARE(available(3), 0);
    QCOMPARE(available(1), 0);  // the ring and the wallet are still there
    QCOMPARE(audits(QStringLiteral("Change Property Item Container")), 1);
  }

  // The switch-container dialog opens on the item's own container with
  // Switch Container as its default button: Enter there moves only the
  // items that are elsewhere, each with its row; when none is, the officer
  // is told and nothing is written.
  void changeContainerSkipsItemsAlreadyThere_data() {
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<int>("target");  // 0: the dialog's own choice
    QTest::addColumn<QStringList>("moved");
    QTest::addColumn<QString>("message");
    QTest::newRow("Enter on its own container")
        << QStringList{"PROPITEM0007"} << 0 << QStringList{}
        << "The chosen items are already in Container Bag A-1. Nothing was moved.";
    QTest::newRow("one of two already there") << QStringList{"PROPITEM0007", "PROPITEM0003"} << 1
                                              << QStringList{"PROPITEM0003"} << "";
  }
  void changeContainerSkipsItemsAlreadyThere() {
    QFETCH(QStringList, marked);
    QFETCH(int, target);
    QFETCH(QStringList, moved);
    QFETCH(QString, message);
    hostFrame();
    frame->grdItems->unmarkAllRows();
    for (const QString &n : marked) frame->grdItems->setRowMarked(rowOf(n.toLatin1().constData()), true);
    hv::ui::Action::updateAll();
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    hv::test::whenModal([&](QWidget *d) {
      auto *c = qobject_cast<TfrmPropertySwitchContainer *>(d);
      QVERIFY(c);
      if (target) QVERIFY(c->picker->SelectContainer(target));
      // Enter where the dialog puts the focus: its search box.
      QTest::keyClick(c->picker->txtSearch, Qt::Key_Return);
      if (c->isVisible()) {
        c->reject();
        QFAIL("Enter did not close the dialog");
      }
    });
    hv::ui::ScopedMessageResponder boxes;
    QVERIFY(frame->actSwapContainer->execute());
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(audits(QStringLiteral("Change Property Item Container")), moved.size());
    if (!moved.isEmpty())
      QCOMPARE(scalar(QStringLiteral("SELECT KEY3 FROM JAILTRANSLOG WHERE NOTE2 = 'Change Property Item Container'"))
                   .toString(),
               moved.first());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows + moved.size());
    QCOMPARE(item("PROPITEM0007", "CONTAINERID").toInt(), 1);
    QCOMPARE(item("PROPITEM0003", "CONTAINERID").toInt(), moved.isEmpty() ? 2 : 1);
    QCOMPARE(available(2), moved.isEmpty() ? 0 : 1);
  }

  // Two workstations: the other one changes the group's rows (under their
  // locks, as a program does) while this window shows them as they were.
  // Moving, deleting or releasing them here then reads them again under
  // the items' locks and refuses with the reason: nothing is written.
  void actsOnTheRowsAsStored_data() {
    QTest::addColumn<QString>("action");     // move, delete, inmate, relative, release, unrelease
    QTest::addColumn<QString>("meanwhile");  // the other workstation's change
    QTest::addColumn<QString>("reason");
    const QString seven =
        QStringLiteral(" WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND PROPITEMNO = 'PROPITEM0007'");
    const QString deleted = QStringLiteral("DELETE FROM KRPITEMS") + seven;
    const QString moved = QStringLiteral("UPDATE KRPITEMS SET CONTAINERID = 2, LOCATION = 'Bag A-2'") + seven;
    const QString released = QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'ROE, RICHARD'") + seven;
    const QString group = QStringLiteral("UPDATE KRIPROP SET PROPRELEASE = 1, RELEASETONAME = 'ROE, RICHARD', "
                                         "RELEASETOMNINO = 'MNI-ROE' WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'");
    const QString gone =
        QStringLiteral("This property item no longer exists: another user has deleted it. Nothing was saved.");
    const QString changed = QStringLiteral(
        "Record can't be altered.\r\nThe property item has been moved or changed by another user. Nothing was saved.");
    const QString groupReleased = QStringLiteral("This property record has already been released.");
    QTest::newRow("move, item deleted") << "move" << deleted << gone;
    QTest::newRow("move, item moved") << "move" << moved << changed;
    QTest::newRow("move, item released")
        << "move" << released
        << "Record can't be altered.\r\nThe property item has been released. Nothing was saved.";
    QTest::newRow("delete, item deleted") << "delete" << deleted << gone;
    QTest::newRow("delete, item moved") << "delete" << moved << changed;
    QTest::newRow("delete, item described anew")
        << "delete" << QStringLiteral("UPDATE KRPITEMS SET DESCRIPTION = 'CHANGED ELSEWHERE'") + seven << changed;
    QTest::newRow("release to inmate, group released") << "inmate" << group << groupReleased;
    QTest::newRow("release to relative, group released") << "relative" << group << groupReleased;
    // Released to the inmate, the group's items go as the window shows
    // them, all of them and no other.
    QTest::newRow("release to inmate, item deleted") << "inmate items" << deleted << gone;
    QTest::newRow("release to inmate, item moved") << "inmate items" << moved << changed;
    QTest::newRow("release to inmate, item released")
        << "inmate items" << released
        << "Record can't be altered.\r\nThe property item has been released. Nothing was saved.";
    QTest::newRow("release to inmate, item described anew")
        << "inmate items" << QStringLiteral("UPDATE KRPITEMS SET DESCRIPTION = 'CHANGED ELSEWHERE'") + seven << changed;
    QTest::newRow("release to inmate, item added")
        << "inmate items"
        << "INSERT INTO KRPITEMS (PROPITEMNO, PROPERTYNO, BOOKNO, QTY, DESCRIPTION, RELEASE, UNIQUEKEY) VALUES "
           "('PROPITEM0099', 'PROP0001', :b, 1, 'BELT', 0, 'TESTPITEM0000000000099')"
        << "Record can't be altered.\r\nAn item has been added to this property record by another user. Nothing was "
           "saved.";
    QTest::newRow("release selected, item released")
        << "release" << released
        << "Record can't be altered.\r\nThe property item has been released. Nothing was saved.";
    QTest::newRow("unrelease, item unreleased")
        << "unrelease"
        << "UPDATE KRPITEMS SET RELEASE = 0, RELEASENAME = '' WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND "
           "PROPITEMNO = 'PROPITEM0006'"
        << changed;
  }
  void actsOnTheRowsAsStored() {
    QFETCH(QString, action);
    QFETCH(QString, meanwhile);
    QFETCH(QString, reason);
    fillReturnData();
    hostFrame();
    frame->chkReleaseAll->setChecked(true);
    // The jacket is the demo's released item.
    const char *chosen = action == QLatin1String("unrelease") ? "PROPITEM0006" : "PROPITEM0007";
    mark({chosen});
    // The other workstation, through a connection of its own.
    {
      hv::db::Connection other;
      other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
      QStringList locked;
      LockRowsWhere(&other, QStringLiteral("KRPITEMS"),
                    QStringLiteral("BOOKNO = '%1' AND PROPERTYNO = 'PROP0001'").arg(book), &locked);
      hv::test::ownSql([&] { return other.execute(meanwhile, {{QStringLiteral("b"), book}}); });
      UnlockRowsByKeys(&other, QStringLiteral("KRPITEMS"), locked);
    }
    const auto before = [&](const char *column) { return item(chosen, column); };
    const QVariant container = before("CONTAINERID"), releasedTo = group("RELEASETONAME");
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    // The dialogs as an officer answers them (a dialog the refusal keeps
    // shut is never answered).
    auto alive = std::make_shared<bool>(true);
    auto done = qScopeGuard([alive] { *alive = false; });
    answerDialogs(alive);
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
    // While the refusal is on screen the other workstation takes the
    // items' locks: this window holds none of them any more.
    int lockedWhileRefused = -1;
    BoxWatcher watch([&](const hv::ui::MessageRequest &r) {
      if (r.text.endsWith(reason)) lockedWhileRefused = otherWorkstationLocksTheItems();
    });
    hv::ui::Action *a = action == QLatin1String("move")        ? frame->actSwapContainer
                        : action == QLatin1String("delete")    ? frame->actDeleteItem
                        : action.startsWith(QLatin1String("inmate")) ? frame->actReleaseToInmate
                        : action == QLatin1String("release")   ? frame->actReleaseSelectedItem
                        : action == QLatin1String("unrelease") ? frame->actUnrelease
                                                               : frame->actReleaseToRelative;
    QVERIFY(a->execute());
    QVERIFY2(!boxes.texts().isEmpty() && boxes.texts().last().endsWith(reason), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(lockedWhileRefused, 1);
    // Nothing written: no audit row, the rows as the other workstation
    // left them, the free container still free.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    QCOMPARE(before("CONTAINERID"), container);
    QCOMPARE(group("RELEASETONAME"), releasedTo);
    QCOMPARE(available(3), 1);
    if (action == QLatin1String("inmate") || action == QLatin1String("relative")) {
      // Refused before the question is asked: the refusal is the only box.
      QCOMPARE(boxes.texts().size(), 1);
      QCOMPARE(group("RELEASETOMNINO").toString(), QStringLiteral("MNI-ROE"));
      QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND "
                                     "RELEASE = 1"),
                      {{"b", book}})
                   .toInt(),
               1);  // the jacket, released before
      // The window shows the group as stored: released.
      QVERIFY(frame->chkReleaseAll->isChecked());
      QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("RELEASETONAME")).asString(),
               QStringLiteral("ROE, RICHARD"));
    } else {
      if (action == QLatin1String("inmate items")) {
        // Nothing went to the inmate; the group stays held.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND RELEASETOMNI = :m"),
                        {{"b", book}, {"m", dm().xsKRMNINO}})
                     .toInt(),
                 0);
        QCOMPARE(group("PROPRELEASE").toInt(), 0);
      }
      // The list shows the item as stored.
      const int row = rowOf(chosen);
      QCOMPARE(row < 0, before("UNIQUEKEY").isNull());
      if (row >= 0)
        QCOMPARE(dm().qryPropItems.valueAt(row, dm().qryPropItems.fieldByName(QStringLiteral("CONTAINERID")).index())
                     .toInt(),
                 container.toInt());
    }
  }

  // Release To A Relative through the window's own buttons: the dialog
  // lists the money under "Can't Be Released" and tells how many items go;
  // exactly those are stored released to the relative, the money stays
  // with the group unreleased (and its container in use). The group, with
  // money still in it, stays held: the inmate's release asks for it, and
  // its release to the inmate gives the rest and the container back.
  void releaseToRelativeReleasesWhatTheDialogSays() {
    const QVariant jacketReleased = item("PROPITEM0006", "ReleasedDateTime");
    QVERIFY(!jacketReleased.isNull());
    fillReturnData();
    hostFrame();
    click(frame->chkReleaseAll);
    QString count;
    QStringList refused;
    hv::test::whenModal([&](QWidget *d) {
      auto *r = qobject_cast<TfrmPropertyRelease *>(d);
      QVERIFY(r);
      count = r->lists->lblItemsCount->text();
      for (int i = 0; i < r->lists->lstErrors->count(); ++i) refused << r->lists->lstErrors->item(i)->text();
      QTest::keyClicks(r->txtReleaseTo, QStringLiteral("DOE, MARY"));
      QTest::mouseClick(r->btnRelease, Qt::LeftButton);
    });
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      click(button(QStringLiteral("Release To A Relative")));
    }
    // The demo group: ring, wallet, watch and phone go; the wallet cash and
    // the commissary money stay; the jacket was released before.
    QCOMPARE(count, QStringLiteral("4 items will be released."));
    QVERIFY2(refused.join(u'|').contains(QStringLiteral("WALLET CASH")), qPrintable(refused.join(u'|')));
    QVERIFY2(refused.join(u'|').contains(QStringLiteral("Money can't be returned or released from here.")),
             qPrintable(refused.join(u'|')));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(PROPITEMNO) FROM (SELECT PROPITEMNO FROM KRPITEMS WHERE BOOKNO = "
                                   ":b AND PROPERTYNO = 'PROP0001' AND RELEASE = 1 AND ReleasedDateTime <> :jacket "
                                   "ORDER BY PROPITEMNO)"),
                    {{"b", book}, {"jacket", jacketReleased}})
                 .toString(),
             QStringLiteral("PROPITEM0001,PROPITEM0002,PROPITEM0005,PROPITEM0007"));
    QCOMPARE(item("PROPITEM0006", "ReleasedDateTime"), jacketReleased);
    for (const char *money : {"PROPITEM0003", "PROPITEM0004"}) {
      QCOMPARE(item(money, "RELEASE").toInt(), 0);
      QVERIFY(item(money, "ReleasedDateTime").isNull());
    }
    QCOMPARE(group("PROPRELEASE").toInt(), 0);
    QVERIFY(group("RELEASETONAME").toString().isEmpty());
    QCOMPARE(audits(QStringLiteral("Release To Relative")), 1);
    QCOMPARE(available(2), 0);  // the wallet cash is still in it
    QCOMPARE(available(1), 1);
    QVERIFY(!Cell().InmatePropertyReleased(book));
    QVERIFY(!frame->chkReleaseAll->isChecked());
    // The rest goes to the inmate: the group is released, the container free.
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      click(frame->chkReleaseAll);
      click(button(QStringLiteral("Release To Inmate")));
    }
    QCOMPARE(group("PROPRELEASE").toInt(), 1);
    for (const char *money : {"PROPITEM0003", "PROPITEM0004"}) QCOMPARE(item(money, "RELEASE").toInt(), 1);
    QCOMPARE(item("PROPITEM0001", "RELEASENAME").toString(), QStringLiteral("DOE, MARY"));
    QCOMPARE(available(2), 1);
    QVERIFY(Cell().InmatePropertyReleased(book));
  }

  // Comments typed into the group are kept when its release is refused
  // because another workstation released the group meanwhile: the window
  // shows the release as stored, the comments still in the editor, and
  // Save So Far stores them over the other's release.
  void typedCommentsOutliveARefusedRelease_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("to the inmate") << "Release To Inmate";
    QTest::newRow("to a relative") << "Release To A Relative";
  }
  void typedCommentsOutliveARefusedRelease() {
    QFETCH(QString, caption);
    fillReturnData();
    editGroupInFrame();
    frame->pgcProperty->setCurrentWidget(frame->tsComments);
    QTest::mouseClick(frame->memComments->viewport(), Qt::LeftButton);
    QTest::keyClick(frame->memComments, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(frame->memComments, QStringLiteral(" Watch strap scratched."));
    click(frame->chkReleaseAll);
    const QString typed = frame->memComments->toPlainText();
    QVERIFY(typed.endsWith(QStringLiteral(" Watch strap scratched.")));
    releaseElsewhere();
    auto alive = std::make_shared<bool>(true);
    auto done = qScopeGuard([alive] { *alive = false; });
    answerDialogs(alive);
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      click(button(caption));
      QCOMPARE(boxes.texts(), QStringList{QStringLiteral("This property record has already been released.")});
    }
    QCOMPARE(frame->memComments->toPlainText(), typed);
    QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("COMMENTS")).asString(), typed);
    QVERIFY(frame->chkReleaseAll->isChecked());
    QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("RELEASETONAME")).asString(), QStringLiteral("ROE, RICHARD"));
    {
      hv::ui::ScopedMessageResponder boxes;
      click(button(QStringLiteral("&Save So Far")));
      QCOMPARE(boxes.texts(), QStringList());
    }
    QCOMPARE(group("COMMENTS").toString(), typed);
    QCOMPARE(group("PROPRELEASE").toInt(), 1);
    QCOMPARE(group("RELEASETONAME").toString(), QStringLiteral("ROE, RICHARD"));
  }

  // After a group release, done or refused, the window shows the group
  // and its items as stored: the box as the group holds it, the release
  // buttons of a released group disabled, the grid's items as stored.
  void groupReleaseShowsTheGroupAsStored_data() {
    QTest::addColumn<QString>("caption");    // the release button
    QTest::addColumn<bool>("otherRelease");  // another workstation releases the group first
    QTest::newRow("to the inmate") << "Release To Inmate" << false;
    QTest::newRow("to a relative") << "Release To A Relative" << false;
    QTest::newRow("to the inmate, released elsewhere") << "Release To Inmate" << true;
    QTest::newRow("to a relative, released elsewhere") << "Release To A Relative" << true;
  }
  void groupReleaseShowsTheGroupAsStored() {
    QFETCH(QString, caption);
    QFETCH(bool, otherRelease);
    takeTheMoneyOut();
    fillReturnData();
    hostFrame();
    click(frame->chkReleaseAll);
    if (otherRelease) releaseElsewhere();
    // A dialog the refusal keeps shut is never answered.
    auto alive = std::make_shared<bool>(true);
    auto done = qScopeGuard([alive] { *alive = false; });
    answerDialogs(alive);
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      click(button(caption));
      if (otherRelease)
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("This property record has already been released.")});
    }
    QCOMPARE(group("PROPRELEASE").toInt(), 1);
    if (otherRelease)
      QCOMPARE(group("RELEASETONAME").toString(), QStringLiteral("ROE, RICHARD"));
    else if (caption == QLatin1String("Release To A Relative"))
      QCOMPARE(group("RELEASETONAME").toString(), QStringLiteral("DOE, MARY"));
    else
      QCOMPARE(group("RELEASETOMNINO").toString(), dm().xsKRMNINO);
    QVERIFY(dm().qryProperty.state() == hv::db::DataSetState::Browse);
    QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("RELEASETONAME")).asString(), group("RELEASETONAME").toString());
    QVERIFY(frame->chkReleaseAll->isChecked());
    hv::ui::Action::updateAll();
    QVERIFY(!button(QStringLiteral("Release To Inmate"))->isEnabled());
    QVERIFY(!button(QStringLiteral("Release To A Relative"))->isEnabled());
    QCOMPARE(itemsShown(), itemsStored());
  }

  // The location's button (and Enter in the location box) once the group's
  // lock was refused, told once as the officer began to type: no longer
  // offered, so that no location is chosen, asked about and refused again.
  void locationNotOfferedOnceTheGroupIsHeldElsewhere() {
    openBooking();
    editGroupInFrame();
    // Saved so far with nothing changed: the group is in browse, its boxes
    // still open to typing.
    click(button(QStringLiteral("&Save So Far")));
    hv::ui::Action::updateAll();
    QVERIFY(frame->btnLocation->isEnabled());
    hv::test::OtherWorkstation other(s->karrow().suite().connectionString(QStringLiteral("JAIL")),
                                     QStringLiteral("KRIPROP"),
                                     dm().qryProperty.fieldByName(QStringLiteral("UNIQUEKEY")).asString());
    QVERIFY(other.edit());
    hv::ui::ScopedMessageResponder boxes(QList<int>(4, hv::ui::mrYes));
    recordview_test::TypeInto(frame->edtRecOffNo, QStringLiteral("1"));
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    QVERIFY2(boxes.texts().size() == 1 && boxes.texts().first().contains(QStringLiteral("already being edited")),
             qPrintable(boxes.texts().join(u'/')));
    QVERIFY(!frame->btnLocation->isEnabled());
    // Enter in the location box opens no choice either.
    frame->edtLocation->setFocus();
    QTest::keyClick(frame->edtLocation, Qt::Key_Return);
    QApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(boxes.texts().size(), qsizetype(1));
    QCOMPARE(itemLockTables(), 0);
  }

  // Edit Record and the Release All Items box begin the group's edit on
  // the group as the window shows it: another workstation's change made
  // while the window was open (its location and receiving officer, or the
  // group released) is told once, no edit begins, no lock stays, and the
  // window shows the group as stored. Edit Record pressed again then
  // edits the group as now shown: the officer's save writes what he
  // changed and keeps the other workstation's values he did not touch.
  void editRestsOnTheGroupAsShown_data() {
    QTest::addColumn<QString>("command");    // the officer's first command in the window
    QTest::addColumn<QString>("meanwhile");  // the other workstation's change of the group
    const QString moved = QStringLiteral("LOCATION = 'Hall closet', RECOFFNAME = 'OTHER, OFFICER'");
    const QString released = QStringLiteral("PROPRELEASE = 1, RELEASETONAME = 'ROE, RICHARD'");
    QTest::newRow("Edit Record, moved") << "&Edit Record" << moved;
    QTest::newRow("Edit Record, released") << "&Edit Record" << released;
    QTest::newRow("Release All Items, moved") << "Release All Items" << moved;
    QTest::newRow("Release All Items, released") << "Release All Items" << released;
  }
  void editRestsOnTheGroupAsShown() {
    QFETCH(QString, command);
    QFETCH(QString, meanwhile);
    hostFrame();
    const QString key = dm().qryProperty.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString shownLocation = frame->edtLocation->text();
    own(QStringLiteral("UPDATE KRIPROP SET %1 WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'").arg(meanwhile), {{"b", book}});
    const QVariant location = group("LOCATION"), officerName = group("RECOFFNAME"), released = group("PROPRELEASE"),
                   releasedTo = group("RELEASETONAME");
    QVERIFY(location.toString() != shownLocation || released.toInt() == 1);
    const int cancels = audits(QStringLiteral("Cancel Property Record"));
    {
      hv::ui::ScopedMessageResponder boxes;
      click(command == QLatin1String("Release All Items") ? static_cast<QAbstractButton *>(frame->chkReleaseAll)
                                                         : button(command));
      QCOMPARE(boxes.texts(), QStringList{hv::db::rowChangedMessage()});
    }
    hv::ui::Action::updateAll();
    QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Browse);
    QVERIFY(!frame->actSaveSoFar->isEnabled());
    QCOMPARE(frame->edtLocation->text(), location.toString());
    QCOMPARE(frame->cboRecOffName->lineEdit()->text(), officerName.toString());
    QCOMPARE(frame->chkReleaseAll->isChecked(), released.toInt() == 1);
    hv::test::saveScreenshot(host.get(), QStringLiteral("property-edit-refused"));
    QVERIFY(hv::test::OtherWorkstation(s->karrow().suite().connectionString(QStringLiteral("JAIL")),
                                       QStringLiteral("KRIPROP"), key)
                .couldEdit());
    QCOMPARE(group("LOCATION"), location);
    QCOMPARE(group("RECOFFNAME"), officerName);
    QCOMPARE(group("PROPRELEASE"), released);
    QCOMPARE(group("RELEASETONAME"), releasedTo);
    QCOMPARE(audits(QStringLiteral("Cancel Property Record")), cancels);
    // The officer now edits the group as shown: his officer over the
    // other's, the other's location and release kept.
    {
      hv::ui::ScopedMessageResponder boxes;
      click(button(QStringLiteral("&Edit Record")));
      chooseOfficer(frame->cboRecOffName, officer(), false);
      click(button(QStringLiteral("&Save So Far")));
      QCOMPARE(boxes.texts(), QStringList());
    }
    QCOMPARE(group("RECOFFNAME").toString(), officer());
    QCOMPARE(group("LOCATION"), location);
    QCOMPARE(group("PROPRELEASE"), released);
    QCOMPARE(group("RELEASETONAME"), releasedTo);
  }

  // A full disk (the jail database and the record locks) while the group
  // is released: the error is told, nothing is written, and once there is
  // room again the same window's Delete Item is not refused by the locks
  // the failed release could not drop: none of them is left behind.
  void fullDiskLeavesNoItemLocks() {
    takeTheMoneyOut();
    fillReturnData();
    hostFrame();
    click(frame->chkReleaseAll);
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    hv::test::whenModal([&](QWidget *d) {
      auto *r = qobject_cast<TfrmPropertyRelease *>(d);
      QVERIFY(r);
      QTest::keyClicks(r->txtReleaseTo, QStringLiteral("DOE, MARY"));
      hv::test::failWritesTo(QStringList{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")});
      QTest::mouseClick(r->btnRelease, Qt::LeftButton);
    });
    {
      auto stop = qScopeGuard([] { hv::test::stopFailingWrites(); });
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      click(button(QStringLiteral("Release To A Relative")));
      QVERIFY2(boxes.texts().join(u'|').contains(QStringLiteral("database or disk is full")),
               qPrintable(boxes.texts().join(u'|')));
    }
    QCOMPARE(group("PROPRELEASE").toInt(), 0);
    QCOMPARE(item("PROPITEM0007", "RELEASE").toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    // Room again: the same window deletes the phone, then opens the
    // release box again (the group's own lock).
    mark({"PROPITEM0007"});
    QStringList told;
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      click(button(QStringLiteral("&Delete Item")));
      told = boxes.texts();
    }
    QVERIFY2(!told.join(u'|').contains(QStringLiteral("already being edited")), qPrintable(told.join(u'|')));
    QVERIFY(item("PROPITEM0007", "UNIQUEKEY").isNull());
    QCOMPARE(itemLockTables(), 0);
    QVERIFY(otherWorkstationLocksTheItems());
    // The release the disk refused can be made again.
    QVERIFY(frame->chkReleaseAll->isChecked());
    hv::test::whenModal([&](QWidget *d) {
      auto *r = qobject_cast<TfrmPropertyRelease *>(d);
      QVERIFY(r);
      QTest::keyClicks(r->txtReleaseTo, QStringLiteral("DOE, MARY"));
      QTest::mouseClick(r->btnRelease, Qt::LeftButton);
    });
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      click(button(QStringLiteral("Release To A Relative")));
    }
    QCOMPARE(group("PROPRELEASE").toInt(), 1);
    QCOMPARE(itemLockTables(), 0);
  }

  // A group release the database fails (a full disk, not a refusal) leaves
  // the group as it was before the release: in edit, with the returning
  // officer the officer chose, the box ticked; the same buttons then make
  // the release once there is room again.
  void failedGroupReleaseKeepsTheOfficersValues_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("to the inmate") << "Release To Inmate";
    QTest::newRow("to a relative") << "Release To A Relative";
  }
  void failedGroupReleaseKeepsTheOfficersValues() {
    QFETCH(QString, caption);
    own(QStringLiteral("UPDATE KRIPROP SET RETDATE = '2026-12-01', RETTIME = '1899-12-30 09:00:00', RETOFFNAME = NULL, "
                       "RETOFFNO = NULL WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
    const QString name =
        scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = '9002'")).toString();
    QVERIFY(!name.isEmpty());
    hostFrame();
    QCOMPARE(shownMoney(), (QStringList{QStringLiteral("$40.00"), QStringLiteral("$25.50")}));
    click(frame->chkReleaseAll);
    chooseOfficer(frame->cboRetOffName, name, false);
    QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("RETOFFNO")).asString(), QStringLiteral("9002"));
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    const bool toRelative = caption == QLatin1String("Release To A Relative");
    // The disk fills once the officer has said yes (to a relative: once
    // the person is typed), the item locks already taken.
    const QStringList full{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")};
    auto alive = std::make_shared<bool>(true);
    auto done = qScopeGuard([alive] { *alive = false; });
    if (toRelative) hv::test::whenModal([alive, full](QWidget *d) {
      if (!*alive) return;
      auto *r = qobject_cast<TfrmPropertyRelease *>(d);
      QVERIFY(r);
      QTest::keyClicks(r->txtReleaseTo, QStringLiteral("DOE, MARY"));
      hv::test::failWritesTo(full);
      QTest::mouseClick(r->btnRelease, Qt::LeftButton);
    });
    QStringList told;
    {
      auto stop = qScopeGuard([] { hv::test::stopFailingWrites(); });
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      BoxWatcher arm([&](const hv::ui::MessageRequest &r) {
        if (!toRelative && r.text.startsWith(QLatin1String("Are you sure you want to release"))) hv::test::failWritesTo(full);
      });
      click(button(caption));
      told = boxes.texts();
    }
    QVERIFY2(told.join(u'|').contains(QStringLiteral("database or disk is full")), qPrintable(told.join(u'|')));
    // Nothing stored.
    QCOMPARE(group("PROPRELEASE").toInt(), 0);
    QVERIFY(group("RETOFFNAME").toString().isEmpty());
    QCOMPARE(item("PROPITEM0007", "RELEASE").toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    // The window as before the release.
    DataSet &prop = dm().qryProperty;
    QVERIFY(prop.state() == hv::db::DataSetState::Edit);
    QCOMPARE(prop.fieldByName(QStringLiteral("RETOFFNAME")).asString(), name);
    QCOMPARE(prop.fieldByName(QStringLiteral("RETOFFNO")).asString(), QStringLiteral("9002"));
    QVERIFY(!prop.fieldByName(QStringLiteral("PROPRELEASE")).asBoolean());
    QVERIFY(prop.fieldByName(QStringLiteral("RELEASETONAME")).asString().trimmed().isEmpty());
    QVERIFY(frame->chkReleaseAll->isChecked());
    QCOMPARE(frame->cboRetOffName->currentText(), name);
    QVERIFY(!frame->cboRetOffName->editorReadOnly());
    QCOMPARE(frame->grdItems->markedCount(), 0);
    QCOMPARE(shownMoney(), (QStringList{QStringLiteral("$40.00"), QStringLiteral("$25.50")}));
    // Room again: the same button releases the group with those values.
    *alive = false;
    if (toRelative) answerDialogs();
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      click(button(caption));
    }
    // To a relative the money stays, and with it the group held, with no
    // return stored for it.
    QCOMPARE(group("PROPRELEASE").toInt(), toRelative ? 0 : 1);
    QCOMPARE(group("RETOFFNAME").toString(), toRelative ? QString() : name);
    QCOMPARE(group("RETOFFNO").toString(), toRelative ? QString() : QStringLiteral("9002"));
    QCOMPARE(audits(toRelative ? QStringLiteral("Release To Relative") : QStringLiteral("Release To Inmate")), 1);
  }

  // Release To A Relative of a group with money in it (which cannot be
  // released from here), with the return date, time and officer typed for
  // the group's return: the other items go, the group stays held, and it
  // is not stored with a return it did not have; the officer is told once
  // that the record stays held.
  void relativeReleaseLeavingMoneyStoresNoReturn() {
    own(QStringLiteral("UPDATE KRIPROP SET RETDATE = NULL, RETTIME = NULL, RETOFFNAME = NULL, RETOFFNO = NULL "
                       "WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
    const QString name =
        scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = '9002'")).toString();
    QVERIFY(!name.isEmpty());
    hostFrame();
    click(frame->chkReleaseAll);
    QTest::mouseClick(frame->dtpRetDate->lineEdit(), Qt::LeftButton);
    QTest::keyClick(frame->dtpRetDate->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(frame->dtpRetDate->lineEdit(), QStringLiteral("12/15/2026"));
    QTest::keyClick(frame->dtpRetDate->lineEdit(), Qt::Key_Tab);
    QTest::mouseClick(frame->dtpRetTime->lineEdit(), Qt::LeftButton);
    QTest::keyClick(frame->dtpRetTime->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(frame->dtpRetTime->lineEdit(), QStringLiteral("10:30"));
    QTest::keyClick(frame->dtpRetTime->lineEdit(), Qt::Key_Tab);
    chooseOfficer(frame->cboRetOffName, name, true);
    hv::test::whenModal([&](QWidget *d) {
      auto *r = qobject_cast<TfrmPropertyRelease *>(d);
      QVERIFY(r);
      QTest::keyClicks(r->txtReleaseTo, QStringLiteral("DOE, MARY"));
      QTest::mouseClick(r->btnRelease, Qt::LeftButton);
    });
    QStringList told;
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes, hv::ui::mrOk});
      click(button(QStringLiteral("Release To A Relative")));
      told = yes.texts();
    }
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.at(1), QStringLiteral("The items listed were released to DOE, MARY. The money of this property record "
                                        "can't be released from here: the record stays held until it is released to "
                                        "the inmate."));
    // The other items went; the money and the group stay held.
    QCOMPARE(item("PROPITEM0001", "RELEASENAME").toString(), QStringLiteral("DOE, MARY"));
    for (const char *money : {"PROPITEM0003", "PROPITEM0004"}) QCOMPARE(item(money, "RELEASE").toInt(), 0);
    QCOMPARE(group("PROPRELEASE").toInt(), 0);
    // No return stored for a group not returned.
    for (const char *column : {"RETDATE", "RETTIME", "RETOFFNAME", "RETOFFNO"})
      QVERIFY2(group(column).toString().isEmpty(), column);
    QVERIFY(!frame->chkReleaseAll->isChecked());
  }

  // A group release refused because an item changed elsewhere: the return
  // date, time and officer the officer gave stay, with the box ticked and
  // the group's lock; the item shows as stored, and the same button then
  // makes the release with those values. To the inmate another workstation
  // changes an item (under its lock) before the press; to a relative
  // another program releases an item while the release dialog is up.
  void refusedReleaseKeepsTheReturnData_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("column");  // the item's column changed elsewhere
    QTest::addColumn<QString>("refusal");
    QTest::newRow("to the inmate") << "Release To Inmate" << "QTY"
                                   << "The property item has been moved or changed by another user. Nothing was saved.";
    QTest::newRow("to a relative") << "Release To A Relative" << "RELEASE"
                                   << "The property item has been released. Nothing was saved.";
  }
  void refusedReleaseKeepsTheReturnData() {
    QFETCH(QString, caption);
    QFETCH(QString, column);
    QFETCH(QString, refusal);
    const bool toRelative = caption == QLatin1String("Release To A Relative");
    own(QStringLiteral("UPDATE KRIPROP SET RETDATE = NULL, RETTIME = NULL, RETOFFNAME = NULL, RETOFFNO = NULL "
                       "WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
    const QString name =
        scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = '9002'")).toString();
    QVERIFY(!name.isEmpty());
    const auto groupLocks = [this] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK-%KRIPROP.%'"))
          .toInt();
    };
    hostFrame();
    click(frame->chkReleaseAll);
    QCOMPARE(groupLocks(), 1);
    QTest::mouseClick(frame->dtpRetDate->lineEdit(), Qt::LeftButton);
    QTest::keyClick(frame->dtpRetDate->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(frame->dtpRetDate->lineEdit(), QStringLiteral("12/15/2026"));
    QTest::keyClick(frame->dtpRetDate->lineEdit(), Qt::Key_Tab);
    QTest::mouseClick(frame->dtpRetTime->lineEdit(), Qt::LeftButton);
    QTest::keyClick(frame->dtpRetTime->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(frame->dtpRetTime->lineEdit(), QStringLiteral("10:30"));
    QTest::keyClick(frame->dtpRetTime->lineEdit(), Qt::Key_Tab);
    chooseOfficer(frame->cboRetOffName, name, true);
    DataSet &prop = dm().qryProperty;
    const auto returnData = [&] {
      return QStringList{prop.fieldByName(QStringLiteral("RETDATE")).asDateTime().date().toString(Qt::ISODate),
                         prop.fieldByName(QStringLiteral("RETTIME")).asDateTime().time().toString(),
                         prop.fieldByName(QStringLiteral("RETOFFNO")).asString()};
    };
    const QStringList typed{QStringLiteral("2026-12-15"), QStringLiteral("10:30:00"), QStringLiteral("9002")};
    QCOMPARE(returnData(), typed);
    if (toRelative) {
      // Another program, which keeps no record locks, releases an item
      // while the officer types whom the property goes to.
      hv::test::whenModal([this](QWidget *d) {
        auto *r = qobject_cast<TfrmPropertyRelease *>(d);
        QVERIFY(r);
        QTest::keyClicks(r->txtReleaseTo, QStringLiteral("DOE, MARY"));
        own(QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'ELSEWHERE' WHERE BOOKNO = :b AND "
                           "PROPERTYNO = 'PROP0001' AND PROPITEMNO = 'PROPITEM0001'"),
            {{"b", book}});
        QTest::mouseClick(r->btnRelease, Qt::LeftButton);
      });
    } else {
      // Another workstation changes an item, under its lock.
      hv::db::Connection other;
      other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
      QStringList locked;
      LockRowsWhere(&other, QStringLiteral("KRPITEMS"),
                    QStringLiteral("BOOKNO = '%1' AND PROPERTYNO = 'PROP0001'").arg(book), &locked);
      hv::test::ownSql([&] {
        return other.execute(QStringLiteral("UPDATE KRPITEMS SET QTY = QTY + 1 WHERE BOOKNO = :b AND PROPERTYNO = "
                                            "'PROP0001' AND PROPITEMNO = 'PROPITEM0001'"),
                             {{QStringLiteral("b"), book}});
      });
      UnlockRowsByKeys(&other, QStringLiteral("KRPITEMS"), locked);
    }
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      click(button(caption));
      QVERIFY2(boxes.texts().size() == 2 && boxes.texts().last().endsWith(refusal), qPrintable(boxes.texts().join(u'|')));
    }
    QCOMPARE(group("PROPRELEASE").toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    // The officer's values, the tick and the lock stay; the item as stored.
    QVERIFY(prop.state() == hv::db::DataSetState::Edit);
    QCOMPARE(returnData(), typed);
    QCOMPARE(frame->cboRetOffName->currentText(), name);
    QVERIFY(frame->chkReleaseAll->isChecked());
    QVERIFY(!frame->dtpRetDate->editorReadOnly());
    QCOMPARE(groupLocks(), 1);
    QVERIFY(dm().qryPropItems.locate(QStringLiteral("PROPITEMNO"), QStringLiteral("PROPITEM0001")));
    QCOMPARE(dm().qryPropItems.fieldByName(column).asInteger(), item("PROPITEM0001", qPrintable(column)).toInt());
    // Seen, the release goes through with the officer's values (to a
    // relative the money stays, and with it the group held, told so, with
    // no return stored for it).
    if (toRelative) answerDialogs();
    {
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
      click(button(caption));
      QCOMPARE(boxes.texts().size(), toRelative ? 2 : 1);
    }
    QCOMPARE(group("PROPRELEASE").toInt(), toRelative ? 0 : 1);
    QCOMPARE(group("RETOFFNO").toString(), toRelative ? QString() : QStringLiteral("9002"));
    QCOMPARE(group("RETDATE").toDateTime().date(), toRelative ? QDate() : QDate(2026, 12, 15));
    QCOMPARE(audits(toRelative ? QStringLiteral("Release To Relative") : QStringLiteral("Release To Inmate")), 1);
    QCOMPARE(groupLocks(), 0);
  }

  // The item form: nothing entered, no container, a new item with its
  // photo, a location without containers.
  void addItems() {
    hostFrame();
    const int items = scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    // Save and Close on an empty form closes it without a row.
    hv::test::whenModal([&](QWidget *d) {
      QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Save and Close")), Qt::LeftButton);
    });
    click(button(QStringLiteral("&Add Items")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}}).toInt(), items);

    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("ring.jpg"));
    {
      QImage image(64, 48, QImage::Format_RGB32);
      image.fill(QColor(200, 170, 60));
      QVERIFY(image.save(photo, "JPG"));
      // A file made long ago: the photo is dated when it is chosen.
      QFile file(photo);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    TfrmPropertyAddEdit::ChoosePhotoFile = [photo](QWidget *) { return photo; };
    QStringList boxes;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      f->cboItemType->setCurrentIndex(f->cboItemType->findText(QStringLiteral("JEWELRY")));
      QTest::keyClicks(f->txtDescription, QStringLiteral("necklace"));
      QTest::mouseClick(f->btnAddPhoto, Qt::LeftButton);
      // No container: refused, nothing written.
      f->picker->ClearSelection();
      {
        hv::ui::ScopedMessageResponder refused;
        QTest::mouseClick(f->btnSaveAndAddAnother, Qt::LeftButton);
        boxes = refused.texts();
      }
      f->picker->SelectContainer(3);
      hv::test::saveScreenshot(d, QStringLiteral("property-item-form"));
      QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
    });
    click(button(QStringLiteral("&Add Items")));
    TfrmPropertyAddEdit::ChoosePhotoFile = nullptr;
    QCOMPARE(boxes, QStringList{QStringLiteral("Please select a container.")});
    const auto key = scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRPITEMS WHERE BOOKNO = :b AND DESCRIPTION = 'NECKLACE' "
                                           "AND CONTAINERID = 3 AND PROPITEMNO = 'PROPITEM0008'"),
                            {{"b", book}});
    QVERIFY(!key.isNull());
    QVERIFY(scalar(QStringLiteral("SELECT HEX(SUBSTR(PIMAGE, 1, 2)) FROM KRIMAGES WHERE FK_UNIQUEKEY = :k"), {{"k", key}})
                .toString() == QStringLiteral("FFD8"));
    const QString dated =
        scalar(QStringLiteral("SELECT PictureDate FROM KRIMAGES WHERE FK_UNIQUEKEY = :k"), {{"k", key}}).toString().left(10);
    QVERIFY2(dated >= today, qPrintable(dated));
    QCOMPARE(available(3), 0);
    QCOMPARE(dm().qryPropItems.recordCount(), 8);
    // A location without containers: the form does not open.
    own(QStringLiteral("DELETE FROM CFGPROPC WHERE LOCKEY = 1"));
    hv::ui::ScopedMessageResponder none;
    click(button(QStringLiteral("&Add Items")));
    QCOMPARE(none.texts(),
             QStringList{QStringLiteral("The selected property location does not have any available containers.")});
  }

  // Another user moves the group to the property safe: the group and its
  // items there, out of their containers.
  void moveToTheSafeElsewhere() {
    own(QStringLiteral("UPDATE KRIPROP SET LOCKEY = 3, LOCATION = 'Property safe', LOCATIONCODE = 'SAFE' "
                       "WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    own(QStringLiteral("UPDATE KRPITEMS SET LOCKEY = 3, CONTAINERID = NULL, LOCATION = NULL WHERE BOOKNO = :b AND "
                       "PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
  }
  // The containers the item form offers, by name.
  static QStringList offeredBy(TfrmPropertyAddEdit *f) {
    QStringList offered;
    for (hv::ui::DataGrid *g : {f->picker->grdInmateContainers, f->picker->grdAvailableContainers})
      for (int r = 0; r < g->model()->rowCount(); ++r) offered << g->model()->index(r, 0).data().toString().trimmed();
    offered.sort();
    return offered;
  }

  // Another user moved the group to the property safe while the item form
  // was open on its old location: Save and Close is refused once, nothing
  // written; the form then shows the group where it is stored now (that
  // location and its containers), the typed item kept, and the next save
  // stores the item there. The property window shows the group at its new
  // location and opens the form there.
  void itemFormFollowsTheGroupMovedElsewhere() {
    hostFrame();
    QCOMPARE(frame->edtLocation->text(), QStringLiteral("Property room, shelf A"));
    const int items = scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    QStringList refused, offered, titlesCut;
    QString location, description;
    int storedMeanwhile = -1;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      // The container lists' titles whole ("In use by this inmate"), each
      // column in sight.
      for (hv::ui::DataGrid *g : {f->picker->grdInmateContainers, f->picker->grdAvailableContainers})
        for (const QString &p : hv::test::columnsCut(g))
          if (p.startsWith(QLatin1String("title ")) || p.contains(QLatin1String(" ends at "))) titlesCut << p;
      chooseItemType(f, QStringLiteral("JEWELRY"));
      QTest::keyClicks(f->txtDescription, QStringLiteral("gold ring"));
      QVERIFY(f->picker->SelectContainer(3));
      moveToTheSafeElsewhere();
      {
        hv::ui::ScopedMessageResponder boxes;
        QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
        refused = boxes.texts();
      }
      storedMeanwhile = scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}}).toInt();
      QVERIFY(f->isVisible());
      location = f->lblLocation->text();
      offered = offeredBy(f);
      description = f->txtDescription->text();
      QVERIFY(f->picker->SelectContainer(2));
      hv::ui::ScopedMessageResponder none;
      QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
      QCOMPARE(none.texts(), QStringList{});
    });
    click(button(QStringLiteral("&Add Items")));
    QVERIFY2(titlesCut.isEmpty(), qPrintable(titlesCut.join(QStringLiteral("; "))));
    QCOMPARE(refused, QStringList{kPropertyGroupMoved});
    QCOMPARE(storedMeanwhile, items);
    QCOMPARE(location, QStringLiteral("Property safe"));
    QCOMPARE(offered, (QStringList{QStringLiteral("Envelope S-1"), QStringLiteral("Envelope S-2")}));
    QCOMPARE(description, QStringLiteral("GOLD RING"));
    QCOMPARE(RowsText(*s, QStringLiteral("SELECT LOCKEY, CONTAINERID, LOCATION FROM KRPITEMS WHERE BOOKNO = :b AND "
                                         "DESCRIPTION = 'GOLD RING'"),
                      {{"b", book}}),
             QStringLiteral("3|2|Envelope S-2"));
    QCOMPARE(scalar(QStringLiteral("SELECT AVAILABLE FROM CFGPROPC WHERE LOCKEY = 3 AND CONTAINERID = 2")).toInt(), 0);
    QCOMPARE(available(3), 1);  // nothing of the refused save stayed
    // The property window, and the form it opens next.
    QCOMPARE(frame->edtLocation->text(), QStringLiteral("Property safe"));
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      location = f->lblLocation->text();
      offered = offeredBy(f);
      QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    });
    click(button(QStringLiteral("&Add Items")));
    QCOMPARE(location, QStringLiteral("Property safe"));
    QCOMPARE(offered, (QStringList{QStringLiteral("Envelope S-1"), QStringLiteral("Envelope S-2")}));
  }

  // The same for an item changed in the form (View Item): its save is
  // refused once, the form goes over to the group's new location, and the
  // next save puts the changed item into a container there.
  void editedItemFollowsTheGroupMovedElsewhere() {
    hostFrame();
    QVERIFY(dm().qryPropItems.locate(QStringLiteral("PROPITEMNO"), QStringLiteral("PROPITEM0002")));
    QStringList refused, offered;
    QString location;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      QCOMPARE(f->InputMode(), imEdit);
      f->txtDescription->setFocus();
      QTest::keyClick(f->txtDescription, Qt::Key_End);
      QTest::keyClicks(f->txtDescription, QStringLiteral(" (torn)"));
      moveToTheSafeElsewhere();
      {
        hv::ui::ScopedMessageResponder boxes;
        QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
        refused = boxes.texts();
      }
      QVERIFY(f->isVisible());
      location = f->lblLocation->text();
      offered = offeredBy(f);
      QVERIFY(f->picker->SelectContainer(2));
      hv::ui::ScopedMessageResponder none;
      QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
      QCOMPARE(none.texts(), QStringList{});
    });
    click(button(QStringLiteral("&View Item")));
    QCOMPARE(refused, QStringList{kPropertyGroupMoved});
    QCOMPARE(location, QStringLiteral("Property safe"));
    QCOMPARE(offered, (QStringList{QStringLiteral("Envelope S-1"), QStringLiteral("Envelope S-2")}));
    QCOMPARE(RowsText(*s, QStringLiteral("SELECT DESCRIPTION, LOCKEY, CONTAINERID, LOCATION FROM KRPITEMS WHERE "
                                         "BOOKNO = :b AND PROPITEMNO = 'PROPITEM0002'"),
                      {{"b", book}}),
             QStringLiteral("BROWN LEATHER WALLET (TORN)|3|2|Envelope S-2"));
    QCOMPARE(frame->edtLocation->text(), QStringLiteral("Property safe"));
  }

  // View Item on an item another workstation deleted after the grid read
  // it: the officer is told once that the item is gone, no item form opens
  // (neither an empty one to view nor one to change it), no view of it is
  // written, and the grid lists the items as stored. The same whether the
  // item would only be shown (released, or the booking opened to view) or
  // could be changed.
  void viewItemOfAnItemDeletedElsewhere_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("item form to change it") << "edit";
    QTest::newRow("released item, shown only") << "released";
    QTest::newRow("booking opened to view") << "view";
  }
  void viewItemOfAnItemDeletedElsewhere() {
    QFETCH(QString, how);
    if (how == QLatin1String("released"))
      own(QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1 WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND "
                         "PROPITEMNO = 'PROPITEM0002'"),
          {{"b", book}});
    if (how == QLatin1String("view")) {
      w.reset();
      w = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::ViewOnly, book);
      QVERIFY(w);
      recordview_test::TurnToTab(*w, TfrmKRInmRecView::tiProperty);
      QVERIFY(dm().qryProperty.locate(QStringLiteral("PROPERTYNO"), QStringLiteral("PROP0001")));
    }
    hostFrame();
    QVERIFY(dm().qryPropItems.locate(QStringLiteral("PROPITEMNO"), QStringLiteral("PROPITEM0002")));
    mark({});
    QVERIFY(itemsShown().contains(QLatin1String("PROPITEM0002:")));
    own(QStringLiteral("DELETE FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND PROPITEMNO = 'PROPITEM0002'"),
        {{"b", book}});
    const int views = audits(QStringLiteral("View Property Items Record"));
    QString opened;
    auto watching = std::make_shared<bool>(true);
    hv::test::whenModal([&opened, watching](QWidget *d) {
      if (!*watching) return;
      opened = d->windowTitle();
      d->hide();
    });
    QStringList told;
    {
      hv::ui::ScopedMessageResponder boxes;
      click(button(QStringLiteral("&View Item")));
      QApplication::processEvents();
      told = boxes.texts();
    }
    *watching = false;
    QCOMPARE(opened, QString());
    QCOMPARE(told, QStringList{QStringLiteral("This property item no longer exists: another user has deleted it.")});
    QCOMPARE(audits(QStringLiteral("View Property Items Record")), views);
    QCOMPARE(itemsShown(), itemsStored());
    QVERIFY(!itemsShown().contains(QLatin1String("PROPITEM0002:")));
  }

  // The item form whose group another workstation deleted while an item
  // was typed into it: its save is refused once, and from then on the form
  // offers no save (Save and Close, Save and Add Another off, the typed
  // values still shown) and Cancel leaves without a word; nothing is
  // written.
  void itemFormOffersNoSaveOnceItsGroupIsGone() {
    hostFrame();
    QStringList refused, toldAfter;
    bool closeOffered = true, anotherOffered = true, left = false;
    QString typed;
    QVariant before;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      f->cboItemType->setCurrentIndex(f->cboItemType->findText(QStringLiteral("JEWELRY")));
      QTest::keyClicks(f->txtDescription, QStringLiteral("necklace"));
      own(QStringLiteral("DELETE FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"), {{"b", book}});
      own(QStringLiteral("DELETE FROM KRIPROP WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"), {{"b", book}});
      before = scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}});
      {
        hv::ui::ScopedMessageResponder boxes;
        QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
        refused = boxes.texts();
      }
      QVERIFY(f->isVisible());
      closeOffered = f->btnSaveAndClose->isEnabled();
      anotherOffered = f->btnSaveAndAddAnother->isEnabled();
      typed = f->txtDescription->text();
      hv::ui::ScopedMessageResponder boxes;
      QTest::mouseClick(f->btnCancel, Qt::LeftButton);
      left = !f->isVisible();
      toldAfter = boxes.texts();
      if (!left) f->reject();
    });
    {
      hv::ui::ScopedMessageResponder around;
      click(button(QStringLiteral("&Add Items")));
    }
    QCOMPARE(refused, QStringList{kPropertyGroupGone});
    QVERIFY(!closeOffered);
    QVERIFY(!anotherOffered);
    QCOMPARE(typed.toUpper(), QStringLiteral("NECKLACE"));
    QVERIFY(left);
    QCOMPARE(toldAfter, QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}}), before);
  }

  // The item form keeps to a 1024 x 768 screen whatever its status texts
  // say: after Save and Add Another with a description as long as its
  // column, every button is still on the form and the form on the screen.
  void longDescriptionKeepsTheItemFormOnTheScreen() {
    hostFrame();
    const QString description = QStringLiteral("WIDE WOOLLEN OVERCOAT ").repeated(5).left(100);
    QStringList faults;
    QString lastItem;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      f->cboItemType->setCurrentIndex(f->cboItemType->findText(QStringLiteral("JEWELRY")));
      QTest::keyClicks(f->txtDescription, description);
      f->picker->SelectContainer(3);
      QTest::mouseClick(f->btnSaveAndAddAnother, Qt::LeftButton);
      // The form's layout takes in its new texts, as it does on the screen.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
      lastItem = f->pnlLastItem->text();
      hv::test::saveScreenshot(d, QStringLiteral("property-item-form-long-description"));
      const QSize frame = f->frameGeometry().size();
      if (frame.width() > 1024 || frame.height() > 768)
        faults << QStringLiteral("form of %1x%2").arg(frame.width()).arg(frame.height());
      for (QWidget *w : std::initializer_list<QWidget *>{f->btnSaveAndAddAnother, f->btnSaveAndClose, f->btnCancel,
                                                         f->btnAddPhoto, f->btnClearPhoto, f->pnlContainer}) {
        const QRect r(w->mapTo(f, QPoint(0, 0)), w->size());
        if (!w->isVisible() || !f->rect().contains(r)) faults << w->objectName() + QStringLiteral(" off the form");
      }
      // Closes the emptied form.
      QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
    });
    click(button(QStringLiteral("&Add Items")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY2(lastItem.contains(description.trimmed()), qPrintable(lastItem));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b AND DESCRIPTION = :d"),
                    {{"b", book}, {"d", description.trimmed()}})
                 .toInt(),
             1);
  }

  // Editing an item: a new container, or cash into the account, gives the
  // old container back.
  void editItemContainers_data() {
    QTest::addColumn<QString>("itemNo");
    QTest::addColumn<bool>("toAccount");
    QTest::newRow("another container") << "PROPITEM0003" << false;
    QTest::newRow("cash into the account") << "PROPITEM0003" << true;
  }
  void editItemContainers() {
    QFETCH(QString, itemNo);
    QFETCH(bool, toAccount);
    hostFrame();
    QCOMPARE(available(2), 0);
    DataSet &items = dm().qryPropItems;
    QVERIFY(items.locate(QStringLiteral("PROPITEMNO"), itemNo));
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      if (toAccount)
        QTest::mouseClick(f->chkInInmateAccount, Qt::LeftButton);
      else
        f->picker->SelectContainer(3);
      QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
    });
    click(button(QStringLiteral("&View Item")));
    QCOMPARE(available(2), 1);
    QCOMPARE(available(3), toAccount ? 1 : 0);
    QCOMPARE(item("PROPITEM0003", "InInmateAccount").toInt(), toAccount ? 1 : 0);
    QCOMPARE(audits(QStringLiteral("View Property Items Record")), 1);
  }

  // Editing an item's photo: a photo given to an item without one is
  // added; a stored photo is replaced, or emptied by Clear, in its own row.
  void editItemPhoto_data() {
    QTest::addColumn<bool>("stored");  // a PNG photo before the edit
    QTest::addColumn<bool>("clear");   // Clear, or a JPEG photo chosen
    QTest::addColumn<QString>("kept");  // the first two bytes stored afterwards, hex; "" for none
    QTest::newRow("photo added") << false << false << "FFD8";
    QTest::newRow("photo replaced") << true << false << "FFD8";
    QTest::newRow("photo cleared") << true << true << "";
  }
  void editItemPhoto() {
    QFETCH(bool, stored);
    QFETCH(bool, clear);
    QFETCH(QString, kept);
    const QString itemKey = item("PROPITEM0003", "UNIQUEKEY").toString();
    QVERIFY(!itemKey.isEmpty());
    own(QStringLiteral("DELETE FROM KRIMAGES WHERE FK_UNIQUEKEY = :k"), {{"k", itemKey}});
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    if (stored) {
      QByteArray png;
      QBuffer buffer(&png);
      QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
      own(QStringLiteral("INSERT INTO KRIMAGES (UniqueKey, FK_UniqueKey, PImage, Image_Type, PictureDate) VALUES "
                         "('ITEMPHOTO000000000001', :k, :p, 'Property', '2020-05-01 10:00:00')"),
          {{"k", itemKey}, {"p", png}});
    }
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("watch.jpg"));
    QVERIFY(image.save(photo, "JPG"));
    TfrmPropertyAddEdit::ChoosePhotoFile = [photo](QWidget *) { return photo; };
    hostFrame();
    QVERIFY(dm().qryPropItems.locate(QStringLiteral("PROPITEMNO"), QStringLiteral("PROPITEM0003")));
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      QCOMPARE(f->btnClearPhoto->isEnabled(), stored);
      QTest::mouseClick(clear ? f->btnClearPhoto : f->btnAddPhoto, Qt::LeftButton);
      QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
    });
    click(button(QStringLiteral("&View Item")));
    TfrmPropertyAddEdit::ChoosePhotoFile = nullptr;
    const hv::db::ParamValues key{{"k", itemKey}};
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRIMAGES WHERE FK_UNIQUEKEY = :k"), key).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(HEX(SUBSTR(PIMAGE, 1, 2)), '') FROM KRIMAGES WHERE FK_UNIQUEKEY = :k"), key)
                 .toString(),
             kept);
    if (stored)
      QCOMPARE(scalar(QStringLiteral("SELECT UniqueKey FROM KRIMAGES WHERE FK_UNIQUEKEY = :k"), key).toString(),
               QStringLiteral("ITEMPHOTO000000000001"));
  }

  // ---- Officers, rights, location and keys ------------------------------------------

  // Picking a receiving or returning officer, typed or chosen from the
  // list, fills the officer's personnel number; with the receiving
  // officer's number the group takes items again.
  void pickOfficer_data() {
    QTest::addColumn<bool>("returning");
    QTest::addColumn<bool>("fromList");
    QTest::newRow("receiving, from the list") << false << true;
    QTest::newRow("receiving, typed") << false << false;
    QTest::newRow("returning, from the list") << true << true;
    QTest::newRow("returning, typed") << true << false;
  }
  void pickOfficer() {
    QFETCH(bool, returning);
    QFETCH(bool, fromList);
    const QString name =
        scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = '9002'")).toString();
    QVERIFY(!name.isEmpty());
    own(QStringLiteral("UPDATE KRIPROP SET RECOFFNAME = NULL, RECOFFNO = NULL WHERE BOOKNO = :b AND PROPERTYNO = "
                       "'PROP0001'"),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
    hostFrame();
    QVERIFY(!frame->actAddItems->isEnabled());
    click(button(QStringLiteral("&Edit Record")));
    if (returning) click(frame->chkReleaseAll);
    hv::ui::DBLookupCombo *combo = returning ? frame->cboRetOffName : frame->cboRecOffName;
    QVERIFY(combo->lookupTable()->recordCount() > 0);  // the employees are listed
    hv::ui::ScopedMessageResponder boxes;
    chooseOfficer(combo, name, fromList);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(combo->currentText(), name);
    QCOMPARE(dm().qryProperty.fieldByName(QLatin1String(returning ? "RETOFFNO" : "RECOFFNO")).asString(),
             QStringLiteral("9002"));
    if (!returning) {
      // The name and number are there: saved, the group takes items.
      click(button(QStringLiteral("&Save So Far")));
      QCOMPARE(group("RECOFFNO").toString(), QStringLiteral("9002"));
      QCOMPARE(group("RECOFFNAME").toString(), name);
      hv::ui::Action::updateAll();
      QVERIFY(frame->actAddItems->isEnabled());
    }
    // An emptied name empties the number.
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    QVERIFY(dm().qryProperty.fieldByName(QLatin1String(returning ? "RETOFFNO" : "RECOFFNO")).asString().isEmpty());
  }

  // A name typed over an officer picked from the list is not stored with
  // the picked officer's number: the number goes with the picked name,
  // whether the name box is left (Tab) or a save is set off from it by
  // its Alt key (Save So Far, Save And Exit).
  void nameTypedOverAPickedOfficer_data() {
    QTest::addColumn<bool>("returning");
    QTest::addColumn<QString>("how");
    for (const char *how : {"Tab", "Alt+S", "Alt+X"}) {
      QTest::addRow("receiving officer, %s", how) << false << QString::fromLatin1(how);
      QTest::addRow("returning officer, %s", how) << true << QString::fromLatin1(how);
    }
  }
  void nameTypedOverAPickedOfficer() {
    QFETCH(bool, returning);
    QFETCH(QString, how);
    const QString name =
        scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = '9002'")).toString();
    const QString typed = QStringLiteral("DEPUTY NOT ON THE LIST");
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM [EMPMAST].dbo.[EMPMAST] WHERE NAME = :n"), {{"n", typed}}).toInt() ==
            0);
    editGroupInFrame();
    if (returning) click(frame->chkReleaseAll);
    hv::ui::DBLookupCombo *combo = returning ? frame->cboRetOffName : frame->cboRecOffName;
    const char *number = returning ? "RETOFFNO" : "RECOFFNO";
    hv::ui::ScopedMessageResponder boxes;
    chooseOfficer(combo, name, true);
    QCOMPARE(dm().qryProperty.fieldByName(QLatin1String(number)).asString(), QStringLiteral("9002"));
    const QVariant storedName = group("RECOFFNAME");
    const QVariant storedNo = group("RECOFFNO");
    QVERIFY(!storedNo.toString().isEmpty());
    if (how == QLatin1String("Tab")) {
      chooseOfficer(combo, typed, false);
      QCOMPARE(combo->currentText(), typed);
      QVERIFY(dm().qryProperty.fieldByName(QLatin1String(number)).asString().isEmpty());
      if (returning) return;
      // A name with no number is not stored: every release would refuse
      // the group as incomplete. The typed name waits for a number.
      click(button(QStringLiteral("&Save So Far")));
    } else {
      // Typed over the picked name, and saved from the name box by the
      // button's Alt key, the box keeping the focus.
      QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
      QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(combo->lineEdit(), typed);
      QVERIFY(combo->hasFocus());
      const Qt::Key key = how == QLatin1String("Alt+S") ? Qt::Key_S : Qt::Key_X;
      QTest::keyClick(combo->lineEdit(), key, Qt::AltModifier);
      // The key is matched again once the typed name was handed over.
      QTRY_VERIFY(dm().qryProperty.state() == hv::db::DataSetState::Browse || !boxes.texts().isEmpty());
    }
    if (returning) {
      // The receiving officer is whole: the group is stored, the typed
      // returning officer without the picked officer's number.
      QCOMPARE(boxes.texts(), QStringList());
      QCOMPARE(group("RETOFFNAME").toString(), typed);
      QVERIFY(group("RETOFFNO").toString().isEmpty());
      return;
    }
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("You must enter a Receiving Officer to Save or Exit this window.")});
    QVERIFY(dm().qryProperty.state() == hv::db::DataSetState::Edit);
    QVERIFY(host->isVisible());
    QCOMPARE(combo->currentText(), typed);
    QVERIFY(dm().qryProperty.fieldByName(QLatin1String(number)).asString().isEmpty());
    QCOMPARE(group("RECOFFNAME"), storedName);
    QCOMPARE(group("RECOFFNO"), storedNo);
  }

  // A receiving officer's number typed alone, saved straight from its box:
  // an employee's number brings the employee's name and both are stored;
  // one that names no employee is told and kept (leaving the empty name
  // box does not take it away), and the save still asks for the officer.
  void officerNumberTypedAlone_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("employee");
    QTest::newRow("an employee's number") << "9002" << true;
    QTest::newRow("no employee's number") << "77777" << false;
  }
  void officerNumberTypedAlone() {
    QFETCH(QString, number);
    QFETCH(bool, employee);
    const QString name =
        scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = :n"), {{"n", number}}).toString();
    QCOMPARE(name.isEmpty(), !employee);
    own(QStringLiteral("UPDATE KRIPROP SET RECOFFNAME = NULL, RECOFFNO = NULL WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
    editGroupInFrame();
    frame->edtRecOffNo->setFocus();
    QTest::keyClicks(frame->edtRecOffNo, number);
    hv::ui::ScopedMessageResponder boxes;
    // Save So Far by its Alt key, the number box keeping the focus.
    QTest::keyClick(frame->edtRecOffNo, Qt::Key_S, Qt::AltModifier);
    // The key is matched again once the typed number was handed over.
    QTRY_VERIFY(dm().qryProperty.state() == hv::db::DataSetState::Browse || boxes.texts().size() >= 2);
    if (employee) {
      QCOMPARE(boxes.texts(), QStringList());
      QCOMPARE(group("RECOFFNO").toString(), number);
      QCOMPARE(group("RECOFFNAME").toString(), name);
      return;
    }
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("No employee has the personnel number 77777. Choose the officer "
                                                        "by name."),
                                         QStringLiteral("You must enter a Receiving Officer to Save or Exit this window.")}));
    QVERIFY(group("RECOFFNO").isNull());
    // The empty name box entered and left: the number stays.
    QTest::mouseClick(frame->cboRecOffName->lineEdit(), Qt::LeftButton);
    QTest::keyClick(frame->cboRecOffName->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    QCOMPARE(dm().qryProperty.fieldByName(QStringLiteral("RECOFFNO")).asString(), number);
    QCOMPARE(frame->edtRecOffNo->text(), number);
  }

  // An officer who may release property but not add it releases a group:
  // the release box opens the return date, time and officer.
  void releaseWithoutTheAddRight() {
    own(QStringLiteral("UPDATE KRIPROP SET RETDATE = '2026-12-01', RETTIME = '1899-12-30 09:00:00' WHERE BOOKNO = :b "
                       "AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    RefreshAndRelocate(&dm().qryProperty);
    dm().xsAddProperty = QStringLiteral("XX");
    hostFrame();
    QVERIFY(!frame->actEditRecord->isEnabled());
    click(frame->chkReleaseAll);
    QVERIFY(!frame->dtpRetDate->editorReadOnly());
    QVERIFY(!frame->dtpRetTime->editorReadOnly());
    QVERIFY(!frame->cboRetOffName->editorReadOnly());
    QVERIFY(frame->cboRecOffName->editorReadOnly());  // the receipt stays as it is
    const QString name =
        scalar(QStringLiteral("SELECT NAME FROM [EMPMAST].dbo.[EMPMAST] WHERE PERNO = '9002'")).toString();
    chooseOfficer(frame->cboRetOffName, name, false);
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    click(button(QStringLiteral("Release To Inmate")));
    QCOMPARE(yes.texts(), QStringList{QStringLiteral("Are you sure you want to release this Property record?")});
    QCOMPARE(group("PROPRELEASE").toInt(), 1);
    QCOMPARE(group("RETOFFNAME").toString(), name);
    QCOMPARE(group("RETOFFNO").toString(), QStringLiteral("9002"));
    QCOMPARE(audits(QStringLiteral("Release To Inmate")), 1);
  }

  // After the group moved to another location, Change Item Container
  // offers that location's containers and stores the item there.
  void changeContainerAfterLocationChange() {
    editGroupInFrame();
    hv::test::whenModal([&](QWidget *d) {
      auto *locations = qobject_cast<hv::ui::LookupDialog *>(d);
      QVERIFY(locations);
      QTest::keyClicks(locations->searchEdit(), QStringLiteral("Property safe"));
      QTest::mouseClick(locations->okButton(), Qt::LeftButton);
    });
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      QTest::mouseClick(frame->btnLocation, Qt::LeftButton);
      QCOMPARE(yes.texts().size(), 1);
    }
    QCOMPARE(group("LOCKEY").toInt(), 3);
    QCOMPARE(item("PROPITEM0007", "LOCKEY").toInt(), 3);
    // The phone's row, then the grid's menu.
    hv::ui::DataGrid *grid = frame->grdItems;
    const QModelIndex cell =
        grid->model()->index(rowOf("PROPITEM0007"), grid->columnOfField(QStringLiteral("DESCRIPTION")));
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QStringList offered, cutTitles;
    hv::test::whenModal([&](QWidget *d) {
      auto *c = qobject_cast<TfrmPropertySwitchContainer *>(d);
      QVERIFY(c);
      for (hv::ui::DataGrid *g : {c->picker->grdInmateContainers, c->picker->grdAvailableContainers}) {
        for (int r = 0; r < g->model()->rowCount(); ++r) offered << g->model()->index(r, 0).data().toString().trimmed();
        // Whole on the lines the grid gives its titles, the column in sight.
        for (const QString &p : hv::test::columnsCut(g))
          if (p.startsWith(QLatin1String("title ")) || p.contains(QLatin1String(" ends at "))) cutTitles << p;
      }
      QTest::keyClicks(c->picker->txtSearch, QStringLiteral("Envelope S-2"));
      QTest::mouseClick(c->btnSwitch, Qt::LeftButton);
    });
    chooseFromItemsMenu(frame->actSwapContainer, grid->visualRect(cell).center());
    offered.sort();
    QCOMPARE(offered, (QStringList{QStringLiteral("Envelope S-1"), QStringLiteral("Envelope S-2")}));
    QCOMPARE(cutTitles, QStringList{});  // the lists' titles whole
    QCOMPARE(item("PROPITEM0007", "LOCKEY").toInt(), 3);
    QCOMPARE(item("PROPITEM0007", "CONTAINERID").toInt(), 2);
    QCOMPARE(item("PROPITEM0007", "LOCATION").toString(), QStringLiteral("Envelope S-2"));
    QCOMPARE(scalar(QStringLiteral("SELECT AVAILABLE FROM CFGPROPC WHERE LOCKEY = 3 AND CONTAINERID = 2")).toInt(), 0);
    QCOMPARE(available(2), 1);  // the container of the old location's same number is left alone
    QCOMPARE(audits(QStringLiteral("Change Property Item Container")), 1);
  }

  // Save So Far keeps the editors open: the next change is saved too.
  void saveSoFarKeepsEditing() {
    editGroupInFrame();
    QTest::mouseClick(frame->edtRecOffNo, Qt::LeftButton);
    QTest::keyClick(frame->edtRecOffNo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(frame->edtRecOffNo, QStringLiteral("9003"));
    click(button(QStringLiteral("&Save So Far")));
    QCOMPARE(group("RECOFFNO").toString(), QStringLiteral("9003"));
    QVERIFY(!frame->edtRecOffNo->editorReadOnly());
    QVERIFY(!frame->memComments->editorReadOnly());
    QTest::keyClick(frame->edtRecOffNo, Qt::Key_Backspace);
    QTest::keyClicks(frame->edtRecOffNo, QStringLiteral("4"));
    click(button(QStringLiteral("&Save So Far")));
    QCOMPARE(group("RECOFFNO").toString(), QStringLiteral("9004"));
  }

  // Spell Check runs the spelling dialog over the comments.
  void spellCheckComments() {
    editGroupInFrame();
    frame->pgcProperty->setCurrentWidget(frame->tsComments);
    QTest::mouseClick(frame->memComments->viewport(), Qt::LeftButton);
    QTest::keyClick(frame->memComments, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(frame->memComments, QStringLiteral(" Recieved"));
    QString word;
    hv::test::whenModal([&](QWidget *d) {
      auto *dialog = qobject_cast<hv::ui::SpellCheckDialog *>(d);
      QVERIFY(dialog);
      word = dialog->currentWord();
      QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    });
    click(button(QStringLiteral("Spell Chec&k")));
    QCOMPARE(word, QStringLiteral("Recieved"));
  }

  // Spell Check of comments without a misspelled word opens no empty
  // spelling dialog: it says the check is complete.
  void spellCheckOfCommentsSpelledRight() {
    editGroupInFrame();
    frame->pgcProperty->setCurrentWidget(frame->tsComments);
    frame->memComments->setPlainText(QStringLiteral("Received in a sealed bag."));
    hv::ui::ScopedMessageResponder boxes;
    bool shown = false;
    hv::test::whenModal([&](QWidget *d) {
      shown = true;
      d->close();
    }, nullptr, 500);
    click(button(QStringLiteral("Spell Chec&k")));
    hv::test::runEventLoop(600);
    QVERIFY(!shown);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The spelling check is complete.")});
  }

  // Esc is Cancel in the property window, except in the comments.
  void escapeIsCancel_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("inComments");
    QTest::newRow("editing") << true << false;
    QTest::newRow("not editing") << false << false;
    QTest::newRow("in the comments") << true << true;
  }
  void escapeIsCancel() {
    QFETCH(bool, editing);
    QFETCH(bool, inComments);
    const int cancels = audits(QStringLiteral("Cancel Property Record"));
    bool openAfterEsc = false, rowEditingAfterEsc = false;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = d->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      if (editing) QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Edit Record")), Qt::LeftButton);
      QWidget *target = f->grdItems;
      if (inComments) {
        f->pgcProperty->setCurrentWidget(f->tsComments);
        target = f->memComments;
      }
      QTest::mouseClick(target, Qt::LeftButton);
      QTest::keyClick(target, Qt::Key_Escape);
      QApplication::processEvents();
      openAfterEsc = d->isVisible();
      rowEditingAfterEsc = dm().qryProperty.state() == hv::db::DataSetState::Edit;
      if (d->isVisible()) {
        hv::ui::Action::updateAll();
        if (rowEditingAfterEsc) QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Cancel")), Qt::LeftButton);
        hv::ui::Action::updateAll();
        QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Close")), Qt::LeftButton);
      }
    });
    QVERIFY(w->actViewProperty->execute());
    QCOMPARE(openAfterEsc, editing);                // Cancel leaves the window open; Close closes it
    QCOMPARE(rowEditingAfterEsc, inComments);       // only the comments keep their Esc
    QCOMPARE(audits(QStringLiteral("Cancel Property Record")), cancels + (editing ? 1 : 0));
  }

  // Cancel (its button, Esc, the close box) on a full disk, the release
  // box ticked and Save So Far already refused: the cancel row cannot be
  // written, so nothing is cancelled: the officer's values, the box and
  // the group's lock stay, with the full-database message once. With room
  // again the same way out cancels, with its row, and lets the lock go.
  void cancelOnAFullDiskKeepsValuesAndLock_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close box";
  }
  void cancelOnAFullDiskKeepsValuesAndLock() {
    QFETCH(QString, way);
    const QString cancelNote = QStringLiteral("Cancel Property Record");
    const int cancels = audits(cancelNote);
    const QString storedOfficer = group("RECOFFNO").toString();
    QVERIFY(storedOfficer != QLatin1String("9777"));
    const auto groupLocks = [this] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE '##LOCK-%KRIPROP.%'"))
          .toInt();
    };
    bool ran = false;
    hv::test::whenModal([&](QWidget *d) {
      // A failed check leaves the window: it does not hold the test.
      auto leave = qScopeGuard([&] {
        if (!ran && d->isVisible()) d->hide();
      });
      auto *f = d->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      const auto wayOut = [&] {
        hv::ui::Action::updateAll();
        if (way == QLatin1String("Cancel")) {
          QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Cancel")), Qt::LeftButton);
        } else if (way == QLatin1String("Esc")) {
          QTest::mouseClick(f->grdItems, Qt::LeftButton);
          QTest::keyClick(f->grdItems, Qt::Key_Escape);
        } else {
          d->close();
        }
        QApplication::processEvents();
      };
      QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Edit Record")), Qt::LeftButton);
      QTest::mouseClick(f->edtRecOffNo, Qt::LeftButton);
      QTest::keyClick(f->edtRecOffNo, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(f->edtRecOffNo, QStringLiteral("9777"));
      hv::ui::Action::updateAll();
      QVERIFY(f->chkReleaseAll->isEnabled());
      f->chkReleaseAll->click();
      QVERIFY(f->chkReleaseAll->isChecked());
      hv::test::failWritesTo(QStringList{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")});
      auto stop = qScopeGuard([] { hv::test::stopFailingWrites(); });
      hv::ui::ScopedMessageResponder answers({hv::ui::mrOk, hv::ui::mrOk, hv::ui::mrOk});
      hv::ui::Action::updateAll();
      QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Save So Far")), Qt::LeftButton);
      QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Edit);
      answers.clear();
      wayOut();
      QVERIFY(hv::test::failedWrites() > 0);
      hv::test::stopFailingWrites();
      QCOMPARE(answers.texts().size(), 1);
      QVERIFY2(answers.texts().first().startsWith(QStringLiteral(
                   "The database JAIL is full: nothing was saved. Ask the site's administrator to free space, then try "
                   "again.")),
               qPrintable(answers.texts().first()));
      QVERIFY(d->isVisible());
      QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Edit);
      QCOMPARE(f->edtRecOffNo->text(), QStringLiteral("9777"));
      QVERIFY(f->chkReleaseAll->isChecked());
      QVERIFY(!f->edtRecOffNo->editorReadOnly());
      QVERIFY(!dm().qryProperty.HeldLockName().isEmpty());
      QCOMPARE(groupLocks(), 1);
      QCOMPARE(audits(cancelNote), cancels);
      // Room again: the same way out cancels.
      answers.clear();
      wayOut();
      QCOMPARE(answers.texts(), QStringList());
      QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Browse);
      QCOMPARE(f->edtRecOffNo->text(), storedOfficer);
      QVERIFY(!f->chkReleaseAll->isChecked());
      QVERIFY(f->edtRecOffNo->editorReadOnly());
      QCOMPARE(groupLocks(), 0);
      QCOMPARE(audits(cancelNote), cancels + 1);
      // The close box asks for the window to close: once the edit is
      // cancelled, it closes. Cancel and Esc (Cancel's key) leave it open.
      QCOMPARE(d->isVisible(), way != QLatin1String("close box"));
      if (d->isVisible()) {
        hv::ui::Action::updateAll();
        QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Close")), Qt::LeftButton);
      }
      ran = true;
    });
    QVERIFY(w->actViewProperty->execute());
    QVERIFY(ran);
    QCOMPARE(group("RECOFFNO").toString(), storedOfficer);
    QCOMPARE(group("PROPRELEASE").toInt(), 0);
    QCOMPARE(groupLocks(), 0);
  }

  // Unticking Release All Items while the group is edited saves the edit
  // first. On a full disk that save fails with the full-database message:
  // the officer's values stay, and the box shows the group as it still is,
  // ticked with its return data open. With room again the same untick
  // saves and closes the return data.
  void untickOnAFullDiskKeepsTheBoxTicked() {
    const QString storedOfficer = group("RECOFFNO").toString();
    QVERIFY(storedOfficer != QLatin1String("9777"));
    bool ran = false;
    hv::test::whenModal([&](QWidget *d) {
      auto leave = qScopeGuard([&] {
        if (!ran && d->isVisible()) d->hide();
      });
      auto *f = d->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Edit Record")), Qt::LeftButton);
      QTest::mouseClick(f->edtRecOffNo, Qt::LeftButton);
      QTest::keyClick(f->edtRecOffNo, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(f->edtRecOffNo, QStringLiteral("9777"));
      hv::ui::Action::updateAll();
      f->chkReleaseAll->click();
      QVERIFY(f->chkReleaseAll->isChecked());
      QVERIFY(!f->edtRetOffNo->editorReadOnly());
      hv::test::failWritesTo(QStringList{QStringLiteral("JAIL.db"), QStringLiteral("tempdb.db")});
      auto stop = qScopeGuard([] { hv::test::stopFailingWrites(); });
      {
        hv::ui::ScopedMessageResponder answers({hv::ui::mrOk, hv::ui::mrOk});
        hv::ui::Action::updateAll();
        f->chkReleaseAll->click();
        QApplication::processEvents();
        hv::ui::Action::updateAll();
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts().first().startsWith(QStringLiteral("The database JAIL is full: nothing was saved.")),
                 qPrintable(answers.texts().first()));
      }
      QCOMPARE(dm().qryProperty.state(), hv::db::DataSetState::Edit);
      QCOMPARE(f->edtRecOffNo->text(), QStringLiteral("9777"));
      QVERIFY(f->chkReleaseAll->isChecked());
      QVERIFY(!f->edtRetOffNo->editorReadOnly());
      QVERIFY(!f->dtpRetDate->editorReadOnly());
      QCOMPARE(group("RECOFFNO").toString(), storedOfficer);
      hv::test::stopFailingWrites();
      {
        hv::ui::ScopedMessageResponder answers({hv::ui::mrOk});
        f->chkReleaseAll->click();
        QApplication::processEvents();
        hv::ui::Action::updateAll();
      }
      QVERIFY(!f->chkReleaseAll->isChecked());
      QVERIFY(f->edtRetOffNo->editorReadOnly());
      QVERIFY(f->dtpRetDate->editorReadOnly());
      QCOMPARE(group("RECOFFNO").toString(), QStringLiteral("9777"));
      if (d->isVisible()) {
        hv::ui::Action::updateAll();
        if (dm().qryProperty.state() != hv::db::DataSetState::Browse)
          QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Cancel")), Qt::LeftButton);
        hv::ui::Action::updateAll();
        QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Close")), Qt::LeftButton);
      }
      ran = true;
    });
    QVERIFY(w->actViewProperty->execute());
    QVERIFY(ran);
  }

  // ---- The item form -----------------------------------------------------------------

  // Cash placed in the inmate account is saved in the default container.
  void cashIntoTheInmateAccount() {
    hostFrame();
    const int items = scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    QStringList boxes;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      chooseItemType(f, QStringLiteral("CASH"));
      QTest::mouseClick(f->edtCashAmount, Qt::LeftButton);
      QTest::keyClick(f->edtCashAmount, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(f->edtCashAmount, QStringLiteral("12.50"));
      QTest::keyClicks(f->txtDescription, QStringLiteral("commissary"));
      QTest::mouseClick(f->chkInInmateAccount, Qt::LeftButton);
      QVERIFY(f->chkInInmateAccount->isChecked());
      hv::ui::ScopedMessageResponder refused;
      QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
      boxes = refused.texts();
      if (d->isVisible()) QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    });
    click(button(QStringLiteral("&Add Items")));
    QCOMPARE(boxes, QStringList());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}}).toInt(), items + 1);
    const auto key = QStringLiteral("DESCRIPTION = 'COMMISSARY' AND PROPITEMNO = 'PROPITEM0008'");
    QCOMPARE(scalar(QStringLiteral("SELECT InInmateAccount FROM KRPITEMS WHERE BOOKNO = :b AND ") + key, {{"b", book}})
                 .toInt(),
             1);
    QCOMPARE(scalar(QStringLiteral("SELECT CASH FROM KRPITEMS WHERE BOOKNO = :b AND ") + key, {{"b", book}}).toInt(), 1);
    QVERIFY(scalar(QStringLiteral("SELECT QTY FROM KRPITEMS WHERE BOOKNO = :b AND ") + key, {{"b", book}}).isNull());
    QCOMPARE(scalar(QStringLiteral("SELECT CASHAMOUNT FROM KRPITEMS WHERE BOOKNO = :b AND ") + key, {{"b", book}})
                 .toDouble(),
             12.5);
    // The first container this inmate uses.
    QCOMPARE(scalar(QStringLiteral("SELECT CONTAINERID FROM KRPITEMS WHERE BOOKNO = :b AND ") + key, {{"b", book}})
                 .toInt(),
             1);
  }

  // An item that is not money counts from one.
  void quantityStartsAtOne() {
    hostFrame();
    int shown = -1;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      chooseItemType(f, QStringLiteral("JEWELRY"));
      QTest::keyClicks(f->txtDescription, QStringLiteral("bracelet"));
      QTest::mouseClick(f->spnQuantity, Qt::LeftButton);
      QTest::keyClick(f->spnQuantity, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(f->spnQuantity, QStringLiteral("0"));
      QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
      shown = f->spnQuantity->value();
    });
    click(button(QStringLiteral("&Add Items")));
    QCOMPARE(shown, 1);
    QCOMPARE(scalar(QStringLiteral("SELECT QTY FROM KRPITEMS WHERE BOOKNO = :b AND DESCRIPTION = 'BRACELET'"),
                    {{"b", book}})
                 .toInt(),
             1);
  }

  // The item form holds the item's lock while it is open: another
  // workstation can neither edit nor release, move or delete it meanwhile;
  // one already editing it keeps the form shut.
  void itemFormLocksTheItem() {
    hostFrame();
    QVERIFY(dm().qryPropItems.locate(QStringLiteral("PROPITEMNO"), QStringLiteral("PROPITEM0007")));
    const QString key = item("PROPITEM0007", "UNIQUEKEY").toString();
    hv::db::Connection other;
    other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
    QStringList refusals;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      for (const QString &where : {QStringLiteral("UNIQUEKEY = '%1'").arg(key),
                                   QStringLiteral("BOOKNO = '%1' AND PROPERTYNO = 'PROP0001'").arg(book)}) {
        try {
          LockRowsWhere(&other, QStringLiteral("KRPITEMS"), where);
          UnlockRowsWhere(&other, QStringLiteral("KRPITEMS"), where);
        } catch (const std::exception &e) {
          refusals << hv::ui::exceptionText(e);
        }
      }
      QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    });
    click(button(QStringLiteral("&View Item")));
    QCOMPARE(refusals.size(), 2);
    for (const QString &r : refusals) QVERIFY2(r.contains(QStringLiteral("The record is already being edited.")), qPrintable(r));
    // Let go with the form.
    LockRowsWhere(&other, QStringLiteral("KRPITEMS"), QStringLiteral("UNIQUEKEY = '%1'").arg(key));
    // Now held by the other workstation: the form stays shut (it would
    // wait here for an answer), no view is recorded.
    const int views = audits(QStringLiteral("View Property Items Record"));
    hv::ui::ScopedMessageResponder boxes;
    click(button(QStringLiteral("&View Item")));
    UnlockRowsWhere(&other, QStringLiteral("KRPITEMS"), QStringLiteral("UNIQUEKEY = '%1'").arg(key));
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("The record is already being edited.")),
             qPrintable(boxes.texts().first()));
    QCOMPARE(audits(QStringLiteral("View Property Items Record")), views);
  }

  // A save over an item deleted, or of a group released, meanwhile by a
  // program that took no lock is refused with its reason; nothing is
  // written and the officer's values stay.
  void itemSaveChecksTheStoredRow_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");
    QTest::newRow("item deleted") << "DELETE FROM KRPITEMS WHERE UNIQUEKEY = :k"
                                  << "This property item no longer exists: another user has deleted it. Nothing was saved.";
    QTest::newRow("group released")
        << "UPDATE KRIPROP SET PROPRELEASE = 1 WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001'"
        << "Record can't be altered.\r\nProperty record has been returned to inmate or released to a relative.";
    QTest::newRow("item released") << "UPDATE KRPITEMS SET RELEASE = 1 WHERE UNIQUEKEY = :k"
                                   << "Record can't be altered.\r\nThe property item has been released. Nothing was saved.";
    // Its description changed by the other user: his value stays.
    QTest::newRow("item described anew")
        << "UPDATE KRPITEMS SET DESCRIPTION = 'CHANGED ELSEWHERE' WHERE UNIQUEKEY = :k"
        << "Record can't be altered.\r\nThe property item has been moved or changed by another user. Nothing was saved.";
  }
  void itemSaveChecksTheStoredRow() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    hostFrame();
    QVERIFY(dm().qryPropItems.locate(QStringLiteral("PROPITEMNO"), QStringLiteral("PROPITEM0007")));
    const QString key = item("PROPITEM0007", "UNIQUEKEY").toString();
    const int views = audits(QStringLiteral("View Property Items Record"));
    QStringList boxes;
    QString descriptionAfter;
    bool openAfter = false;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = qobject_cast<TfrmPropertyAddEdit *>(d);
      QVERIFY(f);
      own(meanwhile, meanwhile.contains(QStringLiteral(":k")) ? hv::db::ParamValues{{"k", key}}
                                                             : hv::db::ParamValues{{"b", book}});
      QTest::keyClicks(f->txtDescription, QStringLiteral(" X"));
      QTest::keyClicks(f->picker->txtSearch, QStringLiteral("Bag A-3"));
      {
        hv::ui::ScopedMessageResponder refused;
        QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
        boxes = refused.texts();
      }
      openAfter = d->isVisible();
      descriptionAfter = f->txtDescription->text();
      QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    });
    click(button(QStringLiteral("&View Item")));
    QCOMPARE(boxes, QStringList{message});
    QVERIFY(openAfter);
    QCOMPARE(descriptionAfter, QStringLiteral("CELL PHONE X"));
    QCOMPARE(available(3), 1);  // not taken
    if (meanwhile.startsWith(QLatin1String("DELETE"))) {
      QVERIFY(item("PROPITEM0007", "UNIQUEKEY").isNull());
      QCOMPARE(audits(QStringLiteral("View Property Items Record")), views);
      QCOMPARE(rowOf("PROPITEM0007"), -1);  // the list shows the item gone
    } else {
      QCOMPARE(item("PROPITEM0007", "DESCRIPTION").toString(),
               meanwhile.contains(QLatin1String("DESCRIPTION")) ? QStringLiteral("CHANGED ELSEWHERE")
                                                                : QStringLiteral("CELL PHONE"));
      QCOMPARE(item("PROPITEM0007", "CONTAINERID").toInt(), 1);
    }
  }

  // Another workstation puts an item of another booking into container
  // `container` of the group's location and marks the container in use,
  // through a connection of its own.
  void anotherBookingFills(int container) {
    const QString otherBook =
        scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE BOOKNO <> :b"), {{"b", book}}).toString();
    QVERIFY(!otherBook.isEmpty());
    hv::db::Connection other;
    other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
    hv::test::ownSql([&] {
      other.execute(QStringLiteral("INSERT INTO KRPITEMS (PROPITEMNO, PROPITEMINT, PROPERTYNO, BOOKNO, GROUPID, QTY, "
                                   "DESCRIPTION, LOCATION, CASH, RELEASE, KEPTBYINMATE, CONTAINERID, LOCKEY, UNIQUEKEY) "
                                   "SELECT 'PROPITEM0001', 1, 'PROP0001', :b, '20003', 1, 'GOLD CHAIN', CONTAINER, 0, 0, "
                                   "0, CONTAINERID, LOCKEY, 'TESTOTHERBOOKINGITEM01' FROM CFGPROPC WHERE LOCKEY = 1 AND "
                                   "CONTAINERID = :c"),
                    {{"b", otherBook}, {"c", container}});
      return other.execute(QStringLiteral("UPDATE CFGPROPC SET AVAILABLE = 0 WHERE LOCKEY = 1 AND CONTAINERID = :c"),
                           {{"c", container}});
    });
  }

  // Items go into a container as the window listed it: Change Item
  // Container, the item form (a new item, an item moved) and Unrelease,
  // while another workstation (a connection of its own) fills that
  // container with another booking's property, holds the container's record
  // lock (its own change of it under way), or moves the group elsewhere.
  // Each is refused with one message; nothing is written (no audit row,
  // the item where it was) and the other booking's property is alone in
  // its container.
  void intoAContainerAsStored_data() {
    QTest::addColumn<QString>("path");       // move, add, edit, unrelease
    QTest::addColumn<QString>("meanwhile");  // filled, held, moved
    QTest::addColumn<QString>("message");
    const QString taken = QStringLiteral(
        "Record can't be altered.\r\nContainer Bag A-3 now holds another inmate's property. Nothing was saved.");
    const QString held = QStringLiteral("The record is already being edited.");
    const QString moved = QStringLiteral("Record can't be altered.\r\nThe property record has been moved to another "
                                         "location by another user. Nothing was saved.");
    QTest::newRow("change container, filled") << "move" << "filled" << taken;
    QTest::newRow("change container, held") << "move" << "held" << held;
    QTest::newRow("new item, filled") << "add" << "filled" << taken;
    QTest::newRow("new item, held") << "add" << "held" << held;
    QTest::newRow("new item, group moved") << "add" << "moved" << moved;
    QTest::newRow("item moved in the form, filled") << "edit" << "filled" << taken;
    QTest::newRow("unrelease, filled") << "unrelease" << "filled" << taken;
  }
  void intoAContainerAsStored() {
    QFETCH(QString, path);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    if (path == QLatin1String("unrelease"))  // the jacket was released from Bag A-3, free since
      own(QStringLiteral("UPDATE KRPITEMS SET CONTAINERID = 3, LOCATION = 'Bag A-3' WHERE BOOKNO = :b AND PROPERTYNO "
                         "= 'PROP0001' AND PROPITEMNO = 'PROPITEM0006'"),
          {{"b", book}});
    QCOMPARE(available(3), 1);
    hostFrame();
    const char *chosen = path == QLatin1String("unrelease") ? "PROPITEM0006" : "PROPITEM0007";
    mark({chosen});
    QVERIFY(dm().qryPropItems.locate(QStringLiteral("PROPITEMNO"), QLatin1String(chosen)));
    const QVariant container = item(chosen, "CONTAINERID"), released = item(chosen, "RELEASE");
    const int items = scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}}).toInt();
    // Audit rows of changes (viewing the item in the form is recorded).
    const auto changeRows = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 <> 'View Property Items Record'"))
          .toInt();
    };
    const int logRows = changeRows();
    hv::db::Connection other;
    other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
    const QString bag = QStringLiteral("LOCKEY = 1 AND CONTAINERID = 3");
    auto letGo = qScopeGuard([&] { UnlockRowsWhere(&other, QStringLiteral("CFGPROPC"), bag); });
    const auto otherWorkstation = [&] {
      if (meanwhile == QLatin1String("filled"))
        anotherBookingFills(3);
      else if (meanwhile == QLatin1String("held"))
        LockRowsWhere(&other, QStringLiteral("CFGPROPC"), bag);
      else
        own(QStringLiteral("UPDATE KRIPROP SET LOCKEY = 2, LOCATION = 'Property room, shelf B' WHERE BOOKNO = :b AND "
                           "PROPERTYNO = 'PROP0001'"),
            {{"b", book}});
    };
    QStringList told;
    bool formUp = false;
    // The container dialog and the item form as an officer fills them,
    // the other workstation's change made while they are up.
    hv::test::whenModal([&](QWidget *d) {
      if (auto *c = qobject_cast<TfrmPropertySwitchContainer *>(d)) {
        otherWorkstation();
        QVERIFY(c->picker->SelectContainer(3));
        QTest::mouseClick(c->btnSwitch, Qt::LeftButton);
      } else if (auto *f = qobject_cast<TfrmPropertyAddEdit *>(d)) {
        if (f->InputMode() == imAdd) {
          chooseItemType(f, QStringLiteral("JEWELRY"));
          QTest::keyClicks(f->txtDescription, QStringLiteral("necklace"));
        }
        QVERIFY(f->picker->SelectContainer(3));
        otherWorkstation();
        {
          hv::ui::ScopedMessageResponder refused;
          QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
          told = refused.texts();
        }
        formUp = f->isVisible();
        QTest::mouseClick(f->btnCancel, Qt::LeftButton);
      }
    });
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes, hv::ui::mrOk});
    if (path == QLatin1String("move")) {
      QVERIFY(frame->actSwapContainer->execute());
    } else if (path == QLatin1String("add")) {
      click(button(QStringLiteral("&Add Items")));
    } else if (path == QLatin1String("edit")) {
      click(button(QStringLiteral("&View Item")));
    } else {
      otherWorkstation();
      QVERIFY(frame->actUnrelease->execute());
    }
    if (path == QLatin1String("add") || path == QLatin1String("edit")) {
      // The form tells it and stays up with what the officer gave.
      QCOMPARE(told.size(), 1);
      QVERIFY2(told.first().contains(message), qPrintable(told.first()));
      QVERIFY(formUp);
    } else {
      QVERIFY2(!boxes.texts().isEmpty() && boxes.texts().last().contains(message), qPrintable(boxes.texts().join(u'|')));
      QCOMPARE(boxes.texts().filter(message).size(), 1);
    }
    // Nothing written.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE BOOKNO = :b"), {{"b", book}}).toInt(), items);
    QCOMPARE(item(chosen, "CONTAINERID"), container);
    QCOMPARE(item(chosen, "RELEASE"), released);
    QCOMPARE(changeRows(), logRows);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KRPITEMS WHERE LOCKEY = 1 AND CONTAINERID = 3 AND BOOKNO = :b "
                                   "AND IFNULL(RELEASE, 0) = 0"),
                    {{"b", book}})
                 .toInt(),
             0);
    QCOMPARE(available(3), meanwhile == QLatin1String("filled") ? 0 : 1);
    // The window shows the item as stored; no item lock is left.
    const int row = rowOf(chosen);
    QVERIFY(row >= 0);
    QCOMPARE(dm().qryPropItems.valueAt(row, dm().qryPropItems.fieldByName(QStringLiteral("CONTAINERID")).index()).toInt(),
             container.toInt());
    QCOMPARE(itemLockTables(), 0);
  }

  // A container two bookings share (stored so before) stays in use while
  // the other booking's property is in it: releasing this booking's last
  // item there leaves it unavailable.
  void releaseLeavesASharedContainerInUse() {
    own(QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1 WHERE BOOKNO = :b AND PROPERTYNO = 'PROP0001' AND PROPITEMNO IN "
                       "('PROPITEM0002', 'PROPITEM0007')"),
        {{"b", book}});
    anotherBookingFills(1);
    hostFrame();
    mark({"PROPITEM0001"});
    answerDialogs();
    hv::ui::ScopedMessageResponder boxes({hv::ui::mrYes});
    QVERIFY(frame->actReleaseSelectedItem->execute());
    QCOMPARE(item("PROPITEM0001", "RELEASE").toInt(), 1);
    QCOMPARE(audits(QStringLiteral("Release Property Items Record")), 1);
    QCOMPARE(available(1), 0);
  }

  // The items grid's "Release To" cell in a window that shows the item
  // unreleased after another workstation released it, or the whole group:
  // the pick is refused with one message, the stored release stays, no
  // audit row, and the grid shows the item as stored.
  void releaseToCellActsOnTheRowsAsStored_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");
    QTest::newRow("item released")
        << "UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'ROE, RICHARD', RELEASETOMNI = 'MNI-ROE' WHERE BOOKNO = :b "
           "AND PROPERTYNO = 'PROP0001' AND PROPITEMNO = 'PROPITEM0001'"
        << "Record can't be altered.\r\nThe property item has been released. Nothing was saved.";
    QTest::newRow("group released")
        << "UPDATE KRIPROP SET PROPRELEASE = 1, RELEASETONAME = 'ROE, RICHARD' WHERE BOOKNO = :b AND PROPERTYNO = "
           "'PROP0001'"
        << "Record can't be altered.\r\nProperty record has been returned to inmate or released to a relative.";
  }
  void releaseToCellActsOnTheRowsAsStored() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    const QString person = relativeInTheIndex();
    hv::test::LoadedDouble search(s->karrow().suite().installTestLibrary(QStringLiteral("Ravlin.so")), true);
    search.fn<void (*)(const char *)>("TestDouble_SetAnswer")(person.toUtf8().constData());
    hostFrame();
    // The other workstation, through a connection of its own.
    {
      hv::db::Connection other;
      other.setConnectionString(s->karrow().suite().connectionString(QStringLiteral("JAIL")));
      hv::test::ownSql([&] { return other.execute(meanwhile, {{QStringLiteral("b"), book}}); });
    }
    const QVariant name = item("PROPITEM0001", "RELEASENAME"), number = item("PROPITEM0001", "RELEASETOMNI"),
                   released = item("PROPITEM0001", "RELEASE");
    const int logRows = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    hv::ui::DataGrid *grid = frame->grdItems;
    const QModelIndex cell =
        grid->model()->index(rowOf("PROPITEM0001"), grid->columnOfField(QStringLiteral("RELEASENAME")));
    grid->scrollTo(cell);
    hv::ui::ScopedMessageResponder boxes;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCOMPARE(search.intOf("TestDouble_Calls"), 1);
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(item("PROPITEM0001", "RELEASENAME"), name);
    QCOMPARE(item("PROPITEM0001", "RELEASETOMNI"), number);
    QCOMPARE(item("PROPITEM0001", "RELEASE"), released);
    QCOMPARE(audits(QStringLiteral("Release Property Items Record")), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logRows);
    QVERIFY(dm().qryPropItems.state() == hv::db::DataSetState::Browse);
    QCOMPARE(grid->model()->index(rowOf("PROPITEM0001"), cell.column()).data().toString().trimmed(),
             name.toString().trimmed());
    QCOMPARE(itemLockTables(), 0);
  }

  // Print Property Report on a new group not yet saved finds no group:
  // told so, and nothing is recorded as printed.
  void printOfAGroupNotYetSaved() {
    const int printed = audits(QStringLiteral("Print Property"));
    QStringList told;
    hv::test::whenModal([&](QWidget *d) {
      auto *f = d->findChild<TfraPropertyRec *>();
      QVERIFY(f);
      {
        hv::ui::ScopedMessageResponder boxes;
        QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Print Property Report")), Qt::LeftButton);
        told = boxes.texts();
      }
      hv::ui::ScopedMessageResponder closing({hv::ui::mrNo});
      QTest::mouseClick(hv::test::findButton(d, QStringLiteral("&Cancel")), Qt::LeftButton);
    });
    hv::ui::ScopedMessageResponder adding({hv::ui::mrYes});
    QVERIFY(w->actAddProperty->execute());
    QCOMPARE(told, QStringList{QStringLiteral("No property was found for this inmate.")});
    QCOMPARE(audits(QStringLiteral("Print Property")), printed);
    QCOMPARE(audits(QStringLiteral("Inmate Reports, Property")), 0);
  }

  // The report of the group from the frame, and of every group from the
  // record view's report menu.
  void propertyReport() {
    own(QStringLiteral("UPDATE KRPITEMS SET DESCRIPTION = '' WHERE BOOKNO = :b AND PROPITEMNO = 'PROPITEM0007' AND "
                       "PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    // An item handed to a person with a long name: the receipt names him
    // whole.
    own(QStringLiteral("UPDATE KRPITEMS SET RELEASE = 1, RELEASENAME = 'DOE, MARY O''HARA' WHERE BOOKNO = :b AND "
                       "PROPITEMNO = 'PROPITEM0001' AND PROPERTYNO = 'PROP0001'"),
        {{"b", book}});
    hostFrame();
    PreviewCatcher catcher;
    catcher.shot = QStringLiteral("property-report");
    click(button(QStringLiteral("&Print Property Report")));
    QCOMPARE(catcher.texts.size(), 1);
    const QString one = catcher.texts.first();
    for (const char *t : {"Property Report", "PROP0001", "Kept By Inmate", "Inmate Account", "No description available.",
                          "Bag A-1", "JEWELRY", "taken from me at booking"})
      QVERIFY2(one.contains(QLatin1String(t)), t);
    QVERIFY(!one.contains(QStringLiteral("PROP0002")));
    QVERIFY2(QString(one).replace(u'\n', u' ').contains(QStringLiteral("DOE, MARY O'HARA")), qPrintable(one));
    QVERIFY2(!one.contains(QChar(0x2026)), qPrintable(one));
    QCOMPARE(audits(QStringLiteral("Inmate Reports, Property")), 1);
    QCOMPARE(audits(QStringLiteral("Print Property")), 1);
    // All groups: one of them released, so the released paragraph.
    w->Property1Click();
    QCOMPARE(catcher.texts.size(), 2);
    QVERIFY(catcher.texts.at(1).contains(QStringLiteral("PROP0002")));
    QVERIFY(catcher.texts.at(1).contains(QStringLiteral("was returned to the person named")));
  }

  void reportWithoutProperty() {
    own(QStringLiteral("DELETE FROM KRIPROP WHERE BOOKNO = :b"), {{"b", book}});
    PreviewCatcher catcher;
    hv::ui::ScopedMessageResponder boxes;
    w->Property1Click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No property was found for this inmate.")});
    QVERIFY(catcher.texts.isEmpty());
    QCOMPARE(audits(QStringLiteral("Inmate Reports, Property")), 0);
  }
};

QTEST_MAIN(TestPropertyFrame)
#include "test_propertyframe.moc"
