// The item model over a dataset: texts of any row formatted by the
// fields, check states, masking in every role, and the dataset's changes
// reaching the views.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "grid_fixture.h"
#include "platform/db/dberror.h"
#include "platform/ui/datasetmodel.h"

using namespace hv::ui;
using hv::db::DataSet;
using hv::db::Field;

// fx supplies the datasets, the column list and the SQL checks for every slot, and each slot
// builds its own dataset and model from it.
class TestDataSetModel : public QObject {
  Q_OBJECT
  hv::test::GridFixture fx;

  // Returns the list by value, so editableCells can mark a column read-only on its copy without
  // changing what the other slots get.
  static QList<DataColumn> movementColumns() { return hv::test::GridFixture::movementColumns(); }

 private slots:
  // Editing is off until asked for; then columns not read-only take a
  // value, which puts the dataset on the row in edit state.
  void editableCells() {
    auto ds = fx.movements();
    ds->open();
    DataSetModel m;
    m.setDataSet(ds.get());
    QList<DataColumn> columns = movementColumns();
    columns[3].readOnly = true;  // LNAME
    m.setColumns(columns);
    // All three cells are on row 2: column 7 is a plain editable field, column 3 is the LNAME
    // column made read-only above, and column 5 is a check box column.
    const QModelIndex dest = m.index(2, 7), last = m.index(2, 3), check = m.index(2, 5);
    QVERIFY(!(m.flags(dest) & Qt::ItemIsEditable));
    // While editing is off, setData is refused outright and leaves the dataset as it was.
    QVERIFY(!m.setData(dest, QStringLiteral("COURT 2")));
    m.setEditable(true);
    QVERIFY(m.flags(dest) & Qt::ItemIsEditable);
    QVERIFY(!(m.flags(last) & Qt::ItemIsEditable));
    QVERIFY(!(m.flags(check) & Qt::ItemIsEditable));  // check boxes are not edited as text
    QVERIFY(!m.setData(last, QStringLiteral("NEWNAME")));
    // The write moves the dataset to the cell's row and starts an edit there, as the next checks
    // show; the database sees the value only after post().
    QVERIFY(m.setData(dest, QStringLiteral("COURT 2")));
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(ds->state(), hv::db::DataSetState::Edit);
    QCOMPARE(ds->fieldByName(QStringLiteral("DEST")).asString(), QStringLiteral("COURT 2"));
    QCOMPARE(m.data(dest).toString(), QStringLiteral("COURT 2"));
    ds->post();
    // Row 2 holds the record MOV0003, which is also why row 2's LNAME text below reads
    // CLARK/MOV0003.
    QCOMPARE(fx.scalar(QStringLiteral("SELECT DEST FROM KRMOVE WHERE MOVENO = 'MOV0003'")).toString(), QStringLiteral("COURT 2"));
  }

