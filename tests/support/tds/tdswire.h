#pragma once
// The TDS test server's wire forms (TDS 7.2 to 7.4): packets, the tokens of
// a server's answer and the typed values of RPC parameters and result
// columns. A test fixture: it knows what the FreeTDS ODBC driver sends and
// what it reads, not the whole protocol.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

namespace hv::test::tds {

// Packet types.
enum : quint8 {
  kSqlBatch = 0x01,
  kRpc = 0x03,
  kTabularResult = 0x04,
  kAttention = 0x06,
  kTransactionManager = 0x0E,
  kLogin7 = 0x10,
  kPreLogin = 0x12,
};

// Data types as they travel.
enum : quint8 {
  kNull = 0x1F,
  kImage = 0x22,
  kText = 0x23,
  kGuid = 0x24,
  kIntN = 0x26,
  kDateN = 0x28,
  kTimeN = 0x29,
  kDateTime2N = 0x2A,
  kDateTimeOffsetN = 0x2B,
  kInt1 = 0x30,
  kBit = 0x32,
  kInt2 = 0x34,
  kInt4 = 0x38,
  kDateTim4 = 0x3A,
  kFlt4 = 0x3B,
  kMoney = 0x3C,
  kDateTime = 0x3D,
  kFlt8 = 0x3E,
  kNText = 0x63,
  kBitN = 0x68,
  kDecimalN = 0x6A,
  kNumericN = 0x6C,
  kFltN = 0x6D,
  kMoneyN = 0x6E,
  kDateTimN = 0x6F,
  kMoney4 = 0x7A,
  kInt8 = 0x7F,
  kBigVarBinary = 0xA5,
  kBigVarChar = 0xA7,
  kBigBinary = 0xAD,
  kBigChar = 0xAF,
  kNVarChar = 0xE7,
  kNChar = 0xEF,
};

// A column's or parameter's type as TDS describes it.
struct TypeInfo {
  quint8 type = kNull;
  int length = 0;  // the declared length in bytes (0xFFFF: "(max)")
  quint8 precision = 0;
  quint8 scale = 0;
  QString sqlName;  // "varchar(22)", "bit", ... (for the log and the checks)
  bool isMax() const { return length == 0xFFFF; }
};

// SQL Server's type for a column declared `declType` in the suite
// ("varchar(22)", "bit", "money", "text", ...); `sample` decides for an
// expression without a declared type.
TypeInfo typeForDeclared(const QString &declType, const QVariant &sample);

// Appends little-endian integers and texts to a buffer.
class Writer {
 public:
  QByteArray data;
  void u8(quint8 v) { data.append(char(v)); }
  void u16(quint16 v);
  void u32(quint32 v);
  void u64(quint64 v);
  void ucs2(const QString &s);        // UTF-16LE code units, no length
  void bVarChar(const QString &s);    // a byte's count of characters, then the text
  void usVarChar(const QString &s);   // a USHORT's count of characters, then the text
  void collation();                   // SQL_Latin1_General_CP1_CI_AS
  void typeInfo(const TypeInfo &t, const QString &tableName = QString());
  void value(const TypeInfo &t, const QVariant &v);  // a ROW's or RETURNVALUE's value
};

// Reads what a client sent.
class Reader {
 public:
  explicit Reader(const QByteArray &d, int pos = 0) : data_(d), pos_(pos) {}
  bool atEnd() const { return pos_ >= data_.size(); }
  int pos() const { return pos_; }
  void skip(int n) { need(n); pos_ += n; }
  quint8 u8();
  quint16 u16();
  quint32 u32();
  quint64 u64();
  QByteArray bytes(int n);
  QString ucs2(int chars);
  QString bVarChar() { return ucs2(u8()); }
  TypeInfo typeInfo();
  QVariant value(const TypeInfo &t);  // an RPC parameter's value

 private:
  void need(int n) const;
  const QByteArray &data_;
  int pos_;
};

// The days and 1/300 s of SQL Server's datetime for a stored value.
QDateTime dateTimeOf(const QVariant &v);

}  // namespace hv::test::tds
