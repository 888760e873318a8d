/*
 * Encodes and decodes the TDS forms the test server exchanges with the driver. typeForDeclared
 * turns a suite's declared SQL type, or a sample value, into a TypeInfo. Writer appends that
 * TypeInfo and row or return values little-endian to its byte buffer. Reader walks a client's
 * request from a position and throws std::runtime_error when the data runs short or a type is
 * unknown. For the types both handle, Writer::value and Reader::value use the same layouts (PLP
 * chunks, 1/300 s ticks, money halves), so a change to one layout has to be made in both. Narrow
 * text passes through the code-page table in both directions and wide text as UTF-16LE, and Reader
 * holds only a reference to its buffer, so the buffer must outlive it.
 */
#include "tds/tdswire.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace hv::test::tds {

namespace {

// Day zero of datetime and smalldatetime: the day counts written and read below run from this
// date.
const QDate kDay0(1900, 1, 1);
// Day zero of date, datetime2 and datetimeoffset, whose three-byte day counts start at the first
// day of year 1.
const QDate kDate0(1, 1, 1);

// The server's collation (LCID 0x0409) keeps varchar and text in code page
// 1252: Latin-1 but for 0x80-0x9F, which hold signs (the euro, dashes,
// quotes); the five places it leaves empty pass unchanged.
const char16_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Reads each byte as its Latin-1 character, then replaces the 0x80-0x9F range through k1252High;
// every other byte keeps its Latin-1 value, so the result has exactly one character per byte.
QString fromCodePage(const QByteArray &b) {
  QString s = QString::fromLatin1(b);
  for (QChar &c : s)
    if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) c = QChar(k1252High[c.unicode() - 0x80]);
  return s;
}

// The inverse of fromCodePage: output byte i stands for UTF-16 unit i of s, because toLatin1 gives
// one byte per unit, so the indexes of s and b stay in step.
QByteArray toCodePage(const QString &s) {
  QByteArray b = s.toLatin1();
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s.at(i).unicode();
    // ASCII and the Latin-1 range above 0x9F already hold the right byte from toLatin1; only
    // 0x80-0x9F and units above 0xFF need the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) continue;
    const auto *at = std::find(std::begin(k1252High), std::end(k1252High), c);
    // A unit found at index k of the table becomes byte 0x80 + k; a unit the table lacks, such as
    // a Greek letter or an 0x80-0x9F code the table replaces, becomes '?'.
    b[i] = at == std::end(k1252High) ? '?' : char(0x80 + (at - std::begin(k1252High)));
  }
  return b;
}

