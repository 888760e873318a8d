#include "platform/db/odbcprocedure.h"

#include <sql.h>
#include <sqlext.h>

#include <QDateTime>
#include <QStringList>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/db/dberror.h"

namespace hv::db {

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16");

// The longest text (characters) and binary value (bytes) an output
// parameter without a declared size has room for: SQL Server's longest
// nvarchar and varbinary short of (max).
constexpr int kUndeclaredTextSize = 4000;
constexpr int kUndeclaredBinarySize = 8000;

QString fromWide(const SQLWCHAR *text, qsizetype chars) {
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), chars);
}

std::u16string toWide(const QString &text) { return text.toStdU16String(); }

// Whether the driver found the connection's session gone (FreeTDS tells
// the first call on a socket the server closed only as "Unknown error").
bool connectionDead(SQLHDBC connection) {
  SQLUINTEGER dead = SQL_CD_FALSE;
  return connection != SQL_NULL_HDBC &&
         SQL_SUCCEEDED(SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
         dead == SQL_CD_TRUE;
}

// The driver's messages for a failed call; a lock time-out (1222) is a
// DbBusyError, as for statements; a call on a connection whose session is
// gone, a DbConnectionLostError.
[[noreturn]] void failWith(SQLSMALLINT handleType, SQLHANDLE handle, const QString &fallback,
                           SQLHDBC connection = SQL_NULL_HDBC) {
  QStringList texts, codes, states;
  int code = 0;
  for (SQLSMALLINT i = 1; i <= 20; ++i) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[2048] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN r = SQLGetDiagRecW(handleType, handle, i, state, &native, message, SQLSMALLINT(std::size(message)), &length);
    if (!SQL_SUCCEEDED(r)) break;
    texts << fromWide(message, qMin<qsizetype>(length, qsizetype(std::size(message)) - 1)).trimmed();
    codes << QString::number(native);
    states << fromWide(state, 5);
    if (code == 0 && native != 0) code = int(native);
  }
  const QString text = texts.isEmpty() ? fallback : texts.join(u' ');
  // The backend names the database in the officer's text.
  if (isConnectionLostError(states.join(u';'), text) || connectionDead(connection))
    throw DbConnectionLostError(text, code, codes.join(u';'));
  if (code == 1222) throw DbBusyError(text, code, codes.join(u';'));
  throw DbError(text, code, codes.join(u';'));
}

class Statement {
 public:
  explicit Statement(SQLHDBC connection) : connection_(connection) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &handle_)))
      failWith(SQL_HANDLE_DBC, connection, QStringLiteral("No statement could be made on the ODBC connection."),
               connection);
  }
  ~Statement() {
    if (handle_) {
      SQLFreeStmt(handle_, SQL_CLOSE);
      SQLFreeHandle(SQL_HANDLE_STMT, handle_);
    }
  }
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;
  SQLHSTMT handle() const { return handle_; }
  void check(SQLRETURN r, const QString &what) const {
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) failWith(SQL_HANDLE_STMT, handle_, what, connection_);
  }

 private:
  SQLHDBC connection_ = SQL_NULL_HDBC;
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

// One bound parameter: its buffer lives until the outputs have been read.
struct Bound {
  int type = QMetaType::QString;
  SQLSMALLINT direction = SQL_PARAM_INPUT;
  SQLSMALLINT cType = SQL_C_WCHAR;
  SQLSMALLINT sqlType = SQL_WVARCHAR;
  SQLULEN columnSize = 0;
  SQLSMALLINT digits = 0;
  std::vector<char> buffer;
  SQLLEN indicator = 0;
};

int boundTypeOf(const Param &p) {
  int t = p.type ? p.type : (p.value.isValid() ? p.value.typeId() : int(QMetaType::QString));
  switch (t) {
    case QMetaType::Bool: return QMetaType::Bool;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Char:
    case QMetaType::UChar: return QMetaType::Int;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QMetaType::LongLong;
    case QMetaType::Double:
    case QMetaType::Float: return QMetaType::Double;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return QMetaType::QDateTime;
    case QMetaType::QByteArray: return QMetaType::QByteArray;
    default: return QMetaType::QString;
  }
}

