#pragma once
// A current demo booking opened as the record view opens it: the booking
// row in use, the context fields and the booking side's rights of the
// officer; and a second program that holds a row's record lock.
#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <csignal>

#include "support/killchild.h"
#include <memory>

#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/db/dbhelpers.h"
#include "foundation/db/nvdatasets.h"
#include "karrow_fixture.h"
#include "record_actions/bookingcontext.h"
#include "support/testsql.h"

namespace record_actions_test {

struct Booking {
  QString bookNo, ecsoid, key;
};

// The first current (unreleased) demo booking.
inline Booking firstCurrentBooking(karrow_test::KarrowSuite &s) {
  Booking b;
  b.bookNo = hv::test::ownSql([&] {
               return s.scalar(QStringLiteral("SELECT MIN(BOOKNO) FROM KARROW WHERE IFNULL(NAMERELEAS, 0) = 0"));
             }).toString();
  b.ecsoid = hv::test::ownSql([&] {
               return s.scalar(QStringLiteral("SELECT ECSOID FROM KARROW WHERE BOOKNO = :b"), {{"b", b.bookNo}});
             }).toString();
  b.key = hv::test::ownSql([&] {
            return s.scalar(QStringLiteral("SELECT UNIQUEKEY FROM KARROW WHERE BOOKNO = :b"), {{"b", b.bookNo}});
          }).toString();
  return b;
}

// The record view's preparation of the booking for the officer `login`.
inline void openInView(TdtmKarrow &dm, const Booking &b, const QString &login = QStringLiteral("DEMO_FA")) {
  dm.FillBookingSideAccessLevels(login);
  // The rights the record view fills for its tabs.
  for (QString *right : {&dm.xsAddVisitorsAccess, &dm.xsDeleteVisitorsAccess, &dm.xsAllowOrDisallowAccess,
                         &dm.xsAddSpecialRequirementsAccess, &dm.xsDeleteSpecialRequirementsAccess})
    *right = QStringLiteral("FA");
  dm.xsKRNO = b.bookNo;
  dm.xsKRMNINO = b.ecsoid;
  dm.xbIsRelease = dm.xbViewMode = dm.xbInsertMode = false;
  dm.tblKarrow.close();
  dm.tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = b.bookNo;
  dm.tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = b.key;
  dm.tblKarrow.open();
  dm.xsJailTableInUse = &dm.tblKarrow;
  dm.xsFacilityID = dm.tblKarrow.fieldByName(QStringLiteral("FACICODE")).asString();
  dm.xsFacilityDesc = dm.tblKarrow.fieldByName(QStringLiteral("FACILITY")).asString();
}

// Child process: holds the record lock of one row until killed.
inline int holdRowLock(const QString &connStr, const QString &table, const QString &key) {
  hv::db::Connection c;
  c.setConnectionString(connStr);
  TNvMSQuery q;
  q.setConnection(&c);
  q.setSqlText(QStringLiteral("SELECT * FROM %1 WHERE UNIQUEKEY = :KEY").arg(table));
  q.paramByName(QStringLiteral("KEY")).value = key;
  q.open();
  q.edit();
  QTextStream(stdout) << "held" << Qt::endl;
  QThread::sleep(120);
  return 0;
}

// Another program holding a row's record lock while it lives.
class RowHeldElsewhere {
 public:
  RowHeldElsewhere(const QString &connStr, const QString &table, const QString &key) {
    child_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-row"), connStr, table, key});
    ok_ = child_.waitForReadyRead(20000);
  }
  ~RowHeldElsewhere() {
    hv::test::killAtOnce(child_);
    child_.waitForFinished();
  }
  bool ok() const { return ok_; }

 private:
  QProcess child_;
  bool ok_ = false;
};

// What the tests of the actions share: the demo suite, the booking in view
// and the test's own statements on the jail database.
class BookingActionTest : public QObject {
 protected:
  std::unique_ptr<karrow_test::KarrowSuite> s;
  Booking b;

  TdtmKarrow &dm() { return s->karrow(); }
  TBookingActionContext context() { return TBookingActionContext::forSignedInOfficer(dm()); }
  QVariant scalar(const QString &sql, const hv::db::ParamValues &p = {}) {
    return hv::test::ownSql([&] { return s->scalar(sql, p); });
  }
  void own(const QString &sql, const hv::db::ParamValues &p = {}) {
    hv::test::ownSql([&] { return s->jail().execute(sql, p); });
  }
};

}  // namespace record_actions_test

// The test's main: the child's part, or the tests.
#define RECORD_ACTIONS_TEST_MAIN(TestClass)                                                                   \
  HALVERN_TEST_MAIN(argc, argv) {                                                                             \
    if (argc >= 5 && QByteArray(argv[1]) == "--hold-row") {                                                   \
      QCoreApplication app(argc, argv);                                                                       \
      return record_actions_test::holdRowLock(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), \
                                              QString::fromLocal8Bit(argv[4]));                               \
    }                                                                                                         \
    QApplication app(argc, argv);                                                                             \
    TestClass t;                                                                                              \
    return QTest::qExec(&t, argc, argv);                                                                      \
  }
