#include "schema/suite/procedures.h"

#include <QRegularExpression>

#include <mutex>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

namespace hv::schema {

QString formatNextNumber(const QString &format, qint64 number, const QDate &today) {
  static const QRegularExpression part(QStringLiteral("\\[(N+|YYYY|YY)\\]"), QRegularExpression::CaseInsensitiveOption);
  QString out;
  bool hasNumber = false;
  qsizetype at = 0;
  for (auto it = part.globalMatch(format); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += format.mid(at, m.capturedStart() - at);
    const QString code = m.captured(1).toUpper();
    if (code.startsWith(u'N')) {
      out += QStringLiteral("%1").arg(number, int(code.size()), 10, QChar(u'0'));
      hasNumber = true;
    } else if (code == QLatin1String("YYYY")) {
      out += QString::number(today.year());
    } else {
      out += QStringLiteral("%1").arg(today.year() % 100, 2, 10, QChar(u'0'));
    }
    at = m.capturedEnd();
  }
  out += format.mid(at);
  return hasNumber ? out : QString();
}

namespace {

using hv::db::Connection;
using hv::db::ProcedureCall;

QVariant value(const hv::db::ResultSet &rs, const QString &column) {
  if (rs.rows.empty()) return {};
  for (int c = 0; c < rs.columns.size(); ++c)
    if (rs.columns[c].name.compare(column, Qt::CaseInsensitive) == 0) return rs.rows.front()[c];
  return {};
}

void getNextNumber(ProcedureCall &call) {
  Connection &c = *call.connection;
  const QString type = call.param(QStringLiteral("@NumberType")).toString().trimmed();
  const QString agency = call.param(QStringLiteral("@Agency")).toString().trimmed();
  const QString serverKey = call.param(QStringLiteral("@ServerKey")).toString().trimmed();
  auto fail = [&](int code, const QString &text) {
    call.setParam(QStringLiteral("@NextNumber"), text);
    call.returnValue = code;
  };
  // A number once handed out is never handed out again, even when the
  // caller's transaction rolls back: the number commits on its own.
  hv::db::AutonomousWrites own(&c);
  c.startTransaction();
  try {
    // A row of the workstation's server wins over one for every server.
    const hv::db::ResultSet rs = c.select(
        QStringLiteral("SELECT TOP 1 UNIQUEKEY, NUMBERFORMAT, NEXTNUMBER, RESETYEARLY, LASTYEAR FROM CfgNextNumber "
                       "WHERE TYPE = :Type AND AGENCY = :Agency "
                       "AND (ServerKey IS NULL OR ServerKey = '' OR ServerKey = :ServerKey) "
                       "ORDER BY CASE WHEN ServerKey = :ServerKey THEN 0 ELSE 1 END"),
        {{QStringLiteral("Type"), type}, {QStringLiteral("Agency"), agency}, {QStringLiteral("ServerKey"), serverKey}});
    if (rs.rows.empty()) {
      c.rollback();
      fail(1, QStringLiteral("Number type '%1' is not set up for agency '%2'.").arg(type, agency));
      return;
    }
    const QDate today = QDate::currentDate();
    qint64 number = value(rs, QStringLiteral("NEXTNUMBER")).toLongLong();
    if (value(rs, QStringLiteral("RESETYEARLY")).toInt() != 0 && value(rs, QStringLiteral("LASTYEAR")).toInt() != today.year())
      number = 1;
    if (number < 1) number = 1;
    const QString format = value(rs, QStringLiteral("NUMBERFORMAT")).toString();
    const QString text = formatNextNumber(format, number, today);
    if (text.isEmpty()) {
      c.rollback();
      fail(2, QStringLiteral("The number format '%1' of number type '%2' has no number part.").arg(format, type));
      return;
    }
    c.execute(QStringLiteral("UPDATE CfgNextNumber SET NEXTNUMBER = :Next, LASTYEAR = :Year WHERE UNIQUEKEY = :Key"),
              {{QStringLiteral("Next"), number + 1},
               {QStringLiteral("Year"), today.year()},
               {QStringLiteral("Key"), value(rs, QStringLiteral("UNIQUEKEY"))}});
    c.commit();
    call.setParam(QStringLiteral("@NextNumber"), text);
    call.returnValue = 0;
  } catch (...) {
    c.rollback();
    throw;
  }
}

void getPropertyItemUCRConfiguration(ProcedureCall &call) {
  call.result = call.connection->select(
      QStringLiteral("SELECT PropertyType, Description, UCRCode, NIBRSCode FROM CfgPropertyType ORDER BY PropertyType"));
  call.returnValue = 0;
}

}  // namespace

void registerSuiteProcedures() {
  static std::once_flag once;
  std::call_once(once, [] {
    hv::db::registerProcedure(QStringLiteral("nvsp_GetNextNumber"), getNextNumber);
    hv::db::registerProcedure(QStringLiteral("nvsp_GetPropertyItemUCRConfiguration"), getPropertyItemUCRConfiguration);
  });
}

}  // namespace hv::schema
