// The data grid through the real widget: the dataset's rows and titles on
// two lines with group titles, the current row in step both ways, cell
// colours from the colour handler, masked cells, title clicks and images,
// footers, marks by click, shift-click and Space with their handler, marks
// kept over a new order of the rows.
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "grid_fixture.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "support/gridfit.h"
#include "support/uitest.h"

using namespace hv::ui;
using hv::db::DataSet;
using hv::db::Field;

namespace {

const QColor kAqua(0, 255, 255);
const QColor kSilver(192, 192, 192);

// The movement list's colours: "Done" aqua for a completed movement that
// is not cancelled, "Cancelled" silver and struck out for a cancelled one,
// the font by gender.
void movementColours(DataGrid &grid, const CellInfo &cell, CellStyle &style) {
  DataSet *ds = grid.dataSet();
  const QString f = cell.fieldName.toUpper();
  const bool cancelled = ds->fieldByName(QStringLiteral("CANCELED")).asBoolean();
  if (f == QLatin1String("CANCELED") && cancelled) {
    style.background = kSilver;
    style.font.setStrikeOut(true);
  }
  if (f == QLatin1String("COMPLETE") && ds->fieldByName(QStringLiteral("COMPLETE")).asBoolean() && !cancelled)
    style.background = kAqua;
  if (!cell.highlight) {
    const QString sex = ds->fieldByName(QStringLiteral("SEX")).asString();
    if (sex == QLatin1String("F")) style.foreground = QColor(0, 128, 0);
    if (sex == QLatin1String("M")) style.foreground = QColor(0, 0, 128);
  }
}

std::optional<QString> juvenileMask(DataSet &ds, const Field &f) {
  if (!ds.fieldByName(QStringLiteral("JUVENILE")).asBoolean()) return std::nullopt;
  const QString n = f.fieldName().toUpper();
  if (n == QLatin1String("COMPLETE") || n == QLatin1String("CANCELED") || n == QLatin1String("SEX")) return QString();
  return QStringLiteral("[JUVENILE]");
}

}  // namespace