// The first number in the declaration's parentheses, -1 for "(max)", or fallback when there are
// none: "varchar(22)" gives 22, "decimal(10,2)" gives 10 and a bare "nvarchar" gives the fallback.
int declaredSize(const QString &d, int fallback) {
  static const QRegularExpression re(QStringLiteral(R"(\(\s*(\d+|max)\s*(?:,\s*(\d+))?\s*\))"),
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(d);
  if (!m.hasMatch()) return fallback;
  if (m.captured(1).compare(QLatin1String("max"), Qt::CaseInsensitive) == 0) return -1;
  return m.captured(1).toInt();
}

// The number after a comma inside the parentheses, so "decimal(10,2)" gives 2; without a comma the
// scale is 0.
int declaredScale(const QString &d) {
  static const QRegularExpression re(QStringLiteral(R"(,\s*(\d+)\s*\))"));
  const auto m = re.match(d);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Bytes a decimal value takes on the wire, its sign byte included: precision 1-9 gives 5, 10-19
// gives 9, 20-28 gives 13 and 29-38 gives 17; Writer::value uses all but the first byte for the
// magnitude.
int decimalBytes(int precision) { return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17; }

}  // namespace

// Matches the trimmed, lowered declaration in a fixed order, exact names first and prefix tests
// for the sized forms, so the order of the tests decides which type a name lands on. sqlName keeps
// the declaration as given, except where a sample chooses the type.
TypeInfo typeForDeclared(const QString &declType, const QVariant &sample) {
  const QString d = declType.trimmed().toLower();
  TypeInfo t;
  t.sqlName = d;
  // Sets a sized text or binary type: the declared count times the bytes per character, capped at
  // 8000, or 0xFFFF for "(max)". nvarchar(100) gives 200, nvarchar(5000) gives 8000 and
  // nvarchar(max) 0xFFFF.
  auto textType = [&](quint8 type, int perChar, int fallback) {
    const int n = declaredSize(d, fallback);
    t.type = type;
    t.length = n < 0 ? 0xFFFF : std::min(n * perChar, 8000);
  };
  // Without a declared type, the sample's QVariant type decides. The integer types pick bigint
  // only when the value leaves the 32-bit signed range, so 3000000000 becomes bigint and 42 int;
  // every other QVariant type becomes nvarchar(4000).
  if (d.isEmpty()) {
    switch (sample.typeId()) {
      case QMetaType::Bool: t.type = kBitN; t.length = 1; t.sqlName = QStringLiteral("bit"); return t;
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::UInt:
      case QMetaType::ULongLong: {
        const qlonglong v = sample.toLongLong();
        const bool wide = v > 2147483647LL || v < -2147483648LL;
        t.type = kIntN;
        t.length = wide ? 8 : 4;
        t.sqlName = wide ? QStringLiteral("bigint") : QStringLiteral("int");
        return t;
      }
      case QMetaType::Double: t.type = kFltN; t.length = 8; t.sqlName = QStringLiteral("float"); return t;
      case QMetaType::QByteArray:
        t.type = kBigVarBinary; t.length = 0xFFFF; t.sqlName = QStringLiteral("varbinary(max)"); return t;
      default:
        t.type = kNVarChar; t.length = 8000; t.sqlName = QStringLiteral("nvarchar(4000)"); return t;
    }
  }
  if (d == QLatin1String("bit")) { t.type = kBitN; t.length = 1; return t; }
  if (d == QLatin1String("tinyint")) { t.type = kIntN; t.length = 1; return t; }
  if (d == QLatin1String("smallint")) { t.type = kIntN; t.length = 2; return t; }
  if (d == QLatin1String("bigint")) { t.type = kIntN; t.length = 8; return t; }
  // A prefix test, so "int" and "integer" both become a four-byte intn.
  if (d.startsWith(QLatin1String("int"))) { t.type = kIntN; t.length = 4; return t; }
  if (d == QLatin1String("money")) { t.type = kMoneyN; t.length = 8; return t; }
  if (d == QLatin1String("smallmoney")) { t.type = kMoneyN; t.length = 4; return t; }
  if (d.startsWith(QLatin1String("decimal")) || d.startsWith(QLatin1String("numeric"))) {
    t.type = d.startsWith(QLatin1String("decimal")) ? kDecimalN : kNumericN;
    // Precision defaults to 18 when no size is declared and is kept within 1..38, so a bare
    // "decimal" gives precision 18, scale 0 and 9 bytes.
    t.precision = quint8(std::clamp(declaredSize(d, 18), 1, 38));
    t.scale = quint8(declaredScale(d));
    t.length = decimalBytes(t.precision);
    return t;
  }
  if (d == QLatin1String("float") || d == QLatin1String("double")) { t.type = kFltN; t.length = 8; return t; }
  if (d == QLatin1String("real")) { t.type = kFltN; t.length = 4; return t; }
  if (d == QLatin1String("datetime")) { t.type = kDateTimN; t.length = 8; return t; }
  if (d == QLatin1String("smalldatetime")) { t.type = kDateTimN; t.length = 4; return t; }
  if (d == QLatin1String("date")) { t.type = kDateN; t.length = 3; return t; }
  // Any declaration starting with "time" becomes time with scale 7 and five bytes, whatever
  // fractional digits it declared; "timestamp" also lands here.
  if (d.startsWith(QLatin1String("time"))) { t.type = kTimeN; t.scale = 7; t.length = 5; return t; }
  if (d.startsWith(QLatin1String("datetime2"))) { t.type = kDateTime2N; t.scale = 7; t.length = 8; return t; }
  if (d == QLatin1String("uniqueidentifier")) { t.type = kGuid; t.length = 16; return t; }
  if (d == QLatin1String("text")) { t.type = kText; t.length = 0x7FFFFFFF; return t; }
  if (d == QLatin1String("ntext")) { t.type = kNText; t.length = 0x7FFFFFFE; return t; }
  if (d == QLatin1String("image")) { t.type = kImage; t.length = 0x7FFFFFFF; return t; }
  // The fallback is the length an undeclared size stands for: 4000 characters for nvarchar, 8000
  // for varchar and varbinary, one for char, nchar and binary.
  if (d.startsWith(QLatin1String("nvarchar"))) { textType(kNVarChar, 2, 4000); return t; }
  if (d.startsWith(QLatin1String("nchar"))) { textType(kNChar, 2, 1); return t; }
  if (d.startsWith(QLatin1String("varchar"))) { textType(kBigVarChar, 1, 8000); return t; }
  if (d.startsWith(QLatin1String("char"))) { textType(kBigChar, 1, 1); return t; }
  if (d.startsWith(QLatin1String("varbinary"))) { textType(kBigVarBinary, 1, 8000); return t; }
  if (d.startsWith(QLatin1String("binary"))) { textType(kBigBinary, 1, 1); return t; }
  // Anything else the suite declares reads as text.
  t.type = kNVarChar;
  t.length = 8000;
  return t;
}

// Little-endian: the low byte goes first, and u32 and u64 are built from the smaller writers, so
// 0x11223344 goes out as 44 33 22 11.
void Writer::u16(quint16 v) {
  u8(quint8(v));
  u8(quint8(v >> 8));
}
void Writer::u32(quint32 v) {
  u16(quint16(v));
  u16(quint16(v >> 16));
}
void Writer::u64(quint64 v) {
  u32(quint32(v));
  u32(quint32(v >> 32));
}
// One 16-bit unit per QChar, low byte first, with no length; a character outside the BMP goes out
// as its two surrogate units.
void Writer::ucs2(const QString &s) {
  for (QChar c : s) u16(c.unicode());
}
// The count byte is the UTF-16 unit count cast to quint8, so it matches the text only for texts
// under 256 units.
void Writer::bVarChar(const QString &s) {
  u8(quint8(s.size()));
  ucs2(s);
}
void Writer::usVarChar(const QString &s) {
  u16(quint16(s.size()));
  ucs2(s);
}
// Five fixed collation bytes, written after every char, varchar, nchar, nvarchar, text and ntext
// type; Reader::typeInfo skips the same five bytes.
void Writer::collation() { data.append("\x09\x04\xD0\x00\x34", 5); }

// Writes a TYPE_INFO: the type byte, then what a reader needs to parse that type's values, which
// Writer::value must then follow.
void Writer::typeInfo(const TypeInfo &t, const QString &tableName) {
  u8(t.type);
  switch (t.type) {
    // Nullable fixed-size types: one byte of value length, which Writer::value repeats before each
    // non-null value.
    case kIntN: case kBitN: case kFltN: case kMoneyN: case kDateTimN: case kGuid:
      u8(quint8(t.length));
      break;
    case kDecimalN: case kNumericN:
      u8(quint8(t.length));
      u8(t.precision);
      u8(t.scale);
      break;
    case kDateN:
      break;
    // Only the scale follows; Writer::value writes time as five bytes of 100 ns units, which
    // matches the scale 7 that typeForDeclared gives.
    case kTimeN: case kDateTime2N:
      u8(t.scale);
      break;
    // A two-byte maximum length in bytes, 0xFFFF for "(max)", then the collation.
    case kBigVarChar: case kBigChar: case kNVarChar: case kNChar:
      u16(quint16(t.length));
      collation();
      break;
    case kBigVarBinary: case kBigBinary:
      u16(quint16(t.length));
      break;
    case kText: case kNText: case kImage:
      u32(quint32(t.length));
      if (t.type != kImage) collation();
      // A null QString leaves the table name out, while an empty but non-null one still writes a
      // part of zero characters.
      if (!tableName.isNull()) {
        u8(1);
        usVarChar(tableName);
      }
      break;
    default:
      break;
  }
}

// Turns a stored value into a QDateTime for the datetime, date and time writers: a QDate takes
// midnight, a QTime sits on 1899-12-30, and a string is tried against each listed format in order,
// the first valid parse winning. An unparsable value gives an invalid QDateTime, which the writers
// send as null.
QDateTime dateTimeOf(const QVariant &v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  if (v.typeId() == QMetaType::QTime) return QDateTime(QDate(1899, 12, 30), v.toTime());
  const QString s = v.toString().trimmed();
  // The longer forms come first; since QDateTime::fromString must match the whole string, a value
  // with milliseconds only parses with the first form.
  for (const char *f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                        "yyyy-MM-dd", "yyyyMMdd HH:mm:ss", "yyyyMMdd"}) {
    const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  return {};
}

// Writes one value in the form t's TYPE_INFO announced. An invalid or null QVariant becomes that
// type's null marker: a zero length byte, 0xFFFF, the all-ones PLP length or a zero text-pointer
// length. A type without a case throws std::runtime_error.
void Writer::value(const TypeInfo &t, const QVariant &v) {
  const bool null = !v.isValid() || v.isNull();
  // The PLP form of the (max) types: the total length in eight bytes, one chunk with its four-byte
  // length, then a zero chunk length as terminator. An empty value has no chunk, only the total 0
  // and the terminator, and null is the all-ones total with nothing after it.
  auto plp = [&](const QByteArray &bytes) {
    if (null) {
      u64(~quint64(0));
      return;
    }
    u64(quint64(bytes.size()));
    if (!bytes.isEmpty()) {
      u32(quint32(bytes.size()));
      data.append(bytes);
    }
    u32(0);
  };
  // Wide types get UTF-16LE through a scratch Writer, narrow ones the code-page bytes from
  // toCodePage.
  auto textBytes = [&](bool wide) {
    const QString s = v.toString();
    if (wide) {
      Writer w;
      w.ucs2(s);
      return w.data;
    }
    return toCodePage(s);
  };
  switch (t.type) {
    case kBitN:
      if (null) return u8(0);
      u8(1);
      // QVariant::toLongLong gives 0 for the string "true", so that string is tested by name; any
      // non-zero number also counts as 1.
      u8(v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v.toLongLong() != 0 ? 1 : 0);
      return;
    case kIntN: {
      if (null) return u8(0);
      const qlonglong n = v.toLongLong();
      u8(quint8(t.length));
      // The value is cut to the column's width: 300 sent as a tinyint goes out as 300 & 0xFF = 44.
      if (t.length == 1) u8(quint8(n));
      else if (t.length == 2) u16(quint16(n));
      else if (t.length == 4) u32(quint32(n));
      else u64(quint64(n));
      return;
    }
    case kFltN: {
      if (null) return u8(0);
      u8(quint8(t.length));
      // The IEEE bits are copied whole through memcpy, then sent low byte first like any integer
      // of that size.
      if (t.length == 4) {
        const float f = v.toFloat();
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
      } else {
        const double f = v.toDouble();
        quint64 bits;
        std::memcpy(&bits, &f, 8);
        u64(bits);
      }
      return;
    }
    case kMoneyN: {
      if (null) return u8(0);
      // Money travels as a count of ten-thousandths, rounded: 12.34 becomes 123400. The eight-byte
      // form sends the high 32 bits first and then the low 32, each half little-endian, which is
      // how Reader's moneyOf reads it back.
      const qint64 n = qint64(std::llround(v.toDouble() * 10000.0));
      u8(quint8(t.length));
      if (t.length == 4) {
        u32(quint32(qint32(n)));
      } else {
        u32(quint32(quint64(n) >> 32));
        u32(quint32(quint64(n)));
      }
      return;
    }
    case kDecimalN: case kNumericN: {
      if (null) return u8(0);
      const double d = v.toDouble();
      // The magnitude is |d| times 10^scale, rounded: 12.34 at scale 2 gives 1234. It passes
      // through llround, so it never exceeds 64 bits and any byte beyond the eighth is zero.
      const __int128 n = __int128(std::llround(std::fabs(d) * std::pow(10.0, t.scale)));
      u8(quint8(t.length));
      // The sign byte is 1 for zero and positive values and 0 for negative ones.
      u8(d < 0 ? 0 : 1);
      // length - 1 magnitude bytes, low first: 1234 at length 5 goes out as D2 04 00 00.
      for (int i = 0; i < t.length - 1; ++i) u8(quint8((n >> (8 * i)) & 0xFF));
      return;
    }
    case kDateTimN: {
      const QDateTime dt = null ? QDateTime() : dateTimeOf(v);
      // An invalid date from dateTimeOf is sent as null rather than raising.
      if (!dt.isValid()) return u8(0);
      const qint64 days = kDay0.daysTo(dt.date());
      const qint64 ms = dt.time().msecsSinceStartOfDay();
      u8(quint8(t.length));
      // smalldatetime: two bytes of days since 1900-01-01, then two bytes of whole minutes since
      // midnight, the seconds dropped.
      if (t.length == 4) {
        u16(quint16(days));
        u16(quint16(ms / 60000));
      } else {
        u32(quint32(qint32(days)));
        // datetime's time is in 1/300 s ticks, rounded half up: 1000 ms gives 300 ticks and 5 ms
        // gives (1500 + 500) / 1000 = 2 ticks.
        u32(quint32((ms * 300 + 500) / 1000));
      }
      return;
    }
    case kDateN: {
      const QDateTime dt = null ? QDateTime() : dateTimeOf(v);
      if (!dt.isValid()) return u8(0);
      // Days since 0001-01-01, sent in three little-endian bytes.
      const qint64 days = kDate0.daysTo(dt.date());
      u8(3);
      u8(quint8(days));
      u8(quint8(days >> 8));
      u8(quint8(days >> 16));
      return;
    }
    case kTimeN: {
      const QDateTime dt = null ? QDateTime() : dateTimeOf(v);
      if (!dt.isValid()) return u8(0);
      // 100 ns units at scale 7: 08:15:00 is 29,700,000 ms times 10000 = 297,000,000,000 units; a
      // whole day, 864,000,000,000, stays below 2^40 and fits the five bytes.
      const quint64 ticks = quint64(dt.time().msecsSinceStartOfDay()) * 10000;
      u8(5);
      for (int i = 0; i < 5; ++i) u8(quint8(ticks >> (8 * i)));
      return;
    }
    case kGuid: {
      // The UUID is parsed before the null test; an empty or unparsable string gives a null QUuid,
      // which is sent as a null value just like a null QVariant.
      const QUuid id(v.toString());
      if (null || id.isNull()) return u8(0);
      u8(16);
      // data1, data2 and data3 go out little-endian and data4's eight bytes as they are;
      // Reader::value reads them back in the same order.
      u32(id.data1);
      u16(id.data2);
      u16(id.data3);
      data.append(reinterpret_cast<const char *>(id.data4), 8);
      return;
    }
    case kBigVarChar: case kBigChar: case kNVarChar: case kNChar: {
      const bool wide = t.type == kNVarChar || t.type == kNChar;
      // A null value keeps a null byte array, so the PLP writer can tell null from empty.
      QByteArray b = null ? QByteArray() : textBytes(wide);
      if (t.isMax()) return plp(b);
      if (null) return u16(0xFFFF);
      // char and nchar are padded with blanks up to the declared length in bytes, two bytes a
      // blank for nchar; a longer value is sent whole, not cut.
      if (t.type == kBigChar || t.type == kNChar)
        while (b.size() < t.length) b.append(wide ? QByteArray(" \0", 2) : QByteArray(" "));
      u16(quint16(b.size()));
      data.append(b);
      return;
    }
    case kBigVarBinary: case kBigBinary: {
      const QByteArray b = v.toByteArray();
      if (t.isMax()) return plp(b);
      if (null) return u16(0xFFFF);
      u16(quint16(b.size()));
      data.append(b);
      return;
    }
    case kText: case kNText: case kImage: {
      if (null) return u8(0);
      // A non-null value carries a 16-byte text pointer and an 8-byte time stamp of fixed filler
      // before its four-byte length and data; null is the zero pointer length alone.
      const QByteArray b = t.type == kImage ? v.toByteArray() : textBytes(t.type == kNText);
      u8(16);
      data.append(QByteArray(16, '\x01'));  // text pointer
      data.append(QByteArray(8, '\0'));     // time stamp
      u32(quint32(b.size()));
      data.append(b);
      return;
    }
    default:
      throw std::runtime_error("value of an unsupported type");
  }
}

// Throws when n is negative or fewer than n bytes remain; every read goes through it, so a short
// request ends in std::runtime_error instead of a read past the buffer.
void Reader::need(int n) const {
  if (n < 0 || pos_ + n > data_.size()) throw std::runtime_error("request shorter than its contents");
}
quint8 Reader::u8() {
  need(1);
  return quint8(data_[pos_++]);
}
quint16 Reader::u16() {
  // The low byte is read in its own statement: the two u8 calls inside one expression would be
  // unsequenced, so their order would not be fixed.
  const quint16 lo = u8();
  return quint16(lo | (quint16(u8()) << 8));
}
quint32 Reader::u32() {
  const quint32 lo = u16();
  return lo | (quint32(u16()) << 16);
}
quint64 Reader::u64() {
  const quint64 lo = u32();
  return lo | (quint64(u32()) << 32);
}
QByteArray Reader::bytes(int n) {
  need(n);
  const QByteArray b = data_.mid(pos_, n);
  pos_ += n;
  return b;
}
// chars counts UTF-16 units, so 2 * chars bytes are taken.
QString Reader::ucs2(int chars) {
  const QByteArray b = bytes(chars * 2);
  // The bytes are used as QChar units in the host's byte order, which is the wire's UTF-16LE on a
  // little-endian host.
  return QString(reinterpret_cast<const QChar *>(b.constData()), chars);
}

// Reads a parameter's TYPE_INFO: fixed types imply their length, nullable ones read it, and
// sqlName gets a readable name. An intn keeps its length in the name ("intn(4)"), which
// TSqlRules::check maps to tinyint, smallint, int or bigint; an unknown type throws with its hex
// code.
TypeInfo Reader::typeInfo() {
  TypeInfo t;
  t.type = u8();
  switch (t.type) {
    case kNull: t.sqlName = QStringLiteral("null"); break;
    case kInt1: t.length = 1; t.sqlName = QStringLiteral("tinyint"); break;
    case kBit: t.length = 1; t.sqlName = QStringLiteral("bit"); break;
    case kInt2: t.length = 2; t.sqlName = QStringLiteral("smallint"); break;
    case kInt4: t.length = 4; t.sqlName = QStringLiteral("int"); break;
    case kInt8: t.length = 8; t.sqlName = QStringLiteral("bigint"); break;
    case kDateTim4: t.length = 4; t.sqlName = QStringLiteral("smalldatetime"); break;
    case kDateTime: t.length = 8; t.sqlName = QStringLiteral("datetime"); break;
    case kFlt4: t.length = 4; t.sqlName = QStringLiteral("real"); break;
    case kFlt8: t.length = 8; t.sqlName = QStringLiteral("float"); break;
    case kMoney: t.length = 8; t.sqlName = QStringLiteral("money"); break;
    case kMoney4: t.length = 4; t.sqlName = QStringLiteral("smallmoney"); break;
    case kIntN: t.length = u8(); t.sqlName = QStringLiteral("intn(%1)").arg(t.length); break;
    case kBitN: t.length = u8(); t.sqlName = QStringLiteral("bit"); break;
    case kFltN: t.length = u8(); t.sqlName = QStringLiteral("float"); break;
    case kMoneyN: t.length = u8(); t.sqlName = QStringLiteral("money"); break;
    case kDateTimN: t.length = u8(); t.sqlName = QStringLiteral("datetime"); break;
    case kGuid: t.length = u8(); t.sqlName = QStringLiteral("uniqueidentifier"); break;
    case kDecimalN: case kNumericN:
      t.length = u8();
      t.precision = u8();
      t.scale = u8();
      t.sqlName = QStringLiteral("decimal(%1,%2)").arg(t.precision).arg(t.scale);
      break;
    case kDateN: t.sqlName = QStringLiteral("date"); break;
    case kTimeN: t.scale = u8(); t.sqlName = QStringLiteral("time"); break;
    case kDateTime2N: t.scale = u8(); t.sqlName = QStringLiteral("datetime2"); break;
    case kDateTimeOffsetN: t.scale = u8(); t.sqlName = QStringLiteral("datetimeoffset"); break;
    case kBigVarChar: case kBigChar: case kNVarChar: case kNChar: {
      t.length = u16();
      // The five collation bytes are skipped, not interpreted.
      skip(5);
      const bool wide = t.type == kNVarChar || t.type == kNChar;
      const QString base = QLatin1String(t.type == kBigVarChar ? "varchar" : t.type == kBigChar ? "char"
                                         : t.type == kNVarChar ? "nvarchar" : "nchar");
      // The name counts characters, so a wide length of 200 bytes reads as nvarchar(100).
      t.sqlName = base + (t.isMax() ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(wide ? t.length / 2 : t.length));
      break;
    }
    case kBigVarBinary: case kBigBinary:
      t.length = u16();
      t.sqlName = QLatin1String(t.type == kBigVarBinary ? "varbinary" : "binary") +
                  (t.isMax() ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(t.length));
      break;
    case kText: case kNText: case kImage:
      t.length = int(u32());
      if (t.type != kImage) skip(5);
      t.sqlName = QLatin1String(t.type == kText ? "text" : t.type == kNText ? "ntext" : "image");
      break;
    default:
      throw std::runtime_error(QStringLiteral("parameter of TDS type 0x%1 not understood").arg(t.type, 2, 16, QLatin1Char('0')).toStdString());
  }
  return t;
}

// Reads one RPC parameter value in the form t describes. A zero length byte gives an invalid
// QVariant; character, text and binary nulls keep their QString or QByteArray type, and their
// empty values are made non-null so empty and null stay apart.
QVariant Reader::value(const TypeInfo &t) {
  auto fixed = [&](int n) -> QByteArray { return bytes(n); };
  // Up to eight little-endian bytes into one unsigned number, the last byte the highest.
  auto le = [](const QByteArray &b) {
    quint64 v = 0;
    for (int i = b.size() - 1; i >= 0; --i) v = (v << 8) | quint8(b[i]);
    return v;
  };
  auto intOf = [&](const QByteArray &b) -> QVariant {
    const quint64 u = le(b);
    switch (b.size()) {
      // A one-byte integer is tinyint and so read unsigned; two- and four-byte values are
      // sign-extended through qint16 and qint32.
      case 1: return QVariant(int(quint8(u)));
      case 2: return QVariant(int(qint16(u)));
      case 4: return QVariant(int(qint32(u)));
      default: return QVariant(qlonglong(u));
    }
  };
  auto floatOf = [&](const QByteArray &b) -> QVariant {
    if (b.size() == 4) {
      float f;
      std::memcpy(&f, b.constData(), 4);
      return double(f);
    }
    double d;
    std::memcpy(&d, b.constData(), 8);
    return d;
  };
  auto moneyOf = [&](const QByteArray &b) -> QVariant {
    // Mirrors Writer's money form: the four-byte value is signed ten-thousandths, and the
    // eight-byte one has its high half first.
    if (b.size() == 4) return double(qint32(le(b))) / 10000.0;
    const quint64 hi = le(b.left(4)), lo = le(b.mid(4));
    return double(qint64((hi << 32) | lo)) / 10000.0;
  };
  auto dateTimeOf8 = [&](const QByteArray &b) -> QVariant {
    if (b.size() == 4) {
      const quint64 u = le(b);
      // smalldatetime: the low 16 bits count days from 1900-01-01 and the high 16 bits minutes
      // since midnight.
      return QDateTime(kDay0.addDays(qint64(u & 0xFFFF)), QTime(0, 0).addSecs(int(u >> 16) * 60));
    }
    const qint32 days = qint32(le(b.left(4)));
    const quint32 ticks = quint32(le(b.mid(4)));
    // Ticks back to milliseconds, rounded: 2 ticks give (2000 + 150) / 300 = 7 ms.
    return QDateTime(kDay0.addDays(days), QTime(0, 0).addMSecs(int((quint64(ticks) * 1000 + 150) / 300)));
  };
  // Reads chunks until a zero chunk length; the total length is only tested for the null marker,
  // never compared with the chunks.
  auto plp = [&]() -> QByteArray {
    const quint64 total = u64();
    if (total == ~quint64(0)) return QByteArray();
    QByteArray out;
    for (;;) {
      const quint32 n = u32();
      if (n == 0) break;
      out.append(bytes(int(n)));
    }
    // An empty but non-null value becomes a zero-length array that is not null, so text() and the
    // binary case keep it apart from null.
    if (out.isNull()) out = QByteArray("");
    return out;
  };
  // A null byte array gives a null QString QVariant; wide bytes are read as UTF-16 units, narrow
  // ones through the code page.
  auto text = [&](const QByteArray &b, bool wide) -> QVariant {
    if (b.isNull()) return QVariant(QMetaType::fromType<QString>());
    return wide ? QString(reinterpret_cast<const QChar *>(b.constData()), b.size() / 2) : fromCodePage(b);
  };
  switch (t.type) {
    case kNull: return {};
    case kInt1: case kInt2: case kInt4: case kInt8: return intOf(fixed(t.length));
    case kBit: return bool(u8());
    case kFlt4: case kFlt8: return floatOf(fixed(t.length));
    case kMoney: case kMoney4: return moneyOf(fixed(t.length));
    case kDateTime: case kDateTim4: return dateTimeOf8(fixed(t.length));
    case kIntN: case kBitN: case kFltN: case kMoneyN: case kDateTimN: case kGuid: {
      const int n = u8();
      if (n == 0) return {};
      const QByteArray b = fixed(n);
      if (t.type == kIntN) return intOf(b);
      if (t.type == kBitN) return bool(b[0]);
      if (t.type == kFltN) return floatOf(b);
      if (t.type == kMoneyN) return moneyOf(b);
      if (t.type == kDateTimN) return dateTimeOf8(b);
      // Only kGuid reaches this point; the bytes are read back in Writer's order and returned as
      // an upper-case braced string, not as a QUuid.
      QUuid id;
      id.data1 = quint32(le(b.left(4)));
      id.data2 = quint16(le(b.mid(4, 2)));
      id.data3 = quint16(le(b.mid(6, 2)));
      std::memcpy(id.data4, b.constData() + 8, 8);
      return id.toString(QUuid::WithBraces).toUpper();
    }
    case kDecimalN: case kNumericN: {
      const int n = u8();
      if (n == 0) return {};
      const QByteArray b = fixed(n);
      __int128 m = 0;
      // Bytes 1..n-1 hold the magnitude low byte first, so the loop runs from the last byte down;
      // byte 0 is the sign, non-zero meaning positive.
      for (int i = b.size() - 1; i >= 1; --i) m = (m << 8) | quint8(b[i]);
      const double d = double(m) / std::pow(10.0, t.scale);
      return b[0] ? d : -d;
    }
    case kDateN: {
      const int n = u8();
      if (n == 0) return {};
      return QDateTime(kDate0.addDays(qint64(le(fixed(n)))), QTime(0, 0));
    }
    case kTimeN: case kDateTime2N: case kDateTimeOffsetN: {
      const int n = u8();
      if (n == 0) return {};
      const QByteArray b = fixed(n);
      // The time part's width depends on the scale: 3 bytes up to scale 2, 4 up to scale 4,
      // otherwise 5.
      const int timeBytes = t.scale <= 2 ? 3 : t.scale <= 4 ? 4 : 5;
      const quint64 units = le(b.left(timeBytes));
      // Converts units of 10^-scale seconds to milliseconds: scale 7 divides by 10^4, scale 3
      // keeps them, and scale 1 multiplies by 100.
      const qint64 ms = qint64(units / quint64(std::pow(10.0, t.scale - 3 < 0 ? 0 : t.scale - 3)) *
                               (t.scale < 3 ? quint64(std::pow(10.0, 3 - t.scale)) : 1));
      const QTime time = QTime(0, 0).addMSecs(int(ms));
      // A time alone is placed on 1900-01-01.
      if (t.type == kTimeN) return QDateTime(QDate(1900, 1, 1), time);
      // datetime2 and datetimeoffset have a three-byte day count after the time; the offset's
      // trailing bytes are consumed with the rest but not used.
      return QDateTime(kDate0.addDays(qint64(le(b.mid(timeBytes, 3)))), time);
    }
    case kBigVarChar: case kBigChar: case kNVarChar: case kNChar: {
      const bool wide = t.type == kNVarChar || t.type == kNChar;
      // A (max) length reads PLP chunks; other lengths read a two-byte count, in which 0xFFFF
      // marks null.
      if (t.isMax()) return text(plp(), wide);
      const quint16 n = u16();
      if (n == 0xFFFF) return text(QByteArray(), wide);
      QByteArray b = fixed(n);
      if (b.isNull()) b = QByteArray("");
      return text(b, wide);
    }
    case kBigVarBinary: case kBigBinary: {
      if (t.isMax()) {
        const QByteArray b = plp();
        return b.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(b);
      }
      const quint16 n = u16();
      if (n == 0xFFFF) return QVariant(QMetaType::fromType<QByteArray>());
      return fixed(n);
    }
    case kText: case kNText: case kImage: {
      const quint32 n = u32();
      // 0xFFFFFFFF marks null here: a typed null QByteArray for image and a null QString
      // otherwise.
      if (n == 0xFFFFFFFF) return t.type == kImage ? QVariant(QMetaType::fromType<QByteArray>()) : text(QByteArray(), false);
      QByteArray b = fixed(int(n));
      if (b.isNull()) b = QByteArray("");
      if (t.type == kImage) return b;
      return text(b, t.type == kNText);
    }
    default: throw std::runtime_error("parameter value of an unsupported type");
  }
}

}  // namespace hv::test::tds
