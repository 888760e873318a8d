// A record another workstation deleted after the record view read its
// tab: View Record (the button, a double click, Enter) tells it once,
// opens no window on it and reads the tab's list again, so that the tab
// shows what is stored. A view refused writes no audit row.
// A record another workstation changed opens as stored. A window open on
// a record another workstation deletes never moves onto another record.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QElapsedTimer>
#include <QTest>

#include "assessments/MedicalScreeningSharedFrame.h"
#include "booking_data/dmKarrow.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/action.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messagebox.h"
#include "record_view/fmDetails.h"
#include "record_view/fmKRInmRecView.h"
#include "record_view/recorddetailframes.h"
#include "record_actions/watches/specialrequirements.h"
#include "record_details/cases/faCases.h"
#include "record_details/dmKRIncident.h"
#include "record_details/property/PropertyItemAddEditForm.h"
#include "record_details/property/faPropertyRec.h"
#include "recordview_fixture.h"
#include "support/sessioncheckpause.h"
#include "support/testsql.h"
#include "support/uitest.h"

using hv::db::DataSet;
using hv::ui::ScopedMessageResponder;
using recordview_test::Mode;

class TestDeletedElsewhere : public QObject {
  Q_OBJECT
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> view;

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  // The Property tab's "Issued Property" page and the Classification
  // tab's keep-from list, in the tables below.
  static constexpr int kIssuedProperty = -1;
  static constexpr int kKeepFrom = -2;
  DataSet &tabRows(int tab) {
    TdtmKarrow &d = s->dm();
    switch (tab) {
      case kIssuedProperty: return d.qryKRIssuedProp;
      case kKeepFrom: return d.qryKpFrom;
      case TfrmKRInmRecView::tiProperty: return d.qryProperty;
      case TfrmKRInmRecView::tiMedical: return d.qryMedical;
      case TfrmKRInmRecView::tiCases: return d.qryCases;
      case TfrmKRInmRecView::tiEvents: return d.qryEvent;
      case TfrmKRInmRecView::tiTransportation: return d.qryKRMove;
      case TfrmKRInmRecView::tiSpecialRequirements: return d.qrySpecialRequirements;
      case TfrmKRInmRecView::tiIncidents: return KRIncident().qryMainGridIncidents;
      default: return d.qryVictims;
    }
  }
  // Turns to the tab; the rows it lists.
  DataSet &showTab(int tab) {
    if (tab == kIssuedProperty) {
      // A second item issued, so that a view in place of a gone one would
      // show.
      hv::test::ownSql([&] {
        s->execute(QStringLiteral("INSERT INTO KRISSUEDPROP (BookNo, CfgIssuePropFKey, Item, Returned, Quantity, UniqueKey) "
                                  "SELECT BookNo, CfgIssuePropFKey, 'SECOND ITEM', 0, 1, 'TestIssuedItem00000002' "
                                  "FROM KRISSUEDPROP WHERE BookNo = :b LIMIT 1"),
                   {{"b", s->dm().xsKRNO}});
      });
      view->NavigateTabs(TfrmKRInmRecView::tiProperty);
      view->fraKRInmRecView1->pgcProperty->setCurrentIndex(1);
    } else if (tab == kKeepFrom) {
      TfraKRInmRecView &f = *view->fraKRInmRecView1;
      view->NavigateTabs(TfrmKRInmRecView::tiClassification);
      f.pgcClassification->setCurrentWidget(f.tsKeepFromList);
      f.pgcKeepFrom->setCurrentWidget(f.grdKeepFrom);
    } else {
      view->NavigateTabs(tab);
    }
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    return tabRows(tab);
  }
  // The current page's button of that caption.
  QAbstractButton *shownButton(const QString &caption) {
    for (QAbstractButton *b : view->findChildren<QAbstractButton *>())
      if (b->isVisible() && b->text().remove(u'&') == caption) return b;
    return nullptr;
  }
  // Presses the current page's button of that caption, which opens the
  // record's window (met by the test's whenModal): nothing is asked or
  // told around the window.
  void openTellingNothing(const QString &caption) {
    QAbstractButton *b = shownButton(caption);
    QVERIFY(b && b->isEnabled());
    ScopedMessageResponder around;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(around.texts(), QStringList());
  }
  hv::ui::DataGrid *shownGrid(const DataSet &rows) {
    for (hv::ui::DataGrid *g : view->findChildren<hv::ui::DataGrid *>())
      if (g->isVisible() && g->dataSet() == &rows) return g;
    return nullptr;
  }

