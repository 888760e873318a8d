// The keep-from details dialog and the mug-shot picker through their real
// windows on a demo suite: who may change an entry, the mirrored entry
// on closing, a failed write, and changing the picture.
#include <QTest>

#include "support/testsql.h"

#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScreen>

#include "foundation/access/dmaccess.h"
#include "movement/faTrasportation.h"
#include "movement/fmHalvernRecord.h"
#include "movement/fmKPFROM.h"
#include "movement/fmSelectMugShot.h"
#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/ui/action.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbimage.h"
#include "platform/ui/lookupcombo.h"
#include "platform/ui/messagebox.h"
#include "support/otherworkstation.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/uitest.h"

using hv::ui::ScopedMessageResponder;

namespace {

QVariant scalar(hv::db::Connection &c, const QString &sql, const hv::db::ParamValues &p = {}) {
  const auto rs = c.select(sql, p);
  return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
}

// A picture whose first and last bytes are blanks and control characters,
// as a trimming copy would lose them.
QByteArray pictureWithEdges(char fill) {
  QByteArray b;
  b.append('\0').append(' ').append('\x1f').append('\n');
  b.append(QByteArray(200, fill));
  b.append('\t').append(' ').append('\x01').append('\0');
  return b;
}

}  // namespace

class TestKeepFromDialog : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite;
  std::unique_ptr<hv::test::ProgramInSuite> program;
  std::unique_ptr<QObject> modules;
  hv::db::Connection jail, mni;

  void addEntry(const QString &key, const QString &mni_, const QString &other, const QString &comments, const QString &type) {
    const hv::test::TestOwnSql own;
    jail.execute(QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, KPFROM_COMMENTS, "
                                "KeepFromType, KPFROM_INM_PIC, UNIQUEKEY) VALUES ('B-' || :E, :E, 'B-' || :O, :O, 'LAST', 'FIRST', "
                                ":C, :T, :P, :K)"),
                 {{"E", mni_}, {"O", other}, {"C", comments.isNull() ? QVariant() : QVariant(comments)},
                  {"T", type.isNull() ? QVariant() : QVariant(type)}, {"P", QByteArray("old picture")}, {"K", key}});
  }
  // A pair: A's entry about B and B's about A.
  void addPair(const QString &a, const QString &b) {
    jail.execute(QStringLiteral("DELETE FROM KRKPFROM WHERE UNIQUEKEY IN ('PAIR-A', 'PAIR-B')"));
    addEntry(QStringLiteral("PAIR-A"), a, b, QStringLiteral("original"), QStringLiteral("Gang"));
    addEntry(QStringLiteral("PAIR-B"), b, a, QStringLiteral("original"), QStringLiteral("Gang"));
  }
  QString column(const QString &col, const QString &key) {
    return scalar(jail, QStringLiteral("SELECT %1 FROM KRKPFROM WHERE UNIQUEKEY = :K").arg(col), {{"K", key}}).toString();
  }
  int pictureAuditRows() {
    return scalar(jail, QStringLiteral("SELECT COUNT(*) FROM JAILTRANSLOG WHERE NOTE2 = 'Change MNI Picture (Keep From Details)'"))
        .toInt();
  }
  std::unique_ptr<TfrmKPFROM> dialog(const QString &key, const QString &user = QStringLiteral("DEMO_FA"), bool viewOnly = false,
                                     bool deleted = false) {
    auto d = std::make_unique<TfrmKPFROM>();
    d->FKeepFromRecordUniqueKey = key;
    d->FCallerUserName = user;
    d->FViewOnlyAccess = viewOnly;
    d->FDeleted = deleted;
    d->xsAddKeepFromAccess = dtmAccess->GetAccessLevel(user, QStringLiteral("JAIL"), QStringLiteral("KARROW"),
                                                       QStringLiteral("ADD_KEEP_FROM"));
    d->Load();
    d->show();
    QTest::qWaitForWindowExposed(d.get());
    hv::ui::Action::updateAll();
    return d;
  }
  void typeComments(TfrmKPFROM &d, const QString &text) {
    d.redKeepFromComments->setFocus();
    d.redKeepFromComments->selectAll();
    if (text.isEmpty())
      QTest::keyClick(d.redKeepFromComments, Qt::Key_Delete);
    else
      QTest::keyClicks(d.redKeepFromComments, text);
  }
  void addMug(const QString &person, const QString &day, const QVariant &picture, const QString &type = QStringLiteral("F")) {
    mni.execute(QStringLiteral("INSERT INTO MNI_MUG (MUGID, ECSOID, [DATE], [TIME], IMAGE01, IMAGE_TYPE, UNIQUEKEY) VALUES "
                               "(:M, :E, :D, '1900-01-01 09:30:00', :I, :T, :K)"),
                {{"M", person + day}, {"E", person}, {"D", day + QStringLiteral(" 00:00:00")}, {"I", picture}, {"T", type},
                 {"K", person + day + type}});
  }
  // Runs the picture change; `pick` acts on the picker when it is up.
  void changePicture(TfrmKPFROM &d, const std::function<void(TfrmSelectMugShot &)> &pick) {
    hv::test::whenModal([pick](QWidget *w) {
      auto *picker = qobject_cast<TfrmSelectMugShot *>(w);
      if (picker) pick(*picker);
    }, &d);
    hv::ui::Action::updateAll();
    QTest::mouseClick(hv::test::findButton(&d, QStringLiteral("Change MNI Picture")), Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    suite = std::make_unique<hv::test::TempSuite>();
    program = std::make_unique<hv::test::ProgramInSuite>(*suite);
    modules = std::make_unique<QObject>();
    CreateMovementDataModules(modules.get());
    jail.setConnectionString(suite->jailConnectionString());
    mni.setConnectionString(suite->connectionString(QStringLiteral("MNI")));
  }
  void cleanupTestCase() {
    modules.reset();
    program.reset();
  }

  void whoMayChange_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("viewOnly");
    QTest::addColumn<bool>("editable");
    QTest::newRow("add right") << "DEMO_FA" << false << true;
    QTest::newRow("view-only") << "DEMO_FA" << true << false;
    QTest::newRow("limited right") << "DEMO_LA" << false << false;
  }
  void whoMayChange() {
    QFETCH(QString, user);
    QFETCH(bool, viewOnly);
    QFETCH(bool, editable);
    addPair(QStringLiteral("KA1"), QStringLiteral("KB1"));
    auto d = dialog(QStringLiteral("PAIR-A"), user, viewOnly);
    QCOMPARE(d->actChangeKeepFromMNIPicture->isEnabled(), editable);
    QCOMPARE(d->actSpellCheck->isEnabled(), editable);
    QCOMPARE(d->pnlKeepFromDetails->isEnabled(), editable);
    QCOMPARE(d->redKeepFromComments->isReadOnly(), !editable);
    QCOMPARE(d->edtMNINo->text(), QStringLiteral("KB1"));
    QVERIFY(!d->pnlDeletedInfo->isVisible());
    // Typing into a read-only editor changes nothing; closing writes nothing.
    typeComments(*d, QStringLiteral("changed"));
    QTest::mouseClick(d->bbClose, Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-A")),
             editable ? QStringLiteral("changed") : QStringLiteral("original"));
    QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-B")),
             editable ? QStringLiteral("changed") : QStringLiteral("original"));
  }

  void closingMirrorsWhatChanged_data() {
    QTest::addColumn<QString>("comments");  // typed; null: not touched
    QTest::addColumn<QString>("type");      // picked; empty: not touched
    QTest::addColumn<QString>("ownComments");
    QTest::addColumn<QString>("mirrorComments");
    QTest::addColumn<QString>("mirrorType");
    // The mirror's comments start as "mirror's own".
    QTest::newRow("comments") << "stay apart in court" << "" << "stay apart in court" << "stay apart in court" << "Gang";
    QTest::newRow("type only") << QString() << "Witness" << "original" << "original" << "Witness";  // the whole entry is copied
    QTest::newRow("comments emptied") << "" << "" << "" << "mirror's own" << "Gang";
    QTest::newRow("comments emptied, type picked") << "" << "Witness" << "" << "mirror's own" << "Gang";
    QTest::newRow("nothing changed") << QString() << "" << "original" << "mirror's own" << "Gang";
  }
  void closingMirrorsWhatChanged() {
    QFETCH(QString, comments);
    QFETCH(QString, type);
    QFETCH(QString, ownComments);
    QFETCH(QString, mirrorComments);
    QFETCH(QString, mirrorType);
    addPair(QStringLiteral("KA2"), QStringLiteral("KB2"));
    jail.execute(QStringLiteral("UPDATE KRKPFROM SET KPFROM_COMMENTS = 'mirror''s own' WHERE UNIQUEKEY = 'PAIR-B'"));
    auto d = dialog(QStringLiteral("PAIR-A"));
    if (!comments.isNull()) typeComments(*d, comments);
    if (!type.isEmpty()) {
      const int row = d->cboKeepFromType->listModel()->dataSet()->locate(QStringLiteral("Description"), type)
                          ? d->qryKeepFromTypes.recNo()
                          : -1;
      QVERIFY(row >= 0);
      d->cboKeepFromType->pick(row);
    }
    ScopedMessageResponder boxes;
    QTest::mouseClick(d->bbClose, Qt::LeftButton);
    QVERIFY(boxes.requests().isEmpty());
    QVERIFY(!d->isVisible());
    QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-A")), ownComments);
    QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-B")), mirrorComments);
    QCOMPARE(column(QStringLiteral("KeepFromType"), QStringLiteral("PAIR-B")), mirrorType);
  }

  void aFailedMirrorKeepsTheDialogOpen() {
    addPair(QStringLiteral("KA3"), QStringLiteral("KB3"));
    hv::test::ownSql([&] { return jail.execute(QStringLiteral("CREATE TRIGGER refuse_mirror BEFORE UPDATE ON KRKPFROM WHEN OLD.UNIQUEKEY = 'PAIR-B' "
                                "BEGIN SELECT RAISE(ABORT, 'mirror refused'); END")); });
    auto d = dialog(QStringLiteral("PAIR-A"));
    typeComments(*d, QStringLiteral("new words"));
    {
      // Asked whether to leave without saving: No, the officer stays.
      ScopedMessageResponder boxes({int(hv::ui::mrOk), int(hv::ui::mrNo)});
      QTest::mouseClick(d->bbClose, Qt::LeftButton);
      QCOMPARE(boxes.requests().size(), 2);
      QVERIFY(boxes.texts().first().contains(QStringLiteral("mirror refused")));
      QVERIFY(boxes.texts().first().endsWith(QStringLiteral(" / procedure: TfrmKPFROM.GoLateralTransferComments")));
    }
    QVERIFY(d->isVisible());
    // Neither entry changed; the officer's words are still in the dialog.
    QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-A")), QStringLiteral("original"));
    QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-B")), QStringLiteral("original"));
    QCOMPARE(d->redKeepFromComments->toPlainText(), QStringLiteral("new words"));
    hv::test::ownSql([&] { return jail.execute(QStringLiteral("DROP TRIGGER refuse_mirror")); });
    ScopedMessageResponder boxes;
    QTest::mouseClick(d->bbClose, Qt::LeftButton);
    QVERIFY(boxes.requests().isEmpty());
    QVERIFY(!d->isVisible());
    QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-A")), QStringLiteral("new words"));
    QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-B")), QStringLiteral("new words"));
  }

  // The other inmate's entry held by another workstation: Close and the
  // close box alike are refused once, with the lock's message; the window
  // stays as it was (its size, the picture), with the officer's text in
  // edit, and nothing is stored. Once the other workstation lets go, the same way out stores
  // both entries and closes.
  void aRefusedCloseKeepsWindowAndText_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("giveUp");  // "Close without saving the changes?" answered Yes
    QTest::newRow("Close") << "Close" << false;
    QTest::newRow("close box") << "close box" << false;
    QTest::newRow("Close, then given up") << "Close" << true;
    QTest::newRow("close box, then given up") << "close box" << true;
  }
  void aRefusedCloseKeepsWindowAndText() {
    QFETCH(QString, way);
    QFETCH(bool, giveUp);
    addPair(QStringLiteral("KA5"), QStringLiteral("KB5"));
    // The entry shows the other person's picture.
    QImage face(240, 300, QImage::Format_RGB32);
    face.fill(Qt::darkGray);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(face.save(&buffer, "JPEG"));
    jail.execute(QStringLiteral("UPDATE KRKPFROM SET KPFROM_INM_PIC = :P WHERE UNIQUEKEY = 'PAIR-A'"), {{"P", jpeg}});
    auto d = dialog(QStringLiteral("PAIR-A"));
    QVERIFY(d->imgPhoto->isVisible());
    QCOMPARE(d->size(), QSize(624, 610));
    auto leave = [&] {
      if (way == QLatin1String("Close"))
        QTest::mouseClick(d->bbClose, Qt::LeftButton);
      else
        d->close();
      QApplication::processEvents();
    };
    typeComments(*d, QStringLiteral("kept words"));
    QCOMPARE(d->dsKeepFromSelectedRecord->state(), hv::db::DataSetState::Edit);
    const QSize size = d->size();
    {
      hv::test::OtherWorkstation other(suite->jailConnectionString(), QStringLiteral("KRKPFROM"), QStringLiteral("PAIR-B"));
      QVERIFY(other.edit());
      ScopedMessageResponder boxes({int(hv::ui::mrOk), giveUp ? int(hv::ui::mrYes) : int(hv::ui::mrNo)});
      leave();
      QCOMPARE(boxes.requests().size(), 2);
      QVERIFY2(boxes.texts().first().endsWith(QStringLiteral(" / procedure: TfrmKPFROM.GoLateralTransferComments")),
               qPrintable(boxes.texts().first()));
      QCOMPARE(boxes.texts().at(1), QStringLiteral("The comments could not be saved. Close without saving the changes?"));
      if (giveUp) {
        // Left with nothing stored, its lock let go: the other officer's
        // Close can store his entry now.
        QVERIFY(!d->isVisible());
        QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-A")), QStringLiteral("original"));
        QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-B")), QStringLiteral("original"));
        QVERIFY(d->dsKeepFromSelectedRecord->state() == hv::db::DataSetState::Browse);
        return;
      }
      QVERIFY(d->isVisible());
      // The window keeps its size, on the screen.
      QApplication::processEvents();
      QCOMPARE(d->size(), size);
      QVERIFY(d->screen()->availableGeometry().contains(d->frameGeometry()));
      QVERIFY(d->imgPhoto->isVisible());
      QVERIFY(!d->lblNoPhoto->isVisible());
      QCOMPARE(d->redKeepFromComments->toPlainText(), QStringLiteral("kept words"));
      QCOMPARE(d->dsKeepFromSelectedRecord->state(), hv::db::DataSetState::Edit);
      QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-A")), QStringLiteral("original"));
      QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-B")), QStringLiteral("original"));
    }
    ScopedMessageResponder boxes;
    leave();
    QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    QVERIFY(!d->isVisible());
    QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-A")), QStringLiteral("kept words"));
    QCOMPARE(column(QStringLiteral("KPFROM_COMMENTS"), QStringLiteral("PAIR-B")), QStringLiteral("kept words"));
  }

  void changingThePicture_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("changed");
    QTest::newRow("picked with Ok") << "ok" << true;
    QTest::newRow("picker closed") << "close" << false;
    QTest::newRow("no mug shots") << "none" << false;
    QTest::newRow("row without a picture") << "empty row" << false;
    QTest::newRow("audit row refused") << "refuse" << false;
    QTest::newRow("the picture it already shows") << "same" << false;
  }
  void changingThePicture() {
    QFETCH(QString, how);
    QFETCH(bool, changed);
    static int n = 0;
    const QString person = QStringLiteral("KPIC%1").arg(++n);
    addPair(QStringLiteral("KA4"), person);
    const QByteArray picture = pictureWithEdges('p');
    if (how != QLatin1String("none")) {
      addMug(person, QStringLiteral("2020-01-01"), QByteArray("an older picture"));
      addMug(person, QStringLiteral("2024-01-01"),
             how == QLatin1String("empty row") ? QVariant()
             : how == QLatin1String("same")    ? QVariant(QByteArray("old picture"))
                                               : QVariant(picture));
    }
    if (how == QLatin1String("refuse"))
      hv::test::ownSql([&] { return jail.execute(QStringLiteral("CREATE TRIGGER refuse_log BEFORE INSERT ON JAILTRANSLOG BEGIN SELECT RAISE(ABORT, 'log refused'); END")); });
    auto dropTrigger = qScopeGuard([this] { hv::test::ownSql([&] { return jail.execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_log")); }); });
    const int audits = pictureAuditRows();
    auto d = dialog(QStringLiteral("PAIR-A"));
    bool newestFirst = false, previewHidden = false;
    ScopedMessageResponder boxes;
    changePicture(*d, [&](TfrmSelectMugShot &picker) {
      hv::db::DataSet &q = picker.qryMNI_All_MUGS_Specific_Person;
      newestFirst = q.isEmpty() || q.fieldByName(QStringLiteral("Date")).asDateTime().date() == QDate(2024, 1, 1);
      previewHidden = !q.isEmpty() && q.fieldByName(QStringLiteral("IMAGE01")).isNull() && picker.pnlNoPhoto->isVisible() &&
                      !picker.imgPhoto->isVisible();
      if (how == QLatin1String("close"))
        picker.reject();
      else
        QTest::mouseClick(picker.btnOk, Qt::LeftButton);
    });
    QVERIFY(newestFirst);
    QCOMPARE(previewHidden, how == QLatin1String("empty row"));
    const QByteArray stored = scalar(jail, QStringLiteral("SELECT KPFROM_INM_PIC FROM KRKPFROM WHERE UNIQUEKEY = 'PAIR-A'")).toByteArray();
    QCOMPARE(stored, changed ? picture : QByteArray("old picture"));
    QCOMPARE(pictureAuditRows(), audits + (changed ? 1 : 0));
    if (how == QLatin1String("refuse")) {
      QCOMPARE(boxes.requests().size(), 1);
      QVERIFY(boxes.texts().first().endsWith(QStringLiteral(" / procedure: TfrmKPFROM.actChangeKeepFromMNIPictureExecute")));
    } else {
      QVERIFY2(boxes.requests().isEmpty(), qPrintable(boxes.texts().join(u'|')));
    }
    if (changed) {
      const auto rs = jail.select(QStringLiteral("SELECT KEY1, KEY2, KEY3, NOTE1, EVENT, EVENT_TABLE, USER_ID FROM JAILTRANSLOG WHERE "
                                                 "NOTE2 = 'Change MNI Picture (Keep From Details)' ORDER BY EVENT_STAMP DESC"));
      const auto &r = rs.rows.front();
      QCOMPARE(r[0].toString(), QStringLiteral("B-KA4"));
      QCOMPARE(r[1].toString(), QStringLiteral("B-") + person);
      QCOMPARE(r[2].toString(), person);
      QCOMPARE(r[3].toString(), QStringLiteral("Karrow Module"));
      QCOMPARE(r[4].toInt(), 1);
      QCOMPARE(r[5].toString(), QStringLiteral("KRKPFROM"));
      QCOMPARE(r[6].toString(), QStringLiteral("DEMO_FA"));
      QVERIFY(d->imgPhoto->isVisible() || !d->imgPhoto->hasPicture());
    }
    QTest::mouseClick(d->bbClose, Qt::LeftButton);
  }

  void pickerShowsDatesTimesAndTypes() {
    addMug(QStringLiteral("KPICK"), QStringLiteral("2023-07-04"), QByteArray("x"), QStringLiteral("T"));
    TfrmSelectMugShot picker;
    picker.FPersonMNINO = QStringLiteral("KPICK");
    picker.show();
    QTest::qWaitForWindowExposed(&picker);
    hv::ui::DataSetModel *m = picker.DBGridMNI_MUG->dataModel();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->displayText(0, 0), QStringLiteral("07/04/2023"));
    QCOMPARE(m->displayText(0, 1), QStringLiteral("09:30 AM"));
    QCOMPARE(m->displayText(0, 2), QStringLiteral("Scars/Marks/Tatoo"));
  }

  void deletedEntryShowsWhyAndWhen() {
    jail.execute(QStringLiteral("INSERT INTO KeepFromHistory (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, Comment, DeleteDate, "
                                "UNIQUEKEY) VALUES ('B1', 'KD1', 'B2', 'KD2', 'GONE', 'Case closed', '2024-02-28 15:45:00', 'DEL-1')"));
    auto d = dialog(QStringLiteral("DEL-1"), QStringLiteral("DEMO_FA"), false, true);
    QVERIFY(d->pnlDeletedInfo->isVisible());
    QCOMPARE(d->edtDeleteReason->toPlainText(), QStringLiteral("Case closed"));
    QVERIFY(d->edtDeleteDate->text().startsWith(QStringLiteral("2/28/2024")));
    QCOMPARE(d->edtLastName->text(), QStringLiteral("GONE"));
  }

  // The demo suite's records behind the record window: mug shots (frontal,
  // profile only, none), an adult's keep-from entries with a juvenile, and
  // a deleted entry; pictures of the windows for the documentation.
  void demoSuiteRecords() {
    const auto a = jail.select(QStringLiteral("SELECT BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, UNIQUEKEY FROM KRKPFROM "
                                              "WHERE KPFROM_COMMENTS LIKE 'Threatened the juvenile%' AND "
                                              "BOOKNO IN (SELECT BOOKNO FROM KARROW WHERE JUVENILE = 0)"));
    QCOMPARE(int(a.rows.size()), 1);
    const QString book = a.rows.front().value(0).toString(), person = a.rows.front().value(1).toString();
    const QString juvenileBook = a.rows.front().value(2).toString(), juvenileEntry = a.rows.front().value(4).toString();
    QCOMPARE(scalar(jail, QStringLiteral("SELECT JUVENILE FROM KARROW WHERE BOOKNO = :B"), {{"B", juvenileBook}}).toInt(), 1);
    // The mirror names the adult's booking.
    QCOMPARE(scalar(jail, QStringLiteral("SELECT KPF_BOOKNO FROM KRKPFROM WHERE BOOKNO = :J AND KPF_MNINO = :P"),
                    {{"J", juvenileBook}, {"P", person}})
                 .toString(),
             book);
    auto mugs = [this](const QString &p, const char *type) {
      return scalar(mni, QStringLiteral("SELECT COUNT(*) FROM MNI_MUG WHERE ECSOID = :E AND IMAGE_TYPE = '%1'").arg(QLatin1String(type)),
                    {{"E", p}})
          .toInt();
    };
    QCOMPARE(mugs(person, "F"), 2);
    QCOMPARE(mugs(person, "P"), 1);
    const QString profileOnly =
        scalar(jail, QStringLiteral("SELECT KPF_MNINO FROM KRKPFROM WHERE ECSOID = :P AND KeepFromType = 'Co-defendant'"), {{"P", person}})
            .toString();
    QCOMPARE(mugs(profileOnly, "F"), 0);
    QCOMPARE(mugs(profileOnly, "P"), 1);
    const QString deletedEntry =
        scalar(jail, QStringLiteral("SELECT UNIQUEKEY FROM KeepFromHistory WHERE ECSOID = :P"), {{"P", person}}).toString();
    QVERIFY(!deletedEntry.isEmpty());
    const QString deletedPerson =
        scalar(jail, QStringLiteral("SELECT KPF_MNINO FROM KeepFromHistory WHERE UNIQUEKEY = :K"), {{"K", deletedEntry}}).toString();
    QCOMPARE(scalar(mni, QStringLiteral("SELECT COUNT(*) FROM MNI_MUG WHERE ECSOID = :E"), {{"E", deletedPerson}}).toInt(), 0);

    // The windows, as an officer sees them.
    const QString move =
        scalar(jail, QStringLiteral("SELECT TOP 1 UNIQUEKEY FROM KRMOVE WHERE BOOKNO = :B ORDER BY CASE WHEN COURT IN (SELECT COURT FROM "
                                    "CFGCOURT) THEN 0 ELSE 1 END, MOVEINT DESC"),
               {{"B", book}})
            .toString();
    QVERIFY(!move.isEmpty());
    {
      TfrmHalvernRecord record;
      TMoveRecordRequest r;
      r.UniqueKey = move;
      r.BookNo = book;
      r.MNINo = person;
      r.MoveNo = scalar(jail, QStringLiteral("SELECT MOVENO FROM KRMOVE WHERE UNIQUEKEY = :K"), {{"K", move}}).toString();
      r.UserName = QStringLiteral("DEMO_FA");
      r.EscapeRisk = true;
      r.SuicideRisk = true;
      QVERIFY(record.Initialize(r));
      record.show();
      QTest::qWaitForWindowExposed(&record);
      QCOMPARE(record.fraTrasportation1->dgrdKeepFrom->dataModel()->rowCount(), 2);
      hv::test::runEventLoop(200);
      hv::test::saveScreenshot(&record, QStringLiteral("move-record"));
      // The comments page while the officer edits.
      record.fraTrasportation1->pgcMovement->setCurrentIndex(1);
      record.fraTrasportation1->actEditMoveExecute();
      QTest::keyClicks(record.fraTrasportation1->mmoComments,
                       QStringLiteral("Court holding cell 3 until called. Keep away from PERRY (keep-from list)."));
      hv::ui::Action::updateAll();
      QVERIFY(record.fraTrasportation1->actSaveAndExit->isEnabled());
      hv::test::runEventLoop(100);
      hv::test::saveScreenshot(&record, QStringLiteral("move-record-comments"));
      record.fraTrasportation1->qrySelectedInmateMoveRecord.cancel();
    }
    {
      auto d = dialog(juvenileEntry);
      QVERIFY(d->imgPhoto->hasPicture());
      hv::test::runEventLoop(200);
      hv::test::saveScreenshot(d.get(), QStringLiteral("keepfrom-details"));
    }
    {
      auto d = dialog(deletedEntry, QStringLiteral("DEMO_FA"), false, true);
      QVERIFY(d->lblNoPhoto->isVisible());
      hv::test::runEventLoop(200);
      hv::test::saveScreenshot(d.get(), QStringLiteral("keepfrom-deleted"));
    }
    {
      TfrmSelectMugShot picker;
      picker.FPersonMNINO = person;
      picker.show();
      QTest::qWaitForWindowExposed(&picker);
      QCOMPARE(picker.DBGridMNI_MUG->dataModel()->rowCount(), 3);
      QCOMPARE(picker.DBGridMNI_MUG->dataModel()->displayText(0, 2), QStringLiteral("Profile"));  // the newest first
      QVERIFY(picker.imgPhoto->hasPicture());
      hv::test::runEventLoop(200);
      hv::test::saveScreenshot(&picker, QStringLiteral("mugshot-picker"));
    }
  }
};

QTEST_MAIN(TestKeepFromDialog)
#include "test_keepfromdialog.moc"
