/*
 * Writes demo mug shots into MNI_MUG of the mni database and keep-from rows into KRKPFROM and
 * KeepFromHistory of the jail database, for bookings picked in BOOKNO order. booking() fetches
 * each person, and the two lambdas turn those persons into INSERT text. quoted() and hex() build
 * SQL string and blob literals. key() supplies every UNIQUEKEY from a counter that
 * generateRecordViewDemoData resets first, so a run always produces the same keys in the same
 * order.
 */
#include "schema/suite/demorecordview.h"

#include "schema/suite/demodata.h"

namespace hv::schema {

namespace {

// Appends the low byte first, which is the little-endian order that BMP header fields use.
void put16(QByteArray &b, int v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
// Writes the low 16 bits first, so the whole 32-bit value ends up little-endian.
void put32(QByteArray &b, quint32 v) {
  put16(b, int(v & 0xFFFF));
  put16(b, int(v >> 16));
}

// Produces a SQLite blob literal such as X'424d'.
QString hex(const QByteArray &b) { return QStringLiteral("X'") + QString::fromLatin1(b.toHex()) + u'\''; }
// A null QString becomes SQL NULL. Otherwise each single quote is doubled, so O'Neil becomes
// 'O''Neil'.
QString quoted(const QString &s) { return s.isNull() ? QStringLiteral("NULL") : u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

struct Person {
  QString book, mni, last, first, middle, facility, cell;
  bool found = false;
};

// The condition and offset are pasted into the SQL text as given. With no matching row, the
// returned Person keeps found = false and empty fields.
Person booking(SqliteFile &jail, const QString &condition, int offset) {
  const auto rows = jail.select(
      QStringLiteral("SELECT BOOKNO, ECSOID, LNAME, FNAME, MNAME, FACILITY, CELLNO FROM KARROW WHERE %1 "
                     "ORDER BY BOOKNO LIMIT 1 OFFSET %2")
          .arg(condition)
          .arg(offset));
  Person p;
  if (rows.isEmpty()) return p;
  const QStringList &r = rows.first();
  // The positional fields follow the SELECT's column order, and found is set last.
  p = {r[0], r[1], r[2], r[3], r[4], r[5], r[6], true};
  return p;
}

int keyCounter = 0;
// Each call increments the counter before building the key, so the first key after a reset uses
// counter value 1.
QString key() { return uniqueKeyFromBits(0x5EC0D5ULL, quint64(++keyCounter) * 0x9E3779B97F4A7C15ULL); }

}  // namespace

QByteArray demoMugShotPicture(int width, int height, quint32 ground, quint32 figure) {
  // Each pixel row is padded to a multiple of 4 bytes. Width 96 gives 288 bytes with no padding,
  // while width 97 gives 291, which rounds up to 292.
  const int rowSize = (width * 3 + 3) & ~3;
  QByteArray b;
  b.append("BM");
  // The file size is 54 header bytes (a 14-byte file header plus a 40-byte info header) plus the
  // pixel data.
  put32(b, quint32(54 + rowSize * height));
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, quint32(width));
  // A positive height makes the rows run bottom-up, which is why y = 0 below is the bottom of the
  // picture.
  put32(b, quint32(height));
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);
  put32(b, quint32(rowSize * height));
  // These fill the horizontal and vertical resolution fields. The two zeros that follow leave the
  // colour-table counts empty, as a 24-bit image has no palette.
  put32(b, 2835);
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  // The head circle sits 62% of the height up from the bottom. For 96 by 120, its centre is at
  // (48, 74.4) and its radius is 21.12.
  const double cx = width / 2.0, cy = height * 0.62, r = width * 0.22;
  for (int y = 0; y < height; ++y) {  // bottom row first
    QByteArray row;
    for (int x = 0; x < width; ++x) {
      const double dx = x - cx, dy = y - cy;
      const bool head = dx * dx + dy * dy <= r * r;
      // The shoulders fill the bottom 32% of the picture and narrow as y rises. For width 96, the
      // half-width shrinks from 40.32 at y = 0 to about 28.9 at y = 38.
      const bool shoulders = y < height * 0.32 && qAbs(dx) < width * 0.42 - y * 0.3;
      const quint32 c = head || shoulders ? figure : ground;
      // Bytes go out blue, green, red, so colours are passed as 0xRRGGBB values.
      row.append(char(c & 0xFF));
      row.append(char((c >> 8) & 0xFF));
      row.append(char((c >> 16) & 0xFF));
    }
    row.append(QByteArray(rowSize - width * 3, '\0'));
    b.append(row);
  }
  return b;
}

void generateRecordViewDemoData(SqliteFile &jail, SqliteFile &mni) {
  // Resetting the counter makes the keys repeat identically on each run.
  keyCounter = 0;
  const QString adult = QStringLiteral("IFNULL(JUVENILE, 0) = 0 AND IFNULL(NAMERELEAS, 0) = 0");
  const Person a = booking(jail, adult, 0);  // frontal and profile pictures
  const Person b = booking(jail, adult, 1);  // a profile picture only
  const Person d = booking(jail, adult, 2);  // no picture; a deleted entry of a's
  const Person j = booking(jail, QStringLiteral("JUVENILE = 1 AND IFNULL(NAMERELEAS, 0) = 0"), 0);
  // Nothing is written unless three adult bookings exist. The juvenile is optional and is skipped
  // wherever j is used.
  if (!a.found || !b.found || !d.found) return;

  const QByteArray aFront = demoMugShotPicture(96, 120, 0xC8D8E8, 0x404850);
  const QByteArray aFrontOld = demoMugShotPicture(96, 120, 0xE0E0C0, 0x505040);
  const QByteArray aProfile = demoMugShotPicture(96, 120, 0xD0E8D0, 0x304030);
  const QByteArray bProfile = demoMugShotPicture(96, 120, 0xE8D0D0, 0x503030);
  const QByteArray jFront = demoMugShotPicture(96, 120, 0xD8D0E8, 0x403850);
  // The date column gets midnight, and the time column gets the time on 1900-01-01.
  auto mug = [&mni](const Person &p, const char *type, const char *day, const char *time, const QByteArray &picture,
                    const char *description) {
    mni.exec(QStringLiteral("INSERT INTO MNI_MUG (MUGID, ECSOID, [DATE], [TIME], IMAGE01, IMAGE_TYPE, DESCRIPT, UNIQUEKEY) "
                            "VALUES (%1, %2, '%3 00:00:00', '1900-01-01 %4', %5, '%6', %7, %8)")
                 .arg(quoted(QStringLiteral("MUG%1").arg(keyCounter + 1)), quoted(p.mni), QLatin1String(day),
                      QLatin1String(time), hex(picture), QLatin1String(type), quoted(QLatin1String(description)), quoted(key())),
             QStringLiteral("demo mug shots"));
  };
  mug(a, "F", "2023-06-02", "09:15:00", aFrontOld, "Booking photo");
  mug(a, "F", "2024-02-11", "14:40:00", aFront, "Booking photo");
  mug(a, "P", "2024-02-11", "14:42:00", aProfile, "Left profile");
  mug(b, "P", "2024-01-20", "10:05:00", bProfile, "Right profile");
  if (j.found) mug(j, "F", "2024-03-05", "16:20:00", jFront, "Booking photo");
  // The booking record's own picture is a's newer frontal shot and b's profile shot. The older
  // frontal shot stays only in MNI_MUG.
  jail.exec(QStringLiteral("UPDATE KARROW SET INMPICTURE = %1, IMAGE_TYPE = 'F' WHERE BOOKNO = %2").arg(hex(aFront), quoted(a.book)));
  jail.exec(QStringLiteral("UPDATE KARROW SET INMPICTURE = %1, IMAGE_TYPE = 'P' WHERE BOOKNO = %2").arg(hex(bProfile), quoted(b.book)));

  // A pair: the row on the first person's list and its mirror.
  auto pair = [&jail](const Person &p, const Person &other, const QByteArray &otherPicture, const QByteArray &ownPicture,
                      const char *type, const char *comments) {
    const QString insert = QStringLiteral(
        "INSERT INTO KRKPFROM (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, MNAME, FACILITY, CELLNO, KPFROM_INM_PIC, "
        "KPFROM_COMMENTS, VIC_UPDATE, KeepFromType, AddedByPerno, AddedOn, UNIQUEKEY) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, "
        "%9, %10, %11, 0, %12, '9001', '2024-03-06 08:30:00', %13)");
    // The first arg() call fills %1 to %9, and the second fills the remaining %10 to %13. An empty
    // picture is stored as NULL.
    auto row = [&](const Person &x, const Person &y, const QByteArray &picture) {
      jail.exec(insert.arg(quoted(x.book), quoted(x.mni), quoted(y.book), quoted(y.mni), quoted(y.last), quoted(y.first),
                           quoted(y.middle), quoted(y.facility), quoted(y.cell))
                    .arg(picture.isEmpty() ? QStringLiteral("NULL") : hex(picture), quoted(QLatin1String(comments)),
                         quoted(QLatin1String(type)), quoted(key())),
                QStringLiteral("demo keep-from rows"));
    };
    row(p, other, otherPicture);
    row(other, p, ownPicture);
    // Both bookings are flagged, so each side shows that it has keep-from entries.
    jail.exec(QStringLiteral("UPDATE KARROW SET KPFROM = 1 WHERE BOOKNO IN (%1, %2)").arg(quoted(p.book), quoted(other.book)));
  };
  if (j.found)
    pair(a, j, jFront, aFront, "Victim",
         "Threatened the juvenile during intake. Keep in separate housing and separate transports.");
  pair(a, b, bProfile, aFront, "Co-defendant", "Co-defendants in the same case; keep apart in court holding.");
  // An entry deleted from the inmate's list, with why and when.
  jail.exec(QStringLiteral("INSERT INTO KeepFromHistory (BOOKNO, ECSOID, KPF_BOOKNO, KPF_MNINO, LNAME, FNAME, MNAME, FACILITY, "
                           "CELLNO, KPFROM_COMMENTS, VIC_UPDATE, KeepFromType, AddedByPerno, AddedOn, DeletedByPerno, Comment, "
                           "DeleteDate, UNIQUEKEY) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, 'Witness in the assault case.', 0, "
                           "'Witness', '9001', '2024-01-10 11:00:00', '9001', 'Case closed; separation no longer needed.', "
                           "'2024-02-28 15:45:00', %10)")
                .arg(quoted(a.book), quoted(a.mni), quoted(d.book), quoted(d.mni), quoted(d.last), quoted(d.first),
                     quoted(d.middle), quoted(d.facility), quoted(d.cell))
                .arg(quoted(key())),
            QStringLiteral("demo deleted keep-from row"));
}

}  // namespace hv::schema
