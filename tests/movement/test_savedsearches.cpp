// Saved searches on the demo suite, through the list and the search
// frame: saving as the first free "Search n", renaming in place (refused
// for a name in use), reopening with the controls as they were, deleting
// by the search's key, and the rows of one officer and one program only.
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include "foundation/access/dmaccess.h"
#include "foundation/db/nvdatasets.h"
#include "frames_fixture.h"
#include "movement/dmMove.h"
#include "movement/faHalvernSearch.h"
#include "movement/faSavedSearches.h"
#include "platform/db/dberror.h"
#include "platform/ui/action.h"
#include "platform/ui/messagebox.h"
#include "support/uitest.h"
#include "support/testsql.h"

using namespace hv::movement;
using frames_test::MovementSuite;

namespace {

// Collects the item texts in list order, so a comparison against a QStringList checks the order of
// the items as well as their names.
QStringList captions(const QListWidget *list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

// Matches the whole text and is case-sensitive. When several items share the text, the first is
// returned; when none does, the result is null and callers must check it.
QListWidgetItem *itemNamed(const QListWidget *list, const QString &name) {
  const auto found = list->findItems(name, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.front();
}

// QVERIFY2 inside this void helper only returns from the helper. A missing name is recorded as a
// failure, but the calling test keeps running with the old current item.
void select(QListWidget *list, const QString &name) {
  QListWidgetItem *item = itemNamed(list, name);
  QVERIFY2(item, qPrintable(name));
  list->setCurrentItem(item);
}

// Types a new name into the open in-place editor and presses Enter.
void typeName(TfraSavedSearches &f, const QString &name) {
  // The in-place editor is found through keyboard focus, so the window must be active and the
  // rename must already be open. The ancestor check rejects a focused line edit of the search
  // frame.
  auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
  QVERIFY2(editor && f.lvSavedSearches->isAncestorOf(editor), "the name is being edited in place");
  // Selecting all first makes the typed text replace the current name instead of being inserted
  // into it.
  editor->selectAll();
  QTest::keyClicks(editor, name);
  QTest::keyClick(editor, Qt::Key_Return);
  // Lets the end of the edit be handled before the caller looks at the list or the table.
  hv::test::runEventLoop(30);
}

}  // namespace

// init empties SavedSearches and signs in DEMO_FA before every test. Each test therefore sees only
// the rows it inserts or saves itself, and rows() can be compared with whole lists.
class TestSavedSearches : public QObject {
  Q_OBJECT
  std::unique_ptr<MovementSuite> suite_;
  // Changing the user through this object is what the saved-searches frame follows;
  // oneOfficerOneProgram shows its list reloading without being asked.
  std::unique_ptr<TdtmAccess> access_;
  // Expected ProgramName of every saved row: the upper-cased base name of the test executable, for
  // example "TEST_SAVEDSEARCHES".
  QString program_;

  // The window owns both frames as children, so destroying a Frames deletes the whole arrangement
  // at the end of each test.
  struct Frames {
    QWidget window;
    TfraHalvernSearch *search = nullptr;
    TfraSavedSearches *saved = nullptr;
  };
  // Builds the pair as the two frames are meant to work together. The search frame's save goes to
  // the list's SaveSearch, and the list's open goes back to the frame's SetSearchString.
  std::unique_ptr<Frames> newFrames() {
    auto f = std::make_unique<Frames>();
    auto *layout = new QHBoxLayout(&f->window);
    f->search = new TfraHalvernSearch(&f->window);
    f->saved = new TfraSavedSearches(&f->window);
    layout->addWidget(f->search, 3);
    layout->addWidget(f->saved, 1);
    f->search->FilterList().SetResultsLimit(0);
    f->search->OnSaveSearch = [s = f->saved](const QString &state, const QString &summary) { s->SaveSearch(state, summary); };
    f->saved->OnOpenSearch = [s = f->search](const QString &state) { s->SetSearchString(state); };
    // The movement query is shared through dtmMove. It is closed before its UserFilter macro is
    // emptied, so these searches carry no extra condition.
    dtmMove->qryMove.close();
    dtmMove->qryMove.macroByName(QStringLiteral("UserFilter")).value = QString();
    f->window.resize(1100, 280);
    f->window.show();
    f->window.activateWindow();
    // typeName and the Enter key need focus, which needs an active window. A failure here only
    // warns, and the focus checks later fail with clearer messages.
    if (!QTest::qWaitForWindowActive(&f->window)) qWarning("window not active");
    return f;
  }
  void signIn(const QString &user) { access_->SetUserName(user, true); }
  // Rows of the saved-searches table, as "perno/program/name".
  QStringList rows() {
    QStringList r;
    for (const auto &row : suite_->empmast()
                               .select(QStringLiteral("SELECT PerNo, ProgramName, SearchName FROM SavedSearches"))
                               .rows)
      r << row.value(0).toString() + u'/' + row.value(1).toString() + u'/' + row.value(2).toString();
    r.sort();
    return r;
  }
  // The static counter lives across tests, so keys never repeat even though init empties the
  // table. The first call makes "TESTKEY00000000000001": 14 digits, zero-padded. The default state
  // "00" is a name-page state with no filters.
  void insertRow(const QString &perNo, const QString &program, const QString &name, const QString &state = QStringLiteral("00")) {
    static int n = 0;
    suite_->empmast().execute(QStringLiteral("INSERT INTO SavedSearches (UniqueKey, ProgramName, PerNo, SearchName, "
                                             "SearchState, SearchSummary) VALUES (:k, :p, :n, :s, :st, :su)"),
                              {{QStringLiteral("k"), QStringLiteral("TESTKEY%1").arg(++n, 14, 10, QLatin1Char('0'))},
                               {QStringLiteral("p"), program},
                               {QStringLiteral("n"), perNo},
                               {QStringLiteral("s"), name},
                               {QStringLiteral("st"), state},
                               {QStringLiteral("su"), QStringLiteral("NAME SEARCH")}});
  }
 private slots:
  // completeBaseName drops the file's extension before upper-casing, so the program name has no
  // suffix.
  void initTestCase() {
    suite_ = std::make_unique<MovementSuite>();
    access_ = std::make_unique<TdtmAccess>();
    program_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
  }
  void cleanupTestCase() {
    access_.reset();
    suite_.reset();
  }
  void init() {
    suite_->empmast().execute(QStringLiteral("DELETE FROM SavedSearches"));
    signIn(QStringLiteral("DEMO_FA"));
  }

  // Saved, renamed, reopened with the controls as they were, deleted.
  void savedRenamedReopenedDeleted() {
    auto f = newFrames();
    // DEMO_FA, signed in by init, is officer 9001 throughout these tests.
    QCOMPARE(f->saved->PerNo(), QStringLiteral("9001"));
    QCOMPARE(f->saved->ProgramName(), program_);
    QVERIFY(captions(f->saved->lvSavedSearches).isEmpty());
    int completed = 0;
    // Counts finished searches, so a test can tell a rename from a reopening.
    f->search->OnSearchComplete = [&] { ++completed; };

    // A real last name from the demo, so the reopened search below finds rows.
    const QString name = MovementSuite::scalar(suite_->jail(), QStringLiteral("SELECT TOP 1 LNAME FROM KARROW ORDER BY LNAME")).toString();
    f->search->edtLastName->setText(name);
    f->search->ckIncludeAKAs->click();
    // The table is empty, so the first free name is "Search 1". The row is written at once, before
    // any rename.
    f->search->actSave->execute();
    QCOMPARE(captions(f->saved->lvSavedSearches), QStringList{QStringLiteral("Search 1")});
    QCOMPARE(rows(), QStringList{QStringLiteral("9001/%1/Search 1").arg(program_)});
    // The new search's name is open for renaming.
    typeName(*f->saved, QStringLiteral("Aliases too"));
    // The same Enter that ends the in-place edit must not also reach the list as an open.
    QCOMPARE(completed, 0);  // Enter ended the rename and opened nothing
    QCOMPARE(captions(f->saved->lvSavedSearches), QStringList{QStringLiteral("Aliases too")});
    QCOMPARE(rows(), QStringList{QStringLiteral("9001/%1/Aliases too").arg(program_)});
    // The tooltip carries the saved summary. It shows the page heading "NAME SEARCH" and the value
    // typed.
    QVERIFY(f->saved->lvSavedSearches->item(0)->toolTip().contains(QStringLiteral("NAME SEARCH")));
    QVERIFY(f->saved->lvSavedSearches->item(0)->toolTip().contains(name));

    // Another search, from the Status page.
    f->search->pcSearch->setCurrentWidget(f->search->tsStatus);
    // This second search is saved from another page, so reopening must also switch pages.
    f->search->ckPending->click();
    f->search->actSave->execute();
    typeName(*f->saved, QStringLiteral("Pending"));
    QCOMPARE(captions(f->saved->lvSavedSearches), (QStringList{QStringLiteral("Aliases too"), QStringLiteral("Pending")}));

    // Reopened by Enter on the list: the controls come back and it searches.
    f->search->actClearAll->execute();
    f->search->pcSearch->setCurrentWidget(f->search->tsDateTime);
    select(f->saved->lvSavedSearches, QStringLiteral("Aliases too"));
    f->saved->lvSavedSearches->setFocus();
    // Enter on a focused list item opens it through OnOpenSearch and runs the search once.
    QTest::keyClick(f->saved->lvSavedSearches, Qt::Key_Return);
    QCOMPARE(completed, 1);
    // The frame returns to the page the search was saved from.
    QCOMPARE(f->search->pcSearch->currentWidget(), f->search->tsName);
    QCOMPARE(f->search->edtLastName->text(), name);
    QVERIFY(f->search->ckIncludeAKAs->isChecked());
    QVERIFY(!f->search->ckPending->isChecked());
    // The expected keys are the movements whose booking's last name, or one of that person's
    // aliases, starts with the name. This is the alias case restored.
    QCOMPARE(MovementSuite::uniqueKeys(dtmMove->qryMove),
             MovementSuite::column(suite_->jail(),
                                   QStringLiteral("SELECT M.UNIQUEKEY FROM KRMOVE M JOIN Karrow_KRHisto_View B ON M.BOOKNO = "
                                                  "B.BOOKNO WHERE B.LNAME LIKE '%1%' OR B.ECSOID IN (SELECT ECSOID FROM "
                                                  "MNI.dbo.MNI_AKA WHERE LNAME LIKE '%1%')")
                                       .arg(name)));
    // And by the pop-up menu.
    select(f->saved->lvSavedSearches, QStringLiteral("Pending"));
    // Opening from the pop-up menu takes the same path as Enter.
    f->saved->miOpen->trigger();
    QCOMPARE(completed, 2);
    QCOMPARE(f->search->pcSearch->currentWidget(), f->search->tsStatus);
    QVERIFY(f->search->ckPending->isChecked());
    // The last name set by the previous reopening is gone, so opening a state replaces the
    // controls rather than adding to them.
    QVERIFY(f->search->edtLastName->text().isEmpty());

    select(f->saved->lvSavedSearches, QStringLiteral("Aliases too"));
    // Deletion removes both the item and the row, leaving the other search as it was.
    f->saved->miDelete->trigger();
    QCOMPARE(captions(f->saved->lvSavedSearches), QStringList{QStringLiteral("Pending")});
    QCOMPARE(rows(), QStringList{QStringLiteral("9001/%1/Pending").arg(program_)});
  }

  // A save takes the first free "Search n", names compared in any case.
  void firstFreeName_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("saved");
    QTest::newRow("none") << QStringList{} << "Search 1";
    QTest::newRow("a gap") << QStringList{"Search 1", "Search 3"} << "Search 2";
    QTest::newRow("any case") << QStringList{"search 1", "SEARCH 2"} << "Search 3";
    QTest::newRow("only later ones") << QStringList{"Search 2", "Search 10"} << "Search 1";
  }
  void firstFreeName() {
    QFETCH(QStringList, existing);
    QFETCH(QString, saved);
    // The rows are inserted before the frames exist, so the list loads them on creation.
    for (const QString &n : existing) insertRow(QStringLiteral("9001"), program_, n);
    auto f = newFrames();
    f->search->actSave->execute();
    QVERIFY(itemNamed(f->saved->lvSavedSearches, saved));
    // The new search becomes the current item; that is the one opened for renaming.
    QCOMPARE(f->saved->lvSavedSearches->currentItem()->text(), saved);
    QVERIFY(rows().contains(QStringLiteral("9001/%1/%2").arg(program_, saved)));
  }

  // A name another search has (in any case) is refused.
  void renameToANameInUse() {
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("Search 1"));
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("Search 2"));
    auto f = newFrames();
    select(f->saved->lvSavedSearches, QStringLiteral("Search 2"));
    // Captures the message boxes from here on instead of showing them. requests() and texts() list
    // what was asked for.
    hv::ui::ScopedMessageResponder boxes;
    f->saved->miRename->trigger();
    // "search 1" differs from "Search 1" only in case and is still refused.
    typeName(*f->saved, QStringLiteral("search 1"));
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().front().kind, hv::ui::MsgKind::Error);
    QCOMPARE(boxes.texts().front(),
             QStringLiteral("A search with the name you specified already exists.\r\nSpecify a different search name."));
    // After the refusal, both the caption and the stored row keep "Search 2".
    QCOMPARE(captions(f->saved->lvSavedSearches), (QStringList{QStringLiteral("Search 1"), QStringLiteral("Search 2")}));
    QVERIFY(rows().contains(QStringLiteral("9001/%1/Search 2").arg(program_)));
  }

  // A name cannot be typed longer than the column that stores it, neither
  // right after saving nor on a rename.
  void nameFitsItsColumn_data() {
    QTest::addColumn<bool>("rename");
    QTest::newRow("after saving") << false;
    QTest::newRow("rename") << true;
  }
  void nameFitsItsColumn() {
    QFETCH(bool, rename);
    // The stored width is read from the table's own schema, so the expectation follows whatever
    // length the column has.
    const int width = suite_->empmast()
                          .select(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
                                                 "WHERE TABLE_NAME = 'SavedSearches' AND COLUMN_NAME = 'SearchName'"))
                          .rows.front()
                          .value(0)
                          .toInt();
    // A sanity bound, so the truncation check below is meaningful.
    QVERIFY(width > 10);
    if (rename) insertRow(QStringLiteral("9001"), program_, QStringLiteral("Search 1"));
    auto f = newFrames();
    if (rename) {
      select(f->saved->lvSavedSearches, QStringLiteral("Search 1"));
      f->saved->miRename->trigger();
    } else {
      f->search->actSave->execute();
    }
    // Installed after the save or rename began, so only boxes raised while typing the name are
    // counted.
    hv::ui::ScopedMessageResponder boxes;
    // Typing 25 characters more than fit. The editor must stop at the width, so both the row and
    // the caption hold exactly the first `width` letters, with no error box.
    const QString typed = QString(width + 25, u'N');
    typeName(*f->saved, typed);
    QVERIFY(boxes.texts().isEmpty());
    QCOMPARE(rows(), QStringList{QStringLiteral("9001/%1/%2").arg(program_, typed.left(width))});
    QCOMPARE(captions(f->saved->lvSavedSearches), QStringList{typed.left(width)});
  }

  // Only the signed-in officer's searches of the running program show.
  void oneOfficerOneProgram() {
    // Of the three rows, only the first has both officer 9001 and this program.
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("Mine"));
    insertRow(QStringLiteral("9002"), program_, QStringLiteral("Another officer's"));
    insertRow(QStringLiteral("9001"), QStringLiteral("BOOKING"), QStringLiteral("Another program's"));
    auto f = newFrames();
    QCOMPARE(captions(f->saved->lvSavedSearches), QStringList{QStringLiteral("Mine")});
    // After the sign-in changes to DEMO_LA (officer 9002), the list shows that officer's searches
    // without any explicit reload.
    signIn(QStringLiteral("DEMO_LA"));
    QCOMPARE(f->saved->PerNo(), QStringLiteral("9002"));
    QCOMPARE(captions(f->saved->lvSavedSearches), QStringList{QStringLiteral("Another officer's")});
    // Officer 9002 has no "Search n" yet in this program, so the save gets "Search 1" under 9002.
    // 9001's rows do not count.
    f->search->actSave->execute();
    QVERIFY(rows().contains(QStringLiteral("9002/%1/Search 1").arg(program_)));
    // Officer 9002 has no rows under BOOKING, so the list empties.
    f->saved->SetProgramName(QStringLiteral("BOOKING"));
    QVERIFY(captions(f->saved->lvSavedSearches).isEmpty());
    // Back to 9001 with the program still BOOKING, only the row inserted for that program shows.
    signIn(QStringLiteral("DEMO_FA"));
    QCOMPARE(captions(f->saved->lvSavedSearches), QStringList{QStringLiteral("Another program's")});
  }

  // Delete acts on the search the officer chose, wherever the refresh
  // before it puts that search; with nothing chosen it deletes nothing.
  void deleteByKey() {
    for (const char *n : {"Search 1", "Search 2", "Search 3"}) insertRow(QStringLiteral("9001"), program_, QLatin1String(n));
    auto f = newFrames();
    // With no selection and no current item, DeleteSelected must be a no-op. The row count proves
    // nothing was deleted.
    f->saved->lvSavedSearches->clearSelection();
    f->saved->lvSavedSearches->setCurrentItem(nullptr);
    f->saved->DeleteSelected();
    QCOMPARE(rows().size(), 3);
    select(f->saved->lvSavedSearches, QStringLiteral("Search 2"));
    // Meanwhile another workstation saves searches that sort first.
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("A first one"));
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("A second one"));
    // The refresh picks up the two new rows, and only the search with the chosen key is deleted.
    // That leaves four rows.
    f->saved->miDelete->trigger();
    QCOMPARE(captions(f->saved->lvSavedSearches),
             (QStringList{QStringLiteral("A first one"), QStringLiteral("A second one"), QStringLiteral("Search 1"),
                          QStringLiteral("Search 3")}));
    QVERIFY(!rows().contains(QStringLiteral("9001/%1/Search 2").arg(program_)));
    QCOMPARE(rows().size(), 4);
  }

  // A search deleted elsewhere before its rename ends: told, nothing
  // written; a name taken elsewhere meanwhile is refused.
  void renameMeetsOtherWorkstations() {
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("Search 1"));
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("Search 2"));
    auto f = newFrames();
    hv::ui::ScopedMessageResponder boxes;
    select(f->saved->lvSavedSearches, QStringLiteral("Search 2"));
    // "Court runs" exists only in the table, not in the loaded list. The refusal of "COURT RUNS"
    // therefore shows the name check reads the table and ignores case.
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("Court runs"));
    f->saved->RenameSearch(f->saved->lvSavedSearches->currentItem(), QStringLiteral("COURT RUNS"));
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("A search with the name you specified already exists.\r\nSpecify a different search name.")});
    select(f->saved->lvSavedSearches, QStringLiteral("Search 1"));
    // The row is removed in the database, while its item is still current in the list.
    suite_->empmast().execute(QStringLiteral("DELETE FROM SavedSearches WHERE SearchName = 'Search 1'"));
    boxes.clear();
    // RenameSearch reports the missing search by its old name and writes nothing. The list is then
    // reloaded from the table, so the stale item is gone.
    f->saved->RenameSearch(f->saved->lvSavedSearches->currentItem(), QStringLiteral("Renamed"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The saved search \"Search 1\" no longer exists.")});
    QCOMPARE(captions(f->saved->lvSavedSearches), (QStringList{QStringLiteral("Court runs"), QStringLiteral("Search 2")}));
    QCOMPARE(rows(), (QStringList{QStringLiteral("9001/%1/Court runs").arg(program_), QStringLiteral("9001/%1/Search 2").arg(program_)}));
  }

  // A save whose row cannot be written leaves no search in the list.
  void failedSaveLeavesNoItem() {
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("Search 1"));
    auto f = newFrames();
    // The trigger makes every insert into SavedSearches abort with the message "disk full".
    hv::test::ownSql([&] { return suite_->empmast().execute(QStringLiteral(
        "CREATE TRIGGER refuse_saves BEFORE INSERT ON SavedSearches BEGIN SELECT RAISE(ABORT, 'disk full'); END")); });
    bool failed = false;
    // SaveSearch lets the database error through to the caller. The message checked is the
    // trigger's own.
    try {
      f->saved->SaveSearch(QStringLiteral("00"), QStringLiteral("NAME SEARCH"));
    } catch (const hv::db::DbError &e) {
      failed = true;
      QVERIFY(e.message().contains(QStringLiteral("disk full")));
    }
    // The trigger is dropped before any check that could return early, so a failure here does not
    // break later saves.
    hv::test::ownSql([&] { return suite_->empmast().execute(QStringLiteral("DROP TRIGGER refuse_saves")); });
    QVERIFY(failed);
    QCOMPARE(captions(f->saved->lvSavedSearches), QStringList{QStringLiteral("Search 1")});
    QCOMPARE(rows().size(), 1);
    // The next save works and takes the free name.
    f->saved->SaveSearch(QStringLiteral("00"), QStringLiteral("NAME SEARCH"));
    QCOMPARE(captions(f->saved->lvSavedSearches), (QStringList{QStringLiteral("Search 1"), QStringLiteral("Search 2")}));
  }

  // Deleting a search another workstation is renaming fails on its lock.
  void deleteOfALockedSearch() {
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("Search 1"));
    auto f = newFrames();
    // A second connection and a data set in edit mode on the same rows play another workstation
    // holding the search.
    hv::db::Connection other;
    other.setConnectionString(suite_->suite().empmastConnectionString());
    TNvMSQuery elsewhere;
    elsewhere.setConnection(&other);
    elsewhere.setSqlText(QStringLiteral("SELECT UniqueKey, SearchName FROM SavedSearches"));
    elsewhere.open();
    elsewhere.edit();
    select(f->saved->lvSavedSearches, QStringLiteral("Search 1"));
    bool locked = false;
    try {
      // The delete throws ENvDBLockError, and the item stays in the list.
      f->saved->DeleteSelected();
    } catch (const ENvDBLockError &) {
      locked = true;
    }
    QVERIFY(locked);
    QCOMPARE(captions(f->saved->lvSavedSearches), QStringList{QStringLiteral("Search 1")});
    // Once the other edit is cancelled, the same delete goes through and the table is empty.
    elsewhere.cancel();
    f->saved->DeleteSelected();
    QVERIFY(rows().isEmpty());
  }

  // Without a connection (a mobile terminal) the list is empty and a save
  // fails without leaving an item.
  void withoutConnection() {
    insertRow(QStringLiteral("9001"), program_, QStringLiteral("Search 1"));
    auto f = newFrames();
    // With no connection, LoadSearchList shows nothing even though a row for this officer exists.
    f->saved->SetConnection(nullptr);
    f->saved->LoadSearchList();
    QVERIFY(captions(f->saved->lvSavedSearches).isEmpty());
    // A save without a connection throws DbError and must not leave a half-made item behind.
    QVERIFY_THROWS_EXCEPTION(hv::db::DbError, f->saved->SaveSearch(QStringLiteral("00"), QString()));
    QVERIFY(captions(f->saved->lvSavedSearches).isEmpty());
  }

  void visibilityAndColours() {
    auto f = newFrames();
    QAction item;
    // The frame takes over the menu item's caption and its trigger. The caption shows the action
    // the next trigger performs.
    f->saved->SetShowHideSavedSearchesMenuItem(&item);
    QCOMPARE(item.text(), QStringLiteral("Hide Saved Sea&rches"));
    // Each trigger flips both the frame's own Visible() flag and the widget's visibility.
    item.trigger();
    QVERIFY(!f->saved->Visible() && !f->saved->isVisible());
    QCOMPARE(item.text(), QStringLiteral("Show Saved Sea&rches"));
    item.trigger();
    QVERIFY(f->saved->Visible() && f->saved->isVisible());
    // By default the list is drawn white on black. SetUseWindowsFontsAndColors(true) switches it
    // to the application's palette for a list widget.
    const QPalette p = f->saved->lvSavedSearches->palette();
    QCOMPARE(p.color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(p.color(QPalette::Text), QColor(Qt::white));
    f->saved->SetUseWindowsFontsAndColors(true);
    QCOMPARE(f->saved->lvSavedSearches->palette().color(QPalette::Base),
             QApplication::palette(f->saved->lvSavedSearches).color(QPalette::Base));
  }

  // Builds three named searches and reopens the status one, so the picture shows the list beside a
  // frame with its boxes ticked.
  void screenshot() {
    auto f = newFrames();
    f->search->edtLastName->setText(QStringLiteral("SMITH"));
    f->search->actSave->execute();
    typeName(*f->saved, QStringLiteral("Smiths"));
    f->search->pcSearch->setCurrentWidget(f->search->tsStatus);
    f->search->ckPending->click();
    f->search->ckEscapeRisk->click();
    f->search->actSave->execute();
    typeName(*f->saved, QStringLiteral("Pending escape risks"));
    f->search->pcSearch->setCurrentWidget(f->search->tsLocation);
    f->search->actSave->execute();
    typeName(*f->saved, QStringLiteral("Court runs"));
    f->window.resize(1020, 240);
    select(f->saved->lvSavedSearches, QStringLiteral("Pending escape risks"));
    f->saved->miOpen->trigger();
    hv::test::saveScreenshot(&f->window, QStringLiteral("saved-searches"));
  }
};

// QTEST_MAIN creates the QApplication that the widget tests need before running every private
// slot.
QTEST_MAIN(TestSavedSearches)
#include "test_savedsearches.moc"
