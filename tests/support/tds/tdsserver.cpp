#include "tds/tdsserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqltokens.h"
#include "schema/suite/procedures.h"
#include "tds/tdswire.h"
#include "tds/tsqlrules.h"

namespace hv::test::tds {

namespace {

// Token types of a server's answer.
enum : quint8 {
  kReturnStatus = 0x79,
  kColMetadata = 0x81,
  kError = 0xAA,
  kInfo = 0xAB,
  kLoginAck = 0xAD,
  kReturnValue = 0xAC,
  kRow = 0xD1,
  kEnvChange = 0xE3,
  kDone = 0xFD,
  kDoneProc = 0xFE,
  kDoneInProc = 0xFF,
};
// Status bits of a DONE, DONEPROC or DONEINPROC token; done() sets the count, more and
// in-transaction bits itself, and callers add only error or attention.
enum : quint16 { kDoneMore = 0x01, kDoneError = 0x02, kDoneInXact = 0x04, kDoneCount = 0x10, kDoneAttn = 0x20 };

// Packet size including the 8-byte header: send() cuts answers into packets of at most this size,
// and login announces it as both the old and the new value.
constexpr int kPacketSize = 4096;

// SQL Server's message for an error the server raises.
struct ServerError {
  int number;
  // Severity sent in the ERROR token; failureAsked gives 17, and a refused sign-in is changed to
  // 14.
  int severity;
  QString text;
};

// Filled in by rpc() with the transaction count before and after an RPC whenever the two differ,
// for error 266.
const char *const kTranCountText =
    "Transaction count after EXECUTE indicates a mismatching number of BEGIN and COMMIT statements. "
    "Previous count = %1, current count = %2.";

// Keeps each logged entry on one line. The backslash is escaped first, so an escaped newline "\n"
// in the log can't be mistaken for a backslash that was already in the text: "a\b" followed by a
// newline becomes "a\\b\n".
QString oneLine(QString s) {
  s.replace(u'\\', QLatin1String("\\\\"));
  s.replace(u'\r', QLatin1String("\\r"));
  s.replace(u'\n', QLatin1String("\\n"));
  return s;
}

// Renders a parameter value for the RPC log line: invalid or null as NULL, strings in quotes,
// dates to the millisecond, and byte arrays as hex of their first 32 bytes only, so a 100-byte
// image shows "0x" and 64 hex digits.
QString shown(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
  if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("0x") + QString::fromLatin1(v.toByteArray().left(32).toHex());
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (v.typeId() == QMetaType::QString) return u'\'' + v.toString() + u'\'';
  return v.toString();
}

// A parameter of an RPC as it arrived.
struct RpcParam {
  // Empty when the client sent the parameter by position; runRpcStatement and runProcedure then
  // fill it from the declared names.
  QString name;
  // From bit 0x01 of the parameter's status byte; output parameters are echoed back as RETURNVALUE
  // tokens by rpc().
  bool output = false;
  TypeInfo type;
  QVariant value;
};

// A column of an answer: `table` is written only for text, ntext and image columns, whose type
// info carries a table name.
struct Column {
  QString name;
  TypeInfo type;
  QString table;
};
struct ResultSetOut {
  QVector<Column> columns;
  std::vector<QVector<QVariant>> rows;
};
// A statement kept by sp_prepare or sp_prepexec: the text with its "@" names and the names from
// its declaration list, used at each sp_execute to rewrite the text into colon names.
struct Prepared {
  QString sql;
  QStringList names;
};

QString withColonNames(const QString &sql, const QStringList &names);
QStringList declaredNames(const QString &declarations);

// One client connection, living in its own forked process for the connection's whole life; every
// field below is that connection's state and is shared by nothing else.
class Session {
 public:
  // `options` is held by reference: runServer's ServerOptions outlives every Session, since the
  // child process exits right after run().
  Session(int fd, const ServerOptions &options, int sessionId) : fd_(fd), options_(options), id_(sessionId) {}

  // Reads and answers one whole message at a time until the client closes. A thrown exception (a
  // malformed packet, a send to a closed socket, or a COMMIT answer dropped on purpose) ends the
  // loop, logged as CLOSED; endSession runs in every case so the transaction is rolled back and
  // lock tables dropped.
  void run() {
    try {
      for (;;) {
        quint8 type = 0;
        QByteArray message;
        // False when the peer closed or recv failed, even in the middle of a packet; what was read
        // so far is discarded.
        if (!readMessage(type, message)) break;
        handle(type, message);
      }
    } catch (const std::exception &e) {
      log(QStringLiteral("CLOSED %1").arg(QString::fromUtf8(e.what())));
    }
    endSession();
  }

 private:
  // --- the wire --------------------------------------------------------
  bool readAll(char *buf, int n) {
    // recv may return fewer bytes than asked, so it is called until `n` bytes have arrived; 0
    // (closed) or an error makes the read fail.
    int got = 0;
    while (got < n) {
      const ssize_t r = ::recv(fd_, buf + got, size_t(n - got), 0);
      if (r <= 0) return false;
      got += int(r);
    }
    return true;
  }
  // A message may span several packets. Each packet's 8-byte header gives the type, a status byte
  // whose bit 0x01 marks the last packet, and a big-endian length that includes the header: bytes
  // 0x10 0x00 give 4096, so 4088 body bytes follow. Bodies are appended in order and the last
  // packet's type is kept.
  bool readMessage(quint8 &type, QByteArray &message) {
    for (;;) {
      char header[8];
      if (!readAll(header, 8)) return false;
      type = quint8(header[0]);
      const bool last = header[1] & 0x01;
      const int length = (quint8(header[2]) << 8) | quint8(header[3]);
      // Guards the body size below: a length under 8 would make it negative.
      if (length < 8) throw std::runtime_error("packet length below its header");
      QByteArray body(length - 8, '\0');
      if (!readAll(body.data(), body.size())) return false;
      message += body;
      if (last) return true;
    }
  }
  // Splits the payload into packets of at most 4088 body bytes: a 5000-byte answer goes as packet
  // 1 with 4088 bytes and status 0, then packet 2 with 912 bytes and status 1. The do-while sends
  // one 8-byte packet with the last flag even for an empty payload.
  void send(quint8 type, const QByteArray &payload) {
    int offset = 0;
    quint8 number = 1;
    do {
      const int n = std::min<int>(kPacketSize - 8, int(payload.size()) - offset);
      const bool last = offset + n >= payload.size();
      QByteArray packet;
      packet.append(char(type));
      packet.append(char(last ? 1 : 0));
      packet.append(char((n + 8) >> 8));
      packet.append(char((n + 8) & 0xFF));
      packet.append("\0\x33", 2);  // the session's process id
      // Packets of one answer are numbered from 1; being a quint8, the number wraps after 255.
      packet.append(char(number++));
      packet.append('\0');
      packet.append(payload.constData() + offset, n);
      offset += n;
      // Loops because send may take only part of the packet. MSG_NOSIGNAL makes a closed socket
      // return an error instead of raising SIGPIPE, and that error throws to end the session in
      // run().
      for (qsizetype sent = 0; sent < packet.size();) {
        const ssize_t w = ::send(fd_, packet.constData() + sent, size_t(packet.size() - sent), MSG_NOSIGNAL);
        if (w <= 0) throw std::runtime_error("client went away");
        sent += w;
      }
    } while (offset < payload.size());
  }

