// A charge another workstation changed while the charge editor showed it.
// The edit the officer starts (the first key typed, a box ticked, a status
// picked after Edit Charge Record) takes the charge's lock and reads the
// charge again as stored; every control of the editor then shows the
// charge as stored. An input made on a value that was changed elsewhere
// meanwhile rests on a value no longer stored: it is refused with one
// message and the control shows the stored value, so that the save rests
// on what the officer saw. An input on a value nobody changed is taken,
// and the save keeps what the other workstation stored in the rest of the
// charge. A refused input took nothing: a save right after stores nothing
// and writes no audit row.
#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include "booking_data/dmKarrow.h"
#include "foundation/db/dbhelpers.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "record_details/cases/faCases.h"
#include "record_details/cases/fmKRCharges.h"
#include "record_view/casedetailframes.h"
#include "record_view/fmDetails.h"
#include "lookuppick.h"
#include "recordview_fixture.h"
#include "support/testsql.h"
#include "support/uitest.h"
#include "tds/tdstestserver.h"

using hv::ui::ScopedMessageResponder;

namespace {
const QString kCase = QStringLiteral("CASE0093");
const QString kCaseKey = QStringLiteral("TCASEKEY00000000000093");
const QString kChargeKey = QStringLiteral("TCHARGEKEY000000000093");
const QString kChangedElsewhere =
    QStringLiteral("The record was changed by another user meanwhile. This change was not saved.");

// What each control of the charge editor shows, by the control's name (the
// grid's cells of the charge by "grid <column>").
QMap<QString, QString> Shown(TfrmKRCharges *e) {
  QMap<QString, QString> m;
  for (auto *x : e->findChildren<hv::ui::DBEdit *>()) m[x->objectName()] = x->text();
  for (auto *x : e->findChildren<hv::ui::DBMemo *>()) m[x->objectName()] = x->toPlainText();
  for (auto *x : e->findChildren<hv::ui::DBCheckBox *>())
    m[x->objectName()] = x->isChecked() ? QStringLiteral("ticked") : QStringLiteral("not ticked");
  for (auto *x : e->findChildren<hv::ui::DBLookupCombo *>()) m[x->objectName()] = x->shownText();
  m[QStringLiteral("lblPublicRecord")] = e->lblPublicRecord->text();
  hv::ui::DataGrid *grid = e->dbgCaseCharges;
  for (const char *column : {"FSDESC", "DV", "HC", "COUNTS", "PublicRecord"}) {
    const QModelIndex cell = grid->model()->index(0, grid->columnOfField(QLatin1String(column)));
    m[QStringLiteral("grid ") + QLatin1String(column)] =
        cell.data(Qt::CheckStateRole).isValid()
            ? (cell.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("ticked")
                                                                     : QStringLiteral("not ticked"))
            : cell.data().toString();
  }
  return m;
}

QString Listed(const QMap<QString, QString> &m) {
  QStringList lines;
  for (auto it = m.cbegin(); it != m.cend(); ++it) lines << it.key() + QStringLiteral(": ") + it.value();
  return lines.join(u'\n');
}
}  // namespace