template <typename T>
void store(Bound &b, const T &value) {
  b.buffer.assign(sizeof(T), 0);
  std::memcpy(b.buffer.data(), &value, sizeof(T));
}

Bound bind(const Param &p) {
  Bound b;
  b.type = boundTypeOf(p);
  b.direction = p.output ? SQL_PARAM_INPUT_OUTPUT : SQL_PARAM_INPUT;
  const bool isNull = !p.value.isValid() || p.value.isNull();
  switch (b.type) {
    case QMetaType::Bool:
      b.cType = SQL_C_BIT;
      b.sqlType = SQL_BIT;
      store(b, static_cast<unsigned char>(!isNull && p.value.toBool() ? 1 : 0));
      break;
    case QMetaType::Int:
      b.cType = SQL_C_SLONG;
      b.sqlType = SQL_INTEGER;
      store(b, static_cast<SQLINTEGER>(isNull ? 0 : p.value.toInt()));
      break;
    case QMetaType::LongLong:
      b.cType = SQL_C_SBIGINT;
      b.sqlType = SQL_BIGINT;
      store(b, static_cast<SQLBIGINT>(isNull ? 0 : p.value.toLongLong()));
      break;
    case QMetaType::Double:
      b.cType = SQL_C_DOUBLE;
      b.sqlType = SQL_DOUBLE;
      store(b, isNull ? 0.0 : p.value.toDouble());
      break;
    case QMetaType::QDateTime: {
      b.cType = SQL_C_TYPE_TIMESTAMP;
      b.sqlType = SQL_TYPE_TIMESTAMP;
      b.columnSize = 23;
      b.digits = 3;
      SQL_TIMESTAMP_STRUCT ts{};
      if (!isNull) {
        QDateTime dt = p.value.toDateTime();
        if (p.value.typeId() == QMetaType::QTime) dt = QDateTime(QDate(1899, 12, 30), p.value.toTime());
        ts.year = SQLSMALLINT(dt.date().year());
        ts.month = SQLUSMALLINT(dt.date().month());
        ts.day = SQLUSMALLINT(dt.date().day());
        ts.hour = SQLUSMALLINT(dt.time().hour());
        ts.minute = SQLUSMALLINT(dt.time().minute());
        ts.second = SQLUSMALLINT(dt.time().second());
        ts.fraction = SQLUINTEGER(dt.time().msec()) * 1000000u;
      }
      store(b, ts);
      break;
    }
    case QMetaType::QByteArray: {
      const QByteArray bytes = isNull ? QByteArray() : p.value.toByteArray();
      const int room = p.output ? qMax(p.size > 0 ? p.size : kUndeclaredBinarySize, int(bytes.size())) : int(bytes.size());
      b.cType = SQL_C_BINARY;
      b.sqlType = room > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
      b.columnSize = SQLULEN(qMax(room, 1));
      b.buffer.assign(size_t(qMax(room, 1)), 0);
      std::memcpy(b.buffer.data(), bytes.constData(), size_t(bytes.size()));
      b.indicator = SQLLEN(bytes.size());
      break;
    }
    default: {
      const std::u16string text = isNull ? std::u16string() : toWide(p.value.toString());
      const int chars = int(text.size());
      const int room = p.output ? qMax(p.size > 0 ? p.size : kUndeclaredTextSize, chars) : chars;
      b.cType = SQL_C_WCHAR;
      b.sqlType = room > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
      b.columnSize = SQLULEN(qMax(room, 1));
      // Room for the declared size and the terminating zero.
      b.buffer.assign(size_t(room + 1) * sizeof(SQLWCHAR), 0);
      std::memcpy(b.buffer.data(), text.data(), text.size() * sizeof(SQLWCHAR));
      b.indicator = SQLLEN(text.size() * sizeof(SQLWCHAR));
      break;
    }
  }
  if (isNull) b.indicator = SQL_NULL_DATA;
  return b;
}

