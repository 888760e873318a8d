// A release that another run of the program left half-committed (the
// booking moved in the jail database, the person index not written, or the
// other way round) is put right when the movement program starts: the
// person index follows the person's jail rows and the recovery row goes. A
// row whose program still runs is left alone.
#include <QTest>

#include <memory>

#include "movement/startup.h"
#include "platform/db/connection.h"
#include "platform/sys/sysinfo.h"
#include "platform/ui/messagebox.h"
#include "support/programinsuite.h"
#include "support/suite_fixture.h"
#include "support/testsql.h"

class TestStartupRepair : public QObject {
  Q_OBJECT
  std::unique_ptr<hv::test::TempSuite> suite_;
  hv::db::Connection jail_, mni_;

  QVariant scalar(hv::db::Connection &c, const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] {
      const auto rs = c.select(sql, p);
      return rs.rows.empty() ? QVariant() : rs.rows.front().value(0);
    });
  }
  void execute(hv::db::Connection &c, const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { return c.execute(sql, p); });
  }
  QString flags(const QString &person) {
    return scalar(mni_, QStringLiteral("SELECT KARROW || '/' || JAILHIST FROM MNI WHERE ECSOID = :e"), {{"e", person}})
        .toString();
  }
  void setFlags(const QString &person, const QString &value) {
    execute(mni_, QStringLiteral("UPDATE MNI SET KARROW = :k, JAILHIST = :h WHERE ECSOID = :e"),
            {{"k", value.left(1).toInt()}, {"h", value.right(1).toInt()}, {"e", person}});
  }
  // A recovery row as a release writes it; `pid` and `started` name its
  // program.
  void recoveryRow(const QString &key, const QString &book, const QString &person, qint64 pid, const QString &started) {
    execute(jail_,
            QStringLiteral("INSERT INTO ReleaseRecovery (UniqueKey, BookNo, ECSOID, BookingKey, MniKarrow, MniJailHist, "
                           "ComputerName, ProcessID, ProcessStart, TimeStarted) VALUES (:k, :b, :e, NULL, 1, 0, :c, :p, :s, "
                           "'2026-12-12 10:00:00')"),
            {{"k", key}, {"b", book}, {"e", person}, {"c", hv::sys::computerName().left(30)}, {"p", pid}, {"s", started}});
  }

 private slots:
  void init() {
    suite_ = std::make_unique<hv::test::TempSuite>();
    jail_.setConnectionString(suite_->jailConnectionString());
    mni_.setConnectionString(suite_->connectionString(QStringLiteral("MNI")));
  }
  void cleanup() {
    jail_.close();
    mni_.close();
    suite_.reset();
  }

  void leftoverReleaseIsRepairedAtStart_data() {
    QTest::addColumn<bool>("inHistory");  // where the jail database has the booking
    QTest::addColumn<QString>("before");  // the person index's flags left behind
    QTest::addColumn<QString>("after");
    QTest::newRow("booking released, index says in custody") << true << "1/0"
                                                             << "0/1";
    QTest::newRow("booking current, index says released") << false << "0/1"
                                                          << "1/0";
  }
  void leftoverReleaseIsRepairedAtStart() {
    QFETCH(bool, inHistory);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // A person with one booking only, released or current.
    const QString sql =
        inHistory ? QStringLiteral("SELECT H.BOOKNO || '|' || H.ECSOID FROM KRHISTO H WHERE NOT EXISTS (SELECT 1 FROM "
                                   "KARROW A WHERE A.ECSOID = H.ECSOID) ORDER BY H.BOOKNO LIMIT 1")
                  : QStringLiteral("SELECT A.BOOKNO || '|' || A.ECSOID FROM KARROW A ORDER BY A.BOOKNO LIMIT 1");
    const QStringList booking = scalar(jail_, sql).toString().split(u'|');
    QCOMPARE(booking.size(), 2);
    const QString book = booking[0], person = booking[1];
    setFlags(person, before);
    // Another booking whose release is under way in a program that runs
    // (this one): its row and flags stay as they are.
    const QStringList running = scalar(jail_, QStringLiteral("SELECT BOOKNO || '|' || ECSOID FROM KARROW WHERE ECSOID "
                                                             "<> :e ORDER BY BOOKNO DESC LIMIT 1"),
                                       {{"e", person}})
                                    .toString()
                                    .split(u'|');
    QCOMPARE(running.size(), 2);
    setFlags(running[1], QStringLiteral("0/1"));
    // The program that stopped: a process id that runs nothing.
    recoveryRow(QStringLiteral("TestStartupGone0000001"), book, person, 2147480000, QString());
    const qint64 self = hv::sys::processId();
    recoveryRow(QStringLiteral("TestStartupLive0000001"), running[0], running[1], self,
                hv::sys::processStartIdentity(self));
    jail_.close();
    mni_.close();

    // The program starts.
    hv::test::ProgramInSuite place(*suite_);
    hv::ui::ScopedMessageResponder boxes;
    auto modules = std::make_unique<QObject>();
    CreateMovementDataModules(modules.get());
    QCOMPARE(boxes.texts(), QStringList());

    QCOMPARE(flags(person), after);
    QCOMPARE(scalar(jail_, QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery WHERE BookNo = :b"), {{"b", book}}).toInt(),
             0);
    QCOMPARE(flags(running[1]), QStringLiteral("0/1"));
    QCOMPARE(scalar(jail_, QStringLiteral("SELECT COUNT(*) FROM ReleaseRecovery WHERE BookNo = :b"), {{"b", running[0]}})
                 .toInt(),
             1);
    modules.reset();
  }
};

QTEST_MAIN(TestStartupRepair)
#include "test_startuprepair.moc"
