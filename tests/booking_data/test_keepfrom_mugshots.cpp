// Keep-from pairs added from the person index, the inmate's mug shots and
// the display texts of booking fields, through the booking data module on
// a demo suite.
#include <QScopeGuard>
#include <QTest>

#include <dlfcn.h>

#include "booking_data/dmKarrow.h"
#include "devices/links/linklibraries.h"
#include "karrow_fixture.h"
#include "platform/db/dataset.h"
#include "platform/sys/formatsettings.h"
#include "platform/ui/messagebox.h"
#include "support/testsql.h"

using hv::ui::ScopedMessageResponder;
using karrow_test::KarrowSuite;

namespace {

// Drives the booking data module's keep-from, mug-shot and field display routines against a demo
// suite and checks what they write or return. Each slot gets a fresh suite in init, seeded with
// one person (kInmate) in the person index and one booking (kInmateBook) in cell key 17. Keep-from
// slots open that booking through openInmate and point the person-search library at a chosen
// person through PersonSearch. They then stand in for message boxes with a responder, call
// AddKpFromFromMNI and count KRKPFROM rows. Mug-shot slots add MNI_MUG rows and compare the
// picture the booking row ends up holding.
const QString kInmateBook = QStringLiteral("TKBOOK1");
const QString kInmate = QStringLiteral("TKMNI1");

// The person-search double as the test sets it: the same loaded file.
struct PersonSearch {
  // Null when dlopen fails; answer looks its symbol up through it on every call.
  void *handle = nullptr;
  // Opening the file the suite installed keeps a reference of the test's own to it, so the answer
  // set through this object stays put while the module loads and frees the same file. RTLD_NOW
  // resolves every symbol at once.
  explicit PersonSearch(const QString &path) { handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW); }
  ~PersonSearch() {
    // UnloadLinkLibraries runs before the test's own handle is dropped; a null handle is not
    // closed.
    UnloadLinkLibraries();
    if (handle) dlclose(handle);
  }
  // The person number goes over as UTF-8, and the temporary byte array lives until the call
  // returns, so the pointer stays valid; an empty string is how the 'none' row picks nobody.
  void answer(const QString &mni) const {
    reinterpret_cast<void (*)(const char *)>(dlsym(handle, "TestDouble_SetAnswer"))(mni.toUtf8().constData());
  }
};

// Makes size bytes of first with the last one set to first + 1, so pictures of equal size made
// from different letters never compare equal. For example pictureBytes('b', 64) is 63 'b' bytes
// then one 'c'. size must be at least 1.
QByteArray pictureBytes(char first, int size) {
  QByteArray b(size, first);
  b[0] = first;
  b[size - 1] = char(first + 1);
  return b;
}

}  // namespace

class TestKeepFromMugShots : public QObject {
  Q_OBJECT
  std::unique_ptr<KarrowSuite> s;
  // Connection to the suite's MNI database, where person and mug rows are written; init sets its
  // connection string for each slot.
  hv::db::Connection mni;

