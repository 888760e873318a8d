/*
 * Builds the log reports' data on top of the booking-module suite: dorms, cells, three bookings,
 * four watches, four log codes and seven officer-log entries. The constructor inserts in
 * dependency order: dorms, cells, bookings, watches, codes, and then each entry with a
 * cross-reference row to its booking. Every query goes through the booking suite's connection. The
 * destructor releases the master configuration before the booking suite, and printRows reads back
 * the audit rows a print leaves.
 */
#include "logs_fixture.h"

#include "foundation/mastcfg/dmmastcfg.h"
#include "support/testsql.h"

namespace logs_test {

// Each key pads n with zeros to a fixed width: book(12) gives TST26LOG000012, and logNo(7) gives
// TSTLOG0007.
QString book(int n) { return QStringLiteral("TST26LOG%1").arg(n, 6, 10, QLatin1Char('0')); }
QString person(int n) { return QStringLiteral("TSTMNI%1").arg(n, 6, 10, QLatin1Char('0')); }
QString watch(int n) { return QStringLiteral("TestWatchKey%1").arg(n, 10, 10, QLatin1Char('0')); }
QString logNo(int n) { return QStringLiteral("TSTLOG%1").arg(n, 4, 10, QLatin1Char('0')); }

namespace {
// A rich-text body, stored as it is for entry 2, so the reports receive RTF markup rather than
// plain text.
const char *kRtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                   "\\viewkind4\\uc1\\pard\\f0\\fs20 Inmate \\b calm\\b0\\par\r\n}\r\n";
}

// The booking suite is created first because every insert goes through it.
LogSuite::LogSuite() : karrow_(std::make_unique<karrow_test::KarrowSuite>()), mastCfg_(std::make_unique<TdtmMastCfg>()) {
  // The OTHF row shares dorm code A with a TSTF dorm; only the facility tells them apart.
  execute(QStringLiteral("INSERT INTO CFGDORMS (FACILITYID, DORMCODE, DORMDESC, UNIQUEKEY) VALUES "
                         "('TSTF', 'A', 'Alpha dorm', 'TestLogDorm00000000001'), ('TSTF', 'B', 'Bravo dorm', 'TestLogDorm00000000002'), "
                         "('OTHF', 'A', 'Other facility dorm', 'TestLogDorm00000000003')"));
  execute(QStringLiteral("INSERT INTO CFGCELL (CELLKEY, FACILITYID, FACILITY, DORMCODE, CELLNO, ALLOW, ONCELL, UNIQUEKEY) VALUES "
                         "(90101, 'TSTF', 'Test Facility', 'A', 'A-101', 2, 1, 'TestLogCell00000090101'), "
                         "(90201, 'TSTF', 'Test Facility', 'B', 'B-201', 2, 0, 'TestLogCell00000090201')"));
  // One statement serves both tables. %1 is the table name, so booking 3 goes into KRHISTO while
  // bookings 1 and 2 go into KARROW.
  const QString bookingSql = QStringLiteral(
      "INSERT INTO %1 (BOOKNO, ECSOID, LNAME, FNAME, MNAME, TITLE, FACICODE, FACILITY, CELLKEY, CELLNO, NAMERELEAS, UNIQUEKEY) "
      "VALUES (:b, :e, :l, :f, :m, :t, 'TSTF', 'Test Facility', :c, :cn, :r, :k)");
  struct B {
    int n;
    const char *table, *l, *f, *m, *t;
    int cell;
    const char *cellNo;
  };
  // Null pointers become null QVariants, so booking 2 gets no middle name, title, cell key or cell
  // number. A cell of 0 also means no cell. Only booking 3 is marked released.
  for (const B &b : {B{1, "KARROW", "WATCHER", "WALLY", "W", "JR", 90101, "A-101"}, B{2, "KARROW", "CELLESS", "CARL", nullptr, nullptr, 0, nullptr},
                     B{3, "KRHISTO", "RELEASED", "RITA", "R", nullptr, 90201, "B-201"}})
    execute(bookingSql.arg(QLatin1String(b.table)),
            {{"b", book(b.n)}, {"e", person(b.n)}, {"l", QLatin1String(b.l)}, {"f", QLatin1String(b.f)},
             {"m", b.m ? QVariant(QLatin1String(b.m)) : QVariant()}, {"t", b.t ? QVariant(QLatin1String(b.t)) : QVariant()},
             {"c", b.cell ? QVariant(b.cell) : QVariant()}, {"cn", b.cellNo ? QVariant(QLatin1String(b.cellNo)) : QVariant()},
             {"r", b.n == 3 ? 1 : 0}, {"k", QStringLiteral("TestLogBooking%1").arg(b.n, 8, 10, QLatin1Char('0'))}});
  // Watches 1 and 3 both belong to booking 1. Only watch 3 has an end time and is marked complete.
  execute(QStringLiteral(
      "INSERT INTO KRWatchLog (BookNo, EcsoId, WatchTypeFKey, WatchStart, WatchEnd, Suspend, Complete, UniqueKey) VALUES "
      "(:b1, :e1, '3IkVo1IKpHJqqnLDKn|db1', '2026-12-10 08:00:00', NULL, 0, 0, :w1), "
      "(:b2, :e2, '3MAzanmGhsL5eYSPun8R9a', '2026-12-09 10:00:00', NULL, 0, 0, :w2), "
      "(:b1, :e1, '0Um7KW0n1QxGMQJxB{zEJs', '2026-12-01 10:00:00', '2026-12-02 10:00:00', 0, 1, :w3), "
      "(:b3, :e3, '3IkVo1IKpHJqqnLDKn|db1', '2026-12-08 09:00:00', NULL, 0, 0, :w4)"),
      {{"b1", book(1)}, {"e1", person(1)}, {"b2", book(2)}, {"e2", person(2)}, {"b3", book(3)}, {"e3", person(3)},
       {"w1", watch(1)}, {"w2", watch(2)}, {"w3", watch(3)}, {"w4", watch(4)}});
  // The code T'Q is written with a doubled quote, as an SQL literal needs, so the stored code
  // holds a single apostrophe.
  execute(QStringLiteral("INSERT INTO CFGLOG (LOGCODE, CODEDESC, UNIQUEKEY) VALUES ('TW', 'TEST WATCH ROUND', 'TestLogCode00000000001'), "
                         "('TV', 'TEST VISIT', 'TestLogCode00000000002'), ('T''Q', 'ZZ QUOTED CODE', 'TestLogCode00000000003'), "
                         "('TX', 'TEST UNUSED', 'TestLogCode00000000004')"));
  struct L {
    int n;
    const char *date, *time;
    // A QVariant, so that one entry's text can be null.
    QVariant entry;
    const char *code, *codeDesc;
    int watchNo;
    const char *dorm, *dormDesc, *cellNo;
    int bookingNo;
    bool priority;
  };
  // The null text given to entry 3.
  const QVariant none;
  // Entry 1 is one second before entry 2, and entry 4 is thirty seconds after entry 3. Entry 5
  // belongs to the released booking's watch 4, and entries 6 and 7 have no watch.
  const L entries[] = {
      {1, "2026-12-10", "08:14:59", QStringLiteral("Before the range"), "TW", "TEST WATCH ROUND", 1, "A", "Alpha dorm", "A-101", 1, false},
      {2, "2026-12-10", "08:15:00", QString::fromLatin1(kRtf), "TW", "TEST WATCH ROUND", 1, "A", "Alpha dorm", "A-101", 1, false},
      {3, "2026-12-10", "17:40:30", none, "TW", "TEST WATCH ROUND", 1, "A", "Alpha dorm", "A-101", 1, true},
      {4, "2026-12-10", "17:41:00", QStringLiteral("After the range"), "TW", "TEST WATCH ROUND", 1, "A", "Alpha dorm", "A-101", 1, false},
      {5, "2026-12-08", "09:30:00", QStringLiteral("Released inmate's watch"), "TW", "TEST WATCH ROUND", 4, "B", "Bravo dorm", "B-201", 3, false},
      {6, "2026-12-11", "12:00:00", QStringLiteral("O'Brien's visit"), "TV", "TEST VISIT", 0, "A", "Alpha dorm", "A-101", 1, false},
      {7, "2026-12-12", "09:00:00", QStringLiteral("Quoted code"), "T'Q", "ZZ QUOTED CODE", 0, "A", "Alpha dorm", "A-101", 1, false}};
  for (const L &e : entries) {
    // DATE holds the day at midnight and TIME holds the time on a fixed base day. Both date-time
    // columns get the full date and time. A watchNo of 0 stores a null watch link, and only entry
    // 2 gets a condition key.
    execute(QStringLiteral("INSERT INTO KRLOG (JAILLOGNO, [DATE], [TIME], OccurrenceDateTime, EntryDateTime, LOGENTRY, OFFICER, PERNO, "
                           "USERNAME, PRIORITY, LOGCODE, CODEDESC, FACICODE, FACILITY, DOORMSCODE, DOORMSDESC, CellNo, "
                           "WatchLogFKey, ConditionAttitudeFKey, UNIQUEKEY) VALUES (:no, :d, :t, :o, :o, :entry, 'OFFICER ODELL', "
                           "'P0042', 'DEMO_FA', :p, :code, :cd, 'TSTF', 'Test Facility', :dorm, :dd, :cell, :w, :ca, :k)"),
            {{"no", logNo(e.n)}, {"d", QStringLiteral("%1 00:00:00").arg(QLatin1String(e.date))},
             {"t", QStringLiteral("1899-12-30 %1").arg(QLatin1String(e.time))},
             {"o", QStringLiteral("%1 %2").arg(QLatin1String(e.date), QLatin1String(e.time))}, {"entry", e.entry},
             {"p", e.priority ? 1 : 0}, {"code", QLatin1String(e.code)}, {"cd", QLatin1String(e.codeDesc)},
             {"dorm", QLatin1String(e.dorm)}, {"dd", QLatin1String(e.dormDesc)}, {"cell", QLatin1String(e.cellNo)},
             {"w", e.watchNo ? QVariant(watch(e.watchNo)) : QVariant()},
             {"ca", e.n == 2 ? QVariant(QStringLiteral("3vsaluFrjo0EW4G5EFIswV")) : QVariant()},
             {"k", QStringLiteral("TestLogEntry%1").arg(e.n, 10, 10, QLatin1Char('0'))}});
    // Links each entry to its booking's number and person key; this row is how entry 5 reaches
    // booking 3.
    execute(QStringLiteral("INSERT INTO JL_KR_XREF (JAILOGNO, MNINO, BOOKNO, UNIQUEKEY) VALUES (:no, :mni, :b, :k)"),
            {{"no", logNo(e.n)}, {"mni", person(e.bookingNo)}, {"b", book(e.bookingNo)},
             {"k", QStringLiteral("TestLogXref%1").arg(e.n, 11, 10, QLatin1Char('0'))}});
  }
}

// Releases the members in reverse order of creation.
LogSuite::~LogSuite() {
  mastCfg_.reset();
  karrow_.reset();
}

QVariant LogSuite::scalar(const QString &sql, const hv::db::ParamValues &params) { return karrow_->scalar(sql, params); }

void LogSuite::execute(const QString &sql, const hv::db::ParamValues &params) { karrow_->execute(sql, params); }

// Reads inside a TestOwnSql scope. NULL keys and NOTE2 become empty strings, rows come oldest
// stamp first, and the eight columns of each row are joined with '|'.
QStringList LogSuite::printRows(const QString &eventTable) {
  const hv::test::TestOwnSql ownSql;
  const auto rs = karrow_->jail().select(
      QStringLiteral("SELECT IFNULL(KEY1, ''), IFNULL(KEY2, ''), IFNULL(KEY3, ''), USER_ID, NOTE1, IFNULL(NOTE2, ''), "
                     "EVENT_TABLE, EVENT FROM JAILTRANSLOG WHERE EVENT_TABLE = :t ORDER BY EVENT_STAMP"),
      {{QStringLiteral("t"), eventTable}});
  QStringList rows;
  for (const auto &r : rs.rows) {
    QStringList parts;
    for (int i = 0; i < 8; ++i) parts << r.value(i).toString();
    rows << parts.join(u'|');
  }
  return rows;
}

}  // namespace logs_test
