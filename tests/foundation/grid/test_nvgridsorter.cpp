// The grid sorter through a real grid: title clicks sort the grid's query,
// a second click reverses every item, alternative definitions stand for
// group titles, and a column that cannot be sorted says so.
#include <QHeaderView>
#include <QTest>

#include "foundation/db/dbhelpers.h"
#include "support/testsql.h"
#include "foundation/grid/nvgridsorter.h"
#include "platform/db/sqlitebackend.h"
#include "platform/ui/messagebox.h"

using hv::db::DataSet;
using hv::ui::DataColumn;
using hv::ui::DataGrid;

namespace {

// An alternative sort definition in the form label=expression. Its expression ends in DESC, so
// applying it as written sorts newest first, which the "schedule applied as written" row expects
// as the order text.
const QString kSchedule = QStringLiteral("Schedule=dbo.JustTHeDate(M.SCHMOVDATE)+dbo.JustTheTime(M.SCHMOVTIME) DESC");

}  // namespace

// One SQLite database serves the whole case, while every test function gets a fresh query and
// grid. Each test therefore starts from the query's own ORDER BY M.MOVENO, which GetOrderByTrimmed
// reads back as "M.MOVENO" while nothing is sorted.
class TestNvGridSorter : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // Members are destroyed in reverse order: grid, then the query, then the connection, and only
  // then the temporary folder that holds the database file.
  std::unique_ptr<hv::db::Connection> conn;
  std::unique_ptr<DataSet> ds;
  std::unique_ptr<DataGrid> grid;

  // Clicks a title by field name. When no column shows that field, it clicks the group band of the
  // first column whose groupTitle matches. Points are given in the header viewport, where
  // titleRect and groupTitleRect are measured.
  void click(const QString &name) {
    QWidget *titles = grid->horizontalHeader()->viewport();
    const int col = grid->columnOfField(name);
    if (col >= 0) {
      QTest::mouseClick(titles, Qt::LeftButton, {}, grid->titleRect(col).center());
      return;
    }
    // The loop stops at the first match, so "Schedule" clicks the band above SCHMOVDATE and "Name"
    // the band above LNAME.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
      if (grid->columns().at(c).groupTitle == name) {
        // Above the column's own title (the band's middle may be a border).
        const QPoint at(grid->titleRect(c).center().x(), grid->groupTitleRect(c).center().y());
        // x comes from the column's own title, which keeps the click inside that column; y comes
        // from the group band.
        QTest::mouseClick(titles, Qt::LeftButton, {}, at);
        return;
      }
    // QFAIL only returns from this helper; the failure is recorded and the calling test goes on.
    QFAIL("no such title");
  }

 private slots:
  // Runs once for the case. Worked orders from these rows: LNAME ascending puts an ADAMS first and
  // descending puts CLARK (MOV0004) first; adding FNAME puts ADAMS, ANNE (MOV0003) first; DEST
  // descending starts with TRANSFER (MOV0004).
  void initTestCase() {
    const QString file = dir.filePath(QStringLiteral("JAIL.db"));
    hv::db::createSqliteDatabase(file);
    conn = std::make_unique<hv::db::Connection>();
    conn->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file);
    hv::test::ownSql([&] {
      conn->execute(QStringLiteral("CREATE TABLE KRMOVE (MOVENO varchar(15), LNAME varchar(30), FNAME varchar(20),"
                                   " SCHMOVDATE datetime, SCHMOVTIME datetime, DEST varchar(40), COMMENTS text,"
                                   " UNIQUEKEY varchar(22) PRIMARY KEY)"));
    });
    // MOV0004 has NULL date and time, and two rows have NULL comments.
    conn->execute(QStringLiteral(
        "INSERT INTO KRMOVE VALUES"
        " ('MOV0001', 'BAKER', 'MARY', '2026-03-02 00:00:00', '1900-01-01 13:15:00', 'COURT', 'x', 'K1'),"
        " ('MOV0002', 'ADAMS', 'JOHN', '2026-03-01 00:00:00', '1900-01-01 09:30:00', 'CLINIC', 'y', 'K2'),"
        " ('MOV0003', 'ADAMS', 'ANNE', '2026-03-04 00:00:00', '1900-01-01 08:00:00', 'COURT', NULL, 'K3'),"
        " ('MOV0004', 'CLARK', 'ALEX', NULL, NULL, 'TRANSFER', NULL, 'K4')"));
  }

  // The SQL is given as three lines with ORDER BY last, so the sorter has an ORDER BY clause to
  // rewrite.
  void init() {
    ds = std::make_unique<DataSet>();
    ds->setObjectName(QStringLiteral("qryMove"));
    ds->setConnection(conn.get());
    ds->setSql({QStringLiteral("SELECT M.*, CONCAT(M.LNAME, ', ', M.FNAME) AS FullName"), QStringLiteral("FROM KRMOVE M"),
                QStringLiteral("ORDER BY M.MOVENO")});
    ds->open();
    grid = std::make_unique<DataGrid>();
    grid->setDataSet(ds.get());
    // Two title lines give the group titles "Schedule" and "Name" a band of their own above the
    // column titles.
    grid->setTitleLines(2);
    // Each column takes a field, a width, a title and an optional group title. COMMENTS is the
    // text column that the refusal rows click.
    grid->setColumns({DataColumn(QStringLiteral("SCHMOVDATE"), 11, QStringLiteral("Date"), QStringLiteral("Schedule")),
                      DataColumn(QStringLiteral("SCHMOVTIME"), 11, QStringLiteral("Time"), QStringLiteral("Schedule")),
                      DataColumn(QStringLiteral("LNAME"), 12, QStringLiteral("Last"), QStringLiteral("Name")),
                      DataColumn(QStringLiteral("FNAME"), 12, QStringLiteral("First"), QStringLiteral("Name")),
                      DataColumn(QStringLiteral("DEST"), 12, QStringLiteral("Destination")),
                      DataColumn(QStringLiteral("COMMENTS"), 12, QStringLiteral("Comments")),
                      DataColumn(QStringLiteral("MOVENO"), 10, QStringLiteral("Move No"))});
    // The grid is shown and exposed so that header clicks reach it and title rectangles have real
    // geometry.
    grid->resize(900, 200);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
  }
  // The grid goes before the query it points at.
  void cleanup() {
    grid.reset();
    ds.reset();
  }

  void titleClicksSort_data() {
    QTest::addColumn<QStringList>("altSortDefs");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("initial");  // SetSortOrder(initial, ascending) before the clicks
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("orderBy");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("firstMove");  // empty: the query stays closed
    QTest::addColumn<QString>("message");
    const QStringList none;
    const QStringList moveGrid{QStringLiteral("Name=FullName"), kSchedule,
                               QStringLiteral("Event=dbo.JustTHeDate(DATE)+dbo.JustTheTime(TIME) DESC")};
    const QString refused = QStringLiteral("This column cannot be sorted.");
    // One click on LNAME gives LNAME ascending, and the first row read is MOV0002.
    QTest::newRow("a field") << none << "" << "" << QStringList{"LNAME"} << "LNAME" << "LNAME" << false << "MOV0002" << "";
    // A second click on the same title gives LNAME DESC, which puts CLARK, MOV0004, first.
    QTest::newRow("the same title again reverses") << none << "" << "" << QStringList{"LNAME", "LNAME"} << "LNAME DESC"
                                                   << "LNAME" << true << "MOV0004" << "";
    QTest::newRow("a third click is ascending again")
        << none << "" << "" << QStringList{"LNAME", "LNAME", "LNAME"} << "LNAME" << "LNAME" << false << "MOV0002" << "";
    QTest::newRow("another title starts ascending")
        << none << "" << "" << QStringList{"LNAME", "LNAME", "DEST"} << "DEST" << "DEST" << false << "MOV0002" << "";
    // The secondary items follow the clicked field, with the blank after each comma dropped:
    // "LNAME,FNAME,MOVENO DESC". ADAMS, ANNE (MOV0003) comes first.
    QTest::newRow("secondary items follow") << none << "FNAME, MOVENO DESC" << "" << QStringList{"LNAME"}
                                            << "LNAME,FNAME,MOVENO DESC" << "LNAME" << false << "MOV0003" << "";
    // Each secondary item is flipped as well: FNAME becomes FNAME DESC, and MOVENO DESC becomes
    // MOVENO ASC.
    QTest::newRow("reversing reverses secondary items too")
        << none << "FNAME, MOVENO DESC" << "" << QStringList{"LNAME", "LNAME"} << "LNAME DESC,FNAME DESC,MOVENO ASC"
        << "LNAME" << true << "MOV0004" << "";
    // No clicks are made; SetSortOrder("Schedule", false) applies the definition's text unchanged,
    // DESC included, yet SortDescending stays false.
    QTest::newRow("schedule applied as written, newest first")
        << moveGrid << "" << "Schedule" << QStringList{}
        << "dbo.JustTHeDate(M.SCHMOVDATE)+dbo.JustTheTime(M.SCHMOVTIME) DESC" << "Schedule" << false << "" << "";
    // The click on the group band toggles the sort. The expected text is upper-cased with DESC
    // turned to ASC, and SortDescending becomes true.
    QTest::newRow("schedule group title toggles to ascending, upper case")
        << moveGrid << "" << "Schedule" << QStringList{"Schedule"}
        << "DBO.JUSTTHEDATE(M.SCHMOVDATE)+DBO.JUSTTHETIME(M.SCHMOVTIME) ASC" << "Schedule" << true << "" << "";
    // The "Name" band resolves through Name=FullName. "ADAMS, ANNE" sorts first, so the first row
    // is MOV0003, and the label is the definition's name.
    QTest::newRow("name group title sorts by the full name")
        << moveGrid << "" << "" << QStringList{"Name"} << "FullName" << "Name" << false << "MOV0003" << "";
    // A label in brackets becomes the display label; the text after the bracket is the expression.
    QTest::newRow("label in brackets") << QStringList{QStringLiteral("Name=[Full name]LNAME, FNAME")} << "" << ""
                                       << QStringList{"Name"} << "LNAME, FNAME" << "Full name" << false << "MOV0003" << "";
    // A definition keyed by a field name replaces that field's plain sort. Two clicks reverse both
    // items, and TRANSFER (MOV0004) comes first.
    QTest::newRow("a definition named like a field takes the field's label")
        << QStringList{QStringLiteral("DEST=DEST, MOVENO")} << "" << "" << QStringList{"DEST", "DEST"}
        << "DEST DESC,MOVENO DESC" << "DEST" << true << "MOV0004" << "";
    // The refused click leaves the query's own order and an empty label, and raises one
    // information box.
    QTest::newRow("a memo column cannot be sorted")
        << none << "" << "" << QStringList{"COMMENTS"} << "M.MOVENO" << "" << false << "MOV0001" << refused;
    // The earlier LNAME sort survives the refused click.
    QTest::newRow("a refused column keeps the order")
        << none << "" << "" << QStringList{"LNAME", "COMMENTS"} << "LNAME" << "LNAME" << false << "MOV0002" << refused;
  }

  void titleClicksSort() {
    QFETCH(QStringList, altSortDefs);
    QFETCH(QString, secondary);
    QFETCH(QString, initial);
    QFETCH(QStringList, clicks);
    QFETCH(QString, orderBy);
    QFETCH(QString, label);
    QFETCH(bool, descending);
    QFETCH(QString, firstMove);
    QFETCH(QString, message);

    // The embedded suite does not run date arithmetic written with "+":
    // the schedule's order is checked as text on the closed query.
    if (firstMove.isEmpty()) ds->close();
    // The sorter gets no owner and is attached to the grid. The next two checks show it picks up
    // the grid's data set and turns on title buttons.
    TNvGridSorter sorter(nullptr, grid.get());
    QCOMPARE(sorter.DataSet(), ds.get());
    QVERIFY(grid->titleButtons());
    sorter.AltSortDefs = altSortDefs;
    sorter.SecondarySortFields = secondary;
    int before = 0, after = 0;
    sorter.BeforeSort = [&before](TNvGridSorter &) { ++before; };
    sorter.AfterSort = [&after](TNvGridSorter &) { ++after; };
    // The initial order is applied before any click and is counted once in AfterSort.
    if (!initial.isEmpty()) sorter.SetSortOrder(initial, false);
    // Records the message boxes raised while it lives, so the refusal text can be compared.
    hv::ui::ScopedMessageResponder answers;
    for (const QString &c : clicks) click(c);

    QCOMPARE(GetOrderByTrimmed(ds.get()), orderBy);
    QCOMPARE(sorter.SortFieldDisplayLabel(), label);
    QCOMPARE(sorter.SortDescending(), descending);
    // SortExpression is compared only when something was actually sorted; a refused first click
    // leaves no label.
    if (!label.isEmpty()) QCOMPARE(sorter.SortExpression(), orderBy);
    if (!firstMove.isEmpty()) {
      QVERIFY(ds->active());
      QCOMPARE(ds->fieldByName(QStringLiteral("MOVENO")).asString(), firstMove);
      // The reopened query is read from its first row, and the grid's current row follows it.
      QCOMPARE(grid->currentIndex().row(), 0);
    }
    QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) QCOMPARE(answers.requests().first().kind, hv::ui::MsgKind::Information);
    // BeforeSort runs for every click, refused ones included.
    QCOMPARE(before, int(clicks.size()));
    // Worked: "a refused column keeps the order" gives 2 clicks, no initial order and one refusal,
    // so 1. The schedule toggle row gives 1 click plus 1 initial, so 2.
    QCOMPARE(after, int(clicks.size()) + (initial.isEmpty() ? 0 : 1) - int(message.isEmpty() ? 0 : 1));
    // The arrow shows on the sorted column only (none for a group title).
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
      // The arrow belongs to the column whose field matches SortFieldName, compared without case.
      // A group title's name matches no field, so every column expects -1.
      const bool sorted = grid->columns().at(c).fieldName.compare(sorter.SortFieldName(), Qt::CaseInsensitive) == 0;
      const int image = sorted ? (descending ? TNvGridSorter::SORT_DESCENDING : TNvGridSorter::SORT_ASCENDING) : -1;
      QCOMPARE(grid->titleImageOf(c), image);
    }
  }

  // A title click while a row of the list is being edited or added reads
  // nothing again: the officer is told, the typed value stays pending and
  // the order stays as it was.
  void titleClickKeepsAPendingEdit_data() {
    QTest::addColumn<bool>("inserting");
    QTest::newRow("edit") << false;
    QTest::newRow("insert") << true;
  }
  void titleClickKeepsAPendingEdit() {
    QFETCH(bool, inserting);
    TNvGridSorter sorter(nullptr, grid.get());
    int after = 0;
    sorter.AfterSort = [&after](TNvGridSorter &) { ++after; };
    if (inserting) {
      // A new row with a key of its own makes an accidental post visible to the count query below.
      ds->append();
      ds->fieldByName(QStringLiteral("UNIQUEKEY")).setAsString(QStringLiteral("K9"));
    } else {
      ds->edit();
    }
    ds->fieldByName(QStringLiteral("DEST")).setAsString(QStringLiteral("TYPED"));
    hv::ui::ScopedMessageResponder answers;
    click(QStringLiteral("LNAME"));
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("The list cannot be sorted while a record in it is being "
                                                         "edited. Save or cancel the record first.")});
    QCOMPARE(answers.requests().first().kind, hv::ui::MsgKind::Information);
    // The click leaves the record in its editing state.
    QCOMPARE(ds->state(), inserting ? hv::db::DataSetState::Insert : hv::db::DataSetState::Edit);
    QCOMPARE(ds->fieldByName(QStringLiteral("DEST")).asString(), QStringLiteral("TYPED"));
    QCOMPARE(GetOrderByTrimmed(ds.get()), QStringLiteral("M.MOVENO"));
    QCOMPARE(sorter.SortFieldName(), QString());
    QCOMPARE(after, 0);
    // No row with the typed value or the new key reached the table, so nothing was posted.
    QCOMPARE(conn->select(QStringLiteral("SELECT COUNT(*) FROM KRMOVE WHERE DEST = 'TYPED' OR UNIQUEKEY = 'K9'"))
                 .rows.front()
                 .value(0)
                 .toInt(),
             0);
    // Cancelled, the same click sorts.
    ds->cancel();
    // Once the edit is cancelled, the same click sorts and AfterSort fires once.
    click(QStringLiteral("LNAME"));
    QCOMPARE(GetOrderByTrimmed(ds.get()), QStringLiteral("LNAME"));
    QCOMPARE(after, 1);
  }

  // An unknown name and an unsortable column both raise EGridSorterError from SetSortOrder and
  // leave the sort field and the query order unchanged.
  void unknownNamesAreRefused() {
    TNvGridSorter sorter(nullptr, grid.get());
    try {
      sorter.SetSortOrder(QStringLiteral("NOPE"), false);
      QFAIL("no error");
    } catch (const EGridSorterError &e) {
      QCOMPARE(e.message(), QStringLiteral("Field not found."));
    }
    QVERIFY_THROWS_EXCEPTION(EGridSorterError, sorter.SetSortOrder(QStringLiteral("COMMENTS"), true));
    QCOMPARE(sorter.SortFieldName(), QString());
    QCOMPARE(GetOrderByTrimmed(ds.get()), QStringLiteral("M.MOVENO"));
  }

  void theArrowsAreDrawnAndGoWithTheSorter() {
    auto sorter = std::make_unique<TNvGridSorter>(nullptr, grid.get());
    // Constructing the sorter gives the grid two title images.
    QCOMPARE(grid->titleImages().size(), 2);
    click(QStringLiteral("DEST"));
    const int col = grid->columnOfField(QStringLiteral("DEST"));
    // Lets the header repaint before it is grabbed.
    QApplication::processEvents();
    const QImage img = grid->horizontalHeader()->viewport()->grab().toImage();
    const QRect r = grid->titleRect(col);
    bool dark = false;
    // Looks for a dark pixel in the rightmost 15 pixels of the DEST title, where the arrow is
    // expected.
    for (int x = r.right() - 14; x <= r.right(); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y)
        if (qGray(img.pixel(x, y)) < 100) dark = true;
    QVERIFY(dark);
    // Destroying the sorter removes its arrow and the grid's title click handler.
    sorter.reset();
    QCOMPARE(grid->titleImageOf(col), -1);
    QVERIFY(!grid->onTitleButtonClick);
    // The grid keeps the DEST order from before the sorter went away.
    click(QStringLiteral("LNAME"));  // nothing answers any more
    QCOMPARE(GetOrderByTrimmed(ds.get()), QStringLiteral("DEST"));
  }
};

QTEST_MAIN(TestNvGridSorter)
#include "test_nvgridsorter.moc"