  // View Record of the list's current row, asked for `how` (the button,
  // a double click or Enter in the list); `opened` names the window that
  // came up, closed at once.
  void viewBy(const QString &how, DataSet &rows, QString &opened) {
    auto watching = std::make_shared<bool>(true);
    auto stopWatching = qScopeGuard([watching] { *watching = false; });
    hv::test::whenModal([&, watching](QWidget *w) {
      if (!*watching) return;
      opened = w->objectName();
      w->close();
    });
    if (how == QLatin1String("button")) {
      QAbstractButton *b = shownButton(QStringLiteral("View Record"));
      QVERIFY(b);
      QVERIFY(b->isEnabled());
      QTest::mouseClick(b, Qt::LeftButton);
    } else {
      hv::ui::DataGrid *g = shownGrid(rows);
      QVERIFY(g);
      const QRect cell = g->visualRect(g->model()->index(rows.recNo() < 0 ? 0 : rows.recNo(), 0));
      if (how == QLatin1String("double click")) {
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
      } else {
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Return);
      }
    }
    QApplication::processEvents();
  }

  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { s->execute(sql, p); });
  }
  static QString keyOf(const DataSet &rows) {
    return rows.active() && !rows.isEmpty() && rows.recNo() >= 0
               ? rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString()
               : QString();
  }
  // A second record on the tab beside `key`'s (a copy of it under another
  // key and number), so that a window leaving its own record would land on
  // another one.
  void copyRecord(const QString &table, const QString &key, const QString &number, const QString &newKey) {
    const hv::db::ResultSet columns = hv::test::ownSql(
        [&] { return s->karrow().jail().select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)); });
    QStringList names, values;
    for (const auto &row : columns.rows) {
      const QString name = row.value(1).toString();
      names << name;
      if (name.compare(QLatin1String("UNIQUEKEY"), Qt::CaseInsensitive) == 0)
        values << QStringLiteral(":k2");
      else if (name.compare(number + QStringLiteral("NO"), Qt::CaseInsensitive) == 0)
        values << QStringLiteral("'99'");
      else if (name.compare(number + QStringLiteral("INT"), Qt::CaseInsensitive) == 0)
        values << QStringLiteral("99");
      else
        values << name;
    }
    own(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE UNIQUEKEY = :k")
            .arg(table, names.join(u','), values.join(u',')),
        {{"k", key}, {"k2", newKey}});
  }

  // Runs `act` on the record window that opens next (`opened` then set),
  // which is hidden after.
  static void onRecordWindow(bool &opened, const std::function<void(QWidget *)> &act) {
    hv::test::whenModal([&opened, act](QWidget *w) {
      opened = true;
      const auto hidden = qScopeGuard([w] {
        if (w->isVisible()) w->hide();
      });
      QApplication::processEvents();
      act(w);
    });
  }
  // Another workstation deletes the row `key` of `table`, and with a
  // property group (`propertyNo`) its items.
  void deleteElsewhere(const QString &table, const QString &key, const QString &propertyNo = QString()) {
    hv::test::SessionCheckPause pause;  // another workstation on purpose
    if (!propertyNo.isEmpty())
      own(QStringLiteral("DELETE FROM KRPITEMS WHERE BOOKNO = :b AND PROPERTYNO = :p"),
          {{"b", s->dm().xsKRNO}, {"p", propertyNo}});
    own(QStringLiteral("DELETE FROM %1 WHERE UNIQUEKEY = :k").arg(table), {{"k", key}});
  }

 private slots:
  void init() {
    s = std::make_unique<recordview_test::RecordViewSuite>();
    RegisterRecordDetailFrames();
    view = s->open(QStringLiteral("DEMO_FA"), Mode::Current);
    QVERIFY(view);
  }
  void cleanup() {
    view.reset();
    frmDetails = nullptr;
    for (int k : {dfkCase, dfkProperty, dfkEvent, dfkMedicalScreening, dfkAllVictims}) RegisterDetailFrame(k, nullptr);
    s.reset();
  }

  void viewOfARecordDeletedElsewhere_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("how");  // button, double click, Enter
    QTest::addColumn<QString>("told");
    const QString gone = QStringLiteral(" no longer exists: another user has deleted it.");
    QTest::newRow("case") << int(TfrmKRInmRecView::tiCases) << "button" << QStringLiteral("This case") + gone;
    QTest::newRow("case, double click") << int(TfrmKRInmRecView::tiCases) << "double click"
                                        << QStringLiteral("This case") + gone;
    QTest::newRow("event") << int(TfrmKRInmRecView::tiEvents) << "button" << QStringLiteral("This event") + gone;
    QTest::newRow("movement") << int(TfrmKRInmRecView::tiTransportation) << "button"
                              << QStringLiteral("This movement record") + gone;
    QTest::newRow("medical screening") << int(TfrmKRInmRecView::tiMedical) << "button"
                                       << QStringLiteral("This medical screening") + gone;
    QTest::newRow("medical screening, Enter") << int(TfrmKRInmRecView::tiMedical) << "Enter"
                                              << QStringLiteral("This medical screening") + gone;
    QTest::newRow("property record") << int(TfrmKRInmRecView::tiProperty) << "button"
                                     << QStringLiteral("This property record") + gone;
    QTest::newRow("victim") << int(TfrmKRInmRecView::tiAllVictims) << "button" << QStringLiteral("This victim") + gone;
    QTest::newRow("issued property") << kIssuedProperty << "button" << QStringLiteral("This issued property record") + gone;
    QTest::newRow("keep from") << kKeepFrom << "button" << QStringLiteral("This keep from record") + gone;
    QTest::newRow("keep from, double click") << kKeepFrom << "double click"
                                             << QStringLiteral("This keep from record") + gone;
    QTest::newRow("incident") << int(TfrmKRInmRecView::tiIncidents) << "button" << QStringLiteral("This incident") + gone;
    QTest::newRow("incident, double click") << int(TfrmKRInmRecView::tiIncidents) << "double click"
                                            << QStringLiteral("This incident") + gone;
  }
  void viewOfARecordDeletedElsewhere() {
    QFETCH(int, tab);
    QFETCH(QString, how);
    QFETCH(QString, told);
    DataSet &rows = showTab(tab);
    QVERIFY2(rows.active() && !rows.isEmpty(), "the demo booking lists a record on the tab");
    const QString key = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const QString table = rows.updatingTable();
    const int listed = rows.recordCount();
    const int logged = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    deleteElsewhere(table, key);
    QString opened;
    ScopedMessageResponder answers;
    viewBy(how, rows, opened);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(opened, QString());
    QCOMPARE(answers.texts(), QStringList{told});
    // The tab shows what is stored: the record is gone from its list.
    QVERIFY(!rows.locate(QStringLiteral("UNIQUEKEY"), key));
    QCOMPARE(rows.recordCount(), listed - 1);
    // Nothing was viewed: no "View ... Record" row, nor any other.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logged);
  }

  // The Officer Log tab lists the booking's links to officer-log entries.
  // An entry another workstation deleted (its link left behind) is told
  // once, no viewer opens, no view is logged, and the list is read again:
  // the link stays listed, without the entry's date, code and officer.
  void viewOfAnOfficerLogEntryDeletedElsewhere_data() {
    QTest::addColumn<QString>("how");  // button, double click, Enter
    QTest::newRow("button") << "button";
    QTest::newRow("double click") << "double click";
    QTest::newRow("Enter") << "Enter";
  }
  void viewOfAnOfficerLogEntryDeletedElsewhere() {
    QFETCH(QString, how);
    view->NavigateTabs(TfrmKRInmRecView::tiOfficerLog);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
    DataSet &rows = s->dm().qryJL_KR_XRef;
    QVERIFY2(rows.active() && !rows.isEmpty(), "the demo booking lists an officer-log entry");
    const QString logNo = rows.fieldByName(QStringLiteral("JAILOGNO")).asString();
    QVERIFY(!rows.fieldByName(QStringLiteral("LOGCODE")).asString().isEmpty());
    const int listed = rows.recordCount();
    const int logged = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    {
      hv::test::SessionCheckPause pause;  // another workstation on purpose
      hv::test::ownSql([&] { s->execute(QStringLiteral("DELETE FROM KRLOG WHERE JAILLOGNO = :n"), {{"n", logNo}}); });
    }
    QString opened;
    ScopedMessageResponder answers;
    viewBy(how, rows, opened);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(opened, QString());
    QCOMPARE(answers.texts(),
             QStringList{QStringLiteral("This officer log entry no longer exists: another user has deleted it.")});
    QCOMPARE(rows.recordCount(), listed);
    QVERIFY(rows.locate(QStringLiteral("JAILOGNO"), logNo));
    QVERIFY(rows.fieldByName(QStringLiteral("LOGCODE")).isNull());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logged);
  }

  // View Record on a record another workstation changed since the tab
  // read it: the window shows (and would print) the record as stored.
  void viewOfARecordChangedElsewhere_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::newRow("medical screening") << int(TfrmKRInmRecView::tiMedical) << "PULSE" << "60";
    QTest::newRow("property record") << int(TfrmKRInmRecView::tiProperty) << "RELEASETONAME" << "WS2 ATTORNEY";
    QTest::newRow("case") << int(TfrmKRInmRecView::tiCases) << "COURTCASENUM" << "CR-WS2-7";
    QTest::newRow("event") << int(TfrmKRInmRecView::tiEvents) << "LOCATION" << "WS2 DAYROOM";
    QTest::newRow("movement") << int(TfrmKRInmRecView::tiTransportation) << "DEST" << "WS2 COUNTY COURT";
    QTest::newRow("victim") << int(TfrmKRInmRecView::tiAllVictims) << "EMAIL_ADDRESS" << "ws2@example.org";
  }
  void viewOfARecordChangedElsewhere() {
    QFETCH(int, tab);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    DataSet &rows = showTab(tab);
    QVERIFY2(rows.active() && !rows.isEmpty(), "the demo booking lists a record on the tab");
    const QString key = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    QVERIFY(rows.fieldByName(column).asString() != stored);
    {
      hv::test::SessionCheckPause pause;  // another workstation on purpose
      hv::test::ownSql([&] {
        s->execute(QStringLiteral("UPDATE %1 SET %2 = :v WHERE UNIQUEKEY = :k").arg(rows.updatingTable(), column),
                   {{"v", stored}, {"k", key}});
      });
    }
    QString opened, shownKey, shownValue;
    auto watching = std::make_shared<bool>(true);
    auto stopWatching = qScopeGuard([watching] { *watching = false; });
    hv::test::whenModal([&, watching](QWidget *w) {
      if (!*watching) return;
      opened = w->objectName();
      shownKey = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
      shownValue = rows.fieldByName(column).asString();
      w->close();
    });
    ScopedMessageResponder answers;
    QAbstractButton *b = shownButton(QStringLiteral("View Record"));
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(!opened.isEmpty());
    QCOMPARE(shownKey, key);
    QCOMPARE(shownValue, stored);
  }

  // Delete Record on a case another workstation deleted: told once,
  // before any question, and the tab lists the cases as stored.
  void deleteOfACaseDeletedElsewhere() {
    DataSet &rows = showTab(TfrmKRInmRecView::tiCases);
    QVERIFY(rows.active() && !rows.isEmpty());
    const QString key = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const int listed = rows.recordCount();
    const int logBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt();
    deleteElsewhere(QStringLiteral("KRCASE"), key);
    ScopedMessageResponder answers({hv::ui::mrYes, hv::ui::mrYes, hv::ui::mrYes});
    QAbstractButton *b = shownButton(QStringLiteral("Delete Record"));
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("This case no longer exists: another user has deleted it.")});
    QVERIFY(!rows.locate(QStringLiteral("UNIQUEKEY"), key));
    QCOMPARE(rows.recordCount(), listed - 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(), logBefore);
  }

  // Edit Medical Record on a screening another workstation deleted while
  // its window was open: told once as the screening's news (nothing of
  // the officer's was lost), no edit begun nor audit row written, the
  // window left and the tab without the screening.
  void editOfAScreeningDeletedWhileShown() {
    DataSet &rows = showTab(TfrmKRInmRecView::tiMedical);
    QVERIFY(rows.active() && !rows.isEmpty());
    const QString key = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const int listed = rows.recordCount();
    bool left = false;
    QStringList told;
    int logBefore = 0;
    hv::test::whenModal([&](QWidget *w) {
      auto *edit = w->findChild<QAbstractButton *>(QStringLiteral("btnEdit"));
      QVERIFY(edit && edit->isEnabled());
      deleteElsewhere(QStringLiteral("KRMEDI"), key);
      logBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Edit Medical%'")).toInt();
      {
        ScopedMessageResponder answers;
        QTest::mouseClick(edit, Qt::LeftButton);
        QApplication::processEvents();
        told = answers.texts();
      }
      left = !w->isVisible();
      if (!left) w->close();
    });
    openTellingNothing(QStringLiteral("View Record"));
    if (QTest::currentTestFailed()) return;
    QCOMPARE(told, QStringList{QStringLiteral("This medical screening no longer exists: another user has deleted it.")});
    QVERIFY(left);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Edit Medical%'")).toInt(), logBefore);
    QVERIFY(!rows.locate(QStringLiteral("UNIQUEKEY"), key));
    QCOMPARE(rows.recordCount(), listed - 1);
  }

  // Save of a special requirement another workstation deleted while its
  // window was open: refused once ("not found"), and from then on the
  // window offers no save (the Save button, its Alt key: nothing more is
  // told) while the typed comment stays shown; Cancel leaves without
  // another word, no audit row is written and the tab lists the
  // requirements as stored.
  void saveOfARequirementDeletedWhileOpen() {
    DataSet &rows = showTab(TfrmKRInmRecView::tiSpecialRequirements);
    QVERIFY2(rows.active() && !rows.isEmpty(), "the demo booking lists a special requirement");
    const QString key = rows.fieldByName(QStringLiteral("UNIQUEKEY")).asString();
    const int listed = rows.recordCount();
    const auto requirementRows = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE '%Special Req%'")).toInt();
    };
    const int logBefore = requirementRows();
    bool opened = false, stayed = false, saveOffered = true, left = false;
    QString commentShown;
    QStringList toldAtSave, toldAfter;
    hv::test::whenModal([&](QWidget *w) {
      auto *form = qobject_cast<TfrmSpecialRequirement *>(w);
      QVERIFY(form);
      opened = true;
      form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(form));
      form->mmComments->setFocus();
      form->mmComments->moveCursor(QTextCursor::End);
      QTest::keyClicks(form->mmComments, QStringLiteral(" WS1"));
      deleteElsewhere(QStringLiteral("KRSpecialRequirements"), key);
      {
        ScopedMessageResponder answers;
        QTest::mouseClick(form->btnSave, Qt::LeftButton);
        QApplication::processEvents();
        toldAtSave = answers.texts();
      }
      stayed = form->isVisible();
      if (!stayed) return;
      saveOffered = form->btnSave->isEnabled();
      commentShown = form->mmComments->toPlainText();
      ScopedMessageResponder answers;
      QTest::mouseClick(form->btnSave, Qt::LeftButton);
      QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
      QApplication::processEvents();
      QTest::mouseClick(form->btnCancel, Qt::LeftButton);
      QApplication::processEvents();
      left = !form->isVisible();
      toldAfter = answers.texts();
      if (!left) form->close();
    });
    openTellingNothing(QStringLiteral("Edit Record"));
    if (QTest::currentTestFailed()) return;
    QVERIFY(opened);
    QCOMPARE(toldAtSave, QStringList{hv::db::rowGoneMessage()});
    QVERIFY(stayed);
    QVERIFY(!saveOffered);
    QVERIFY2(commentShown.endsWith(QStringLiteral(" WS1")), qPrintable(commentShown));
    QCOMPARE(toldAfter, QStringList());
    QVERIFY(left);
    QCOMPARE(requirementRows(), logBefore);
    QVERIFY(!rows.locate(QStringLiteral("UNIQUEKEY"), key));
    QCOMPARE(rows.recordCount(), listed - 1);
  }

  // A record's window opened by View Record stays on the record it was
  // opened on. When another workstation deletes that record while the
  // window is open, the action that then reads the tab's list again (a
  // refusal showing the rows as stored, the charge editor's end) leaves the
  // window on no other record of the booking: the officer is told once, the
  // window's title ends with " - view only: deleted", its commands that
  // change anything are off, and nothing is written, for this record or
  // another.
  void windowOfARecordDeletedElsewhereStaysOnIt_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("toldText");  // the one box's words, where they are the window's own
    // The property group goes with its items; the case row goes alone,
    // its charges left behind.
    QTest::newRow("property, Delete Item refused") << "property" << "Delete Item" << QString();
    // The refusals that read nothing again: the window turns all the same,
    // once the officer has read the refusal.
    QTest::newRow("property, Add Items refused") << "property" << "Add Items" << QString();
    QTest::newRow("property, Edit Record refused") << "property" << "Edit Record" << QString();
    QTest::newRow("property, Release All Items refused") << "property" << "Release All Items" << QString();
    // The record in edit when a save finds it gone: the officer's values
    // stay shown, no save offered.
    QTest::newRow("property, Save So Far in edit") << "property" << "Save So Far in edit" << QString();
    // An action that was to begin a change, not to save one, says that the
    // case is gone, and nothing of a change not saved.
    const QString caseGone = QStringLiteral("This case no longer exists: another user has deleted it.");
    QTest::newRow("case, View Charge and back") << "case" << "View Charge" << QString();
    QTest::newRow("case, Add Charge refused") << "case" << "Add Charge" << caseGone;
    QTest::newRow("case, Edit Case Record refused") << "case" << "Edit Case Record" << caseGone;
    QTest::newRow("case, Save So Far in edit") << "case" << "Save So Far in edit" << QString();
  }
  void windowOfARecordDeletedElsewhereStaysOnIt() {
    QFETCH(QString, window);
    QFETCH(QString, action);
    QFETCH(QString, toldText);
    TdtmKarrow &d = s->dm();
    const bool property = window == QLatin1String("property");
    const int tab = property ? TfrmKRInmRecView::tiProperty : TfrmKRInmRecView::tiCases;
    DataSet &rows = property ? static_cast<DataSet &>(d.qryProperty) : static_cast<DataSet &>(d.qryCases);
    view->NavigateTabs(tab);
    QApplication::processEvents();
    QVERIFY2(rows.active() && !rows.isEmpty(), "the demo booking lists a record on the tab");
    rows.first();
    const QString pinned = keyOf(rows);
    const QString number = rows.fieldByName(QLatin1String(property ? "PROPERTYNO" : "CASENO")).asString();
    const QString table = rows.updatingTable();
    const QString other = QStringLiteral("TestPinnedOther0000001");
    copyRecord(table, pinned, QLatin1String(property ? "PROPERTY" : "CASE"), other);
    view->NavigateTabs(TfrmKRInmRecView::tiInfo);
    view->NavigateTabs(tab);
    QApplication::processEvents();
    QVERIFY(rows.locate(QStringLiteral("UNIQUEKEY"), other));
    QVERIFY(rows.locate(QStringLiteral("UNIQUEKEY"), pinned));
    hv::ui::Action::updateAll();
    TRecordTabGrid &grid = property ? view->fraKRInmRecView1->fraKRGenericGrid5 : view->fraKRInmRecView1->fraCasesGenericGrid;

    bool opened = false;
    QString titleAtOpen, titleAfter, shownAfter;
    QStringList told;
    QStringList offeredAfter;
    int detailsAfter = -1, locksAfter = -1;
    QMap<QString, QByteArray> before, afterAction;
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    onRecordWindow(opened, [&](QWidget *w) {
      hv::ui::Action::updateAll();
      titleAtOpen = w->windowTitle();
      // A save: the officer's edit begun before the deletion.
      if (action.endsWith(QLatin1String(" in edit"))) {
        action.chop(int(qstrlen(" in edit")));
        recordview_test::ClickEnabled(
            hv::test::findButton(w, property ? QStringLiteral("Edit Record") : QStringLiteral("Edit Case Record")));
        QVERIFY(rows.state() == hv::db::DataSetState::Edit);
        // Something typed to save.
        if (auto *frame = w->findChild<TfraPropertyRec *>()) {
          frame->pgcProperty->setCurrentWidget(frame->tsComments);
          QTest::keyClicks(frame->memComments, QStringLiteral(" checked"));
        }
      }
      deleteElsewhere(table, pinned, property ? number : QString());
      before = s->tableDigests();
      boxes.clear();
      if (property) {
        auto *frame = w->findChild<TfraPropertyRec *>();
        QVERIFY(frame);
        // The item form: an item typed, saved (refused), then left.
        if (action == QLatin1String("Add Items"))
          hv::test::whenModal(
              [](QWidget *form) {
                auto *f = qobject_cast<TfrmPropertyAddEdit *>(form);
                if (!f) return form->hide();
                f->cboItemType->setCurrentIndex(f->cboItemType->findText(QStringLiteral("CLOTHING")));
                QTest::keyClicks(f->txtDescription, QStringLiteral("test hat"));
                QTest::mouseClick(f->btnSaveAndClose, Qt::LeftButton);
                if (f->isVisible()) QTest::mouseClick(f->btnCancel, Qt::LeftButton);
              },
              w);
        QAbstractButton *button = hv::test::findButton(w, action);
        QVERIFY(button && button->isEnabled());
        // A check box is ticked on its box.
        QTest::mouseClick(button, Qt::LeftButton, {},
                          qobject_cast<QCheckBox *>(button) ? QPoint(6, button->height() / 2) : button->rect().center());
        hv::test::runEventLoop(50);
        // What the action left posted for later runs before the window is
        // looked at (a loaded machine may take longer than the pause).
        QElapsedTimer waited;
        waited.start();
        while (d.qryPropItems.recordCount() != 0 && waited.elapsed() < 2000) hv::test::runEventLoop(20);
        hv::ui::Action::updateAll();
        for (hv::ui::Action *a : {frame->actEditRecord, frame->actAddItems, frame->actDeleteItem,
                                  frame->actReleaseSelectedItem, frame->actUnrelease, frame->actReleaseAllProperties,
                                  frame->actSwapContainer})
          if (a->isEnabled()) offeredAfter << a->text().remove(u'&');
      } else {
        auto *frame = w->findChild<TfraCases *>();
        QVERIFY(frame);
        // The charge editor is left as it opened.
        if (action == QLatin1String("View Charge")) hv::test::whenModal([](QWidget *editor) { editor->hide(); }, w);
        // The case's own Save So Far (the disposition has one too).
        recordview_test::ClickEnabled(action == QLatin1String("Save So Far")
                                          ? w->findChild<QAbstractButton *>(QStringLiteral("btnSaveSoFar"))
                                          : hv::test::findButton(w, action));
        hv::test::runEventLoop(50);
        hv::ui::Action::updateAll();
        for (hv::ui::Action *a : {frame->actEditCaseRecord, frame->actAddCharge, frame->actDeleteCharge,
                                  frame->actImportArrestCharges, frame->actSealCase})
          if (a->isEnabled()) offeredAfter << a->text().remove(u'&');
        for (const char *caption : {"Add New Disposition", "Add Victim From MNI"})
          if (QAbstractButton *b = hv::test::findButton(w, QLatin1String(caption)); b && b->isEnabled())
            offeredAfter << QLatin1String(caption);
      }
      // What the officer was told (the questions he answered aside).
      for (const hv::ui::MessageRequest &box : boxes.requests())
        if (box.kind != hv::ui::MsgKind::Confirmation) told << box.text;
      titleAfter = w->windowTitle();
      shownAfter = keyOf(rows);
      // Turned view only, the window holds no lock of the record.
      locksAfter = scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                          {{"n", QStringLiteral("##LOCK-%") + table + u'.' + pinned}})
                       .toInt();
      // Nothing of the deleted record stays listed: its items or charges.
      detailsAfter = property ? d.qryPropItems.recordCount() : d.qryCharges.recordCount();
      afterAction = s->tableDigests();
      // The way out asks and writes nothing more.
      if (QAbstractButton *close = hv::test::findButton(w, QStringLiteral("Close")); close && close->isEnabled())
        QTest::mouseClick(close, Qt::LeftButton);
      QApplication::processEvents();
    });
    recordview_test::ClickEnabled(grid.buttons->bbViewRecord);
    QApplication::processEvents();
    QVERIFY(opened);
    QVERIFY2(titleAtOpen.contains(u'[' + number.trimmed() + u']'), qPrintable(titleAtOpen));
    // The window still shows its own record, or nothing: never the other.
    QVERIFY2(shownAfter.isEmpty() || shownAfter == pinned, qPrintable(shownAfter));
    QVERIFY2(titleAfter.startsWith(titleAtOpen) && titleAfter.endsWith(QLatin1String(" - view only: deleted")),
             qPrintable(titleAfter + u'/' + told.join(u'/')));
    QCOMPARE(offeredAfter, QStringList());
    QCOMPARE(detailsAfter, 0);
    // Told once that it is gone.
    QVERIFY2(told.size() == 1 && told.first().contains(QLatin1String("another user has deleted it")),
             qPrintable(told.join(u'/')));
    if (!toldText.isEmpty()) QCOMPARE(told.first(), toldText);
    QCOMPARE(locksAfter, 0);
    // Nothing written: the other record as it was, and every other row.
    QCOMPARE(afterAction, before);
    QCOMPARE(s->tableDigests(), before);
    // The tab lists what is stored.
    QVERIFY(!rows.locate(QStringLiteral("UNIQUEKEY"), pinned));
    QVERIFY(rows.locate(QStringLiteral("UNIQUEKEY"), other));
    // The view's audit row names the group viewed, not the list's row
    // after it.
    if (property) {
      const QString viewRows = QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'View Property Record' AND ");
      QCOMPARE(scalar(viewRows + QStringLiteral("KEY3 = :n"), {{"n", number}}).toInt(), 1);
      QCOMPARE(scalar(viewRows + QStringLiteral("KEY3 <> :n"), {{"n", number}}).toInt(), 0);
    }
  }

  // A property group or case in edit that another workstation deletes,
  // then left without a save (Esc, Cancel, the close box): the officer is
  // told once that it is gone, whichever way he leaves, and nothing of it
  // is written: no cancel row either, for there was nothing left to cancel
  // a change of.
  void wayOutOfARecordInEditDeletedElsewhere_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("way");
    for (const char *window : {"property", "case"})
      for (const char *way : {"Esc", "Cancel", "close box"})
        QTest::addRow("%s, %s", window, way) << QString::fromLatin1(window) << QString::fromLatin1(way);
  }
  void wayOutOfARecordInEditDeletedElsewhere() {
    QFETCH(QString, window);
    QFETCH(QString, way);
    TdtmKarrow &d = s->dm();
    const bool property = window == QLatin1String("property");
    DataSet &rows = property ? static_cast<DataSet &>(d.qryProperty) : static_cast<DataSet &>(d.qryCases);
    view->NavigateTabs(property ? TfrmKRInmRecView::tiProperty : TfrmKRInmRecView::tiCases);
    QApplication::processEvents();
    QVERIFY2(rows.active() && !rows.isEmpty(), "the demo booking lists a record on the tab");
    rows.first();
    const QString pinned = keyOf(rows);
    const QString number = rows.fieldByName(QLatin1String(property ? "PROPERTYNO" : "CASENO")).asString();
    const QString table = rows.updatingTable();
    hv::ui::Action::updateAll();
    TRecordTabGrid &grid = property ? view->fraKRInmRecView1->fraKRGenericGrid5 : view->fraKRInmRecView1->fraCasesGenericGrid;
    bool opened = false;
    QStringList told;
    QMap<QString, QByteArray> before;
    const auto cancelRows = [&] {
      return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 LIKE 'Cancel%'")).toInt();
    };
    int cancelRowsBefore = -1;
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    onRecordWindow(opened, [&](QWidget *w) {
      hv::ui::Action::updateAll();
      recordview_test::ClickEnabled(
          hv::test::findButton(w, property ? QStringLiteral("Edit Record") : QStringLiteral("Edit Case Record")));
      QVERIFY(rows.state() == hv::db::DataSetState::Edit);
      deleteElsewhere(table, pinned, property ? number : QString());
      before = s->tableDigests();
      cancelRowsBefore = cancelRows();
      boxes.clear();
      // Up to two tries: a way out that leaves the window open is taken
      // again.
      for (int tries = 0; tries < 2 && w->isVisible(); ++tries) {
        hv::ui::Action::updateAll();
        if (way == QLatin1String("Esc")) {
          QWidget *at = w->focusWidget() && !qobject_cast<QPlainTextEdit *>(w->focusWidget()) &&
                                !qobject_cast<QTextEdit *>(w->focusWidget())
                            ? w->focusWidget()
                            : w;
          QTest::keyClick(at, Qt::Key_Escape);
        } else if (way == QLatin1String("Cancel")) {
          QAbstractButton *b = hv::test::findButton(w, QStringLiteral("Cancel"));
          if (!b || !b->isEnabled()) b = hv::test::findButton(w, QStringLiteral("Close"));
          QVERIFY(b && b->isEnabled());
          QTest::mouseClick(b, Qt::LeftButton);
        } else {
          w->close();
        }
        hv::test::runEventLoop(50);
      }
    });
    recordview_test::ClickEnabled(grid.buttons->bbViewRecord);
    QApplication::processEvents();
    QVERIFY(opened);
    // What the officer was told from the deletion on, the window left.
    for (const hv::ui::MessageRequest &box : boxes.requests())
      if (box.kind != hv::ui::MsgKind::Confirmation) told << box.text;
    QVERIFY2(told.size() == 1 && told.first().contains(QLatin1String("another user has deleted it")),
             qPrintable(told.join(u'/')));
    // No cancel row of an edit whose record was gone.
    QCOMPARE(cancelRows(), cancelRowsBefore);
    // Nothing of the record written back, no lock left (the audit rows,
    // counted above, and the booking's pending-cases flag following the
    // cases as stored, are the way out's own matters: left aside here).
    QMap<QString, QByteArray> after = s->tableDigests();
    const auto asideHere = [](const QString &table) {
      return table.endsWith(QLatin1String(".JAILTRANSLOG")) || table == QLatin1String("JAIL.KARROW") ||
             table == QLatin1String("JAIL.Karrow_KRHisto_View_Rows");
    };
    for (auto *digests : {&before, &after})
      for (auto it = digests->begin(); it != digests->end();) it = asideHere(it.key()) ? digests->erase(it) : std::next(it);
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
      if (before.value(it.key()) != it.value()) changed << it.key();
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u',')));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tempdb.sqlite_master WHERE name LIKE :n"),
                    {{"n", QStringLiteral("##LOCK-%") + table + u'.' + pinned}})
                 .toInt(),
             0);
  }

  // Print Property Report of a group another workstation deleted while its
  // window was open prints that group alone, and there is nothing of it
  // left: the officer is told the group was deleted (not that the inmate
  // has no property, while another group of his is stored), once, whether
  // the print is the first action to meet the deletion or the window was
  // already showing it deleted. Nothing prints, no audit row is written,
  // and the window shows the group as deleted.
  void printOfAPropertyGroupDeletedElsewhere_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("print first") << QStringList{"Print Property Report"};
    QTest::newRow("print after Delete Item met the deletion") << QStringList{"Delete Item", "Print Property Report"};
  }
  void printOfAPropertyGroupDeletedElsewhere() {
    QFETCH(QStringList, actions);
    const QString deleted = QStringLiteral("This property record no longer exists: another user has deleted it.");
    TdtmKarrow &d = s->dm();
    DataSet &rows = d.qryProperty;
    view->NavigateTabs(TfrmKRInmRecView::tiProperty);
    QApplication::processEvents();
    QVERIFY2(rows.active() && !rows.isEmpty(), "the demo booking lists a property group");
    rows.first();
    const QString pinned = keyOf(rows);
    const QString number = rows.fieldByName(QStringLiteral("PROPERTYNO")).asString();
    // Another group of the inmate's, stored.
    copyRecord(QStringLiteral("KRIPROP"), pinned, QStringLiteral("PROPERTY"), QStringLiteral("TestPinnedOther0000001"));
    view->NavigateTabs(TfrmKRInmRecView::tiInfo);
    view->NavigateTabs(TfrmKRInmRecView::tiProperty);
    QApplication::processEvents();
    QVERIFY(rows.locate(QStringLiteral("UNIQUEKEY"), pinned));
    hv::ui::Action::updateAll();

    bool opened = false;
    QString titleAfter;
    QStringList told;
    QMap<QString, QByteArray> before;
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    onRecordWindow(opened, [&](QWidget *w) {
      deleteElsewhere(QStringLiteral("KRIPROP"), pinned, number);
      before = s->tableDigests();
      for (const QString &action : actions) {
        hv::ui::Action::updateAll();
        boxes.clear();
        recordview_test::ClickEnabled(hv::test::findButton(w, action));
        QApplication::processEvents();
        told.clear();
        for (const QString &text : boxes.texts())
          if (!text.startsWith(QLatin1String("Delete the following property items?"))) told << text;
      }
      titleAfter = w->windowTitle();
      QCOMPARE(s->tableDigests(), before);
    });
    recordview_test::ClickEnabled(view->fraKRInmRecView1->fraKRGenericGrid5.buttons->bbViewRecord);
    QApplication::processEvents();
    QVERIFY(opened);
    // The print's one box says the group was deleted.
    QCOMPARE(told, QStringList{deleted});
    QVERIFY2(titleAfter.endsWith(QLatin1String(" - view only: deleted")), qPrintable(titleAfter));
    // Nothing printed: no print audit row.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 IN ('Print Property', "
                                   "'Inmate Reports, Property')"))
                 .toInt(),
             0);
  }

  // Print Record of a medical screening another workstation deleted while
  // its window was open prints that screening alone, and there is nothing
  // of it left: the officer is told the screening was deleted (not that
  // the inmate has no medical information, while another screening of his
  // is stored), once, whether the print is the first action to meet the
  // deletion or a refused save met it already. Nothing prints and no print
  // audit row is written.
  void printOfAScreeningDeletedElsewhere_data() {
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("print first") << false;
    QTest::newRow("print after Save So Far was refused") << true;
  }
  void printOfAScreeningDeletedElsewhere() {
    QFETCH(bool, savedFirst);
    const QString deleted = QStringLiteral("This medical screening no longer exists: another user has deleted it.");
    DataSet &rows = showTab(TfrmKRInmRecView::tiMedical);
    QVERIFY2(rows.active() && !rows.isEmpty(), "the demo booking lists a medical screening");
    rows.first();
    const QString pinned = keyOf(rows);
    // Another screening of the inmate's, stored.
    copyRecord(QStringLiteral("KRMEDI"), pinned, QStringLiteral("MEDICAL"), QStringLiteral("TestPinnedOther0000001"));
    showTab(TfrmKRInmRecView::tiInfo);
    showTab(TfrmKRInmRecView::tiMedical);
    QVERIFY(rows.locate(QStringLiteral("UNIQUEKEY"), pinned));
    hv::ui::Action::updateAll();

    bool opened = false;
    QStringList told;
    QMap<QString, QByteArray> before;
    hv::ui::ScopedMessageResponder boxes(QList<int>(8, hv::ui::mrYes));
    onRecordWindow(opened, [&](QWidget *w) {
      auto *frame = w->findChild<TfraMedicalScreeningShared *>();
      QVERIFY(frame);
      if (savedFirst) {
        QTest::mouseClick(frame->btnEdit, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(frame->dbedtInmateDocName->isEnabled());
        frame->dbedtInmateDocName->setFocus();
        QTest::keyClicks(frame->dbedtInmateDocName, QStringLiteral("Dr Test"));
      }
      deleteElsewhere(QStringLiteral("KRMEDI"), pinned);
      if (savedFirst) {
        QTest::mouseClick(frame->btnSaveSoFar, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY2(boxes.texts().size() == 1, qPrintable(boxes.texts().join(u'/')));
      }
      before = s->tableDigests();
      boxes.clear();
      hv::ui::Action::updateAll();
      recordview_test::ClickEnabled(frame->btnPrint);
      QApplication::processEvents();
      told = boxes.texts();
      QCOMPARE(s->tableDigests(), before);
    });
    QAbstractButton *view = shownButton(QStringLiteral("View Record"));
    QVERIFY(view);
    recordview_test::ClickEnabled(view);
    QApplication::processEvents();
    QVERIFY(opened);
    // The print's one box says the screening was deleted.
    QCOMPARE(told, QStringList{deleted});
    // Nothing printed: no print audit row.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Inmate Reports, Medical Screening'"))
                 .toInt(),
             0);
  }
};

QTEST_MAIN(TestDeletedElsewhere)
#include "test_deletedelsewhere.moc"
