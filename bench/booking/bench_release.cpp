// Releasing an inmate and expunging a booking on a large suite: the
// release as the record view's release action runs it (recovery row,
// transaction on the jail connection, property release, issued-property
// return, release to history, billing close, commit) and one expungement
// (the whole table walk with its audit row, one transaction), each timed
// from the call to its return.
//
//   bench_release [--suite DIR] [--movements N] [--facilities N] [--runs N]
//
// Without --suite a suite is generated once into bench-suite-<N> (shared
// with the other benchmarks). Each run uses another current booking.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <memory>

#include "booking_data/dmCell.h"
#include "booking_data/dmJailEmpMast.h"
#include "booking_data/dmJurisdictionHistory.h"
#include "booking_data/dmKarrow.h"
#include "foundation/access/dmaccess.h"
#include "foundation/config/nolvaneini.h"
#include "foundation/jailcfg/dmjailcfg.h"
#include "foundation/mastcfg/dmmastcfg.h"
#include "foundation/settings/dmsharedini.h"
#include "platform/ui/messagebox.h"
#include "benchsuite.h"
#include "schema/suite/suitebuilder.h"

using hv::bench::median;

namespace {
QTextStream out(stdout);

struct Booking {
  QString book, person, key, relOfficer, relOfficerNo;
};
}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const hv::bench::BenchSuite bench = hv::bench::OpenBenchSuite(app.arguments(), 5, out);
  const int runs = bench.runs;
  const QString &suiteDir = bench.dir;

  hv::ui::ScopedMessageResponder boxes;
  auto access = std::make_unique<TdtmAccess>();
  auto shared = std::make_unique<TdtmSharedINI>();
  auto jailCfg = std::make_unique<TdtmJAILCFG>();
  auto mastCfg = std::make_unique<TdtmMastCfg>();
  auto karrow = std::make_unique<TdtmKarrow>();
  auto empMast = std::make_unique<TdtmJailEmpMast>();
  auto cell = std::make_unique<TdtmCell>();
  TdtmKarrow &dm = *karrow;
  dm.xsKRUserName = QStringLiteral("DEMO_FA");
  dm.xsExpungementAccess = QStringLiteral("FA");

  const qint64 movements = dm.dbJAIL.select(QStringLiteral("SELECT COUNT(*) FROM KRMOVE")).rows.front().value(0).toLongLong();
  out << "Suite " << suiteDir << ": " << movements << " movements" << Qt::endl;

  // Current bookings in a cell and bed, with movements, one per run and
  // operation; each gets an open watch so that the officer-log step runs.
  const auto rs = dm.dbJAIL.select(QStringLiteral(
      "SELECT TOP 40 K.BOOKNO, K.ECSOID, K.UNIQUEKEY, K.FACICODE, K.FACILITY FROM KARROW K WHERE K.NAMERELEAS = 0 AND "
      "K.CELLKEY IS NOT NULL AND K.BED IS NOT NULL AND EXISTS (SELECT 1 FROM KRMOVE M WHERE M.BOOKNO = K.BOOKNO) "
      "ORDER BY K.BOOKNO"));
  std::vector<Booking> bookings;
  for (const auto &r : rs.rows)
    bookings.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                        r.value(4).toString()});
  if (int(bookings.size()) < 2 * runs) {
    out << "Not enough current bookings in cells (" << bookings.size() << ")" << Qt::endl;
    return 1;
  }
  int watchNo = 0;
  // A suite kept from an earlier run holds that run's watches.
  dm.dbJAIL.execute(QStringLiteral("DELETE FROM KRWatchLog WHERE UniqueKey LIKE 'BenchReleaseWatch%'"));
  for (const Booking &b : bookings)
    dm.dbJAIL.execute(QStringLiteral("INSERT INTO KRWatchLog (BookNo, EcsoId, WatchStart, Suspend, Complete, UniqueKey) "
                                     "VALUES (:b, :e, GETDATE(), 0, 0, :k)"),
                      {{QStringLiteral("b"), b.book}, {QStringLiteral("e"), b.person},
                       {QStringLiteral("k"), QStringLiteral("BenchReleaseWatch%1").arg(++watchNo, 5, 10, QLatin1Char('0'))}});

  auto view = [&dm](const Booking &b) {
    dm.xsFacilityID = b.relOfficer;  // the booking's facility
    dm.xsFacilityDesc = b.relOfficerNo;
    dm.xsKRNO = b.book;
    dm.xsKRMNINO = b.person;
    dm.xsInmateRecordUniqueKey = b.key;
    dm.xbIsRelease = false;
    dm.tblKarrow.close();
    dm.tblKarrow.paramByName(QStringLiteral("BOOKNO")).value = b.book;
    dm.tblKarrow.paramByName(QStringLiteral("UNIQUEKEY")).value = b.key;
    dm.tblKarrow.open();
    dm.xsJailTableInUse = &dm.tblKarrow;
  };

  std::vector<double> release, expunge;
  for (int run = 0; run < runs; ++run) {
    const Booking &b = bookings[size_t(2 * run)];
    view(b);
    QElapsedTimer t;
    t.start();
    bool ok = false;
    dm.BeginReleaseTransaction();
    try {
      ok = cell->ReleasePropertyOnInmateRelease(b.book, b.person, QStringLiteral("SGT. BENCH"), QStringLiteral("9001"),
                                                QStringLiteral("INMATE"), &dm.dbJAIL) &&
           dm.ReturnIssuedPropertyOnInmateRelease(b.book);
      if (ok) {
        dm.GoReleaseInmate();
        CloseBillingRecord(b.book, &dm.dbJAIL);
      }
      dm.EndReleaseTransaction(ok);
    } catch (const std::exception &e) {
      dm.EndReleaseTransaction(false);
      out << "release failed: " << e.what() << Qt::endl;
      ok = false;
    }
    release.push_back(t.nsecsElapsed() / 1e6);
    const bool released =
        dm.dbJAIL.select(QStringLiteral("SELECT COUNT(*) FROM KRHISTO WHERE BOOKNO = :b"), {{QStringLiteral("b"), b.book}})
            .rows.front()
            .value(0)
            .toInt() == 1;
    out << "release " << b.book << ": " << release.back() << " ms" << (ok && released ? "" : " (NOT released)") << Qt::endl;

    const Booking &e = bookings[size_t(2 * run + 1)];
    view(e);
    t.restart();
    const bool expunged = dm.GoExpungeInmateRecords(QStringLiteral("HCSO00MNI990001"));
    expunge.push_back(t.nsecsElapsed() / 1e6);
    out << "expungement " << e.book << ": " << expunge.back() << " ms" << (expunged ? "" : " (FAILED)") << Qt::endl;
  }
  for (const QString &text : boxes.texts()) out << "message: " << text << Qt::endl;
  out << "release: median " << median(release) << " ms, max " << *std::max_element(release.begin(), release.end())
      << " ms (target < 1000 ms)" << Qt::endl;
  out << "expungement: median " << median(expunge) << " ms, max " << *std::max_element(expunge.begin(), expunge.end())
      << " ms (target < 1000 ms)" << Qt::endl;
  cell.reset();
  empMast.reset();
  karrow.reset();
  mastCfg.reset();
  jailCfg.reset();
  shared.reset();
  access.reset();
  return 0;
}