// The length of a value the procedure put into an output parameter when it
// is longer than the parameter's buffer (characters of a text, bytes of a
// binary value), else -1. The driver cuts such a value to the buffer and
// says so only with a warning (SQLSTATE 01004) and the full length in the
// indicator.
qsizetype overflowOf(const Bound &b) {
  if (b.indicator == SQL_NULL_DATA || b.indicator == SQL_NO_TOTAL || b.indicator < 0) return -1;
  if (b.type == QMetaType::QByteArray) return b.indicator > SQLLEN(b.buffer.size()) ? qsizetype(b.indicator) : -1;
  if (b.cType != SQL_C_WCHAR) return -1;
  const qsizetype room = qsizetype(b.buffer.size() / sizeof(SQLWCHAR)) - 1;
  const qsizetype chars = qsizetype(b.indicator) / qsizetype(sizeof(SQLWCHAR));
  return chars > room ? chars : -1;
}

// Whether the driver's warnings on the statement include a value cut to
// its buffer (SQLSTATE 01004).
bool warnsOfTruncation(SQLHSTMT handle) {
  for (SQLSMALLINT i = 1; i <= 20; ++i) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[512] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, handle, i, state, &native, message, SQLSMALLINT(std::size(message)),
                                      &length)))
      return false;
    if (fromWide(state, 5) == QLatin1String("01004")) return true;
  }
  return false;
}

// "nvsp_GetNextNumber" of "{? = call nvsp_GetNextNumber(?, ?)}".
QString procedureNameOf(const QString &callText) {
  const qsizetype call = callText.indexOf(QLatin1String("call "));
  if (call < 0) return callText;
  const qsizetype from = call + 5, open = callText.indexOf(u'(', from);
  return callText.mid(from, open < 0 ? -1 : open - from).trimmed();
}

QVariant readBack(const Bound &b) {
  if (b.indicator == SQL_NULL_DATA) return QVariant(QMetaType(b.type));
  switch (b.type) {
    case QMetaType::Bool: return bool(static_cast<unsigned char>(b.buffer[0]) != 0);
    case QMetaType::Int: {
      SQLINTEGER v = 0;
      std::memcpy(&v, b.buffer.data(), sizeof v);
      return int(v);
    }
    case QMetaType::LongLong: {
      SQLBIGINT v = 0;
      std::memcpy(&v, b.buffer.data(), sizeof v);
      return qlonglong(v);
    }
    case QMetaType::Double: {
      double v = 0;
      std::memcpy(&v, b.buffer.data(), sizeof v);
      return v;
    }
    case QMetaType::QDateTime: {
      SQL_TIMESTAMP_STRUCT ts{};
      std::memcpy(&ts, b.buffer.data(), sizeof ts);
      return QDateTime(QDate(ts.year, ts.month, ts.day), QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u)));
    }
    case QMetaType::QByteArray: {
      const qsizetype n = qBound<qsizetype>(0, qsizetype(b.indicator), qsizetype(b.buffer.size()));
      return QByteArray(b.buffer.data(), n);
    }
    default: {
      // A driver that cannot tell the length says SQL_NO_TOTAL: the text
      // ends at its terminating zero.
      const qsizetype room = qsizetype(b.buffer.size() / sizeof(SQLWCHAR)) - 1;
      qsizetype chars = b.indicator >= 0 ? qsizetype(b.indicator) / qsizetype(sizeof(SQLWCHAR)) : room;
      chars = qBound<qsizetype>(0, chars, room);
      const auto *text = reinterpret_cast<const SQLWCHAR *>(b.buffer.data());
      qsizetype end = 0;
      while (end < chars && text[end] != 0) ++end;
      return fromWide(text, end);
    }
  }
}

// The declared type of a result column, in the form the rest of the
// backend reports ("varchar(15)", "bit", ...).
QString declTypeOf(SQLSMALLINT type, SQLULEN size) {
  switch (type) {
    case SQL_BIT: return QStringLiteral("bit");
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER: return QStringLiteral("int");
    case SQL_BIGINT: return QStringLiteral("bigint");
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return QStringLiteral("float");
    case SQL_DECIMAL:
    case SQL_NUMERIC: return QStringLiteral("decimal");
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME: return QStringLiteral("datetime");
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return size > 0 && size <= 8000 ? QStringLiteral("varbinary(%1)").arg(size) : QStringLiteral("image");
    default: return size > 0 && size <= 8000 ? QStringLiteral("varchar(%1)").arg(size) : QStringLiteral("text");
  }
}