  // Opens, appends one line and closes for every entry, prefixed with the session id, so the
  // sessions' processes all add whole lines to the one log; when the log cannot be opened the
  // entry is dropped without a word.
  void log(const QString &line) {
    QFile f(options_.logFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write(QStringLiteral("%1 %2\n").arg(id_).arg(oneLine(line)).toUtf8());
  }

  // --- the answer ------------------------------------------------------
  void done(Writer &w, quint8 token, quint16 status, qint64 count = -1) {
    w.u8(token);
    if (count >= 0) status |= kDoneCount;
    // Inside a procedure more follows: its return status and DONEPROC.
    if (token == kDoneInProc) status |= kDoneMore;
    if (trancount_ > 0) status |= kDoneInXact;
    w.u16(status);
    w.u16(0xC1);
    w.u64(quint64(std::max<qint64>(count, 0)));
  }
  // Logs the error, then builds the ERROR token's body in a Writer of its own so that its 16-bit
  // length can be written before it; the procedure name is empty except for errors raised by an
  // RPC.
  void error(Writer &w, const ServerError &e, const QString &procedure = QString()) {
    log(QStringLiteral("-> ERROR %1 (severity %2): %3").arg(e.number).arg(e.severity).arg(e.text));
    Writer body;
    body.u32(quint32(e.number));
    body.u8(1);
    body.u8(quint8(e.severity));
    body.usVarChar(e.text);
    body.bVarChar(QStringLiteral("HALVERN-TDS"));
    body.bVarChar(procedure);
    body.u32(1);
    w.u8(kError);
    w.u16(quint16(body.data.size()));
    w.data.append(body.data);
  }
  // The 16-bit length covers the type byte and both values, which arrive already length-prefixed
  // (bVar or descriptor).
  void envChange(Writer &w, quint8 type, const QByteArray &newValue, const QByteArray &oldValue) {
    w.u8(kEnvChange);
    w.u16(quint16(1 + newValue.size() + oldValue.size()));
    w.u8(type);
    w.data.append(newValue);
    w.data.append(oldValue);
  }
  // A string with its one-byte length prefix, as an environment-change value.
  static QByteArray bVar(const QString &s) {
    Writer w;
    w.bVarChar(s);
    return w.data;
  }
  // A transaction descriptor as an environment-change value: zero goes as a lone length byte of 0,
  // meaning no transaction; any other as length 8 followed by the eight-byte value.
  static QByteArray descriptor(quint64 d) {
    Writer w;
    if (d == 0) {
      w.u8(0);
      return w.data;
    }
    w.u8(8);
    w.u64(d);
    return w.data;
  }
  void rows(Writer &w, const ResultSetOut &rs);

  // --- requests --------------------------------------------------------
  void handle(quint8 type, const QByteArray &m) {
    switch (type) {
      case kPreLogin: return preLogin();
      case kLogin7: return login(m);
      case kSqlBatch: return batch(m);
      case kRpc: return rpc(m);
      case kTransactionManager: return transactionRequest(m);
      case kAttention: {
        log(QStringLiteral("ATTENTION"));
        Writer w;
        done(w, kDone, kDoneAttn);
        return send(kTabularResult, w.data);
      }
      default:
        log(QStringLiteral("UNKNOWN packet type %1").arg(type));
        throw std::runtime_error("unknown packet type");
    }
  }

  void preLogin() {
    log(QStringLiteral("PRELOGIN"));
    // VERSION, ENCRYPTION (not supported), INSTOPT, THREADID, MARS.
    const QByteArray data("\x0B\x00\x0C\x38\x00\x00" "\x02" "\x00" "\x00\x00\x00\x33" "\x00", 14);
    const int lengths[] = {6, 1, 1, 4, 1};
    QByteArray out;
    // Five option entries of five bytes each (token, two-byte offset, two-byte length) plus the
    // 0xFF terminator put the data at offset 26; with lengths 6, 1, 1, 4 and 1 the entries point
    // at 26, 32, 33, 34 and 38.
    int offset = 5 * 5 + 1;
    for (int i = 0; i < 5; ++i) {
      out.append(char(i));
      out.append(char(offset >> 8));
      out.append(char(offset & 0xFF));
      out.append(char(0));
      out.append(char(lengths[i]));
      offset += lengths[i];
    }
    out.append('\xFF');
    out.append(data);
    send(kTabularResult, out);
  }

  // The LOGIN7 body starts with its total length (skipped) and the client's TDS version. User,
  // application and database are found through offset and character-count pairs at fixed positions
  // 40, 48 and 68 of that body and read as UCS-2. The version is kept to decide whether later
  // requests carry ALL_HEADERS. An empty database name means master.
  void login(const QByteArray &m) {
    Reader r(m);
    r.skip(4);
    const quint32 version = r.u32();
    auto field = [&](int at) {
      Reader f(m, at);
      const int offset = f.u16();
      const int chars = f.u16();
      Reader t(m, offset);
      return t.ucs2(chars);
    };
    const QString user = field(40), app = field(48), database = field(68);
    tdsVersion_ = version;
    log(QStringLiteral("LOGIN version 0x%1 user %2 application '%3' database %4")
            .arg(version, 8, 16, QLatin1Char('0'))
            .arg(user, app, database));
    database_ = database.isEmpty() ? QStringLiteral("master") : database;
    Writer w;
    // A sign-in the test has the server refuse (failNext("LOGIN", 18456, ...)).
    if (auto e = failureAsked(QStringLiteral("LOGIN"))) {
      // A refused sign-in is always sent with severity 14, whatever failureAsked gave.
      e->severity = 14;
      error(w, *e);
      done(w, kDone, kDoneError);
      send(kTabularResult, w.data);
      return;
    }
    try {
      // Opens the session's database now, so that a DbError refuses the sign-in with 4060 instead
      // of failing the first statement.
      connection();
    } catch (const hv::db::DbError &e) {
      error(w, ServerError{4060, 11, QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(database_)});
      done(w, kDone, kDoneError);
      send(kTabularResult, w.data);
      return;
    }
    // Sent in this order before the LOGINACK: the session's database with master as the old value,
    // a collation, a language, and the packet size.
    envChange(w, 1, bVar(database_), bVar(QStringLiteral("master")));
    QByteArray collation("\x05\x09\x04\xD0\x00\x34", 6);
    envChange(w, 7, collation, QByteArray(1, '\0'));
    envChange(w, 2, bVar(QStringLiteral("us_english")), bVar(QString()));
    envChange(w, 4, bVar(QString::number(kPacketSize)), bVar(QString::number(kPacketSize)));
    Writer ack;
    ack.u8(1);
    // The version the client asked for, as SQL Server answers it.
    const quint32 answered = version >= 0x74000004 ? 0x74000004 : version >= 0x730B0003 ? 0x730B0003 : 0x72090002;
    ack.u8(quint8(answered >> 24));
    ack.u8(quint8(answered >> 16));
    ack.u8(quint8(answered >> 8));
    ack.u8(quint8(answered));
    ack.bVarChar(QStringLiteral("Microsoft SQL Server"));
    ack.data.append("\x0B\x00\x0C\x38", 4);
    w.u8(kLoginAck);
    w.u16(quint16(ack.data.size()));
    w.data.append(ack.data);
    done(w, kDone, 0);
    send(kTabularResult, w.data);
  }

  // ALL_HEADERS of a batch, RPC or transaction request (TDS 7.2 and later).
  void skipHeaders(Reader &r) {
    if (tdsVersion_ < 0x72000000) return;
    const quint32 total = r.u32();
    r.skip(int(total) - 4);
  }

  // The rest of the body is UCS-2 text, two bytes per character. The whole batch goes to runText
  // as one text without parameters, so its patterns, which cover the whole trimmed text, match
  // only when a statement stands alone in its batch.
  void batch(const QByteArray &m) {
    Reader r(m);
    skipHeaders(r);
    const QString text = r.ucs2((m.size() - r.pos()) / 2);
    log(QStringLiteral("BATCH ") + text);
    Writer w;
    runText(w, text, {}, false);
    send(kTabularResult, w.data);
  }

  // Begins, commits or rolls back on request of the driver's transaction manager (5, 7 and 8);
  // every answer ends with one DONE that carries the error bit when the request failed.
  void transactionRequest(const QByteArray &m) {
    Reader r(m);
    skipHeaders(r);
    const quint16 request = r.u16();
    Writer w;
    // A BEGIN may fail three ways: a failure the test asked for, a DbError from the connection (a
    // busy database maps to 1222), or none, in which case the new descriptor is announced with 0
    // as the old one. A BEGIN inside an open transaction only counts one level deeper and
    // announces the same descriptor again.
    auto beginNew = [&]() {
      if (const auto e = failureAsked(QStringLiteral("BEGIN"))) {
        error(w, *e);
        return false;
      }
      // A BEGIN that cannot get the database within the session's lock
      // time-out is refused (1222); the session stays.
      try {
        startTransaction();
      } catch (const hv::db::DbError &e) {
        error(w, serverError(e));
        return false;
      }
      envChange(w, 8, descriptor(descriptor_), descriptor(0));
      return true;
    };
    auto end = [&](bool commit) {
      // Kept before the commit or rollback clears descriptor_, so the environment change can name
      // the transaction that ended.
      const quint64 old = descriptor_;
      // A rollback with nothing open (the driver turning autocommit back
      // on after the server ended the transaction) does nothing.
      if (trancount_ == 0 && !commit) return true;
      if (trancount_ == 0) {
        error(w, ServerError{3902 + (commit ? 0 : 1), 16,
                             commit ? QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")
                                    : QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.")});
        return false;
      }
      if (commit) {
        if (const auto e = failureAsked(QStringLiteral("COMMIT"))) {
          // A number of 0 in the fail file marks a lost answer: the commit is made, then the throw
          // reaches run(), which logs CLOSED and ends the session, so the client never receives an
          // answer.
          if (e->number == 0) {
            // The answer lost (TdsTestServer::loseAnswerToNextCommit): the
            // transaction is stored, then the session ends without a word.
            commitTransaction();
            log(QStringLiteral("-> COMMIT stored, its answer lost with the session"));
            throw std::runtime_error("the answer to a COMMIT lost on purpose");
          }
          // The server ends the transaction it could not commit.
          rollbackTransaction();
          envChange(w, 10, descriptor(0), descriptor(old));
          error(w, *e);
          return false;
        }
      }
      // A commit announces type 9 and a rollback type 10, each with 0 as the new descriptor and
      // the ended one as the old.
      commit ? commitTransaction() : rollbackTransaction();
      envChange(w, commit ? 9 : 10, descriptor(0), descriptor(old));
      return true;
    };
    switch (request) {
      case 5: {  // TM_BEGIN_XACT
        // The isolation level is only logged; the embedded connection runs every transaction the
        // same way.
        const quint8 isolation = r.u8();
        log(QStringLiteral("TM BEGIN (isolation %1)").arg(isolation));
        done(w, kDone, beginNew() ? 0 : kDoneError);
        break;
      }
      case 7: case 8: {  // TM_COMMIT_XACT, TM_ROLLBACK_XACT
        const bool commit = request == 7;
        // The transaction name is skipped; the flags byte may be absent, and its bit 0x01 asks for
        // a new transaction right after this one ends.
        r.bVarChar();
        const quint8 flags = r.atEnd() ? 0 : r.u8();
        const bool andBegin = flags & 0x01;
        log(QStringLiteral("TM %1%2").arg(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"),
                                          andBegin ? QStringLiteral(" and BEGIN") : QString()));
        bool ok = true;
        try {
          ok = end(commit);
        } catch (const hv::db::DbError &e) {
          error(w, serverError(e));
          ok = false;
        }
        // A new transaction is begun only when the old one ended cleanly, so a failed commit
        // leaves none open.
        if (ok && andBegin) ok = beginNew();
        done(w, kDone, ok ? 0 : kDoneError);
        break;
      }
      default:
        log(QStringLiteral("TM request %1 not supported").arg(request));
        error(w, ServerError{8509, 16, QStringLiteral("Transaction manager request %1 is not supported here.").arg(request)});
        done(w, kDone, kDoneError);
    }
    send(kTabularResult, w.data);
  }

  void rpc(const QByteArray &m);

  // --- execution -------------------------------------------------------
  hv::db::Connection &connection() {
    if (!conn_) {
      conn_ = std::make_unique<hv::db::Connection>();
      conn_->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1/%2.db").arg(options_.dataFolder, database_));
      conn_->open();
      attachSuiteDatabases();
    }
    // A lock wait without end (-1) waits a minute here: a test never hangs.
    conn_->setWriteWait(lockTimeout_ < 0 ? 60000 : lockTimeout_);
    return *conn_;
  }

  // Every database of the instance is at hand in a SQL Server session,
  // inside a transaction too (the embedded backend refuses to open one
  // there): the suite's databases are opened with the session, the ones
  // the programs name inside their transactions last, so that they are
  // the ones kept where the embedded backend holds fewer than the suite has.
  void attachSuiteDatabases() {
    // Other names give indexOf -1 and sort first; these follow in this order. With CFG.db,
    // BOOKING.db and EMPMAST.db beside the session's JAIL.db, the order is BOOKING, EMPMAST, CFG.
    static const QStringList kLast{QStringLiteral("ARREST"), QStringLiteral("EMPMAST"), QStringLiteral("USERACCESS"),
                                   QStringLiteral("MNI"),    QStringLiteral("CFG"),     QStringLiteral("MBI"),
                                   QStringLiteral("TEMPDB")};
    QStringList names;
    for (const QFileInfo &f : QDir(options_.dataFolder).entryInfoList({QStringLiteral("*.db")}, QDir::Files))
      if (f.completeBaseName().compare(database_, Qt::CaseInsensitive) != 0) names << f.completeBaseName();
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
      return kLast.indexOf(a.toUpper()) < kLast.indexOf(b.toUpper());
    });
    for (const QString &name : std::as_const(names)) {
      try {
        conn_->useDatabase(name);
      } catch (const hv::db::DbError &) {
        // A file that is no database of the suite is named when used.
      }
    }
  }

  // A failure a test asked for (TdsTestServer::failNext), once.
  std::optional<ServerError> failureAsked(const QString &request) {
    QFile f(options_.logFile + QStringLiteral(".fail"));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = QString::fromUtf8(f.readAll());
    if (text.section(u' ', 0, 0) != request) return std::nullopt;
    f.remove();
    return ServerError{text.section(u' ', 1, 1).toInt(), 17, text.section(u' ', 2)};
  }

  // Only the outermost BEGIN starts a transaction on the connection, keeps a copy of the lock
  // tables so a rollback can restore them, and takes the next descriptor (0x100, 0x101, ...);
  // nested BEGINs only raise the count.
  void startTransaction() {
    if (trancount_ == 0) {
      connection().startTransaction();
      lockTablesAtBegin_ = lockTables_;
      descriptor_ = nextDescriptor_++;
    }
    ++trancount_;
  }
  void commitTransaction() {
    // Callers check that a transaction is open. Only the commit that takes the count from 1 to 0
    // commits on the connection; if that commit throws, the count stays as it was.
    if (trancount_ == 1) connection().commit();
    --trancount_;
    if (trancount_ == 0) descriptor_ = 0;
  }
  // Ends every nesting level at once, as ROLLBACK does, and resets the count and descriptor even
  // when the connection's rollback fails, whose error is ignored. With nothing open, lockTables_
  // is left as it is.
  void rollbackTransaction() {
    // The lock tables made or dropped inside the transaction are dropped
    // or made again with it.
    if (trancount_ > 0) lockTables_ = lockTablesAtBegin_;
    trancount_ = 0;
    descriptor_ = 0;
    try {
      connection().rollback();
    } catch (const hv::db::DbError &) {
    }
  }

  // `statement`: the text that failed, where known (a DROP of a missing
  // table is 3701, not 208).
  static ServerError serverError(const hv::db::DbError &e, const QString &statement = QString()) {
    const QString m = e.message();
    static const QRegularExpression drop(QStringLiteral(R"(^\s*DROP\s+TABLE\s+([\w\[\]\.#-]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const auto d = drop.match(statement); d.hasMatch() && m.contains(QLatin1String("no such table")))
      return {3701, 11, QStringLiteral("Cannot drop the table '%1', because it does not exist or you do not have permission.")
                            .arg(d.captured(1))};
    static const QRegularExpression unique(QStringLiteral(R"(UNIQUE constraint failed: (\w+)\.)"));
    static const QRegularExpression exists(QStringLiteral(R"re(table "?([^" ]+)"? already exists)re"));
    static const QRegularExpression noTable(QStringLiteral(R"(no such table: (\S+))"));
    static const QRegularExpression noColumn(QStringLiteral(R"(no such column: (\S+))"));
    if (dynamic_cast<const hv::db::DbBusyError *>(&e)) return {1222, 16, QStringLiteral("Lock request time out period exceeded.")};
    if (const auto u = unique.match(m); u.hasMatch())
      return {2627, 14, QStringLiteral("Violation of PRIMARY KEY constraint 'PK_%1'. Cannot insert duplicate key in object 'dbo.%1'.")
                            .arg(u.captured(1))};
    if (const auto x = exists.match(m); x.hasMatch())
      return {2714, 16, QStringLiteral("There is already an object named '%1' in the database.").arg(x.captured(1).section(u'.', -1))};
    if (const auto t = noTable.match(m); t.hasMatch()) return {208, 16, QStringLiteral("Invalid object name '%1'.").arg(t.captured(1))};
    if (const auto c = noColumn.match(m); c.hasMatch()) return {207, 16, QStringLiteral("Invalid column name '%1'.").arg(c.captured(1))};
    return {50000, 16, m};
  }

  // Made on first use and kept for the session. TSqlRules gets two callbacks: this session's
  // column types, and a select that gives nullopt instead of throwing when the query fails.
  TSqlRules &rules() {
    if (!rules_)
      rules_ = std::make_unique<TSqlRules>([this](const QString &table) { return columnTypes(table); },
                                           [this](const QString &sql, const hv::db::ParamValues &params)
                                               -> std::optional<hv::db::ResultSet> {
                                             try {
                                               return connection().select(sql, params);
                                             } catch (const hv::db::DbError &) {
                                               return std::nullopt;
                                             }
                                           });
    return *rules_;
  }

  // The declared types of a table's columns (upper-case names).
  QHash<QString, QString> columnTypes(const QString &table) {
    const QString key = table.toUpper();
    auto it = tableTypes_.find(key);
    if (it != tableTypes_.end()) return *it;
    QHash<QString, QString> types;
    try {
      const hv::db::ResultSet rs = connection().select(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
      for (const auto &c : rs.columns) types.insert(c.name.toUpper(), c.declType.toLower());
    } catch (const hv::db::DbError &) {
    }
    tableTypes_.insert(key, types);
    return types;
  }

  // SQL Server converts a varbinary value (the type a driver gives a
  // parameter without one, a NULL among them) to no date, time, datetime2,
  // datetimeoffset, text or ntext (206), and to a float or real only when
  // told to (257): even a NULL is refused so.
  static std::optional<ServerError> typeClash(const QString &columnType, const QString &parameterType) {
    if (!parameterType.startsWith(QLatin1String("varbinary")) && !parameterType.startsWith(QLatin1String("binary")))
      return std::nullopt;
    const QString base = columnType.section(u'(', 0, 0).trimmed().toLower();
    static const QStringList clash = {QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("datetime2"),
                                      QStringLiteral("datetimeoffset"), QStringLiteral("text"), QStringLiteral("ntext")};
    if (clash.contains(base))
      return ServerError{206, 16, QStringLiteral("Operand type clash: %1 is incompatible with %2").arg(parameterType.section(u'(', 0, 0), base)};
    if (base == QLatin1String("float") || base == QLatin1String("real"))
      return ServerError{257, 16, QStringLiteral("Implicit conversion from data type %1 to %2 is not allowed. Use the CONVERT function "
                                                 "to run this query.")
                                      .arg(parameterType.section(u'(', 0, 0), base)};
    return std::nullopt;
  }

  // SQL Server refuses a value its column cannot hold: a longer text
  // (8152), a bit other than 0 or 1 (245), a number out of range (8115).
  std::optional<ServerError> checkValues(const QString &sql, const hv::db::ParamValues &params) {
    static const QRegularExpression insert(
        QStringLiteral(R"(^\s*INSERT\s+(?:INTO\s+)?([\w\[\]\.#-]+)\s*\(([^)]*)\)\s*VALUES\s*\((.*)\)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression update(QStringLiteral(R"(^\s*UPDATE\s+([\w\[\]\.#-]+)\s+SET\s+(.*?)(?:\s+WHERE\s+.*)?$)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression assignment(QStringLiteral(R"(\[?(\w+)\]?\s*=\s*:(\w+))"));
    QVector<QPair<QString, QString>> pairs;  // column, parameter
    QString table;
    if (const auto m = insert.match(sql); m.hasMatch()) {
      table = m.captured(1);
      const QStringList cols = m.captured(2).split(u',');
      const QStringList values = m.captured(3).split(u',');
      // Only values that are a bare parameter are paired: INSERT INTO T (A, B, C) VALUES (:a,
      // GETDATE(), :c) gives (A, a) and (C, c).
      for (int i = 0; i < cols.size() && i < values.size(); ++i) {
        const QString v = values[i].trimmed();
        if (v.startsWith(u':')) pairs << qMakePair(cols[i].trimmed().remove(u'[').remove(u']'), v.mid(1));
      }
    } else if (const auto u = update.match(sql); u.hasMatch()) {
      table = u.captured(1);
      for (auto it = assignment.globalMatch(u.captured(2)); it.hasNext();) {
        const auto a = it.next();
        pairs << qMakePair(a.captured(1), a.captured(2));
      }
    }
    // Columns compared with a parameter: the conversion's rules hold there too.
    static const QRegularExpression fromTable(QStringLiteral(R"(^\s*(?:SELECT\b.*?\bFROM|DELETE\s+(?:FROM\s+)?|UPDATE)\s+([\w\[\]\.#-]+))"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression comparison(QStringLiteral(R"((?:\w+\.)?\[?(\w+)\]?\s*(?:=|<>|!=|<=|>=|<|>)\s*:(\w+))"));
    QVector<QPair<QString, QString>> compared;
    if (const int where = sql.indexOf(QRegularExpression(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption));
        where >= 0) {
      if (table.isEmpty()) table = fromTable.match(sql).captured(1);
      for (auto it = comparison.globalMatch(sql.mid(where)); it.hasNext();) {
        const auto c = it.next();
        compared << qMakePair(c.captured(1), c.captured(2));
      }
    }
    // Nothing to check: returns before any catalogue look-up.
    if (table.isEmpty() || (pairs.isEmpty() && compared.isEmpty())) return std::nullopt;
    const QHash<QString, QString> types = columnTypes(table);
    // Written and compared pairs together; the first clash found is the answer.
    for (const auto &[column, param] : std::as_const(pairs) + compared)
      if (const auto e = typeClash(types.value(column.toUpper()), paramTypes_.value(param.toUpper()))) return e;
    // Needs a digit count, so varchar(max) and the like have no length limit here. A varchar(10)
    // column given "ABCDEFGHIJK" (11 characters) gets 8152; byte arrays are counted in bytes,
    // other values in characters.
    static const QRegularExpression sized(QStringLiteral(R"(^n?(?:var)?(?:char|binary)\((\d+)\))"));
    for (const auto &[column, param] : std::as_const(pairs)) {
      QVariant v;
      // When several parameters share the name, case-blind, the last one's value is taken.
      for (const auto &p : params)
        if (p.first.compare(param, Qt::CaseInsensitive) == 0) v = p.second;
      if (!v.isValid() || v.isNull()) continue;
      const QString type = types.value(column.toUpper());
      if (const auto s = sized.match(type); s.hasMatch()) {
        const int limit = s.captured(1).toInt();
        const qsizetype n = v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : v.toString().size();
        if (n > limit) return ServerError{8152, 16, QStringLiteral("String or binary data would be truncated.")};
      } else if (type == QLatin1String("bit")) {
        const QString t = v.toString().trimmed().toLower();
        if (v.typeId() != QMetaType::Bool && t != QLatin1String("0") && t != QLatin1String("1") && t != QLatin1String("true") &&
            t != QLatin1String("false"))
          return ServerError{245, 16, QStringLiteral("Conversion failed when converting the value '%1' to data type bit.").arg(v.toString())};
      } else if (type == QLatin1String("tinyint") || type == QLatin1String("smallint") || type.startsWith(QLatin1String("int"))) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        const double low = type == QLatin1String("tinyint") ? 0 : type == QLatin1String("smallint") ? -32768 : -2147483648.0;
        const double high = type == QLatin1String("tinyint") ? 255 : type == QLatin1String("smallint") ? 32767 : 2147483647.0;
        if (ok && (d < low || d > high))
          return ServerError{8115, 16, QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(type)};
      } else if (type == QLatin1String("datetime") || type == QLatin1String("smalldatetime")) {
        // A date and time parameter travels as datetime2; the column
        // holds 1753 to 9999 (datetime) or 1900 to 6 June 2079.
        const QDateTime at = v.toDateTime();
        const bool small = type == QLatin1String("smalldatetime");
        const QDateTime first = small ? QDateTime(QDate(1900, 1, 1), QTime(0, 0)) : QDateTime(QDate(1753, 1, 1), QTime(0, 0));
        const QDateTime last = small ? QDateTime(QDate(2079, 6, 6), QTime(23, 59)) : QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 997));
        // A value that is no valid date and time is let through; 1752-12-31 into a datetime column
        // gets 242.
        if (at.isValid() && (at < first || at > last))
          return ServerError{242, 16, QStringLiteral("The conversion of a datetime2 data type to a %1 data type resulted in an "
                                                     "out-of-range value.").arg(type)};
      }
    }
    return std::nullopt;
  }

  // Runs a text (a batch, or a statement of an RPC); appends its answer.
  // False when it failed.
  bool runText(Writer &w, const QString &text, const hv::db::ParamValues &params, bool inProc) {
    const quint8 doneToken = inProc ? kDoneInProc : kDone;
    const QString t = text.trimmed();
    static const QRegularExpression begin(QStringLiteral(R"(^BEGIN\s+TRAN(SACTION)?\s*;?$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral(R"(^COMMIT(\s+TRAN(SACTION)?)?\s*;?$)"), QRegularExpression::CaseInsensitiveOption);
    // Group 1 captures the IF @@TRANCOUNT > 0 guard, which lets a ROLLBACK with nothing open pass
    // without an error.
    static const QRegularExpression rollback(QStringLiteral(R"(^(IF\s+@@TRANCOUNT\s*>\s*0\s+)?ROLLBACK(\s+TRAN(SACTION)?)?\s*;?$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lockTimeout(QStringLiteral(R"(^SET\s+LOCK_TIMEOUT\s+(-?\d+)\s*;?$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression setOption(QStringLiteral(R"(^SET\s+(\w+)\s+(\S+)\s*;?$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tranCount(QStringLiteral(R"(^SELECT\s+@@TRANCOUNT\s*;?$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lockTimeoutValue(QStringLiteral(R"(^SELECT\s+@@LOCK_TIMEOUT\s*;?$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dbName(QStringLiteral(R"(^SELECT\s+DB_NAME\(\)\s*;?$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression writes(QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE)\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression selects(QStringLiteral(R"((^|;|\n)\s*(SELECT|WITH)\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lockTable(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\S*##LOCK-[^\s(]*))"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lockTableDrop(QStringLiteral(R"(^\s*DROP\s+TABLE\s+(\S*##LOCK-[^\s;]*))"),
                                                  QRegularExpression::CaseInsensitiveOption);
    // A one-row, one-column answer typed from the declared type and the value, with a row count of
    // 1.
    auto scalar = [&](const QString &name, const QVariant &v, const QString &decl) {
      ResultSetOut rs;
      rs.columns << Column{name, typeForDeclared(decl, v), QString()};
      rs.rows.push_back({v});
      rows(w, rs);
      done(w, doneToken, 0, 1);
    };
    try {
      if (begin.match(t).hasMatch()) {
        // Unlike a transaction manager BEGIN, a BEGIN in text announces no descriptor change.
        if (const auto e = failureAsked(QStringLiteral("BEGIN"))) {
          error(w, *e);
          done(w, doneToken, kDoneError);
          return false;
        }
        startTransaction();
        done(w, doneToken, 0);
        return true;
      }
      if (commit.match(t).hasMatch()) {
        if (trancount_ == 0) {
          error(w, ServerError{3902, 16, QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")});
          done(w, doneToken, kDoneError);
          return false;
        }
        // Here every asked commit failure, number 0 included, rolls back and answers the error;
        // only a transaction manager COMMIT treats 0 as an answer lost.
        if (const auto e = failureAsked(QStringLiteral("COMMIT"))) {
          rollbackTransaction();
          error(w, *e);
          done(w, doneToken, kDoneError);
          return false;
        }
        commitTransaction();
        done(w, doneToken, 0);
        return true;
      }
      if (const auto m = rollback.match(t); m.hasMatch()) {
        // An unguarded ROLLBACK with nothing open gets 3903; the guarded form answers a plain
        // DONE.
        if (trancount_ == 0 && m.captured(1).isEmpty()) {
          error(w, ServerError{3903, 16, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.")});
          done(w, doneToken, kDoneError);
          return false;
        }
        if (trancount_ > 0) rollbackTransaction();
        done(w, doneToken, 0);
        return true;
      }
      // Checked before the general SET pattern, which would also match it. The value takes effect
      // at the next connection() call and is restored after an RPC.
      if (const auto m = lockTimeout.match(t); m.hasMatch()) {
        lockTimeout_ = m.captured(1).toInt();
        done(w, doneToken, 0);
        return true;
      }
      if (const auto m = setOption.match(t); m.hasMatch()) {
        // Names and values are kept upper-case; only XACT_ABORT is read back, by abortOnError.
        options_set_.insert(m.captured(1).toUpper(), m.captured(2).toUpper());
        done(w, doneToken, 0);
        return true;
      }
      // Session variables are answered from this session's state, never from SQLite.
      if (tranCount.match(t).hasMatch()) {
        scalar(QString(), trancount_, QStringLiteral("int"));
        return true;
      }
      if (lockTimeoutValue.match(t).hasMatch()) {
        scalar(QString(), lockTimeout_, QStringLiteral("int"));
        return true;
      }
      if (dbName.match(t).hasMatch()) {
        scalar(QString(), database_, QStringLiteral("nvarchar(128)"));
        return true;
      }
      // The catalogue's answer to a table's key look-up.
      if (t.contains(QLatin1String("sys.indexes")) && t.contains(QLatin1String("is_primary_key")) && !params.isEmpty()) {
        ResultSetOut rs;
        rs.columns << Column{QStringLiteral("name"), typeForDeclared(QStringLiteral("nvarchar(128)"), QVariant()), QString()};
        for (const QString &key : connection().primaryKey(params.front().second.toString())) rs.rows.push_back({key});
        rows(w, rs);
        done(w, doneToken, 0, qint64(rs.rows.size()));
        return true;
      }
      // Text-pointer statements are answered before the checks below, which would misread them.
      if (textStatement(w, t, params, doneToken)) return true;
      if (const auto e = checkValues(t, params)) {
        error(w, *e);
        // Called before the DONE so that the rollback's environment change comes ahead of it in
        // the answer.
        abortOnError(w);
        done(w, doneToken, kDoneError);
        return false;
      }
      // What SQL Server refuses though the translation would run it.
      if (const auto e = rules().check(t, params, paramTypes_)) {
        error(w, ServerError{e->number, e->severity, e->text});
        abortOnError(w);
        done(w, doneToken, kDoneError);
        return false;
      }
      // The text as TSqlRules gives it back for the run; the checks above saw the text as sent.
      const QString computed = rules().asServerComputes(t);
      hv::db::Connection &c = connection();
      // Also matches a SELECT or WITH that follows a semicolon or newline, so a batch with an
      // INSERT and then a SELECT goes down the select path.
      if (selects.match(t).hasMatch()) {
        const hv::db::ResultSet rs = c.select(computed, params);
        if (!rs.columns.isEmpty()) {
          ResultSetOut out;
          for (int i = 0; i < rs.columns.size(); ++i) {
            // Each column is typed from its first non-null value; a column that is NULL in every
            // row is typed from its declaration alone.
            QVariant sample;
            for (const auto &row : rs.rows)
              if (i < row.size() && !row[i].isNull()) {
                sample = row[i];
                break;
              }
            out.columns << Column{rs.columns[i].name, typeForDeclared(rs.columns[i].declType, sample), rs.columns[i].table};
          }
          out.rows = rs.rows;
          rows(w, out);
          done(w, doneToken, 0, qint64(rs.rows.size()));
          return true;
        }
      } else {
        // execute throws on failure, so a lock table is recorded only once it was made. The row
        // count is reported only for INSERT, UPDATE or DELETE at the start; a CREATE TABLE answers
        // a DONE without a count.
        const int n = c.execute(computed, params);
        // Keyed by lockTableKey so different spellings of one table are one entry; the name as
        // written is kept for endSession's DROP.
        if (const auto m = lockTable.match(t); m.hasMatch()) lockTables_.insert(lockTableKey(m.captured(1)), m.captured(1));
        if (const auto m = lockTableDrop.match(t); m.hasMatch()) lockTables_.remove(lockTableKey(m.captured(1)));
        done(w, doneToken, 0, writes.match(t).hasMatch() ? n : -1);
        return true;
      }
      // A select that returned no columns gets a bare DONE.
      done(w, doneToken, 0);
      return true;
    } catch (const hv::db::DbError &e) {
      // A lock table dropped meanwhile by another session is no longer
      // this session's to drop when it ends.
      if (const auto m = lockTableDrop.match(t); m.hasMatch() && e.message().contains(QLatin1String("no such table")))
        lockTables_.remove(lockTableKey(m.captured(1)));
      // The statement is passed along so that a DROP of a missing table maps to 3701.
      error(w, serverError(e, t));
      abortOnError(w);
      done(w, doneToken, kDoneError);
      return false;
    }
  }

  // The server type of a column: as a test declared it
  // (TdsTestServer::declareColumn), else as the suite declares it.
  QString serverType(const QString &table, const QString &column) {
    QFile f(options_.logFile + QStringLiteral(".columns"));
    if (f.open(QIODevice::ReadOnly))
      for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        if (line.section(u' ', 0, 0).compare(table + u'.' + column, Qt::CaseInsensitive) == 0) return line.section(u' ', 1);
    return columnTypes(table).value(column.toUpper());
  }

  // The column catalogue's type of a column, text pointers and the
  // statements that write through them: answered here, on the suite's
  // stored values. True when `t` was one of them.
  bool textStatement(Writer &w, const QString &t, const hv::db::ParamValues &params, quint8 doneToken) {
    static const QRegularExpression typeId(
        QStringLiteral(R"(^SELECT\s+c\.user_type_id\b.*FROM\s+sys\.columns\b.*OBJECT_ID\((?:'([^']+)'|:(\w+))\)\s+and\s+c\.Name\s*=\s*'(\w+)')"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression textPtr(QStringLiteral(R"(^SELECT\s+TEXTPTR\((\w+)\)\s+FROM\s+(\S+)\s+WHERE\s+(\w+)\s*=\s*:(\w+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression writeText(QStringLiteral(R"(^WRITETEXT\s+(\S+)\.(\w+)\s+:(\w+)\s+:(\w+)\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression updateText(
        QStringLiteral(R"(^UPDATETEXT\s+(\S+)\.(\w+)\s+:(\w+)\s+:(\w+)\s+0\s+:(\w+)\s*$)"), QRegularExpression::CaseInsensitiveOption);
    auto param = [&](const QString &name) {
      for (const auto &p : params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) return p.second;
      return QVariant();
    };
    auto scalar = [&](const QString &decl, const QVariant &v) {
      ResultSetOut rs;
      rs.columns << Column{QString(), typeForDeclared(decl, v), QString()};
      rs.rows.push_back({v});
      rows(w, rs);
      done(w, doneToken, 0, 1);
    };
    if (const auto m = typeId.match(t); m.hasMatch()) {
      // The table named in the text or bound.
      const QString table = m.captured(2).isEmpty() ? m.captured(1) : param(m.captured(2)).toString();
      const QString type = serverType(table, m.captured(3)).toLower();
      // The id for each type is fixed here: image 34, text 35, ntext 99, varbinary... 165,
      // varchar... 167, anything else 0; nvarchar(max) does not start with "varchar" and gets 0.
      const int id = type == QLatin1String("image") ? 34 : type == QLatin1String("text") ? 35 : type == QLatin1String("ntext") ? 99
                   : type.startsWith(QLatin1String("varbinary")) ? 165 : type.startsWith(QLatin1String("varchar")) ? 167 : 0;
      scalar(QStringLiteral("int"), id);
      return true;
    }
    if (const auto m = textPtr.match(t); m.hasMatch()) {
      // Table from group 2, column from group 1, key column from group 3, and the value of the key
      // parameter.
      const TextPointer at{m.captured(2), m.captured(1), m.captured(3), param(m.captured(4))};
      const hv::db::ResultSet rs = connection().select(
          QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(at.column, at.table, at.keyColumn), {{QStringLiteral("k"), at.key}});
      // No pointer for a value that is NULL (or a row that is not there).
      QVariant pointer(QMetaType::fromType<QByteArray>());
      if (!rs.rows.empty() && !rs.rows.front().value(0).isNull()) {
        // Every TEXTPTR hands out a new pointer, even for a row already pointed at: the third one
        // is "HVTP000000000003". Pointers are kept for the session.
        const QByteArray p = QByteArray("HVTP") + QByteArray::number(textPointers_.size() + 1).rightJustified(12, '0');
        textPointers_.insert(p, at);
        pointer = p;
      }
      scalar(QStringLiteral("varbinary(16)"), pointer);
      return true;
    }
    // A piece of a stored value: the embedded suite's CONVERT knows no
    // varbinary(max), so the piece is cut here.
    static const QRegularExpression piece(
        QStringLiteral(R"(^SELECT\s+(\w+)\s*=\s*SUBSTRING\(CONVERT\(varbinary\(max\),\s*(\w+)\),\s*:(\w+),\s*:(\w+)\)\s+FROM\s+(\S+)\s+WHERE\s+(\w+)\s*=\s*:(\w+)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = piece.match(t); m.hasMatch()) {
      const hv::db::ResultSet rs = connection().select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(m.captured(2), m.captured(5), m.captured(6)),
                                                       {{QStringLiteral("k"), param(m.captured(7))}});
      ResultSetOut out;
      out.columns << Column{m.captured(1), typeForDeclared(QStringLiteral("varbinary(max)"), QVariant()), QString()};
      for (const auto &row : rs.rows) {
        const QVariant v = row.value(0);
        // SUBSTRING counts from 1, hence start - 1: start 1 and length 4 on "ABCDEF" give "ABCD".
        // A NULL value stays NULL.
        out.rows.push_back({v.isNull() ? v : QVariant(v.toByteArray().mid(param(m.captured(3)).toLongLong() - 1, param(m.captured(4)).toLongLong()))});
      }
      rows(w, out);
      done(w, doneToken, 0, qint64(out.rows.size()));
      return true;
    }
    // Tried first; it declines texts that are no .WRITE and no integer written into a binary
    // column.
    if (writeClause(w, t, params, doneToken)) return true;
    const auto wt = writeText.match(t);
    const auto ut = updateText.match(t);
    if (!wt.hasMatch() && !ut.hasMatch()) return false;
    const auto &m = wt.hasMatch() ? wt : ut;
    const QByteArray pointer = param(m.captured(3)).toByteArray();
    // A pointer this session never handed out, the null one from a NULL value included, gets 7133;
    // the statement still counts as answered.
    if (!textPointers_.contains(pointer)) {
      error(w, ServerError{7133, 16, QStringLiteral("NULL textptr (text, ntext, or image pointer) passed to %1 function.")
                                         .arg(wt.hasMatch() ? QStringLiteral("WriteText") : QStringLiteral("UpdateText"))});
      done(w, doneToken, kDoneError);
      return true;
    }
    const TextPointer at = textPointers_.value(pointer);
    // WRITETEXT's value is group 4; UPDATETEXT's is group 5, its group 4 being the offset. The
    // pattern requires a delete length of 0, so UPDATETEXT only inserts: "ABC" with offset 1 and
    // "xy" becomes "AxyBC". WRITETEXT replaces the whole value.
    QByteArray value = param(m.captured(wt.hasMatch() ? 4 : 5)).toByteArray();
    if (ut.hasMatch()) {
      const hv::db::ResultSet rs = connection().select(
          QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(at.column, at.table, at.keyColumn), {{QStringLiteral("k"), at.key}});
      QByteArray stored = rs.rows.empty() ? QByteArray() : rs.rows.front().value(0).toByteArray();
      const qint64 offset = param(m.captured(4)).toLongLong();
      if (offset < 0 || offset > stored.size()) {
        error(w, ServerError{7124, 16, QStringLiteral("The offset and length specified in the UPDATETEXT statement is greater than the "
                                                      "actual data length of %1.").arg(stored.size())});
        done(w, doneToken, kDoneError);
        return true;
      }
      stored.insert(offset, value);
      value = stored;
    }
    // Writes through the pointer's table and key; the DONE carries no row count.
    connection().execute(QStringLiteral("UPDATE %1 SET %2 = :v WHERE %3 = :k").arg(at.table, at.column, at.keyColumn),
                         {{QStringLiteral("v"), value}, {QStringLiteral("k"), at.key}});
    done(w, doneToken, 0);
    return true;
  }

  // A large value written in place, `UPDATE t SET col.WRITE(expr, offset,
  // length) WHERE key = :k`, and an integer put into a binary column
  // (`SET col = 42`, the integer's four bytes), with SQL Server's rules:
  // only a varchar(max), nvarchar(max) or varbinary(max) column has the
  // method (258 otherwise); a NULL value cannot be written into (5302); a
  // NULL offset appends (the length ignored); an offset beyond the value's
  // length (7124) or a negative offset or length (5303) is refused; a NULL
  // length removes everything from the offset on; a NULL expression cuts
  // the value at the offset. The row count is that of the rows written.
  bool writeClause(Writer &w, const QString &t, const hv::db::ParamValues &params, quint8 doneToken) {
    static const QRegularExpression write(
        QStringLiteral(R"(^UPDATE\s+(\S+)\s+SET\s+(\w+)\s*\.\s*WRITE\s*\(\s*(:\w+|NULL)\s*,\s*(:\w+|NULL|\d+)\s*,\s*(:\w+|NULL|\d+)\s*\))"
                       R"(\s+WHERE\s+(\w+)\s*=\s*:(\w+)\s*;?$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression integer(
        QStringLiteral(R"(^UPDATE\s+(\S+)\s+SET\s+(\w+)\s*=\s*(-?\d+)\s+WHERE\s+(\w+)\s*=\s*:(\w+)\s*;?$)"),
        QRegularExpression::CaseInsensitiveOption);
    auto value = [&](const QString &operand) {
      // A literal operand is NULL or an integer; ":name" is looked up case-blind, and a name
      // without a parameter reads as NULL.
      if (!operand.startsWith(u':')) return operand.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 ? QVariant() : QVariant(operand.toLongLong());
      for (const auto &p : params)
        if (p.first.compare(operand.mid(1), Qt::CaseInsensitive) == 0) return p.second;
      return QVariant();
    };
    auto refuse = [&](const ServerError &e) {
      error(w, e);
      abortOnError(w);
      done(w, doneToken, kDoneError);
      return true;
    };
    const auto wm = write.match(t);
    // The integer form is tried only when the .WRITE form did not match.
    const auto im = wm.hasMatch() ? QRegularExpressionMatch() : integer.match(t);
    if (!wm.hasMatch() && !im.hasMatch()) return false;
    const QString table = wm.hasMatch() ? wm.captured(1) : im.captured(1);
    const QString column = wm.hasMatch() ? wm.captured(2) : im.captured(2);
    const QString keyColumn = wm.hasMatch() ? wm.captured(6) : im.captured(4);
    const QVariant key = value(u':' + (wm.hasMatch() ? wm.captured(7) : im.captured(5)));
    // Spaces are removed so "varbinary (max)" compares as "varbinary(max)"; a bare "varbinary"
    // counts as large, as does any type ending in "(max)".
    const QString type = serverType(table, column).toLower().remove(u' ');
    const bool binary = type.startsWith(QLatin1String("varbinary")) || type.startsWith(QLatin1String("binary")) || type == QLatin1String("image");
    const bool large = type == QLatin1String("varbinary") || type.endsWith(QLatin1String("(max)"));
    if (im.hasMatch()) {
      bool isInt = false;
      const int number = im.captured(3).toInt(&isInt);
      if (!binary || !isInt) return false;  // an ordinary update
      // The number's four bytes, high byte first: 42 gives 00 00 00 2A, and -1 gives FF FF FF FF.
      // A number outside int's range fails toInt and goes down the ordinary update.
      const QByteArray bytes = QByteArray::fromHex(QByteArray::number(quint32(number), 16).rightJustified(8, '0'));
      const int n = connection().execute(QStringLiteral("UPDATE %1 SET %2 = :v WHERE %3 = :k").arg(table, column, keyColumn),
                                         {{QStringLiteral("v"), bytes}, {QStringLiteral("k"), key}});
      done(w, doneToken, 0, n);
      return true;
    }
    // Refused before any value is looked at, with the type's name cut at "(".
    if (!large) return refuse(ServerError{258, 15, QStringLiteral("Cannot call methods on %1.").arg(type.section(u'(', 0, 0))});
    const QVariant expression = value(wm.captured(3)), offsetValue = value(wm.captured(4)), lengthValue = value(wm.captured(5));
    if ((!offsetValue.isNull() && offsetValue.toLongLong() < 0) || (!lengthValue.isNull() && lengthValue.toLongLong() < 0))
      return refuse(ServerError{5303, 16, QStringLiteral("Mutator 'WRITE()' on '%1' cannot be called with a negative offset or length.")
                                              .arg(column)});
    const hv::db::ResultSet rs = connection().select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(column, table, keyColumn),
                                                     {{QStringLiteral("k"), key}});
    // No row with that key: a count of 0 and no error.
    if (rs.rows.empty()) {
      done(w, doneToken, 0, 0);
      return true;
    }
    const QVariant old = rs.rows.front().value(0);
    if (old.isNull())
      return refuse(ServerError{5302, 16, QStringLiteral("Mutator 'WRITE()' on '%1' cannot be called on a null value.").arg(column)});
    // Bytes for a binary value; characters for a text.
    QByteArray bytes = binary ? old.toByteArray() : QByteArray();
    QString text = binary ? QString() : old.toString();
    const qint64 size = binary ? bytes.size() : text.size();
    const qint64 offset = offsetValue.isNull() ? size : offsetValue.toLongLong();
    if (offset > size)
      return refuse(ServerError{7124, 16, QStringLiteral("The offset and length specified in the WRITE statement is greater than the "
                                                         "actual data length of %1.").arg(size)});
    // From "ABCDEF": offset 2, length 3 and "xy" give "ABxyF"; a NULL length gives "ABxy"; a NULL
    // expression gives "AB"; a NULL offset appends; a length beyond the end is cut there, so
    // offset 4 with length 10 removes 2.
    const qint64 removed = expression.isNull() || lengthValue.isNull() || offsetValue.isNull()
                               ? (offsetValue.isNull() ? 0 : size - offset)
                               : qMin(lengthValue.toLongLong(), size - offset);
    QVariant result;
    if (binary) {
      bytes.remove(offset, removed);
      if (!expression.isNull()) bytes.insert(offset, expression.toByteArray());
      result = bytes;
    } else {
      text.remove(offset, removed);
      if (!expression.isNull()) text.insert(offset, expression.toString());
      result = text;
    }
    const int n = connection().execute(QStringLiteral("UPDATE %1 SET %2 = :v WHERE %3 = :k").arg(table, column, keyColumn),
                                       {{QStringLiteral("v"), result}, {QStringLiteral("k"), key}});
    done(w, doneToken, 0, n);
    return true;
  }

  // With XACT_ABORT ON a statement's error rolls back the whole transaction.
  void abortOnError(Writer &w) {
    if (trancount_ == 0 || options_set_.value(QStringLiteral("XACT_ABORT")) != QLatin1String("ON")) return;
    const quint64 old = descriptor_;
    rollbackTransaction();
    envChange(w, 10, descriptor(0), descriptor(old));
    log(QStringLiteral("-> transaction rolled back (XACT_ABORT)"));
  }

  // A lock table as the session's own are known: the name from "##" on,
  // case-blind ("[tempdb].[dbo].[##LOCK-X]" and "tempdb..##LOCK-X" alike).
  static QString lockTableKey(const QString &name) {
    // Callers pass names containing "##": "[tempdb].[dbo].[##LOCK-X];" becomes "##LOCK-X];", loses
    // the trailing ";" and "]", and gives "##lock-x".
    QString key = name.mid(name.indexOf(QLatin1String("##")));
    while (key.endsWith(u']') || key.endsWith(u';')) key.chop(1);
    return key.toLower();
  }

  void endSession() {
    // SQL Server rolls back an open transaction and drops the global
    // temporary tables the session made and still holds when the session
    // ends: not one it dropped itself, which another session may have
    // made again since.
    if (conn_) {
      // Only when a connection was ever opened. The rollback comes first, so tables made inside
      // the open transaction leave lockTables_ before the drops; a drop that fails is ignored, and
      // the reset closes the connection.
      if (trancount_ > 0) log(QStringLiteral("END with an open transaction: rolled back"));
      rollbackTransaction();
      for (const QString &table : std::as_const(lockTables_)) {
        try {
          conn_->execute(QStringLiteral("DROP TABLE %1").arg(table));
        } catch (const hv::db::DbError &) {
        }
      }
      conn_.reset();
    }
    log(QStringLiteral("END"));
  }

  // The accepted socket, closed by runServer's child once run() returns.
  int fd_;
  const ServerOptions &options_;
  int id_;
  // Assumed until login sets the client's version, so headers are expected before then.
  quint32 tdsVersion_ = 0x74000004;
  QString database_;
  std::unique_ptr<hv::db::Connection> conn_;
  // Nesting depth of BEGINs; 0 when no transaction is open.
  int trancount_ = 0;
  // 0 when no transaction is open; else the descriptor announced at its begin.
  quint64 descriptor_ = 0;
  // Counts from 0x100 in each session's own process.
  quint64 nextDescriptor_ = 0x100;
  // -1 waits without end as SQL Server would; connection() turns it into 60000 ms.
  int lockTimeout_ = -1;
  QHash<QString, QString> options_set_;
  // Column types per upper-case table name, filled by columnTypes.
  QHash<QString, QHash<QString, QString>> tableTypes_;
  std::unique_ptr<TSqlRules> rules_;
  // The types of the running statement's parameters as they arrived
  // (upper-case names without "@").
  QHash<QString, QString> paramTypes_;
  // Prepared statements by handle; handles come from nextHandle_, start at 1 and are never reused,
  // and entries leave only through sp_unprepare or sp_cursorclose.
  std::map<int, Prepared> prepared_;
  int nextHandle_ = 1;
  // The lock tables the session made and has not dropped (by key), and
  // as they were when its transaction began.
  QMap<QString, QString> lockTables_;
  QMap<QString, QString> lockTablesAtBegin_;
  // Text pointers handed out by TEXTPTR: the value each one points at.
  struct TextPointer {
    QString table, column, keyColumn;
    QVariant key;
  };
  // Keyed by the pointer's bytes, as a client sends them back.
  QHash<QByteArray, TextPointer> textPointers_;

  void runRpcStatement(Writer &w, const QString &sql, const QStringList &names, const QVector<RpcParam> &values,
                       bool &failed);
  void runProcedure(Writer &w, const QString &name, QVector<RpcParam> &params, bool &failed, int &status);
};

// One COLMETADATA for all columns, then a ROW token per row. Text, ntext and image columns carry
// their table's name, or "T" when it is unknown; a row shorter than the columns is padded with
// NULLs.
void Session::rows(Writer &w, const ResultSetOut &rs) {
  w.u8(kColMetadata);
  w.u16(quint16(rs.columns.size()));
  for (const Column &c : rs.columns) {
    w.u32(0);
    w.u16(0x0009);  // nullable, updatable unknown
    const bool blob = c.type.type == kText || c.type.type == kNText || c.type.type == kImage;
    w.typeInfo(c.type, blob ? (c.table.isEmpty() ? QStringLiteral("T") : c.table) : QString());
    w.bVarChar(c.name);
  }
  for (const auto &row : rs.rows) {
    w.u8(kRow);
    for (int i = 0; i < rs.columns.size(); ++i) w.value(rs.columns[i].type, i < row.size() ? row[i] : QVariant());
  }
}

// A parameterised text's "@P1" names become the embedded suite's ":P1".
QString withColonNames(const QString &sql, const QStringList &names) {
  QString out;
  for (const hv::db::Token &t : hv::db::tokenize(sql)) {
    if (t.kind == hv::db::TokenKind::Word && t.text.startsWith(u'@')) {
      bool known = false;
      for (const QString &n : names) known = known || n.compare(t.text, Qt::CaseInsensitive) == 0;
      if (known) {
        out += u':' + t.text.mid(1);
        continue;
      }
    }
    out += t.text;
  }
  return out;
}

// "@P1 varchar(1),@P2 int" -> "@P1", "@P2".
QStringList declaredNames(const QString &declarations) {
  QStringList names;
  static const QRegularExpression re(QStringLiteral(R"((@\w+)\s+\w+)"));
  for (auto it = re.globalMatch(declarations); it.hasNext();) names << it.next().captured(1);
  return names;
}

// A parameter sent without a name takes the declared name at its position. Names lose their "@"
// for the colon form, and their types are kept in paramTypes_ only for this statement's checks,
// then cleared so that later batches see none.
void Session::runRpcStatement(Writer &w, const QString &sql, const QStringList &names, const QVector<RpcParam> &values,
                              bool &failed) {
  hv::db::ParamValues params;
  for (int i = 0; i < values.size(); ++i) {
    QString name = values[i].name;
    if (name.isEmpty() && i < names.size()) name = names[i];
    params << qMakePair(name.mid(1), values[i].value);
    paramTypes_.insert(name.mid(1).toUpper(), values[i].type.sqlName.toLower());
  }
  failed = !runText(w, withColonNames(sql, names), params, true);
  paramTypes_.clear();
}

// The declared parameters of the suite's procedures the program calls
// with positional parameters (an ODBC call escape), in declared order.
QStringList declaredParameters(const QString &procedure) {
  static const QHash<QString, QStringList> known = {
      {QStringLiteral("nvsp_getnextnumber"),
       {QStringLiteral("@NumberType"), QStringLiteral("@Agency"), QStringLiteral("@ServerKey"), QStringLiteral("@NextNumber")}},
      {QStringLiteral("nvsp_login"),
       {QStringLiteral("@UserName"), QStringLiteral("@Password"), QStringLiteral("@PasswordExpired"), QStringLiteral("@ErrorMessage"),
        QStringLiteral("@PrimaryLogin"), QStringLiteral("@ModuleName"), QStringLiteral("@ModuleVersion"),
        QStringLiteral("@LoginSessionKey")}},
      {QStringLiteral("nvsp_logout"), {QStringLiteral("@LoginSessionKey")}},
      {QStringLiteral("nvsp_writeloginhistory"),
       {QStringLiteral("@UserName"), QStringLiteral("@Success"), QStringLiteral("@PrimaryLogin"), QStringLiteral("@ModuleName"),
        QStringLiteral("@ModuleVersion"), QStringLiteral("@LoginSessionKey")}},
      {QStringLiteral("nvsp_checkpasswordstrength"),
       {QStringLiteral("@UserName"), QStringLiteral("@Password"), QStringLiteral("@ErrorMessage")}},
      // The jail database's own (src/booking_data/karrowroutines.h).
      {QStringLiteral("spnv_programunassignjms"),
       {QStringLiteral("@Uniquekey"), QStringLiteral("@InmateFkey"), QStringLiteral("@RemovedBy"),
        QStringLiteral("@RemovedDateTime"), QStringLiteral("@RemovalReason")}},
      {QStringLiteral("spnv_deletecheckinoutrecord"),
       {QStringLiteral("@CheckInOutUniqueKey"), QStringLiteral("@BookNo"), QStringLiteral("@CheckOutTime")}},
      {QStringLiteral("spnv_deletekeepfromrecord"),
       {QStringLiteral("@DeletedByPerno"), QStringLiteral("@KeepFromKey"), QStringLiteral("@Comment"),
        QStringLiteral("@DeleteDate")}},
  };
  return known.value(procedure.toLower());
}

// "JAIL.dbo.nvsp_login;1" is called as "nvsp_login". Positional parameters are named in declared
// order; too many give 8144 and status -6. Output values are copied back by position from `call`,
// the status is the procedure's return value (0 when it returns none), and a DbError gives its
// mapped error and status -6.
void Session::runProcedure(Writer &w, const QString &fullName, QVector<RpcParam> &params, bool &failed, int &status) {
  const QString name = fullName.section(u'.', -1).section(u';', 0, 0);
  const QStringList declared = declaredParameters(name);
  QVector<hv::db::Param> call;
  for (int i = 0; i < params.size(); ++i) {
    RpcParam &p = params[i];
    if (p.name.isEmpty()) {
      if (i >= declared.size()) {
        error(w, ServerError{8144, 16, QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(name)}, name);
        failed = true;
        status = -6;
        return;
      }
      p.name = declared[i];
    }
    hv::db::Param q{p.name, p.value, p.output};
    call << q;
  }
  QVariant ret;
  try {
    const hv::db::ResultSet rs = connection().callProcedure(name, call, &ret);
    if (!rs.columns.isEmpty()) {
      ResultSetOut out;
      // Each column is typed from the first row's value, NULL or not.
      for (int i = 0; i < rs.columns.size(); ++i)
        out.columns << Column{rs.columns[i].name,
                              typeForDeclared(rs.columns[i].declType, rs.rows.empty() ? QVariant() : rs.rows.front().value(i)),
                              rs.columns[i].table};
      out.rows = rs.rows;
      rows(w, out);
      done(w, kDoneInProc, 0, qint64(rs.rows.size()));
    }
    for (int i = 0; i < params.size() && i < call.size(); ++i)
      if (params[i].output) params[i].value = call[i].value;
    status = ret.toInt();
  } catch (const hv::db::DbError &e) {
    error(w, serverError(e), name);
    failed = true;
    status = -6;
  }
}

// Reads the procedure's name, or the id of a well-known procedure when the length is 0xFFFF, then
// the parameters until the end: name, status byte, type info and value. The named handlers run,
// the session's settings are restored, and the answer ends with RETURNSTATUS, a RETURNVALUE per
// output parameter and a DONEPROC.
void Session::rpc(const QByteArray &m) {
  Reader r(m);
  skipHeaders(r);
  QString name;
  const quint16 nameLength = r.u16();
  int procId = 0;
  if (nameLength == 0xFFFF) {
    procId = r.u16();
    static const QHash<int, QString> ids = {{2, QStringLiteral("sp_cursoropen")}, {9, QStringLiteral("sp_cursorclose")}, {10, QStringLiteral("sp_executesql")}, {11, QStringLiteral("sp_prepare")},
                                            {12, QStringLiteral("sp_execute")},    {13, QStringLiteral("sp_prepexec")},
                                            {15, QStringLiteral("sp_unprepare")}};
    // An id not in the table is logged as "procedure id N" and goes to runProcedure under that
    // name.
    name = ids.value(procId, QStringLiteral("procedure id %1").arg(procId));
  } else {
    name = r.ucs2(nameLength);
  }
  r.u16();  // option flags
  QVector<RpcParam> params;
  while (!r.atEnd()) {
    RpcParam p;
    p.name = r.bVarChar();
    p.output = r.u8() & 0x01;
    p.type = r.typeInfo();
    p.value = r.value(p.type);
    params << p;
  }
  QStringList shownParams;
  for (const RpcParam &p : std::as_const(params))
    shownParams << QStringLiteral("%1%2 %3%4 = %5")
                       .arg(p.name.isEmpty() ? QStringLiteral("?") : p.name, QString(), p.type.sqlName,
                            p.output ? QStringLiteral(" OUTPUT") : QString(), shown(p.value));
  log(QStringLiteral("RPC %1 [%2]").arg(name, shownParams.join(QStringLiteral(", "))));

  // What an RPC changes of the session's settings is undone when it returns.
  const int tranBefore = trancount_;
  // Lock time-out and SET options are put back afterwards; a changed transaction count is not
  // undone but reported as 266.
  const int lockTimeoutBefore = lockTimeout_;
  const QHash<QString, QString> optionsBefore = options_set_;
  Writer w;
  bool failed = false;
  int status = 0;
  QVector<int> outputs;  // indexes of the parameters returned
  const QString lower = name.toLower();
  auto param = [&](int i) { return i < params.size() ? params[i].value : QVariant(); };
  if (lower == QLatin1String("sp_prepexec") || lower == QLatin1String("sp_prepare")) {
    // Parameter 0 is the handle (returned as output), 1 the declarations and 2 the text;
    // sp_prepexec's values follow from parameter 3.
    const int handle = nextHandle_++;
    prepared_[handle] = Prepared{param(2).toString(), declaredNames(param(1).toString())};
    params[0].value = handle;
    outputs << 0;
    if (lower == QLatin1String("sp_prepexec"))
      runRpcStatement(w, param(2).toString(), declaredNames(param(1).toString()), params.mid(3), failed);
  } else if (lower == QLatin1String("sp_execute")) {
    // Parameter 0 is the handle and the values follow by position; an unknown handle gets 8179.
    const auto it = prepared_.find(param(0).toInt());
    if (it == prepared_.end()) {
      error(w, ServerError{8179, 16, QStringLiteral("Could not find prepared statement with handle %1.").arg(param(0).toInt())});
      failed = true;
    } else {
      runRpcStatement(w, it->second.sql, it->second.names, params.mid(1), failed);
    }
  } else if (lower == QLatin1String("sp_cursoropen")) {
    // Run at once, as SQL Server runs a statement that opens no cursor
    // (the driver's "SET QUOTED_IDENTIFIER ON" at connect time); no cursor.
    failed = !runText(w, param(1).toString(), {}, true);
    // The cursor handle returned is 0, so no later sp_cursorclose finds anything to close.
    params[0].value = 0;
    for (int i = 0; i < params.size(); ++i)
      if (params[i].output) outputs << i;
  } else if (lower == QLatin1String("sp_unprepare") || lower == QLatin1String("sp_cursorclose")) {
    // Erasing a handle that is not there does nothing.
    prepared_.erase(param(0).toInt());
  } else if (lower == QLatin1String("sp_executesql")) {
    // Parameter 0 is the text, 1 the declarations, and the values follow from parameter 2.
    runRpcStatement(w, param(0).toString(), declaredNames(param(1).toString()), params.mid(2), failed);
  } else {
    runProcedure(w, name, params, failed, status);
    for (int i = 0; i < params.size(); ++i)
      if (params[i].output) outputs << i;
  }
  lockTimeout_ = lockTimeoutBefore;
  options_set_ = optionsBefore;
  // A BEGIN TRAN inside sp_executesql raises the count from 0 to 1 and gives "Previous count = 0,
  // current count = 1"; the transaction stays open.
  if (trancount_ != tranBefore) {
    error(w, ServerError{266, 16, QString::fromLatin1(kTranCountText).arg(tranBefore).arg(trancount_)}, name);
    failed = true;
  }
  // Every RPC answers a status, 0 unless a procedure set one.
  w.u8(kReturnStatus);
  w.u32(quint32(status));
  for (int i : std::as_const(outputs)) {
    const RpcParam &p = params[i];
    w.u8(kReturnValue);
    // The parameter's position as the ordinal, then its name, status byte, user type and flags
    // written as rows() writes them.
    w.u16(quint16(i));
    w.bVarChar(p.name);
    w.u8(0x01);
    w.u32(0);
    w.u16(0x0009);
    TypeInfo t = p.type;
    // An int4 output is sent with the type the suite's "int" declaration gives.
    if (t.type == kInt4) t = typeForDeclared(QStringLiteral("int"), QVariant());
    w.typeInfo(t);
    w.value(t, p.value);
    log(QStringLiteral("-> OUTPUT %1 = %2").arg(p.name, shown(p.value)));
  }
  // One DONEPROC ends the RPC, with the error bit when any step failed.
  done(w, kDoneProc, failed ? kDoneError : 0);
  send(kTabularResult, w.data);
}

}  // namespace

namespace {
// SQL Server makes tempdb anew when it starts: the global temporary tables
// of an earlier run's sessions are gone.
void dropGlobalTemporaryTables(const QString &dataFolder) {
  try {
    hv::db::Connection tempdb;
    tempdb.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=%1/tempdb.db").arg(dataFolder));
    const hv::db::ResultSet rs =
        tempdb.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '##%'"));
    for (const auto &row : rs.rows) tempdb.execute(QStringLiteral("DROP TABLE [%1]").arg(row.value(0).toString()));
  } catch (const hv::db::DbError &e) {
    std::fprintf(stderr, "tds server: tempdb not made anew: %s\n", e.what());
  }
}
}  // namespace

// Returns 1 when the socket cannot be made or bound; otherwise it never returns. It binds on
// loopback only, and a port of 0 lets the system choose one.
int runServer(const ServerOptions &options) {
  // Ends with the test that started it, however that ends.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (options.newTempdb) dropGlobalTemporaryTables(options.dataFolder);
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return 1;
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(quint16(options.port));
  if (::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(listener, 16) != 0) {
    std::perror("tds server");
    return 1;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
  // Printed and flushed at once, so that whoever started the server can read the port actually
  // bound.
  std::printf("PORT %d\n", int(ntohs(addr.sin_port)));
  std::fflush(stdout);
  ::signal(SIGCHLD, SIG_IGN);
  // SIGCHLD ignored makes exited children vanish without waits. Sessions are numbered from 51 in
  // the order they were accepted.
  for (int sessionId = 51;; ++sessionId) {
    const int fd = ::accept(listener, nullptr, nullptr);
    // A failed accept is retried; the session number still moves on.
    if (fd < 0) continue;
    const pid_t pid = ::fork();
    // In the child: the listener is closed, the child dies with the server process, and
    // TCP_NODELAY sends small answers at once instead of holding them back. Each child has its own
    // application object and registers the suite's procedures, plus the test's own routines when
    // it gives some.
    if (pid == 0) {
      ::close(listener);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      int argc = 1;
      char name[] = "halvern-tdsserver";
      char *argv[] = {name, nullptr};
      QCoreApplication app(argc, argv);
      hv::schema::registerSuiteProcedures();
      if (options.registerRoutines) options.registerRoutines();
      // _exit skips the destructors and exit handlers copied from the server process.
      Session(fd, options, sessionId).run();
      ::close(fd);
      ::_exit(0);
    }
    ::close(fd);
  }
}

}  // namespace hv::test::tds