class TestEditAsShown : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TdsTestServer> server;  // the SQL Server rows
  std::unique_ptr<recordview_test::RecordViewSuite> s;
  std::unique_ptr<TfrmKRInmRecView> view;
  std::unique_ptr<TfrmDetails> window;
  TfraCases *frame = nullptr;
  QString book;

  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  // Another workstation writes to the charge without waiting for its lock
  // (a tool of the suite, a script).
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { s->execute(sql, p); });
  }
  QString stored(const char *column) {
    return scalar(QStringLiteral("SELECT %1 FROM KRCHARGE WHERE UNIQUEKEY = :k").arg(QLatin1String(column)),
                  {{"k", kChargeKey}})
        .toString();
  }
  int logRows() { return scalar(QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG")).toInt(); }
  // Opens the charge editor from the case window and runs `act` on it;
  // the editor is left by Cancel if `act` left it up.
  void onChargeEditor(const std::function<void(TfrmKRCharges *)> &act) {
    recordview_test::OpenCaseWindow(s->dm(), book, kCaseKey, window, frame);
    QVERIFY(frame);
    QVERIFY(s->dm().qryCharges.locate(QStringLiteral("UNIQUEKEY"), kChargeKey));
    bool opened = false;
    hv::test::whenModal([&](QWidget *w) {
      auto *editor = qobject_cast<TfrmKRCharges *>(w);
      if (!editor) return;
      opened = true;
      act(editor);
      if (w->isVisible()) {
        ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo});
        QTest::mouseClick(hv::test::findButton(w, QStringLiteral("Cancel")), Qt::LeftButton);
      }
    });
    recordview_test::ClickEnabled(frame->findChild<QWidget *>(QStringLiteral("btnViewCharge")));
    QApplication::processEvents();
    QVERIFY(opened);
  }
  static void press(QWidget *editor, const QString &caption) {
    QAbstractButton *b = hv::test::findButton(editor, caption);
    QVERIFY2(b && b->isEnabled(), qPrintable(caption));
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    hv::ui::Action::updateAll();
  }

 private slots:
  void init() {
    RECORDVIEW_SUITE_FOR_ROW(s, server);
    RegisterCaseDetailFrames();
    book = s->demoBooking();
    const QString person = scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", book}}).toString();
    own(QStringLiteral("INSERT INTO KRCASE (CASENO, CASEINT, BOOKNO, ECSOID, ACTIVE, CANCEL, Seal, STATUS, COURTCASENUM, "
                       "BONDLEO, BONDLEOAMOUNT, BONDJUD, BONDJUDGEAMOUNT, BONDSATISFIED, FINESATISFIED, "
                       "ExcludeFromLiveScan, CASEGROUP, UNIQUEKEY) VALUES (:c, 93, :b, :e, 1, 0, 0, 'FEL', 'CC-3', 0, "
                       "0, 0, 0, 0, 0, 0, 0, :k)"),
        {{"c", kCase}, {"b", book}, {"e", person}, {"k", kCaseKey}});
    own(QStringLiteral("INSERT INTO KRCHARGE (CHARGENO, CHARGEINT, BOOKNO, CASENO, ECSOID, FSN, FSDESC, COUNTS, "
                       "BONDCHARGEAMOUNT, CHRGDISPO, STATUSDESC, DV, HC, ExcludeFromLiveScan, PublicRecord, COMMENTS, "
                       "UNIQUEKEY) VALUES ('CHRG0001', 1, :b, :c, :e, '810.02', 'BURGLARY', 1, 100, 'OPEN', 'Open', 0, "
                       "0, 0, 0, 'AS FIRST TOLD', :k)"),
        {{"b", book}, {"c", kCase}, {"e", person}, {"k", kChargeKey}});
    view = s->open(QStringLiteral("DEMO_FA"), recordview_test::Mode::Current);
    QVERIFY(view);
    view->NavigateTabs(TfrmKRInmRecView::tiCases);
  }
  void cleanup() {
    window.reset();
    frmDetails = nullptr;
    frame = nullptr;
    view.reset();
    RegisterDetailFrame(dfkCase, nullptr);
    RegisterDetailFrame(dfkAllVictims, nullptr);
    s.reset();
    server.reset();
  }

  // The charge editor's own save while a writer that does not wait for
  // the charge's lock (a script, a tool of the suite) changed another
  // column of it: the save writes only what the officer changed, and the
  // editor then shows the charge as stored, every control and its grid,
  // the other writer's value included; the amount typed shows as the
  // stored amount, not as the text typed.
  void ownSaveShowsTheChargeAsStored_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::addColumn<QString>("press");  // Alt+S from the amount, or the Save So Far button
    for (const char *press : {"Alt+S", "Save So Far"}) {
      QTest::addRow("embedded suite, %s", press) << false << QString::fromLatin1(press);
      QTest::addRow("SQL Server, %s", press) << true << QString::fromLatin1(press);
    }
  }
  void ownSaveShowsTheChargeAsStored() {
    QFETCH(QString, press);
    QMap<QString, QString> afterSave;
    QStringList told;
    QString bondFocused;
    bool stillOpen = false;
    onChargeEditor([&](TfrmKRCharges *editor) {
      this->press(editor, QStringLiteral("Edit Charge Record"));
      // Typed with a trailing zero: the amount stored is 3100.55.
      recordview_test::TypeInto(editor->dbedtBondAmount, QStringLiteral("3100.550"));
      QCOMPARE(s->dm().qryCharges.state(), hv::db::DataSetState::Edit);
      own(QStringLiteral("UPDATE KRCHARGE SET COUNTS = 7, FSDESC = 'ROBBERY' WHERE UNIQUEKEY = :k"), {{"k", kChargeKey}});
      // The case's bond is not asked for, nor its total followed.
      ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo, hv::ui::mrNo});
      if (press == QLatin1String("Alt+S")) {
        editor->dbedtBondAmount->setFocus();
        // "&Save So Far": its button comes up and clicks after a moment.
        QTest::keyClick(editor->dbedtBondAmount, Qt::Key_S, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return s->dm().qryCharges.state() == hv::db::DataSetState::Browse; }));
        QApplication::processEvents();
        hv::ui::Action::updateAll();
      } else {
        this->press(editor, QStringLiteral("Save So Far"));
      }
      told = answers.texts().filter(QStringLiteral("another"));
      stillOpen = editor->isVisible();
      bondFocused = editor->dbedtBondAmount->hasFocus() ? QStringLiteral("focused") : QStringLiteral("not focused");
      afterSave = Shown(editor);
    });
    qInfo().noquote() << "Shown after the save:\n" << Listed(afterSave);
    QVERIFY(stillOpen);
    QCOMPARE(told, QStringList());
    // Stored: the officer's amount; the other writer's columns as it left them.
    QCOMPARE(stored("BONDCHARGEAMOUNT").toDouble(), 3100.55);
    QCOMPARE(stored("COUNTS"), QStringLiteral("7"));
    QCOMPARE(stored("FSDESC"), QStringLiteral("ROBBERY"));
    // Shown: the charge as stored.
    QStringList wrong;
    const QMap<QString, QString> expected{{"dbedtCounts", "7"},
                                          {"dbedtFSDesc", "ROBBERY"},
                                          {"grid COUNTS", "7"},
                                          {"grid FSDESC", "ROBBERY"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
      if (afterSave.value(it.key()) != it.value())
        wrong << QStringLiteral("%1 shows \"%2\", stored \"%3\"").arg(it.key(), afterSave.value(it.key()), it.value());
    // The amount as an amount shows: as money once left, plain while the
    // officer is still in it.
    const QString bond = afterSave.value(QStringLiteral("dbedtBondAmount"));
    const QString bondExpected =
        bondFocused == QLatin1String("focused") ? QStringLiteral("3100.55") : QStringLiteral("$3,100.55");
    if (bond != bondExpected)
      wrong << QStringLiteral("dbedtBondAmount (%1) shows \"%2\", stored 3100.55").arg(bondFocused, bond);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // The charge is changed elsewhere while the editor shows it. Edit
  // Charge Record only opens the fields; the first key typed into Counts
  // starts the edit, which reads the charge again: from then on every
  // control shows the charge as stored, Counts (the value typed over was
  // changed meanwhile) included.
  void everyControlShowsTheChargeAsStoredOnceTheEditStarts_data() {
    QTest::addColumn<bool>("sqlServer");
    QTest::newRow("embedded suite") << false;
    QTest::newRow("SQL Server") << true;
  }
  void everyControlShowsTheChargeAsStoredOnceTheEditStarts() {
    QMap<QString, QString> before, afterEdit, afterKey;
    QStringList told;
    onChargeEditor([&](TfrmKRCharges *editor) {
      before = Shown(editor);
      own(QStringLiteral("UPDATE KRCHARGE SET FSDESC = 'ROBBERY', COUNTS = 5, BONDCHARGEAMOUNT = 250, CHRGDISPO = "
                         "'BOND', STATUSDESC = 'Bonded out', DV = 1, HC = 1, ExcludeFromLiveScan = 1, PublicRecord = 1, "
                         "COMMENTS = 'CHANGED ELSEWHERE' WHERE UNIQUEKEY = :k"),
          {{"k", kChargeKey}});
      press(editor, QStringLiteral("Edit Charge Record"));
      afterEdit = Shown(editor);
      ScopedMessageResponder answers;
      recordview_test::TypeInto(editor->dbedtCounts, QStringLiteral("7"));
      hv::ui::Action::updateAll();
      told = answers.texts();
      afterKey = Shown(editor);
    });
    qInfo().noquote() << "Shown as the editor opened:\n" << Listed(before);
    qInfo().noquote() << "Shown after Edit Charge Record:\n" << Listed(afterEdit);
    qInfo().noquote() << "Shown after 7 typed into Counts:\n" << Listed(afterKey);
    qInfo().noquote() << "Told:" << told;
    // Edit Charge Record reads nothing: the editor still shows the charge
    // as it opened.
    QCOMPARE(afterEdit, before);
    // The charge as stored, control by control.
    const QMap<QString, QString> expected{{"dbedtFSDesc", "ROBBERY"},
                                          {"dbedtCounts", "5"},
                                          {"dbedtStatusDesc", "Bonded out"},
                                          {"dblcStatus", "BOND"},
                                          {"dbchkDV", "ticked"},
                                          {"dbchkHC", "ticked"},
                                          {"dbchkExcludeFromLivescan", "ticked"},
                                          {"dbmemComments", "CHANGED ELSEWHERE"},
                                          {"lblPublicRecord", "Public Record"},
                                          {"grid FSDESC", "ROBBERY"},
                                          {"grid COUNTS", "5"},
                                          {"grid DV", "ticked"},
                                          {"grid HC", "ticked"},
                                          {"grid PublicRecord", "ticked"}};
    QStringList wrong;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
      if (afterKey.value(it.key()) != it.value())
        wrong << QStringLiteral("%1 shows \"%2\", stored \"%3\"").arg(it.key(), afterKey.value(it.key()), it.value());
    const QString bond = afterKey.value(QStringLiteral("dbedtBondAmount"));
    if (!bond.contains(QStringLiteral("250"))) wrong << QStringLiteral("dbedtBondAmount shows \"%1\", stored 250").arg(bond);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    // The 7 was typed over a 1 that was no longer stored.
    QCOMPARE(told, QStringList{kChangedElsewhere});
    QCOMPARE(stored("COUNTS").toInt(), 5);
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // After Edit Charge Record, the officer's first input (a key typed into
  // Counts or the comments, DV ticked, a status picked) on a charge another
  // workstation changed meanwhile. A value changed elsewhere refuses the
  // input on it once, with the control showing the stored value; the same
  // input made again is taken. An input on a value nobody changed is taken
  // at once. Save And Exit then stores the officer's value and keeps what
  // the other workstation stored in the rest of the charge. A charge this
  // window saved before is taken again without a word (its values read
  // back through the driver are the ones shown).
  void inputOnAValueChangedElsewhereIsRefusedOnce_data() {
    QTest::addColumn<QString>("input");      // Counts, Comments, DV, Status, Bond
    QTest::addColumn<bool>("savedBefore");   // the window saved the charge first
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET; empty: none
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("column");     // the input's column, and what it holds after the save
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("otherColumn");  // another column, and what it holds after the save
    QTest::addColumn<QString>("otherExpected");
    for (const char *suite : {"", ", SQL Server"}) {
      QTest::addRow("Counts typed over counts changed elsewhere%s", suite)
          << "Counts" << false << "COUNTS = 5" << true << "COUNTS" << "7" << "BONDCHARGEAMOUNT" << "100";
      QTest::addRow("Counts typed, the bond changed elsewhere%s", suite)
          << "Counts" << false << "BONDCHARGEAMOUNT = 250" << false << "COUNTS" << "7" << "BONDCHARGEAMOUNT" << "250";
      QTest::addRow("Bond typed again after a save%s", suite)
          << "Bond" << true << "" << false << "BONDCHARGEAMOUNT" << "612.25" << "COUNTS" << "3";
      QTest::addRow("DV ticked again after a save%s", suite)
          << "DV" << true << "" << false << "DV" << "0" << "COUNTS" << "3";
    }
    QTest::newRow("comments typed over comments changed elsewhere")
        << "Comments" << false << "COMMENTS = 'CHANGED ELSEWHERE'" << true << "COMMENTS" << "X" << "COUNTS" << "1";
    QTest::newRow("DV ticked after DV was ticked elsewhere")
        << "DV" << false << "DV = 1" << true << "DV" << "0" << "COUNTS" << "1";
    QTest::newRow("DV ticked, the counts changed elsewhere")
        << "DV" << false << "COUNTS = 5" << false << "DV" << "1" << "COUNTS" << "5";
    QTest::newRow("status picked over a status changed elsewhere")
        << "Status" << false << "CHRGDISPO = 'BOND', STATUSDESC = 'Bonded out'" << true << "CHRGDISPO" << "SENT"
        << "STATUSDESC" << "Sentenced";
  }
  void inputOnAValueChangedElsewhereIsRefusedOnce() {
    QFETCH(QString, input);
    QFETCH(bool, savedBefore);
    QFETCH(QString, elsewhere);
    QFETCH(bool, refused);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    QFETCH(QString, otherColumn);
    QFETCH(QString, otherExpected);
    QStringList toldFirst, toldAgain, toldSaving, toldAs;
    QString shownAfterRefusal;
    bool closed = false;
    onChargeEditor([&](TfrmKRCharges *editor) {
      press(editor, QStringLiteral("Edit Charge Record"));
      if (savedBefore) {
        // The case's bond is not asked for.
        ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo});
        recordview_test::TypeInto(editor->dbedtCounts, QStringLiteral("3"));
        recordview_test::TypeInto(editor->dbedtBondAmount, QStringLiteral("600.5"));
        editor->dbchkDV->setFocus();
        QTest::mouseClick(editor->dbchkDV, Qt::LeftButton);
        press(editor, QStringLiteral("Save So Far"));
        QCOMPARE(answers.texts().filter(QStringLiteral("another")), QStringList());
        QCOMPARE(s->dm().qryCharges.state(), hv::db::DataSetState::Browse);
      }
      if (!elsewhere.isEmpty())
        own(QStringLiteral("UPDATE KRCHARGE SET %1 WHERE UNIQUEKEY = :k").arg(elsewhere), {{"k", kChargeKey}});
      // The officer's input, as he makes it.
      const auto act = [&] {
        if (input == QLatin1String("Counts")) {
          recordview_test::TypeInto(editor->dbedtCounts, QStringLiteral("7"));
        } else if (input == QLatin1String("Bond")) {
          recordview_test::TypeInto(editor->dbedtBondAmount, QStringLiteral("612.25"));
        } else if (input == QLatin1String("Comments")) {
          editor->pgcCharges->setCurrentWidget(editor->tsChargeComments);
          editor->dbmemComments->setFocus();
          editor->dbmemComments->selectAll();
          QTest::keyClicks(editor->dbmemComments, QStringLiteral("X"));
        } else if (input == QLatin1String("DV")) {
          QTest::mouseClick(editor->dbchkDV, Qt::LeftButton);
        } else {
          hv::ui::DataSetModel *list = editor->dblcStatus->listModel();
          for (int r = 0; r < list->rowCount(); ++r)
            if (list->displayText(r, 0) == QLatin1String("SENT")) editor->dblcStatus->pick(r);
        }
        QApplication::processEvents();
        hv::ui::Action::updateAll();
      };
      const auto shownNow = [&] { return Shown(editor).value(
                                      input == QLatin1String("Counts")     ? QStringLiteral("dbedtCounts")
                                      : input == QLatin1String("Bond")     ? QStringLiteral("dbedtBondAmount")
                                      : input == QLatin1String("Comments") ? QStringLiteral("dbmemComments")
                                      : input == QLatin1String("DV")       ? QStringLiteral("dbchkDV")
                                                                           : QStringLiteral("dblcStatus")); };
      {
        ScopedMessageResponder answers;
        act();
        toldFirst = answers.texts();
        for (const auto &r : answers.requests()) toldAs << r.effectiveCaption();
        shownAfterRefusal = shownNow();
        if (refused) {
          answers.clear();
          act();
          toldAgain = answers.texts();
        }
      }
      ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo});
      press(editor, QStringLiteral("Save And Exit"));
      toldSaving = answers.texts().filter(QStringLiteral("another"));
      closed = !editor->isVisible();
    });
    QCOMPARE(toldFirst, refused ? QStringList{kChangedElsewhere} : QStringList());
    // In the Warning every window tells this refusal in.
    QCOMPARE(toldAs, refused ? QStringList{QStringLiteral("Warning")} : QStringList());
    if (refused) {
      // The control shows the value stored elsewhere, not the input.
      const QString storedElsewhere = elsewhere.section(u'=', 1, 1).section(u',', 0, 0).trimmed().remove(u'\'');
      const QString shownStored = storedElsewhere == QLatin1String("1") && input == QLatin1String("DV")
                                      ? QStringLiteral("ticked")
                                      : storedElsewhere;
      QCOMPARE(shownAfterRefusal, shownStored);
      QCOMPARE(toldAgain, QStringList());
    }
    QCOMPARE(toldSaving, QStringList());
    QVERIFY(closed);
    const auto plain = [](QString v) {
      // A money column reads back as 612.2500 on some drivers.
      if (v.contains(u'.')) {
        while (v.endsWith(u'0')) v.chop(1);
        if (v.endsWith(u'.')) v.chop(1);
      }
      return v == QLatin1String("true") ? QStringLiteral("1") : v == QLatin1String("false") ? QStringLiteral("0") : v;
    };
    QCOMPARE(plain(stored(column.toLatin1().constData())), expected);
    QCOMPARE(plain(stored(otherColumn.toLatin1().constData())), otherExpected);
    HV_SERVER_LEFT_NOTHING_OPEN(server, 2714);
  }

  // A status or General Code picked from the open list, as the officer
  // clicks it. A code changed elsewhere since it was shown refuses the
  // pick once: the combo and the description under it show the charge as
  // stored, and the save stores nothing of the pick. A pick on a code
  // nobody changed is taken with its description.
  void codePickedFromTheListBringsItsDescriptionOnlyWhenTaken_data() {
    QTest::addColumn<QString>("combo");      // dblcStatus or dblcGOC
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET; empty: none
    QTest::addColumn<QString>("picked");     // the code clicked in the list
    QTest::addColumn<QString>("code");       // what the combo shows, and its column holds after the save
    QTest::addColumn<QString>("desc");       // what the description shows, and holds after the save
    QTest::newRow("status over a status changed elsewhere")
        << "dblcStatus" << "CHRGDISPO = 'BOND', STATUSDESC = 'Bonded out'" << "DISM" << "BOND" << "Bonded out";
    QTest::newRow("status over a status changed elsewhere, its description not")
        << "dblcStatus" << "CHRGDISPO = 'SENT'" << "DISM" << "SENT" << "Open";
    QTest::newRow("status nobody changed") << "dblcStatus" << "" << "DISM" << "DISM" << "Dismissed";
    QTest::newRow("status, the counts changed elsewhere") << "dblcStatus" << "COUNTS = 5" << "DISM" << "DISM"
                                                         << "Dismissed";
    QTest::newRow("general code over a code changed elsewhere")
        << "dblcGOC" << "GOC = 'BURG', GOCDESC = 'Burglary'" << "THFT" << "BURG" << "Burglary";
    QTest::newRow("general code nobody changed") << "dblcGOC" << "" << "THFT" << "THFT" << "Theft";
  }
  void codePickedFromTheListBringsItsDescriptionOnlyWhenTaken() {
    QFETCH(QString, combo);
    QFETCH(QString, elsewhere);
    QFETCH(QString, picked);
    QFETCH(QString, code);
    QFETCH(QString, desc);
    const bool status = combo == QLatin1String("dblcStatus");
    const char *codeColumn = status ? "CHRGDISPO" : "GOC";
    const char *descColumn = status ? "STATUSDESC" : "GOCDESC";
    const QString descEdit = status ? QStringLiteral("dbedtStatusDesc") : QStringLiteral("dbedtGOCDesc");
    QStringList told;
    QString shownCode, shownDesc;
    bool closed = false;
    onChargeEditor([&](TfrmKRCharges *editor) {
      press(editor, QStringLiteral("Edit Charge Record"));
      if (!elsewhere.isEmpty())
        own(QStringLiteral("UPDATE KRCHARGE SET %1 WHERE UNIQUEKEY = :k").arg(elsewhere), {{"k", kChargeKey}});
      auto *c = editor->findChild<hv::ui::DBLookupCombo *>(combo);
      QVERIFY(c);
      {
        ScopedMessageResponder answers;
        recordview_test::PickFromTheList(c, picked);
        told = answers.texts();
      }
      shownCode = Shown(editor).value(combo);
      shownDesc = Shown(editor).value(descEdit);
      ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo});
      press(editor, QStringLiteral("Save And Exit"));
      closed = !editor->isVisible();
    });
    const bool refused = code != picked;
    QCOMPARE(told, refused ? QStringList{kChangedElsewhere} : QStringList());
    QCOMPARE(shownCode, code);
    QCOMPARE(shownDesc, desc);
    QVERIFY(closed);
    QCOMPARE(stored(codeColumn), code);
    QCOMPARE(stored(descColumn), desc);
  }

  // After Edit Charge Record, the officer's first input rests on a value
  // another workstation changed meanwhile and is refused (told once).
  // Nothing of his was taken: Save So Far right after stores nothing and
  // writes no audit row, and the charge stays as the other workstation
  // stored it.
  void saveAfterARefusedInputStoresNothing_data() {
    QTest::addColumn<QString>("input");      // Status (picked from the list) or Counts (typed)
    QTest::addColumn<QString>("elsewhere");  // the other workstation's SET
    QTest::newRow("status picked over a status changed elsewhere")
        << "Status" << "CHRGDISPO = 'BOND', STATUSDESC = 'Bonded out'";
    QTest::newRow("status picked over a status closed elsewhere") << "Status" << "CHRGDISPO = 'CLOSED'";
    QTest::newRow("counts typed over counts changed elsewhere") << "Counts" << "COUNTS = 5";
  }
  void saveAfterARefusedInputStoresNothing() {
    QFETCH(QString, input);
    QFETCH(QString, elsewhere);
    const QString rowSql = QStringLiteral("SELECT * FROM KRCHARGE WHERE UNIQUEKEY = :k");
    QString storedBefore;
    int logBefore = 0;
    QStringList told, toldSaving;
    onChargeEditor([&](TfrmKRCharges *editor) {
      press(editor, QStringLiteral("Edit Charge Record"));
      own(QStringLiteral("UPDATE KRCHARGE SET %1 WHERE UNIQUEKEY = :k").arg(elsewhere), {{"k", kChargeKey}});
      storedBefore = recordview_test::RowsText(*s, rowSql, {{"k", kChargeKey}});
      logBefore = logRows();
      {
        ScopedMessageResponder answers;
        if (input == QLatin1String("Status"))
          recordview_test::PickFromTheList(editor->dblcStatus, QStringLiteral("DISM"));
        else
          recordview_test::TypeInto(editor->dbedtCounts, QStringLiteral("7"));
        hv::ui::Action::updateAll();
        told = answers.texts();
      }
      ScopedMessageResponder answers({hv::ui::mrNo, hv::ui::mrNo});
      press(editor, QStringLiteral("Save So Far"));
      toldSaving = answers.texts();
    });
    QCOMPARE(told, QStringList{kChangedElsewhere});
    QCOMPARE(logRows(), logBefore);
    QCOMPARE(recordview_test::RowsText(*s, rowSql, {{"k", kChargeKey}}), storedBefore);
    // Nothing to store: not even the case's bond is asked about.
    QCOMPARE(toldSaving, QStringList());
  }
};

QTEST_MAIN(TestEditAsShown)
#include "test_editasshown.moc"