QVariant readColumn(const Statement &st, SQLUSMALLINT column, SQLSMALLINT type) {
  SQLLEN indicator = 0;
  const SQLHSTMT h = st.handle();
  switch (type) {
    case SQL_BIT: {
      unsigned char v = 0;
      st.check(SQLGetData(h, column, SQL_C_BIT, &v, sizeof v, &indicator), {});
      return indicator == SQL_NULL_DATA ? QVariant() : QVariant(v != 0);
    }
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER: {
      SQLINTEGER v = 0;
      st.check(SQLGetData(h, column, SQL_C_SLONG, &v, sizeof v, &indicator), {});
      return indicator == SQL_NULL_DATA ? QVariant() : QVariant(int(v));
    }
    case SQL_BIGINT: {
      SQLBIGINT v = 0;
      st.check(SQLGetData(h, column, SQL_C_SBIGINT, &v, sizeof v, &indicator), {});
      return indicator == SQL_NULL_DATA ? QVariant() : QVariant(qlonglong(v));
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
      double v = 0;
      st.check(SQLGetData(h, column, SQL_C_DOUBLE, &v, sizeof v, &indicator), {});
      return indicator == SQL_NULL_DATA ? QVariant() : QVariant(v);
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME: {
      SQL_TIMESTAMP_STRUCT ts{};
      st.check(SQLGetData(h, column, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator), {});
      if (indicator == SQL_NULL_DATA) return {};
      return QDateTime(QDate(ts.year, ts.month, ts.day), QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u)));
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: {
      QByteArray value;
      char chunk[8192];
      for (;;) {
        const SQLRETURN r = SQLGetData(h, column, SQL_C_BINARY, chunk, sizeof chunk, &indicator);
        if (r == SQL_NO_DATA) break;
        st.check(r, {});
        if (indicator == SQL_NULL_DATA) return {};
        const qsizetype got = indicator == SQL_NO_TOTAL || indicator > SQLLEN(sizeof chunk) ? qsizetype(sizeof chunk)
                                                                                          : qsizetype(indicator);
        value.append(chunk, got);
        if (r == SQL_SUCCESS) break;
      }
      return value;
    }
    default: {
      QString value;
      SQLWCHAR chunk[4096];
      for (;;) {
        const SQLRETURN r = SQLGetData(h, column, SQL_C_WCHAR, chunk, sizeof chunk, &indicator);
        if (r == SQL_NO_DATA) break;
        st.check(r, {});
        if (indicator == SQL_NULL_DATA) return {};
        const qsizetype room = qsizetype(std::size(chunk)) - 1;
        qsizetype got = indicator == SQL_NO_TOTAL ? room : qsizetype(indicator) / qsizetype(sizeof(SQLWCHAR));
        got = qMin(got, room);
        value += fromWide(chunk, got);
        if (r == SQL_SUCCESS) break;
      }
      return value;
    }
  }
}

ResultSet readResult(const Statement &st, SQLSMALLINT columns) {
  ResultSet rs;
  std::vector<SQLSMALLINT> types(size_t(columns), 0);
  for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    st.check(SQLDescribeColW(st.handle(), c, name, SQLSMALLINT(std::size(name)), &nameLength, &type, &size, &digits, &nullable),
             QStringLiteral("The procedure's result could not be described."));
    types[c - 1] = type;
    rs.columns.push_back(ResultColumn{fromWide(name, qMin<qsizetype>(nameLength, 255)), declTypeOf(type, size), {}, {}});
  }
  for (;;) {
    const SQLRETURN r = SQLFetch(st.handle());
    if (r == SQL_NO_DATA) break;
    st.check(r, QStringLiteral("The procedure's rows could not be read."));
    QVector<QVariant> row(columns);
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) row[c - 1] = readColumn(st, c, types[c - 1]);
    rs.rows.push_back(std::move(row));
  }
  return rs;
}

}  // namespace