  TdtmKarrow &dm() { return s->karrow(); }
  // The test's own statements (rows, a trigger in SQLite's dialect).
  void exec(hv::db::Connection &c, const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { return c.execute(sql, p); });
  }

  // Inserts a current booking (NAMERELEAS 0) with the keep-from flag off (KPFROM 0). The last name
  // is 'L' plus the person number and the unique key is 'K' plus the booking number, which
  // openInmate and the mirror-row checks rely on.
  void addBooking(const QString &book, const QString &person, qint64 cellKey, const QString &cellNo) {
    exec(s->jail(),
         QStringLiteral("INSERT INTO KARROW (BOOKNO, ECSOID, LNAME, FNAME, MNAME, CELLKEY, CELLNO, FACILITY, NAMERELEAS, "
                        "KPFROM, UNIQUEKEY) VALUES (:B, :E, :L, 'FIRST', 'M', :CK, :CN, 'Main Jail', 0, 0, :K)"),
         {{QStringLiteral("B"), book},
          {QStringLiteral("E"), person},
          {QStringLiteral("L"), QStringLiteral("L") + person},
          {QStringLiteral("CK"), cellKey},
          {QStringLiteral("CN"), cellNo},
          {QStringLiteral("K"), QStringLiteral("K") + book}});
  }
  // Index rows get last name 'P' plus the person number, so a keep-from row copied from the index
  // can be told from one copied from a booking ('L' prefix).
  void addPerson(const QString &person) {
    exec(mni, QStringLiteral("INSERT INTO MNI (ECSOID, LNAME, FNAME, MNAME, UNIQUEKEY) VALUES (:E, :L, 'PFIRST', 'PM', :K)"),
         {{QStringLiteral("E"), person}, {QStringLiteral("L"), QStringLiteral("P") + person}, {QStringLiteral("K"), person}});
  }
  // The date column holds the day at midnight and the time column a fixed 10:00, so these pictures
  // differ in age only by day. MUGID and UNIQUEKEY are built from person, type and day, so each
  // call passes its own day.
  void addMug(const QString &person, const QString &type, const QString &day, const QByteArray &bytes) {
    exec(mni,
         QStringLiteral("INSERT INTO MNI_MUG (MUGID, ECSOID, [DATE], [TIME], IMAGE01, IMAGE_TYPE, UNIQUEKEY) VALUES "
                        "(:M, :E, :D, '1900-01-01 10:00:00', :I, :T, :K)"),
         {{QStringLiteral("M"), person + day},
          {QStringLiteral("E"), person},
          {QStringLiteral("D"), day + QStringLiteral(" 00:00:00")},
          {QStringLiteral("I"), bytes},
          {QStringLiteral("T"), type},
          {QStringLiteral("K"), person + type + day}});
  }
  // The condition is pasted into the SQL as given, so callers write person numbers as quoted
  // literals.
  int rows(const QString &where) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM WHERE ") + where).toInt();
  }
  // Sets the module's current booking, person and login, then reopens tblKarrow on BOOKNO and
  // UNIQUEKEY. The close comes first so that the new parameter values are used on open. A failed
  // QVERIFY here returns only from this helper; the calling slot goes on but is already marked
  // failed.
  void openInmate() {
    dm().xsKRNO = kInmateBook;
    dm().xsKRMNINO = kInmate;
    dm().xsKRUserName = QStringLiteral("DEMO_FA");
    dm().tblKarrow.close();
    dm().tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = kInmateBook;
    dm().tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = QStringLiteral("K") + kInmateBook;
    dm().tblKarrow.open();
    QVERIFY(!dm().tblKarrow.isEmpty());
  }

 private slots:
  // A new suite for every slot and every data row, so rows added under one row of data never reach
  // the next.
  void init() {
    s = std::make_unique<KarrowSuite>();
    mni.setConnectionString(s->suite().connectionString(QStringLiteral("MNI")));
    addPerson(kInmate);
    addBooking(kInmateBook, kInmate, 17, QStringLiteral("C-17"));
  }
  void cleanup() {
    mni.close();
    s.reset();
  }

  // Kinds: 'free' gives the other person no booking, and 'cell N' books them in cell key N with
  // cell number C-N. 'listed' puts them on the inmate's list beforehand, 'self' picks the inmate,
  // and 'none' picks nobody. Two rows added means the pair and its mirror.
  void addsAKeepFromPair_data() {
    QTest::addColumn<QString>("kind");          // how the other person stands
    QTest::addColumn<QList<int>>("answers");    // to the questions asked
    QTest::addColumn<QString>("message");       // the first message shown
    QTest::addColumn<int>("rowsAdded");
    QTest::addColumn<bool>("flagSet");          // KPFROM of the other booking
    QTest::newRow("not in custody") << "free" << QList<int>{} << "" << 2 << false;
    QTest::newRow("in custody, another cell") << "cell 5" << QList<int>{} << "" << 2 << true;
    QTest::newRow("same cell, continue") << "cell 17" << QList<int>{hv::ui::mrYes} << "is actually living in Cell" << 2 << true;
    QTest::newRow("same cell, stop") << "cell 17" << QList<int>{hv::ui::mrNo} << "is actually living in Cell" << 0 << false;
    // Both the other booking and the inmate's booking get cell key 0, so no cell is shared and no
    // question is expected.
    QTest::newRow("no cell on either side") << "cell 0" << QList<int>{} << "" << 2 << true;
    QTest::newRow("already listed") << "listed" << QList<int>{} << "Enemy is already on Keep From list of Inmate." << 0 << false;
    QTest::newRow("the inmate himself") << "self" << QList<int>{} << "You can't add Inmate to themself as an enemy." << 0 << false;
    QTest::newRow("nobody chosen") << "none" << QList<int>{} << "" << 0 << false;
  }
  void addsAKeepFromPair() {
    QFETCH(QString, kind);
    QFETCH(QList<int>, answers);
    QFETCH(QString, message);
    QFETCH(int, rowsAdded);
    QFETCH(bool, flagSet);
    const QString other = QStringLiteral("TKMNI2");
    const QString otherBook = QStringLiteral("TKBOOK2");
    addPerson(other);
    // Two frontal pictures a year apart; the keep-from row must carry the 2021 one,
    // pictureBytes('b', 64).
    addMug(other, QStringLiteral("F"), QStringLiteral("2020-01-01"), pictureBytes('a', 64));
    addMug(other, QStringLiteral("F"), QStringLiteral("2021-01-01"), pictureBytes('b', 64));  // the newest frontal
    QString chosen = other;
    if (kind == QLatin1String("free")) {
    } else if (kind.startsWith(QLatin1String("cell"))) {
      // mid(5) skips 'cell ', so 'cell 17' gives 17 and 'cell 0' gives 0.
      const qint64 cell = kind.mid(5).toLongLong();
      addBooking(otherBook, other, cell, QStringLiteral("C-%1").arg(cell));
      if (cell == 0) exec(s->jail(), QStringLiteral("UPDATE KARROW SET CELLKEY = 0 WHERE BOOKNO = :B"), {{"B", kInmateBook}});
    } else if (kind == QLatin1String("listed")) {
      exec(s->jail(), QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_MNINO, UNIQUEKEY) VALUES (:B, :E, :O, 'LISTED1')"),
           {{"B", kInmateBook}, {"E", kInmate}, {"O", other}});
    } else if (kind == QLatin1String("self")) {
      chosen = kInmate;
    } else {
      chosen.clear();
    }
    openInmate();
    // Counted after any 'listed' row is in, so rowsAdded measures only what AddKpFromFromMNI
    // writes.
    const int before = s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM")).toInt();
    PersonSearch search(s->suite().installTestLibrary(QStringLiteral("Ravlin.so")));
    search.answer(chosen);
    // answers feed the Yes/No boxes in order; rows without answers expect no box at all.
    ScopedMessageResponder responder(answers);
    dm().AddKpFromFromMNI();
    // With no expected message any box fails the row and its texts are printed; otherwise only the
    // first box's text is matched.
    if (message.isEmpty())
      QVERIFY2(responder.requests().isEmpty(), qPrintable(responder.texts().join(u'|')));
    else
      QVERIFY2(!responder.texts().isEmpty() && responder.texts().first().contains(message), qPrintable(responder.texts().join(u'|')));
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM")).toInt(), before + rowsAdded);
    // The other booking exists only for the 'cell' kinds, so KPFROM is read only then: it stays 0
    // when the user stops at the same-cell question and becomes 1 otherwise.
    const bool inCustody = kind.startsWith(QLatin1String("cell"));
    if (inCustody)
      QCOMPARE(s->scalar(QStringLiteral("SELECT KPFROM FROM KARROW WHERE BOOKNO = :B"), {{"B", otherBook}}).toBool(), flagSet);
    // Rows that add nothing end here; the content checks below need the pair.
    if (rowsAdded == 0) return;
    // The inmate's row, about the other person.
    const auto own = s->jail().select(
        QStringLiteral("SELECT BOOKNO, KPF_BOOKNO, LNAME, FNAME, MNAME, CELLNO, FACILITY, KPFROM_INM_PIC, AddedByPerno "
                       "FROM KRKPFROM WHERE ECSOID = :E AND KPF_MNINO = :O"),
        {{"E", kInmate}, {"O", other}});
    QCOMPARE(int(own.rows.size()), 1);
    const auto &r = own.rows.front();
    QCOMPARE(r.value(0).toString(), kInmateBook);
    // KPF_BOOKNO carries the other person's booking only when they are in custody; a null reads
    // back as an empty string.
    QCOMPARE(r.value(1).toString(), inCustody ? otherBook : QString());
    QCOMPARE(r.value(2).toString(), QStringLiteral("P") + other);
    QCOMPARE(r.value(3).toString(), QStringLiteral("PFIRST"));
    // replace edits kind itself, turning 'cell 17' into 'C-17' and 'cell 0' into 'C-0', the
    // numbers addBooking gave; inCustody was taken before this and kind is not read again.
    QCOMPARE(r.value(5).toString(), inCustody ? kind.replace(QLatin1String("cell "), QLatin1String("C-")) : QString());
    QCOMPARE(r.value(6).toString(), inCustody ? QStringLiteral("Main Jail") : QString());
    // The picture copied is the newest frontal mug, the 2021 one.
    QCOMPARE(r.value(7).toByteArray(), pictureBytes('b', 64));
    // Only its presence is checked, not who it names.
    QVERIFY(!r.value(8).toString().isEmpty());
    // Its mirror on the other person's list carries the inmate's booking.
    const auto mirror = s->jail().select(
        QStringLiteral("SELECT BOOKNO, KPF_BOOKNO, LNAME, CELLNO FROM KRKPFROM WHERE ECSOID = :O AND KPF_MNINO = :E"),
        {{"E", kInmate}, {"O", other}});
    QCOMPARE(int(mirror.rows.size()), 1);
    // The mirror row's BOOKNO is the other person's booking, empty when they have none. Its last
    // name comes from the inmate's booking row ('L' prefix), not from the index.
    QCOMPARE(mirror.rows.front().value(0).toString(), inCustody ? otherBook : QString());
    QCOMPARE(mirror.rows.front().value(1).toString(), kInmateBook);
    QCOMPARE(mirror.rows.front().value(2).toString(), QStringLiteral("L") + kInmate);
  }

  // The same-cell question rests on the inmate's keep-from list as read
  // before it: another workstation that lists the person while it is on
  // screen is found again where the pair is written (under both bookings'
  // locks): told once, nothing added, the other booking's flag as stored.
  void aPersonListedWhileTheCellQuestionIsUp_data() {
    QTest::addColumn<bool>("listedMeanwhile");
    QTest::newRow("nobody meanwhile") << false;
    QTest::newRow("listed meanwhile") << true;
  }
  void aPersonListedWhileTheCellQuestionIsUp() {
    QFETCH(bool, listedMeanwhile);
    const QString other = QStringLiteral("TKMNI4");
    addPerson(other);
    // Same cell key 17 as the inmate, so the same-cell Yes/No question is asked.
    addBooking(QStringLiteral("TKBOOK4"), other, 17, QStringLiteral("C-17"));
    openInmate();
    const int before = s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM")).toInt();
    PersonSearch search(s->suite().installTestLibrary(QStringLiteral("Ravlin.so")));
    search.answer(other);
    QStringList told;
    // Records every text. When the Yes/No question comes and listedMeanwhile is set, it inserts
    // the listing row before answering Yes, so the row is there between the list read and the
    // write. Other boxes get OK.
    const hv::ui::MessageResponder previous = hv::ui::setMessageResponder([&](const hv::ui::MessageRequest &r) {
      told << r.text;
      if (r.buttons == hv::ui::mbYesNo && listedMeanwhile)
        exec(s->jail(),
             QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_MNINO, UNIQUEKEY) VALUES (:B, :E, :O, 'LISTED4')"),
             {{"B", kInmateBook}, {"E", kInmate}, {"O", other}});
      return r.buttons == hv::ui::mbYesNo ? int(hv::ui::mrYes) : int(hv::ui::mrOk);
    });
    {
      // The guard puts the previous responder back even if the call throws, so later slots never
      // reach this lambda and its captured locals.
      auto restore = qScopeGuard([&] { hv::ui::setMessageResponder(previous); });
      dm().AddKpFromFromMNI();
    }
    // Listed meanwhile: the cell question, then the already-listed message. Otherwise: the
    // question alone.
    QCOMPARE(told.size(), listedMeanwhile ? 2 : 1);
    QVERIFY2(told.front().contains(QStringLiteral("is actually living in Cell")), qPrintable(told.front()));
    if (listedMeanwhile) QCOMPARE(told.back(), QStringLiteral("Enemy is already on Keep From list of Inmate."));
    // Listed meanwhile adds only the inserted listing row (1); otherwise the pair and its mirror
    // (2).
    QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KRKPFROM")).toInt(), before + (listedMeanwhile ? 1 : 2));
    // One inmate-to-person row either way: the listing row or the new one, never both.
    QCOMPARE(rows(QStringLiteral("ECSOID = 'TKMNI1' AND KPF_MNINO = 'TKMNI4'")), 1);
    // The other booking's flag is set only when the pair was written.
    QCOMPARE(s->scalar(QStringLiteral("SELECT KPFROM FROM KARROW WHERE BOOKNO = 'TKBOOK4'")).toBool(), !listedMeanwhile);
  }

  void pairAndFlagAreWrittenTogether() {
    const QString other = QStringLiteral("TKMNI3");
    addPerson(other);
    addBooking(QStringLiteral("TKBOOK3"), other, 5, QStringLiteral("C-5"));
    // The database refuses the mirror row.
    exec(s->jail(), QStringLiteral("CREATE TRIGGER refuse_mirror BEFORE INSERT ON KRKPFROM WHEN NEW.ECSOID = 'TKMNI3' "
                                   "BEGIN SELECT RAISE(ABORT, 'mirror refused'); END"));
    openInmate();
    PersonSearch search(s->suite().installTestLibrary(QStringLiteral("Ravlin.so")));
    search.answer(other);
    ScopedMessageResponder responder;
    dm().AddKpFromFromMNI();
    // A single box: the database's error text with the procedure name appended.
    QCOMPARE(responder.requests().size(), 1);
    QVERIFY(responder.texts().first().contains(QStringLiteral("mirror refused")));
    QVERIFY(responder.texts().first().endsWith(QStringLiteral(" / Procedure : TdtmKarrow.AddKpFromFromMNI")));
    // Neither the inmate's row nor the mirror remains, so the first insert was undone along with
    // the refused one.
    QCOMPARE(rows(QStringLiteral("ECSOID = 'TKMNI1' OR ECSOID = 'TKMNI3'")), 0);
    // The other booking's KPFROM update is undone too.
    QCOMPARE(s->scalar(QStringLiteral("SELECT KPFROM FROM KARROW WHERE BOOKNO = 'TKBOOK3'")).toBool(), false);
  }

  // IJ1 lists the inmate, who has a current booking; IJ2 lists NOBODY, who has none; IJ3 is a
  // history row about the inmate. In both the current and the deleted keep-from query, calcInJail
  // must agree with CurrentlyInJail for the listed person.
  void inJailFollowsTheOtherPerson() {
    exec(s->jail(), QStringLiteral("INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_MNINO, UNIQUEKEY) VALUES "
                                   "('TKBOOK1', 'TKMNI1', 'TKMNI1', 'IJ1'), ('TKBOOK1', 'TKMNI1', 'NOBODY', 'IJ2')"));
    exec(s->jail(), QStringLiteral("INSERT INTO KeepFromHistory (BOOKNO, ECSOID, KPF_MNINO, UNIQUEKEY) VALUES "
                                   "('TKBOOK1', 'TKMNI1', 'TKMNI1', 'IJ3')"));
    // Both datasets are walked through their DataSet base, so one loop checks both.
    for (hv::db::DataSet *q : {static_cast<hv::db::DataSet *>(&dm().qryKpFrom), static_cast<hv::db::DataSet *>(&dm().qryDeletedKeepFrom)}) {
      q->close();
      q->paramByName(QStringLiteral("ECSOID")).value = kInmate;
      q->open();
      QVERIFY(!q->isEmpty());
      // Visits every record by number, from 0 to recordCount() - 1.
      for (int row = 0; row < q->recordCount(); ++row) {
        q->setRecNo(row);
        const QString key = q->fieldByName(QStringLiteral("UNIQUEKEY")).asString();
        const bool expected = key != QLatin1String("IJ2");  // TKMNI1 has a current booking, NOBODY none
        QCOMPARE(q->fieldByName(QStringLiteral("calcInJail")).asBoolean(), expected);
        // CurrentlyInJail gets an empty first argument and the listed person number.
        QCOMPARE(dm().CurrentlyInJail(QString(), q->fieldByName(QStringLiteral("KPF_MNINO")).asString()), expected);
      }
    }
  }

  // The booking already holds a 100-byte frontal picture, and a new mug of exactly 100 bytes but
  // other content must still replace it, so equal size alone does not count as unchanged.
  void samePictureSizeStillReplaces() {
    const QByteArray stored = pictureBytes('x', 100);
    exec(s->jail(), QStringLiteral("UPDATE KARROW SET INMPICTURE = :P, IMAGE_TYPE = 'F' WHERE BOOKNO = 'TKBOOK1'"), {{"P", stored}});
    openInmate();
    // A new frontal picture of exactly the same size.
    const QByteArray newer = pictureBytes('y', 100);
    addMug(kInmate, QStringLiteral("F"), QStringLiteral("2024-05-01"), newer);
    ScopedMessageResponder responder;
    QVERIFY(dm().Synch_MUG_W_MNI(kInmate, QStringLiteral("F"), QStringLiteral("Frontal"), true));
    QCOMPARE(s->scalar(QStringLiteral("SELECT INMPICTURE FROM KARROW WHERE BOOKNO = 'TKBOOK1'")).toByteArray(), newer);
    // The same picture again writes nothing and leaves the row browsing.
    QVERIFY(dm().Synch_MUG_W_MNI(kInmate, QStringLiteral("F"), QStringLiteral("Frontal"), true));
    QCOMPARE(dm().tblKarrow.state(), hv::db::DataSetState::Browse);
    QVERIFY(responder.requests().isEmpty());
    // No picture of a type: the message, nothing written.
    QVERIFY(!dm().Synch_MUG_W_MNI(kInmate, QStringLiteral("P"), QStringLiteral("Profile"), true));
    QCOMPARE(responder.texts(), QStringList{QStringLiteral("There is no mugshot of Type [ Profile ] available.")});
    // A person number of a single space is refused with its own message.
    QVERIFY(!dm().Synch_MUG_W_MNI(QStringLiteral(" "), QStringLiteral("F"), QString(), true));
    QCOMPARE(responder.texts().last(), QStringLiteral("An inmate has not been assigned to this Booking Record."));
  }

  void profileOnlyPerson() {
    openInmate();
    QVERIFY(!dm().HasMugShotButNotFrontal(kInmate));  // none at all
    const QByteArray older = pictureBytes('p', 40), newer = pictureBytes('q', 41);
    // A profile mug in 2022 and a 'B' mug in 2023, no frontal: HasMugShotButNotFrontal turns true.
    addMug(kInmate, QStringLiteral("P"), QStringLiteral("2022-01-01"), older);
    addMug(kInmate, QStringLiteral("B"), QStringLiteral("2023-01-01"), newer);
    QVERIFY(dm().HasMugShotButNotFrontal(kInmate));
    // Copies the newest mug of any type, the 41-byte 'B' one, with its type onto the booking row.
    dm().SetLatestMugShotImageType(kInmate);
    QCOMPARE(s->scalar(QStringLiteral("SELECT INMPICTURE FROM KARROW WHERE BOOKNO = 'TKBOOK1'")).toByteArray(), newer);
    QCOMPARE(s->scalar(QStringLiteral("SELECT IMAGE_TYPE FROM KARROW WHERE BOOKNO = 'TKBOOK1'")).toString(), QStringLiteral("B"));
    // An older frontal mug is enough to make the answer false again; its date does not matter.
    addMug(kInmate, QStringLiteral("F"), QStringLiteral("2020-01-01"), older);
    QVERIFY(!dm().HasMugShotButNotFrontal(kInmate));
    QCOMPARE(dm().GoGetPersonMugShot(kInmate, QStringLiteral("F")), older);
    // No mug of type 'I' gives an empty byte array.
    QCOMPARE(dm().GoGetPersonMugShot(kInmate, QStringLiteral("I")), QByteArray());
  }

  // Each row names the display routine, the field type, the value fed through a one-column query
  // and the text expected back.
  void displayTexts_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    const int F = int(hv::db::FieldType::Float), D = int(hv::db::FieldType::DateTime), S = int(hv::db::FieldType::String);
    const QVariant noValue;
    // Whole days only: 2.75 shows as 2d.
    QTest::newRow("2.75 days") << "days" << F << QVariant(2.75) << "2d";
    QTest::newRow("12 days") << "days" << F << QVariant(12.0) << "12d";
    QTest::newRow("no days") << "daysOrEmpty" << F << noValue << "";
    // A float 0 and a null date both read as an unknown release.
    QTest::newRow("release time 0") << "release" << F << QVariant(0) << "Unknown/Unsentenced";
    QTest::newRow("release time null") << "release" << D << noValue << "Unknown/Unsentenced";
    // Month/day/year with a 12-hour clock, so 14:05 shows as 2:05:00 PM.
    QTest::newRow("release time set") << "release" << D << QVariant(QDateTime(QDate(2024, 3, 4), QTime(14, 5))) << "3/4/2024 2:05:00 PM";
    // An empty release date shows the text 0.
    QTest::newRow("empty release date") << "reldate" << D << noValue << "0";
    QTest::newRow("release date") << "reldate" << D << QVariant(QDateTime(QDate(2024, 3, 4), QTime(0, 0))) << "3/4/2024";
    QTest::newRow("no cell") << "cell" << S << noValue << "NOT ASSIGNED";
    QTest::newRow("a cell") << "cell" << S << QVariant(QStringLiteral("B-12")) << "B-12";
    QTest::newRow("blank time") << "time" << D << noValue << "";
    // Only the time of day is shown; the 1900-01-01 date part is dropped.
    QTest::newRow("a time") << "time" << D << QVariant(QDateTime(QDate(1900, 1, 1), QTime(9, 7, 3))) << "9:07:03 AM";
  }
  void displayTexts() {
    QFETCH(QString, handler);
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // A throwaway dataset on the jail connection selects the parameter back as column V, typed by
    // the field def, so each routine gets a real field of the row's type.
    hv::db::DataSet ds;
    ds.setConnection(&s->jail());
    ds.setSqlText(QStringLiteral("SELECT :V AS V"));
    ds.addFieldDef(hv::db::FieldDef{QStringLiteral("V"), hv::db::FieldType(type), 0, false, {}, {}});
    ds.paramByName(QStringLiteral("V")).value = value;
    ds.open();
    const hv::db::Field &f = ds.fieldByName(QStringLiteral("V"));
    QString shown;
    // The routines are static and are called without a module instance.
    if (handler == QLatin1String("days")) shown = TdtmKarrow::DaysTextGetText(f);
    else if (handler == QLatin1String("daysOrEmpty")) shown = TdtmKarrow::DaysTextOrEmptyGetText(f);
    else if (handler == QLatin1String("release")) shown = TdtmKarrow::qryKarrow_MainGridInmateReleaseTimeGetText(f);
    else if (handler == QLatin1String("reldate")) shown = TdtmKarrow::ReleaseDateGetText(f);
    else if (handler == QLatin1String("cell")) shown = TdtmKarrow::CellNoGetText(f);
    else shown = TdtmKarrow::PFieldTimeDisplay(f);
    QCOMPARE(shown, text);
  }
};

QTEST_MAIN(TestKeepFromMugShots)
#include "test_keepfrom_mugshots.moc"