  void textsOfEveryRowAreFormattedByTheFields() {
    auto ds = fx.movements();
    // The field is added before open() so it exists once the dataset opens; the dates in column 1
    // are checked below in its yyyy-mm-dd display format.
    ds->addFieldDef({QStringLiteral("SCHMOVDATE"), hv::db::FieldType::DateTime, 0, false, QStringLiteral("yyyy-mm-dd"), {}});
    ds->open();
    // A text handler reading another field of the row it formats.
    ds->fieldByName(QStringLiteral("LNAME")).onGetText = [&ds](const Field &f) {
      // The handler gives row 2's MOVENO only if the model makes row 2 the row the fields read
      // while it formats that cell, and recNo is still 0 afterwards.
      return f.asString() + u'/' + ds->fieldByName(QStringLiteral("MOVENO")).asString();
    };
    DataSetModel m;
    // The tester is attached before the dataset and the columns are set, so the model changes
    // those calls signal are checked as well.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setDataSet(ds.get());
    m.setColumns(movementColumns());
    // Five rows are the fixture's movements, and nine columns come from the column list, not from
    // the dataset's fields.
    QCOMPARE(m.rowCount(), 5);
    QCOMPARE(m.columnCount(), 9);
    QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Last"));
    // GroupTitleRole gives the title of the header group above column 1.
    QCOMPARE(m.headerData(1, Qt::Horizontal, DataSetModel::GroupTitleRole).toString(), QStringLiteral("Schedule"));
    QCOMPARE(m.data(m.index(2, 3)).toString(), QStringLiteral("CLARK/MOV0003"));
    QCOMPARE(m.data(m.index(1, 1)).toString(), QStringLiteral("2026-03-02"));
    // Row 4 has no date, so its cell shows an empty text rather than a formatted value.
    QCOMPARE(m.data(m.index(4, 1)).toString(), QString());
    QCOMPARE(ds->recNo(), 0);  // formatting never moved the dataset
    // Check boxes: Boolean fields, and INJAIL checked for 1.
    QCOMPARE(m.data(m.index(0, 5), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(m.data(m.index(1, 5), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    QCOMPARE(m.data(m.index(4, 5), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    QCOMPARE(m.data(m.index(0, 0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(m.data(m.index(1, 0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    // A check box cell shows its state only through CheckStateRole and gives no display text.
    QCOMPARE(m.data(m.index(0, 5)).toString(), QString());
    // Column 8 is no check box column, so it gives no check state at all.
    QVERIFY(!m.data(m.index(0, 8), Qt::CheckStateRole).isValid());
    QCOMPARE(m.data(m.index(3, 2), DataSetModel::RawValueRole), QVariant());
  }

  void allVisibleFieldsWithoutColumns() {
    auto ds = fx.query(QStringLiteral("SELECT FACILITYID, FACILITYDESC FROM CFGFACI"));
    ds->open();
    DataSetModel m;
    m.setDataSet(ds.get());
    QCOMPARE(m.columnCount(), 2);
    // With no columns set, the headers fall back to the field names.
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("FACILITYDESC"));
    QCOMPARE(m.data(m.index(1, 0)).toString(), QStringLiteral("ANNEX"));
  }

  void maskedCellsGiveOnlyTheMaskInEveryRole() {
    auto ds = fx.movements();
    ds->open();
    DataSetModel m;
    m.setDataSet(ds.get());
    m.setColumns(movementColumns());
    // The model calls the handler for each cell's field while the cell's row is current, so
    // JUVENILE is read from that same row. std::nullopt leaves the cell as it is, and an empty
    // string masks the cell with nothing shown.
    m.setMaskHandler([&ds](const Field &f) -> std::optional<QString> {
      if (!ds->fieldByName(QStringLiteral("JUVENILE")).asBoolean()) return std::nullopt;
      const QString n = f.fieldName().toUpper();
      if (n == QLatin1String("COMPLETE") || n == QLatin1String("SEX")) return QString();
      return QStringLiteral("[JUVENILE]");
    });
    for (int c = 0; c < m.columnCount(); ++c) {
      const QModelIndex i = m.index(3, c);
      // Columns 5 and 8 expect an empty text, so they are the COMPLETE and SEX columns, which the
      // handler masks with an empty string.
      const QString expected = (c == 5 || c == 8) ? QString() : QStringLiteral("[JUVENILE]");
      QCOMPARE(m.data(i).toString(), expected);
      QCOMPARE(m.data(i, Qt::EditRole).toString(), expected);
      QCOMPARE(m.data(i, Qt::ToolTipRole).toString(), expected);
      // The mask also hides the check state and the raw value, so the real value is given through
      // no role.
      QVERIFY(!m.data(i, Qt::CheckStateRole).isValid());
      QVERIFY(!m.data(i, DataSetModel::RawValueRole).isValid());
      // MaskedRole is true even where the mask text is empty, which tells a masked cell apart from
      // a blank one.
      QVERIFY(m.data(i, DataSetModel::MaskedRole).toBool());
    }
    QCOMPARE(m.data(m.index(2, 3)).toString(), QStringLiteral("CLARK"));
    QVERIFY(!m.data(m.index(2, 3), DataSetModel::MaskedRole).toBool());
  }

  void changesOfTheDataSetReachTheModel() {
    auto ds = fx.movements();
    DataSetModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setDataSet(ds.get());
    m.setColumns(movementColumns());
    // With the dataset still closed there are no rows, although the columns are already set.
    QCOMPARE(m.rowCount(), 0);
    ds->open();
    QCOMPARE(m.rowCount(), 5);
    // The spy starts after open(), so it counts only the signals caused by the edit below.
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    ds->setRecNo(1);
    ds->edit();
    ds->fieldByName(QStringLiteral("LNAME")).setAsString(QStringLiteral("BAKER-SMITH"));
    QVERIFY(!changed.isEmpty());
    // The last dataChanged starts at row 1, the row being edited.
    QCOMPARE(changed.last().at(0).toModelIndex().row(), 1);
    QCOMPARE(m.data(m.index(1, 3)).toString(), QStringLiteral("BAKER-SMITH"));
    ds->cancel();
    // cancel() brings back the stored value BAKER, and the model shows it without being told.
    QCOMPARE(m.data(m.index(1, 3)).toString(), QStringLiteral("BAKER"));
    ds->append();
    // An appended record shows as an extra row while it is being inserted, and cancel() removes
    // that row again.
    QCOMPARE(m.rowCount(), 6);
    ds->cancel();
    QCOMPARE(m.rowCount(), 5);
    ds->setRecNo(4);
    ds->deleteRecord();
    QCOMPARE(m.rowCount(), 4);
    // deleteRecord also removes the row from KRMOVE, which drops from 5 rows to 4.
    QCOMPARE(fx.scalar(QStringLiteral("SELECT count(*) FROM KRMOVE")).toInt(), 4);
    ds->close();
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.columnCount(), 9);  // the columns stay; their fields come back on opening
    // After close() the column has no field to show, so field(3) is null.
    QVERIFY(!m.field(3));
  }
};

QTEST_MAIN(TestDataSetModel)
#include "test_datasetmodel.moc"