class TestDataGrid : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::GridFixture> fx;
  std::unique_ptr<DataSet> ds;
  std::unique_ptr<DataGrid> grid;

  QColor pixelIn(int row, int col, QPoint offset = QPoint(3, 3)) {
    QApplication::processEvents();
    const QImage img = grid->viewport()->grab().toImage();
    const QRect r = grid->visualRect(grid->model()->index(row, col));
    return img.pixelColor(r.topLeft() + offset);
  }
  QPoint centreOf(int row, int col) { return grid->visualRect(grid->model()->index(row, col)).center(); }

 private slots:
  void init() {
    fx = std::make_unique<hv::test::GridFixture>();
    ds = fx->movements();
    grid = std::make_unique<DataGrid>();
    grid->setDataSet(ds.get());
    grid->setColumns(hv::test::GridFixture::movementColumns());
    grid->setTitleLines(2);
    grid->resize(900, 260);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
  }
  void cleanup() {
    grid.reset();
    ds.reset();
    fx.reset();
  }

  // Fitted columns: as wide as their titles and widest values (no wider),
  // measured again when the rows change and after the after-open handlers.
  void columnsFitTitlesAndValues() {
    ds->afterOpen = [](DataSet &d) {
      d.fieldByName(QStringLiteral("DEST")).onGetText = [](const hv::db::Field &f) {
        return f.asString() + QStringLiteral(" (shown by the after-open handler)");
      };
    };
    grid->setFitColumnsToContents(true);
    QVERIFY(grid->fitColumnsToContents());
    ds->open();
    QApplication::processEvents();
    const QFontMetrics fm(grid->font());
    const QFontMetrics titles(grid->horizontalHeader()->font());
    const int dest = grid->columnOfField(QStringLiteral("DEST"));
    const int sex = grid->columnOfField(QStringLiteral("SEX"));
    int widest = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      widest = qMax(widest, fm.horizontalAdvance(grid->dataModel()->displayText(r, dest)));
    QVERIFY(widest > 20 * fm.horizontalAdvance(QLatin1Char('0')));
    QVERIFY(grid->columnWidth(dest) >= widest);
    QVERIFY(grid->columnWidth(dest) <= widest + 20);
    // "Gender" over one-letter values: the title decides.
    QVERIFY(grid->columnWidth(sex) >= titles.horizontalAdvance(QStringLiteral("Gender")));
    QVERIFY(grid->columnWidth(sex) <= titles.horizontalAdvance(QStringLiteral("Gender")) + 20);
    // Without fitting, the widths in characters again.
    grid->setFitColumnsToContents(false);
    QCOMPARE(grid->columnWidth(sex), 6 * grid->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 7);
  }

  // On two title lines a fitted column whose title has no group breaks
  // its title onto both lines when the grid says so: as wide as the longer
  // line, the title whole.
  void fittedTitleTakesBothLines() {
    grid->setColumns({DataColumn(QStringLiteral("SEX"), 6, QStringLiteral("Gender Of The Inmate")),
                      DataColumn(QStringLiteral("DEST"), 12, QStringLiteral("Destination"))});
    grid->setFitColumnsToContents(true);
    QVERIFY(!grid->fitTitlesOnTwoLines());
    grid->setFitTitlesOnTwoLines(true);
    ds->open();
    QApplication::processEvents();
    const QFontMetrics titles(grid->horizontalHeader()->font());
    const int longer = qMax(titles.horizontalAdvance(QStringLiteral("Gender Of")),
                            titles.horizontalAdvance(QStringLiteral("The Inmate")));
    QVERIFY(grid->columnWidth(0) >= longer);
    QVERIFY2(grid->columnWidth(0) <= longer + 20, qPrintable(QString::number(grid->columnWidth(0))));
    const QStringList cut = hv::test::columnsCut(grid.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
  }

  // A row posted after the rows were measured (a new record added, or one
  // changed) widens its fitted column when it is wider.
  void fittedColumnsFollowAPostedRow_data() {
    QTest::addColumn<bool>("added");
    QTest::newRow("row added") << true;
    QTest::newRow("row changed") << false;
  }
  void fittedColumnsFollowAPostedRow() {
    QFETCH(bool, added);
    grid->setFitColumnsToContents(true);
    ds->open();
    QApplication::processEvents();
    const int dest = grid->columnOfField(QStringLiteral("DEST"));
    const QString wide = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    QVERIFY(grid->columnWidth(dest) < grid->fontMetrics().horizontalAdvance(wide));
    if (added) {
      ds->append();
      ds->fieldByName(QStringLiteral("MOVENO")).setValue(QStringLiteral("M9"));
      ds->fieldByName(QStringLiteral("UNIQUEKEY")).setValue(QStringLiteral("K9"));
    } else {
      ds->edit();
    }
    ds->fieldByName(QStringLiteral("DEST")).setValue(wide);
    ds->post();
    QApplication::processEvents();
    QVERIFY2(grid->columnWidth(dest) >= grid->fontMetrics().horizontalAdvance(wide),
             qPrintable(QString::number(grid->columnWidth(dest))));
  }

  void showsTheDataSetWithGroupTitles() {
    QCOMPARE(grid->model()->rowCount(), 0);
    ds->open();
    QCOMPARE(grid->model()->rowCount(), 5);
    QCOMPARE(grid->model()->data(grid->model()->index(2, 3)).toString(), QStringLiteral("CLARK"));
    // "Schedule" spans Date and Time above their own titles.
    const QRect band = grid->groupTitleRect(1);
    QCOMPARE(band, grid->groupTitleRect(2));
    QCOMPARE(band.width(), grid->columnWidth(1) + grid->columnWidth(2));
    QVERIFY(band.height() > 0);
    QCOMPARE(grid->titleRect(1).top(), band.bottom() + 1);
    QVERIFY(grid->groupTitleRect(7).isNull());
    QCOMPARE(grid->titleRect(7).top(), 0);
    QVERIFY(grid->horizontalHeader()->height() >= 2 * grid->fontMetrics().height());
    // Widths in characters.
    QVERIFY(grid->columnWidth(7) > grid->columnWidth(5));
    grid->setTitleLines(1);
    QVERIFY(grid->groupTitleRect(1).isNull());
  }

  void currentRowFollowsTheDataSet() {
    ds->open();
    QCOMPARE(grid->currentIndex().row(), 0);
    ds->setRecNo(3);
    QCOMPARE(grid->currentIndex().row(), 3);
    QCOMPARE(grid->selectedRows(), QList<int>{3});
    ds->refresh();
    QCOMPARE(grid->currentIndex().row(), 3);
    ds->close();
    ds->open();
    QCOMPARE(grid->currentIndex().row(), 0);
  }

  void theDataSetFollowsTheGrid() {
    ds->open();
    QSignalSpy chosen(grid.get(), &DataGrid::currentRowChanged);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(2, 3));
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(ds->fieldByName(QStringLiteral("LNAME")).asString(), QStringLiteral("CLARK"));
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(ds->recNo(), 3);
    QCOMPARE(chosen.size(), 2);
  }

  // A click or an arrow key selects a row; a double click on a row or
  // Enter acts on it. Without a listener Enter goes on to the window.
  void clickSelectsDoubleClickOrEnterActs_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("row");  // the current row afterwards
    QTest::addColumn<QList<int>>("activated");
    QTest::newRow("click") << "click" << 2 << QList<int>();
    QTest::newRow("arrow down") << "down" << 1 << QList<int>();
    QTest::newRow("double click") << "double" << 3 << QList<int>{3};
    QTest::newRow("Enter") << "enter" << 0 << QList<int>{0};
    QTest::newRow("keypad Enter") << "keypad" << 0 << QList<int>{0};
  }
  void clickSelectsDoubleClickOrEnterActs() {
    QFETCH(QString, gesture);
    QFETCH(int, row);
    QFETCH(QList<int>, activated);
    ds->open();
    QSignalSpy acts(grid.get(), &DataGrid::rowActivated);
    grid->setFocus();
    if (gesture == QLatin1String("click")) QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(2, 3));
    if (gesture == QLatin1String("down")) QTest::keyClick(grid.get(), Qt::Key_Down);
    if (gesture == QLatin1String("double")) {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(3, 3));
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centreOf(3, 3));
    }
    if (gesture == QLatin1String("enter")) QTest::keyClick(grid.get(), Qt::Key_Return);
    if (gesture == QLatin1String("keypad")) QTest::keyClick(grid.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(ds->recNo(), row);
    QList<int> rows;
    for (const auto &args : acts) rows << args.at(0).toInt();
    QCOMPARE(rows, activated);
  }

  void enterWithoutAListenerGoesToTheWindow() {
    ds->open();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(grid.get(), &enter);
    QVERIFY(!enter.isAccepted());
    QObject::connect(grid.get(), &DataGrid::rowActivated, grid.get(), [](int) {});
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(grid.get(), &again);
    QVERIFY(again.isAccepted());
  }

  // A move the dataset refuses keeps the grid on its row, the edit kept:
  // a pending edit without a decision (the dataset posts nothing on the
  // way), or one whose decision's save fails.
  void aMoveTheDataSetRefusesKeepsTheRow_data() {
    QTest::addColumn<bool>("decision");
    QTest::addColumn<QString>("message");
    QTest::newRow("no decision") << false << QStringLiteral("refused while a record is being edited");
    QTest::newRow("a decision whose save fails") << true << QStringLiteral("NOT NULL");
  }
  void aMoveTheDataSetRefusesKeepsTheRow() {
    QFETCH(bool, decision);
    QFETCH(QString, message);
    ds->open();
    ds->setRecNo(1);
    ds->edit();
    ds->fieldByName(QStringLiteral("MOVENO")).clear();  // NOT NULL: the post fails
    if (decision) ds->onBeforeRowChange = [](hv::db::DataSet &d) { d.post(); };
    ScopedMessageResponder answers;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(3, 3));
    QTRY_COMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(ds->recNo(), 1);
    QCOMPARE(ds->state(), hv::db::DataSetState::Edit);
    QCOMPARE(answers.requests().size(), 1);
    QVERIFY2(answers.texts().first().contains(message, Qt::CaseInsensitive), qPrintable(answers.texts().first()));
    ds->onBeforeRowChange = nullptr;
    ds->cancel();
  }

  void paintsThroughTheColourHandler() {
    ds->open();
    ds->setRecNo(4);
    const QColor base = grid->palette().color(QPalette::Base);
    QCOMPARE(pixelIn(0, 5), base);  // no handler yet
    grid->onCalcCellColors = movementColours;
    grid->viewport()->update();
    QCOMPARE(pixelIn(0, 5), kAqua);    // ADAMS completed
    QCOMPARE(pixelIn(0, 6), base);     // not cancelled
    QCOMPARE(pixelIn(1, 6), kSilver);  // BAKER cancelled
    QCOMPARE(pixelIn(1, 5), base);
    QCOMPARE(pixelIn(2, 6), kSilver);  // CLARK completed and cancelled: silver, no aqua
    QCOMPARE(pixelIn(2, 5), base);
    QVERIFY(grid->cellStyle(1, 6, false).font.strikeOut());
    QVERIFY(!grid->cellStyle(0, 5, false).font.strikeOut());
    QCOMPARE(grid->cellStyle(1, 3, false).foreground, QColor(0, 128, 0));
    QCOMPARE(grid->cellStyle(0, 3, false).foreground, QColor(0, 0, 128));
    // The selected row keeps the selection colour where no rule applies.
    QCOMPARE(pixelIn(4, 3), grid->palette().color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(ds->recNo(), 4);
    // A change of the row repaints it at once.
    ds->setRecNo(1);
    ds->edit();
    ds->fieldByName(QStringLiteral("CANCELED")).setAsBoolean(false);
    ds->fieldByName(QStringLiteral("COMPLETE")).setAsBoolean(true);
    ds->post();
    ds->setRecNo(4);
    QCOMPARE(pixelIn(1, 5), kAqua);
    QCOMPARE(pixelIn(1, 6), base);
  }

  void maskedCellsShowNothingOfTheRow() {
    fx->connection().execute(QStringLiteral("UPDATE KRMOVE SET COMPLETE = 1 WHERE MOVENO = 'MOV0004'"));
    ds->open();
    ds->setRecNo(4);
    grid->onCalcCellColors = movementColours;
    DataSet *d = ds.get();
    grid->setMaskHandler([d](const Field &f) { return juvenileMask(*d, f); });
    const QColor base = grid->palette().color(QPalette::Base);
    // The completed juvenile's "Done" cell: no aqua, no check box.
    QCOMPARE(pixelIn(3, 5), base);
    const QRect done = grid->visualRect(grid->model()->index(3, 5));
    QCOMPARE(pixelIn(3, 5, done.center() - done.topLeft()), base);
    QCOMPARE(pixelIn(0, 5), kAqua);
    QCOMPARE(grid->model()->data(grid->model()->index(3, 3)).toString(), QStringLiteral("[JUVENILE]"));
    QCOMPARE(grid->model()->data(grid->model()->index(3, 0)).toString(), QStringLiteral("[JUVENILE]"));
    QCOMPARE(grid->model()->data(grid->model()->index(3, 8)).toString(), QString());
  }

  void titleClicksGiveTheFieldOrTheGroup() {
    ds->open();
    QStringList clicks;
    grid->onTitleButtonClick = [&clicks](DataGrid &, const QString &name) { clicks << name; };
    QWidget *titles = grid->horizontalHeader()->viewport();
    QTest::mouseClick(titles, Qt::LeftButton, {}, grid->titleRect(3).center());
    QVERIFY(clicks.isEmpty());  // title buttons are off
    grid->setTitleButtons(true);
    QTest::mouseClick(titles, Qt::LeftButton, {}, grid->titleRect(3).center());
    QTest::mouseClick(titles, Qt::LeftButton, {}, grid->groupTitleRect(1).center());
    QTest::mouseClick(titles, Qt::LeftButton, {}, grid->titleRect(7).center());
    QCOMPARE(clicks, (QStringList{QStringLiteral("LNAME"), QStringLiteral("Schedule"), QStringLiteral("DEST")}));
  }

  void titleImagesComeFromTheHandler() {
    ds->open();
    QPixmap red(8, 8);
    red.fill(Qt::red);
    grid->setTitleImages({red});
    grid->onCalcTitleImage = [](DataGrid &, const QString &f) { return f == QLatin1String("LNAME") ? 0 : -1; };
    grid->horizontalHeader()->viewport()->update();
    QApplication::processEvents();
    auto hasRed = [&](int col) {
      const QImage img = grid->horizontalHeader()->viewport()->grab().toImage();
      const QRect r = grid->titleRect(col);
      for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
          if (img.pixelColor(x, y) == QColor(Qt::red)) return true;
      return false;
    };
    QCOMPARE(grid->titleImageOf(3), 0);
    QCOMPARE(grid->titleImageOf(4), -1);
    QVERIFY(hasRed(3));
    QVERIFY(!hasRed(4));
  }

  void footersLieBelowTheRowsUnderTheirColumns() {
    ds->open();
    QVERIFY(!grid->footer()->isVisible());
    const int rowsHeight = grid->viewport()->height();
    grid->setFooterVisible(true);
    grid->setFooterText(QStringLiteral("lname"), QStringLiteral("5 inmates"));
    grid->setFooterText(QStringLiteral("DEST"), QStringLiteral("$1,250.00"));
    QApplication::processEvents();
    QVERIFY(grid->footer()->isVisible());
    QCOMPARE(grid->footerText(QStringLiteral("LNAME")), QStringLiteral("5 inmates"));
    // A line of its own between the rows and the scroll bar.
    const QRect vg = grid->viewport()->geometry();
    QCOMPARE(grid->footer()->geometry().top(), vg.bottom() + 1);
    QCOMPARE(grid->footer()->width(), vg.width());
    QCOMPARE(vg.height(), rowsHeight - grid->footer()->height());
    if (grid->horizontalScrollBar()->isVisible())
      QVERIFY(grid->footer()->geometry().bottom() < grid->horizontalScrollBar()->geometry().top());
    // Each text under its column, as wide as its title.
    for (int c : {3, 7}) {
      QCOMPARE(grid->footerRect(c).left(), grid->horizontalHeader()->sectionViewportPosition(c));
      QCOMPARE(grid->footerRect(c).width(), grid->columnWidth(c));
    }
    auto inked = [&](int col) {
      const QImage img = grid->footer()->grab().toImage();
      const QRect r = grid->footerRect(col).adjusted(4, 3, -4, -3);
      const QColor text = grid->footer()->palette().color(QPalette::ButtonText);
      for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
          if (img.pixelColor(x, y) == text) return true;
      return false;
    };
    QVERIFY(inked(3));
    QVERIFY(inked(7));
    QVERIFY(!inked(4));
    // Scrolling sideways moves the footers with their columns.
    grid->resize(300, 260);
    QApplication::processEvents();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    QCOMPARE(grid->footerRect(7).left(), grid->horizontalHeader()->sectionViewportPosition(7));
    grid->clearFooterTexts();
    QVERIFY(grid->footerText(QStringLiteral("LNAME")).isEmpty());
    const int withFooter = grid->viewport()->height();
    grid->setFooterVisible(false);
    QApplication::processEvents();
    QVERIFY(!grid->footer()->isVisible());
    QCOMPARE(grid->viewport()->height(), withFooter + grid->footer()->height());
  }

  void officerMarksRowsThroughTheHandler_data() {
    QTest::addColumn<QString>("refused");  // LNAME the handler refuses ("" none)
    QTest::addColumn<QList<int>>("afterClick");
    QTest::addColumn<QStringList>("askedOnShiftClick");
    QTest::addColumn<QList<int>>("afterShiftClick");
    QTest::addColumn<QList<int>>("afterSecondClick");
    QTest::addColumn<QList<int>>("afterSpace");
    // Click row 1, shift-click row 3, click row 2, Space (on row 2).
    const QString b = QStringLiteral("BAKER"), c = QStringLiteral("CLARK"), d = QStringLiteral("DAVIS");
    QTest::newRow("every change accepted")
        << QString() << QList<int>{1} << QStringList{c, d} << QList<int>{1, 2, 3} << QList<int>{1, 3} << QList<int>{1, 2, 3};
    QTest::newRow("CLARK refused") << c << QList<int>{1} << QStringList{c, d} << QList<int>{1, 3} << QList<int>{1, 3}
                                   << QList<int>{1, 3};
    QTest::newRow("BAKER refused") << b << QList<int>{} << QStringList{b, c, d} << QList<int>{2, 3} << QList<int>{3}
                                   << QList<int>{2, 3};
  }
  void officerMarksRowsThroughTheHandler() {
    QFETCH(QString, refused);
    QFETCH(QList<int>, afterClick);
    QFETCH(QStringList, askedOnShiftClick);
    QFETCH(QList<int>, afterShiftClick);
    QFETCH(QList<int>, afterSecondClick);
    QFETCH(QList<int>, afterSpace);
    ds->open();
    grid->setMultiSelect(true);
    grid->setMarkColumn(QStringLiteral("INJAIL"));
    QStringList asked;
    QList<bool> selecting;
    DataSet *d = ds.get();
    grid->onMultiSelectRecord = [&](DataGrid &, int, bool select, bool &accept) {
      const QString name = d->fieldByName(QStringLiteral("LNAME")).asString();  // the row in question
      asked << name;
      selecting << select;
      if (name == refused) accept = false;
    };
    QSignalSpy changed(grid.get(), &DataGrid::marksChanged);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(1, 3));
    QCOMPARE(ds->recNo(), 1);
    QCOMPARE(grid->selectedRows(), afterClick);
    QCOMPARE(asked, QStringList{QStringLiteral("BAKER")});
    QCOMPARE(selecting, QList<bool>{true});
    QCOMPARE(changed.size(), afterClick.size());
    asked.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(3, 3));
    QCOMPARE(asked, askedOnShiftClick);  // only the rows that would change
    QCOMPARE(grid->selectedRows(), afterShiftClick);
    QCOMPARE(ds->recNo(), 3);
    selecting.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(2, 3));
    QCOMPARE(selecting, QList<bool>{afterShiftClick.contains(2) ? false : true});
    QCOMPARE(grid->selectedRows(), afterSecondClick);
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Space);
    QCOMPARE(grid->selectedRows(), afterSpace);
    QCOMPARE(grid->markedCount(), int(afterSpace.size()));
    // Marks set by the program do not ask.
    asked.clear();
    grid->setRowMarked(4, true);
    grid->setRowMarked(4, false);
    QVERIFY(asked.isEmpty());
    // The mark column shows the marks as check boxes.
    QApplication::processEvents();
    const QRect box0 = grid->visualRect(grid->model()->index(0, 0));
    const QImage unmarked = grid->viewport()->grab(box0).toImage();
    grid->setRowMarked(0, true);
    QApplication::processEvents();
    QVERIFY(grid->viewport()->grab(box0).toImage() != unmarked);
  }

  void shiftArrowsMarkAsTheyMove() {
    ds->open();
    grid->setMultiSelect(true);
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Space);  // row 0
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(grid->selectedRows(), (QList<int>{0, 1, 2}));
    QCOMPARE(ds->recNo(), 2);
    QTest::keyClick(grid.get(), Qt::Key_Down);  // a plain move marks nothing
    QCOMPARE(grid->selectedRows(), (QList<int>{0, 1, 2}));
  }

  void marksByValue() {
    ds->open();
    grid->setMultiSelect(true);
    grid->markRowsWithValues(QStringLiteral("LNAME"), {QStringLiteral("EVANS"), QStringLiteral("BAKER"), QStringLiteral("NOBODY")});
    QCOMPARE(grid->selectedRows(), (QList<int>{1, 4}));
    QCOMPARE(grid->markedValues(QStringLiteral("MOVENO")), (QStringList{QStringLiteral("MOV0002"), QStringLiteral("MOV0005")}));
    grid->markAllRows();
    QCOMPARE(grid->markedCount(), 5);
    grid->unmarkAllRows();
    QCOMPARE(grid->markedCount(), 0);
    QVERIFY(grid->markedValues(QStringLiteral("NOSUCHFIELD")).isEmpty());
  }

  void marksAreKeptOverANewOrder_data() {
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<QList<int>>("afterSort");
    // By MOVENO descending: EVANS 0, DAVIS 1, CLARK 2, BAKER 3, ADAMS 4.
    QTest::newRow("kept by key") << QStringLiteral("UNIQUEKEY") << QList<int>{1, 3};
    QTest::newRow("no key field") << QString() << QList<int>{};
  }
  void marksAreKeptOverANewOrder() {
    QFETCH(QString, keyField);
    QFETCH(QList<int>, afterSort);
    ds->open();
    grid->setMultiSelect(true);
    grid->setMarkKeyField(keyField);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(1, 3));  // BAKER
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(3, 3));  // DAVIS
    QCOMPARE(grid->selectedRows(), (QList<int>{1, 3}));
    ds->close();
    ds->setSqlText(QStringLiteral("SELECT * FROM KRMOVE ORDER BY MOVENO DESC"));
    ds->open();
    QCOMPARE(grid->selectedRows(), afterSort);
    if (!afterSort.isEmpty()) {
      QCOMPARE(grid->markedValues(QStringLiteral("LNAME")), (QStringList{QStringLiteral("DAVIS"), QStringLiteral("BAKER")}));
      // Unmarked by the officer: not brought back by the next order.
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(1, 3));
      ds->refresh();
      QCOMPARE(grid->markedValues(QStringLiteral("LNAME")), QStringList{QStringLiteral("BAKER")});
    }
  }

  void screenshot() {
    ds->open();
    ds->setRecNo(4);
    grid->onCalcCellColors = movementColours;
    DataSet *d = ds.get();
    grid->setMaskHandler([d](const Field &f) { return juvenileMask(*d, f); });
    grid->setTitleButtons(true);
    // Sorted by last name: an arrow in its title.
    QPixmap arrow(9, 9);
    arrow.fill(Qt::transparent);
    {
      QPainter p(&arrow);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x40, 0x40, 0x40));
      p.drawPolygon(QPolygonF{QPointF(0.5, 7.5), QPointF(8.5, 7.5), QPointF(4.5, 1.5)});
    }
    grid->setTitleImages({arrow});
    grid->onCalcTitleImage = [](DataGrid &, const QString &f) { return f == QLatin1String("LNAME") ? 0 : -1; };
    grid->resize(grid->horizontalHeader()->length() + 4, grid->horizontalHeader()->height() + 5 * grid->rowHeight(0) + 4);
    hv::test::saveScreenshot(grid.get(), QStringLiteral("grid"));
    // Marks and a footer.
    grid->setMultiSelect(true);
    grid->setMarkColumn(QStringLiteral("INJAIL"));
    grid->setRowMarked(1, true);
    grid->setRowMarked(3, true);
    grid->setFooterVisible(true);
    grid->setFooterText(QStringLiteral("INJAIL"), QString::number(grid->markedCount()));
    grid->setFooterText(QStringLiteral("DEST"), QStringLiteral("5 movements"));
    grid->resize(grid->horizontalHeader()->length() + 4,
                 grid->horizontalHeader()->height() + 5 * grid->rowHeight(0) + grid->footer()->lineHeight() + 4);
    hv::test::saveScreenshot(grid.get(), QStringLiteral("grid-marks-footer"));
  }
};

QTEST_MAIN(TestDataGrid)
#include "test_datagrid.moc"