QString procedureCallText(const QString &name, int count, bool withReturnValue) {
  QString proc = name.trimmed();
  if (proc.endsWith(QLatin1String(";1"))) proc.chop(2);
  QStringList marks;
  for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
  return QStringLiteral("{%1call %2(%3)}")
      .arg(withReturnValue ? QStringLiteral("? = ") : QString(), proc, marks.join(QStringLiteral(", ")));
}

ResultSet callOdbcProcedure(void *connection, const QString &callText, QVector<Param> &params, QVariant *returnValue) {
  Statement st(static_cast<SQLHDBC>(connection));
  const bool withReturn = callText.startsWith(QLatin1String("{? ="));
  SQLINTEGER returned = 0;
  SQLLEN returnedIndicator = 0;
  SQLUSMALLINT at = 1;
  if (withReturn) {
    st.check(SQLBindParameter(st.handle(), at++, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &returned, 0,
                              &returnedIndicator),
             QStringLiteral("The procedure's return value could not be bound."));
  }
  std::vector<Bound> bound;
  bound.reserve(size_t(params.size()));
  for (const Param &p : params) bound.push_back(bind(p));
  for (Bound &b : bound) {
    st.check(SQLBindParameter(st.handle(), at++, b.direction, b.cType, b.sqlType, b.columnSize, b.digits, b.buffer.data(),
                              SQLLEN(b.buffer.size()), &b.indicator),
             QStringLiteral("A parameter of the procedure could not be bound."));
  }
  const std::u16string text = toWide(callText);
  SQLRETURN r = SQLExecDirectW(st.handle(), reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(text.c_str())), SQL_NTS);
  st.check(r, QStringLiteral("The procedure could not be run."));
  bool truncated = r == SQL_SUCCESS_WITH_INFO && warnsOfTruncation(st.handle());
  // Every result the procedure sends (rows, counts) comes before its
  // outputs: read them all.
  ResultSet rows;
  bool haveRows = false;
  while (r != SQL_NO_DATA) {
    SQLSMALLINT columns = 0;
    st.check(SQLNumResultCols(st.handle(), &columns), QStringLiteral("The procedure's result could not be read."));
    if (columns > 0) {
      ResultSet rs = readResult(st, columns);
      if (!haveRows) {
        rows = std::move(rs);
        haveRows = true;
      }
    }
    r = SQLMoreResults(st.handle());
    st.check(r, QStringLiteral("The procedure's results could not be read."));
    if (r == SQL_SUCCESS_WITH_INFO && warnsOfTruncation(st.handle())) truncated = true;
  }
  // An output cut to its buffer would pass for the whole value (a number, or
  // the text of the procedure's error): refused, naming the parameter.
  for (qsizetype i = 0; i < params.size(); ++i) {
    if (!params[i].output) continue;
    const qsizetype length = overflowOf(bound[size_t(i)]);
    if (length < 0) continue;
    const Bound &b = bound[size_t(i)];
    const bool binary = b.type == QMetaType::QByteArray;
    const qsizetype room = binary ? qsizetype(b.buffer.size()) : qsizetype(b.buffer.size() / sizeof(SQLWCHAR)) - 1;
    throw DbError(QStringLiteral("The procedure %1 returned a value of %2 %3 in its output parameter %4, which holds at "
                                 "most %5. The value was not used.")
                      .arg(procedureNameOf(callText), QString::number(length), binary ? QStringLiteral("bytes") : QStringLiteral("characters"),
                           params[i].name, QString::number(room)));
  }
  if (truncated)
    throw DbError(QStringLiteral("The procedure %1 returned a value longer than the program has room for (the driver cut "
                                 "it). The value was not used.")
                      .arg(procedureNameOf(callText)));
  if (returnValue)
    *returnValue = !withReturn || returnedIndicator == SQL_NULL_DATA ? QVariant(QMetaType::fromType<int>()) : QVariant(int(returned));
  for (qsizetype i = 0; i < params.size(); ++i)
    if (params[i].output) params[i].value = readBack(bound[size_t(i)]);
  return rows;
}

}  // namespace hv::db
