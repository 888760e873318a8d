// The Medical Screening tab opens the medical screening frame in the
// record-details window: Add stores the new screening with its number and
// the tab's audit row when the officer saves and exits, View shows the
// current screening under its caption and keeps it as stored when closed.
// A delete refused over another workstation's change shows the list as stored;
// a delete and its audit row are stored together or not at all.
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "assessments/MedicalScreeningSharedFrame.h"
#include "booking_data/dmKarrow.h"
#include "platform/db/rowchangederror.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalresult.h"
#include "record_view/fmDetails.h"
#include "record_view/medicalscreeningdetail.h"
#include "recordview_fixture.h"
#include "support/otherworkstation.h"
#include "support/sessioncheckpause.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using recordview_test::Mode;

class TestMedicalTab : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> w;

  int count(const QString &sql) { return s->scalar(sql, {{"b", s->dm().xsKRNO}}).toInt(); }
  // The booking's audit rows with the second note `note`.
  int auditRows(const QString &note) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :b AND NOTE2 = :n"),
                     {{"b", s->dm().xsKRNO}, {"n", note}})
        .toInt();
  }

  // The Medical Screening or Transportation tab turned to: its list and
  // its buttons.
  struct TabShown {
    hv::db::DataSet &list;
    TRecordTabGrid &grid;
  };
  TabShown showTab(int tab) {
    w->NavigateTabs(tab);
    QApplication::processEvents();
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    if (tab == TfrmKRInmRecView::tiMedical) return {s->dm().qryMedical, f.fraKRGenericGrid2};
    return {s->dm().qryKRMove, f.fraKRGenericGrid1};
  }

  // Add Record on the tab, `doctor` typed into the new screening, then
  // Save And Exit.
  void addScreening(const QString &doctor) {
    hv::test::whenModal([doctor](QWidget *window) {
      auto *frame = window->findChild<TfraMedicalScreeningShared *>();
      QVERIFY(frame);
      QTest::keyClicks(frame->dbedtInmateDocName, doctor);
      QTest::mouseClick(frame->btnSaveAndExit, Qt::LeftButton);
    });
    hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
    recordview_test::ClickEnabled(w->fraKRInmRecView1->fraKRGenericGrid2.buttons->bbAddRecord);
  }

 private slots:
  void init() {
    RECORDVIEW_SUITE_FOR_ROW(s, server);
    w = s->openQuietly(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(w);
    RegisterMedicalScreeningDetail();
    recordview_test::TurnToTab(*w, dfkMedicalScreening);
  }
  void cleanup() {
    RegisterDetailFrame(dfkMedicalScreening, nullptr);
    if (w) w->hide();
    w.reset();
    s.reset();
    server.reset();
  }

  void addStoresTheScreening() {
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b"));
    f.fraKRGenericGrid2.add->update();
    QVERIFY(f.fraKRGenericGrid2.add->isEnabled());
    QString caption;
    hv::test::whenModal([&caption](QWidget *window) {
      caption = window->windowTitle();
      auto *frame = window->findChild<TfraMedicalScreeningShared *>();
      QVERIFY(frame);
      QVERIFY(frame->grpGeneral->isEnabled());
      QTest::keyClicks(frame->dbedtInmateDocName, QStringLiteral("DR. BELL"));
      hv::test::saveScreenshot(window, QStringLiteral("medical-screening-add"));
      QTest::mouseClick(frame->btnSaveAndExit, Qt::LeftButton);
    });
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      QVERIFY(f.fraKRGenericGrid2.add->execute());
    }
    QVERIFY(caption.startsWith(QStringLiteral("Medical Screening Record # [MED0")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b")), before + 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b AND INMATEDOCNAME = 'DR. BELL'")), 1);
    // Every flag of the new screening holds a value (0 where the officer
    // ticked nothing), as the suite reads them.
    const QString key = s->scalar(QStringLiteral("SELECT UNIQUEKEY FROM KRMEDI WHERE BOOKNO = :b AND INMATEDOCNAME = "
                                                 "'DR. BELL'"),
                                  {{"b", s->dm().xsKRNO}})
                            .toString();
    QCOMPARE(recordview_test::unsetFlags(*s, QStringLiteral("KRMEDI"), key), QStringList());
    QCOMPARE(auditRows(QStringLiteral("Add Medical Screening Record")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :b AND NOTE2 = 'Save And Exit "
                                  "Medical Screening' AND EVENT = 1")),
             1);
  }

  // A screening the tab added rests, for its Delete Record, on the row as
  // stored, not only on the fields the officer filled: another workstation
  // that filled a field the add left empty meanwhile refuses the delete,
  // told once; the screening and the other's value stay, with no delete
  // audit row.
  void deleteOfAnAddedScreeningChangedElsewhere() {
    TdtmKarrow &dm = s->dm();
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    addScreening(QStringLiteral("DR. BELL"));
    const QString key = dm.qryMedical.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    QCOMPARE(s->scalar(QStringLiteral("SELECT INMATEDOCNAME FROM KRMEDI WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             QStringLiteral("DR. BELL"));
    s->execute(QStringLiteral("UPDATE KRMEDI SET HEALTHINSNAME = 'OTHER WORKSTATION' WHERE UNIQUEKEY = :k"), {{"k", key}});
    const int deletes = auditRows(QStringLiteral("Delete Medical Screening Record"));
    QStringList told;
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes, hv::ui::mrOk});
      recordview_test::ClickEnabled(f.fraKRGenericGrid2.buttons->bbDeleteRecord);
      for (const auto &r : yes.requests())
        if (r.orderedButtons().size() <= 1) told << r.text;
    }
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().startsWith(QStringLiteral("The record was changed by another user meanwhile.")), qPrintable(told.front()));
    QCOMPARE(s->scalar(QStringLiteral("SELECT HEALTHINSNAME FROM KRMEDI WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             QStringLiteral("OTHER WORKSTATION"));
    QCOMPARE(auditRows(QStringLiteral("Delete Medical Screening Record")), deletes);
  }

  // Every audit row of a screening added, edited and deleted names the
  // signed-in officer by his number as well as by his login.
  void auditRowsNameTheOfficer() {
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    const QString perNo =
        s->scalar(QStringLiteral("SELECT PerNo FROM EMPMAST.dbo.Users WHERE UserName = 'DEMO_FA'")).toString();
    QVERIFY(!perNo.isEmpty());
    const QStringList notes{QStringLiteral("Add Medical Screening Record"), QStringLiteral("Edit Medical Screening"),
                            QStringLiteral("Save And Exit Medical Screening"),
                            QStringLiteral("Delete Medical Screening Record")};
    auto rows = [&](const QString &note, bool byOfficer) {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n AND USER_ID = 'DEMO_FA' AND "
                                      "COALESCE(USER_KEY, '') %1 :p")
                           .arg(byOfficer ? QStringLiteral("=") : QStringLiteral("<>")),
                       {{"n", note}, {"p", perNo}})
          .toInt();
    };
    QMap<QString, int> withNumber, without;
    for (const QString &n : notes) {
      withNumber[n] = rows(n, true);
      without[n] = rows(n, false);
    }
    addScreening(QStringLiteral("DR. BELL"));
    hv::test::whenModal([](QWidget *window) {
      auto *frame = window->findChild<TfraMedicalScreeningShared *>();
      QVERIFY(frame);
      QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
      QTest::keyClicks(frame->dbedtInmateDocName, QStringLiteral(" JR"));
      QTest::mouseClick(frame->btnSaveAndExit, Qt::LeftButton);
    });
    {
      hv::ui::ScopedMessageResponder none;
      recordview_test::ClickEnabled(f.fraKRGenericGrid2.buttons->bbViewRecord);
      QCOMPARE(none.texts(), QStringList());
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b AND INMATEDOCNAME = 'DR. BELL JR'")),
             1);
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      recordview_test::ClickEnabled(f.fraKRGenericGrid2.buttons->bbDeleteRecord);
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b AND INMATEDOCNAME = 'DR. BELL JR'")),
             0);
    for (const QString &n : notes) {
      QVERIFY2(rows(n, true) > withNumber[n], qPrintable(n));
      QVERIFY2(rows(n, false) == without[n], qPrintable(n));
    }
  }

  void viewShowsTheScreening() {
    TdtmKarrow &dm = s->dm();
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    QVERIFY(dm.qryMedical.active() && !dm.qryMedical.isEmpty());
    const QString medicalNo = dm.qryMedical.fieldByName(QStringLiteral("MEDICALNO")).asString();
    const int rows = count(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b"));
    QString caption;
    bool readOnly = false;
    hv::test::whenModal([&](QWidget *window) {
      caption = window->windowTitle();
      auto *frame = window->findChild<TfraMedicalScreeningShared *>();
      readOnly = !frame->grpGeneral->isEnabled();
      QTest::mouseClick(frame->btnClose, Qt::LeftButton);
    });
    f.fraKRGenericGrid2.view->update();
    QVERIFY(f.fraKRGenericGrid2.view->execute());
    QCOMPARE(caption, QStringLiteral("Medical Screening Record # [") + medicalNo + QStringLiteral("] / Inmate: [") +
                          dm.xsInmateFullName + QStringLiteral("] Book No # [") + dm.xsKRNO + QStringLiteral(" ]"));
    QVERIFY(readOnly);
    QCOMPARE(dm.qryMedical.state(), hv::db::DataSetState::Browse);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM KRMEDI WHERE BOOKNO = :b")), rows);
  }

  // Edit Medical Record, then saved or left with nothing changed: the
  // ways out that ask still ask "Would you like to save your changes?",
  // but Yes stores nothing and writes no save row; nor do Save And Exit
  // and Save So Far. The screening's lock is let go (another workstation
  // may edit it at once) and the edit's own row stays, for the edit that
  // happened. On both databases.
  // A key typed into the empty doctor's name and erased again changes
  // nothing either.
  void untouchedEditSavesNothing_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("erased");  // a key typed into the empty doctor's name and erased
    const QStringList question{QStringLiteral("Would you like to save your changes?")};
    for (const char *db : {"", ", SQL Server"}) {
      for (const char *way : {"Close", "Esc", "close box"})
        QTest::addRow("%s, yes%s", way, db) << QString::fromLatin1(way) << question << false;
      for (const char *way : {"Save And Exit", "Save So Far"}) {
        QTest::addRow("%s%s", way, db) << QString::fromLatin1(way) << QStringList() << false;
        QTest::addRow("%s, key typed and erased%s", way, db) << QString::fromLatin1(way) << QStringList() << true;
      }
      QTest::addRow("Close, yes, key typed and erased%s", db) << QStringLiteral("Close") << question << true;
    }
  }
  void untouchedEditSavesNothing() {
    QFETCH(QString, way);
    QFETCH(QStringList, asked);
    QFETCH(bool, erased);
    TdtmKarrow &dm = s->dm();
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    QVERIFY(dm.qryMedical.active() && !dm.qryMedical.isEmpty());
    if (erased) {
      const hv::test::TestOwnSql own;
      s->karrow().jail().execute(QStringLiteral("UPDATE KRMEDI SET INMATEDOCNAME = NULL WHERE UNIQUEKEY = :k"),
                                 {{"k", dm.qryMedical.fieldByName(QStringLiteral("UNIQUEKEY")).asString()}});
      dm.qryMedical.refresh();
    }
    const QString key = dm.qryMedical.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString row = recordview_test::RowsText(*s, QStringLiteral("SELECT * FROM KRMEDI WHERE UNIQUEKEY = :k"),
                                                  {{"k", key}});
    const QStringList saves{QStringLiteral("Save And Exit Medical Screening"),
                            QStringLiteral("Save So Far Medical Screening")};
    QMap<QString, int> before;
    for (const QString &n : saves) before[n] = auditRows(n);
    const int edits = auditRows(QStringLiteral("Edit Medical Screening"));
    auto otherCouldEdit = [&] {
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      hv::test::OtherWorkstation other(
          hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL")), QStringLiteral("KRMEDI"),
          key);
      return other.couldEdit();
    };
    bool heldWhileEditing = false, freeAfterSoFar = false;
    QStringList told;
    hv::test::whenModal([&](QWidget *window) {
      auto *frame = window->findChild<TfraMedicalScreeningShared *>();
      QVERIFY(frame);
      QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
      QCOMPARE(dm.qryMedical.state(), hv::db::DataSetState::Edit);
      heldWhileEditing = !otherCouldEdit();
      if (erased) {
        QCOMPARE(frame->dbedtInmateDocName->text(), QString());
        frame->dbedtInmateDocName->setFocus();
        QTest::keyClick(frame->dbedtInmateDocName, Qt::Key_X);
        QTest::keyClick(frame->dbedtInmateDocName, Qt::Key_Backspace);
      }
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes, hv::ui::mrYes});
      if (way == QLatin1String("Close")) {
        QTest::mouseClick(frame->btnClose, Qt::LeftButton);
      } else if (way == QLatin1String("Esc")) {
        QTest::keyClick(frame->dbedtInmateDocName, Qt::Key_Escape);
      } else if (way == QLatin1String("close box")) {
        window->close();
      } else if (way == QLatin1String("Save And Exit")) {
        QTest::mouseClick(frame->btnSaveAndExit, Qt::LeftButton);
      } else {
        QTest::mouseClick(frame->btnSaveSoFar, Qt::LeftButton);
        freeAfterSoFar = dm.qryMedical.state() == hv::db::DataSetState::Browse && otherCouldEdit();
        QTest::mouseClick(frame->btnClose, Qt::LeftButton);
      }
      QApplication::processEvents();
      told = yes.texts();
    });
    recordview_test::ClickEnabled(f.fraKRGenericGrid2.buttons->bbViewRecord);
    QApplication::processEvents();
    QVERIFY(heldWhileEditing);
    QCOMPARE(told, asked);
    if (way == QLatin1String("Save So Far")) QVERIFY(freeAfterSoFar);
    for (const QString &n : saves) QVERIFY2(auditRows(n) == before[n], qPrintable(n));
    QCOMPARE(auditRows(QStringLiteral("Edit Medical Screening")), edits + 1);
    QCOMPARE(recordview_test::RowsText(*s, QStringLiteral("SELECT * FROM KRMEDI WHERE UNIQUEKEY = :k"), {{"k", key}}),
             row);
    QCOMPARE(dm.qryMedical.state(), hv::db::DataSetState::Browse);
    QVERIFY(otherCouldEdit());
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);  // the other's lock refused while the window held it
  }

  // Another workstation changes the screening while its window shows it,
  // before the officer presses Edit: the edit rests on what the window
  // showed him. It is refused once, the window shows the screening as
  // stored, still read-only, and no "Edit" row is written; his next Edit
  // begins on the screening as now shown, and his save stores his doctor
  // beside the other workstation's value. The same through the FreeTDS
  // driver.
  void editRestsOnTheScreeningAsShown_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");  // a flag: the opposite of the stored one
    for (const char *db : {"", ", SQL Server"}) {
      QTest::addRow("a text%s", db) << "EMERGCONTPHONE" << QVariant(QStringLiteral("555-0199"));
      QTest::addRow("a flag%s", db) << "CURRENTSUICIDE" << QVariant(QMetaType::fromType<bool>());
      QTest::addRow("a date%s", db) << "LMP" << QVariant(QDateTime(QDate(2026, 11, 2), QTime(0, 0)));
    }
  }
  void editRestsOnTheScreeningAsShown() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    TdtmKarrow &dm = s->dm();
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    QVERIFY(dm.qryMedical.active() && !dm.qryMedical.isEmpty());
    const QString key = dm.qryMedical.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    if (value.typeId() == QMetaType::Bool)
      value = !s->scalar(QStringLiteral("SELECT %1 FROM KRMEDI WHERE UNIQUEKEY = :k").arg(column), {{"k", key}}).toBool();
    const int edits = auditRows(QStringLiteral("Edit Medical Screening"));
    const QString connection = hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL"));
    QStringList toldFirst, toldSecond;
    bool editingAfterFirst = true, openAfterFirst = false, editingAfterSecond = false;
    QVariant shownAfterFirst;
    hv::test::whenModal([&](QWidget *window) {
      auto *frame = window->findChild<TfraMedicalScreeningShared *>();
      QVERIFY(frame);
      {
        hv::test::SessionCheckPause pause;  // a second workstation on purpose
        hv::test::OtherWorkstation other(connection, QStringLiteral("KRMEDI"), key);
        other.change(column, value);
      }
      {
        hv::ui::ScopedMessageResponder boxes;
        QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
        QApplication::processEvents();
        toldFirst = boxes.texts();
      }
      editingAfterFirst = dm.qryMedical.state() != hv::db::DataSetState::Browse;
      openAfterFirst = frame->grpGeneral->isEnabled() || frame->btnSaveAndExit->isEnabled();
      shownAfterFirst = dm.qryMedical.fieldByName(column).value();
      {
        hv::ui::ScopedMessageResponder boxes;
        QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
        editingAfterSecond = dm.qryMedical.state() == hv::db::DataSetState::Edit;
        frame->dbedtInmateDocName->selectAll();
        QTest::keyClicks(frame->dbedtInmateDocName, QStringLiteral("DR. NEW"));
        QTest::mouseClick(frame->btnSaveAndExit, Qt::LeftButton);
        QApplication::processEvents();
        toldSecond = boxes.texts();
        if (window->isVisible()) window->close();
      }
    });
    recordview_test::ClickEnabled(f.fraKRGenericGrid2.buttons->bbViewRecord);
    QApplication::processEvents();
    QCOMPARE(toldFirst, QStringList{hv::db::rowChangedMessage()});
    QVERIFY(!editingAfterFirst);
    QVERIFY(!openAfterFirst);
    QCOMPARE(shownAfterFirst, value);
    QVERIFY(editingAfterSecond);
    QCOMPARE(toldSecond, QStringList());
    QCOMPARE(s->scalar(QStringLiteral("SELECT %1 FROM KRMEDI WHERE UNIQUEKEY = :k").arg(column), {{"k", key}}),
             s->scalar(QStringLiteral("SELECT :v"), {{"v", value}}));
    QCOMPARE(s->scalar(QStringLiteral("SELECT INMATEDOCNAME FROM KRMEDI WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             QStringLiteral("DR. NEW"));
    QCOMPARE(auditRows(QStringLiteral("Edit Medical Screening")), edits + 1);
    QCOMPARE(dm.qryMedical.state(), hv::db::DataSetState::Browse);
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // The officer's own save leaves the screening as the window shows it:
  // after Save So Far his next Edit begins without a word, whatever he
  // typed or ticked (the values come back from the driver in its own
  // form). The same through the FreeTDS driver.
  void editAgainAfterSaveSoFar_data() {
    QTest::addColumn<int>("unused");
    QTest::newRow("embedded suite") << 0;
    QTest::newRow("SQL Server") << 0;
  }
  void editAgainAfterSaveSoFar() {
    TdtmKarrow &dm = s->dm();
    TfraKRInmRecView &f = *w->fraKRInmRecView1;
    QVERIFY(dm.qryMedical.active() && !dm.qryMedical.isEmpty());
    const QString key = dm.qryMedical.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const bool ticked =
        s->scalar(QStringLiteral("SELECT CURRENTSUICIDE FROM KRMEDI WHERE UNIQUEKEY = :k"), {{"k", key}}).toBool();
    QStringList told;
    bool editingAgain = false;
    hv::test::whenModal([&](QWidget *window) {
      auto *frame = window->findChild<TfraMedicalScreeningShared *>();
      QVERIFY(frame);
      hv::ui::ScopedMessageResponder boxes({hv::ui::mrNo});
      QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
      frame->dbedtInmateDocName->selectAll();
      QTest::keyClicks(frame->dbedtInmateDocName, QStringLiteral("DR. SAVED"));
      auto *box = qobject_cast<hv::ui::DBCheckBox *>(frame->Editor(QStringLiteral("CURRENTSUICIDE")));
      QVERIFY(box);
      box->click();
      QTest::mouseClick(frame->btnSaveSoFar, Qt::LeftButton);
      QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
      editingAgain = dm.qryMedical.state() == hv::db::DataSetState::Edit;
      told = boxes.texts();
      QTest::mouseClick(frame->btnClose, Qt::LeftButton);
      QApplication::processEvents();
      if (window->isVisible()) window->close();
    });
    recordview_test::ClickEnabled(f.fraKRGenericGrid2.buttons->bbViewRecord);
    QApplication::processEvents();
    QCOMPARE(told, QStringList());
    QVERIFY(editingAgain);
    QCOMPARE(s->scalar(QStringLiteral("SELECT INMATEDOCNAME FROM KRMEDI WHERE UNIQUEKEY = :k"), {{"k", key}}).toString(),
             QStringLiteral("DR. SAVED"));
    QCOMPARE(s->scalar(QStringLiteral("SELECT CURRENTSUICIDE FROM KRMEDI WHERE UNIQUEKEY = :k"), {{"k", key}}).toBool(),
             !ticked);
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // A delete refused because another workstation changed the row
  // meanwhile (a screening, a movement) deletes nothing, and the list then
  // shows the row as stored, so that the officer does not act again on the
  // old values. The same on SQL Server, through the FreeTDS driver.
  void refusedDeleteShowsTheRowAsStored_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("auditNote");
    for (const char *db : {"", ", SQL Server"}) {
      QTest::addRow("medical screening%s", db) << int(TfrmKRInmRecView::tiMedical) << "KRMEDI" << "INMATEDOCNAME"
                                               << "Delete Medical Screening Record";
      QTest::addRow("movement%s", db) << int(TfrmKRInmRecView::tiTransportation) << "KRMOVE" << "VEHICLE"
                                      << "Delete Move Record";
    }
  }
  void refusedDeleteShowsTheRowAsStored() {
    QFETCH(int, tab);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, auditNote);
    auto [list, grid] = showTab(tab);
    QVERIFY(list.active() && !list.isEmpty());
    const QString key = list.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString rowsSql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BOOKNO = :b").arg(table);
    const int rows = count(rowsSql);
    {
      hv::test::SessionCheckPause pause;  // a second workstation on purpose
      hv::test::OtherWorkstation other(
          hv::test::connectionStringFor(server.get(), s->karrow().suite(), QStringLiteral("JAIL")), table, key);
      other.change(column, QStringLiteral("ELSEWHERE"));
    }
    QStringList told;
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      recordview_test::ClickEnabled(grid.buttons->bbDeleteRecord);
      QApplication::processEvents();
      told = yes.texts().filter(QStringLiteral("another user"));
    }
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(
                 QStringLiteral("The record was changed by another user meanwhile. This change was not saved.")),
             qPrintable(told.first()));
    QCOMPARE(count(rowsSql), rows);
    QCOMPARE(auditRows(auditNote), 0);
    // The list shows the row as the other workstation left it.
    QCOMPARE(list.state(), hv::db::DataSetState::Browse);
    QCOMPARE(list.fieldByName(QStringLiteral("UNIQUEKEY")).asString(), key);
    QCOMPARE(list.fieldByName(column).asString(), QStringLiteral("ELSEWHERE"));
    HV_SERVER_LEFT_NOTHING_OPEN(server);
  }

  // A view whose window opens writes its one audit row, with the number
  // of the record shown.
  void viewWritesItsRowOnce_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("auditNote");
    QTest::newRow("medical screening") << int(TfrmKRInmRecView::tiMedical) << "MEDICALNO"
                                       << "View Medical Screening Record";
    QTest::newRow("movement") << int(TfrmKRInmRecView::tiTransportation) << "MOVENO" << "View Move Record";
  }
  void viewWritesItsRowOnce() {
    QFETCH(int, tab);
    QFETCH(QString, number);
    QFETCH(QString, auditNote);
    TdtmKarrow &dm = s->dm();
    auto [list, grid] = showTab(tab);
    QVERIFY(list.active() && !list.isEmpty());
    const QString shown = list.fieldByName(number).asString();
    bool opened = false;
    hv::test::whenModal([&](QWidget *window) {
      opened = true;
      window->close();
    });
    {
      hv::ui::ScopedMessageResponder boxes;
      recordview_test::ClickEnabled(grid.buttons->bbViewRecord);
      QApplication::processEvents();
      QCOMPARE(boxes.texts(), QStringList());
    }
    QVERIFY(opened);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE KEY1 = :b AND NOTE2 = :n AND KEY3 = :k"),
                       {{"b", dm.xsKRNO}, {"n", auditNote}, {"k", shown}})
                 .toInt(),
             1);
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = :n"), {{"n", auditNote}}).toInt(),
             1);
  }

  // Delete Record writes its audit row in the delete's transaction: an
  // audit row that cannot be written keeps the screening or movement,
  // told once, and the list shows it as stored; once it can be written,
  // the row goes with exactly one audit row.
  void deleteAndItsAuditRowTogether_data() { refusedDeleteShowsTheRowAsStored_data(); }
  void deleteAndItsAuditRowTogether() {
    QFETCH(int, tab);
    QFETCH(QString, table);
    QFETCH(QString, auditNote);
    auto [list, grid] = showTab(tab);
    QVERIFY(list.active() && !list.isEmpty());
    const QString key = list.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    auto stored = [&] {
      return s->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UNIQUEKEY = :k").arg(table), {{"k", key}}).toInt();
    };
    auto audits = [&] { return auditRows(auditNote); };
    hv::test::ownSql([&] {
      s->execute(QStringLiteral("CREATE TRIGGER test_refuse_delete_audit BEFORE INSERT ON JAILTRANSLOG WHEN NEW.NOTE2 "
                                "LIKE 'Delete %' BEGIN SELECT RAISE(ABORT, 'audit refused by the test'); END"));
    });
    QStringList told;
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      recordview_test::ClickEnabled(grid.buttons->bbDeleteRecord);
      QApplication::processEvents();
      for (const auto &r : yes.requests())
        if (r.orderedButtons().size() <= 1) told << r.text;
    }
    QCOMPARE(stored(), 1);
    QCOMPARE(audits(), 0);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.front().contains(QStringLiteral("audit refused by the test")), qPrintable(told.front()));
    QCOMPARE(list.state(), hv::db::DataSetState::Browse);
    QVERIFY(list.locate(QStringLiteral("UNIQUEKEY"), key));
    hv::test::ownSql([&] { s->execute(QStringLiteral("DROP TRIGGER test_refuse_delete_audit")); });
    {
      hv::ui::ScopedMessageResponder yes({hv::ui::mrYes});
      recordview_test::ClickEnabled(grid.buttons->bbDeleteRecord);
      QApplication::processEvents();
      QCOMPARE(yes.texts().size(), 1);  // the question only
    }
    QCOMPARE(stored(), 0);
    QCOMPARE(audits(), 1);
    // The refused audit row is the server's one refusal; every
    // transaction the driver began was ended.
    if (server) {
      const QStringList errors = server->errorsBut();
      QCOMPARE(errors.size(), 1);
      QVERIFY2(errors.first().contains(QLatin1String("audit refused by the test")), qPrintable(errors.first()));
      QCOMPARE(server->sessionsInTransaction(), QStringList());
    }
  }
};

QTEST_MAIN(TestMedicalTab)
#include "test_medicaltab.moc"
