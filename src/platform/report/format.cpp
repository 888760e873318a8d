#include "platform/report/format.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

#include "platform/sys/formatsettings.h"

namespace hv::report {

namespace {

bool isNumberType(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
  }
}

struct NumberSection {
  QString prefix, suffix;
  int minInt = 0, minDec = 0, maxDec = 0;
  bool thousands = false;
  bool digits = false;
};

NumberSection parseSection(const QString &s) {
  NumberSection sec;
  // Strip quotes into literal text while finding the digit pattern.
  int first = -1, last = -1;
  bool inQuote = false;
  QChar quote;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (inQuote) {
      if (c == quote) inQuote = false;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      inQuote = true;
      quote = c;
      continue;
    }
    if (c == u'0' || c == u'#' || ((c == u',' || c == u'.') && first >= 0)) {
      if (first < 0) first = i;
      last = i;
    } else if (c == u'.' && first < 0) {
      first = last = i;
    }
  }
  auto literal = [](const QString &t) {
    QString r;
    bool q = false;
    QChar qc;
    for (QChar c : t) {
      if (q) {
        if (c == qc) q = false;
        else r += c;
      } else if (c == u'"' || c == u'\'') {
        q = true;
        qc = c;
      } else {
        r += c;
      }
    }
    return r;
  };
  if (first < 0) {
    sec.prefix = literal(s);
    return sec;
  }
  sec.digits = true;
  sec.prefix = literal(s.left(first));
  sec.suffix = literal(s.mid(last + 1));
  const QString core = s.mid(first, last - first + 1);
  const int dot = int(core.indexOf(u'.'));
  const QString intPart = dot < 0 ? core : core.left(dot);
  const QString decPart = dot < 0 ? QString() : core.mid(dot + 1);
  sec.thousands = intPart.contains(u',');
  sec.minInt = int(intPart.count(u'0'));
  sec.minDec = int(decPart.count(u'0'));
  sec.maxDec = int(decPart.count(u'0') + decPart.count(u'#'));
  return sec;
}

QString formatSection(double value, const NumberSection &sec) {
  if (!sec.digits) return sec.prefix;
  const double rounded = std::round(value * std::pow(10.0, sec.maxDec)) / std::pow(10.0, sec.maxDec);
  QString digits = QString::number(std::fabs(rounded), 'f', sec.maxDec);
  QString intText = digits.section(u'.', 0, 0);
  QString decText = sec.maxDec > 0 ? digits.section(u'.', 1, 1) : QString();
  while (decText.size() > sec.minDec && decText.endsWith(u'0')) decText.chop(1);
  if (intText == QLatin1String("0") && sec.minInt == 0) intText.clear();
  while (intText.size() < sec.minInt) intText.prepend(u'0');
  if (sec.thousands) {
    for (int pos = int(intText.size()) - 3; pos > 0; pos -= 3) intText.insert(pos, u',');
  }
  QString body = intText;
  if (!decText.isEmpty()) body += u'.' + decText;
  if (body.isEmpty()) body = QStringLiteral("0");
  return sec.prefix + body + sec.suffix;
}

}  // namespace

QString formatNumber(double value, const QString &pattern) {
  QStringList sections;
  {
    QString cur;
    bool inQuote = false;
    QChar quote;
    for (QChar c : pattern) {
      if (inQuote) {
        if (c == quote) inQuote = false;
      } else if (c == u'"' || c == u'\'') {
        inQuote = true;
        quote = c;
      } else if (c == u';') {
        sections << cur;
        cur.clear();
        continue;
      }
      cur += c;
    }
    sections << cur;
  }
  if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) return formatSection(-value, parseSection(sections[1]));
  if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty()) return formatSection(0, parseSection(sections[2]));
  const NumberSection sec = parseSection(sections[0]);
  const QString text = formatSection(std::fabs(value), sec);
  // A negative value rounded to zero prints without the sign.
  const double shown = std::round(std::fabs(value) * std::pow(10.0, sec.maxDec));
  return value < 0 && shown > 0 ? u'-' + text : text;
}

QString formatDateTime(const QDateTime &value, const QString &pattern) {
  if (!value.isValid()) return {};
  return hv::sys::formatDateTime(pattern, value);
}

bool isNullValue(const QVariant &value) { return !value.isValid() || value.isNull(); }

QString formatValue(const QVariant &value, const QString &format) {
  if (isNullValue(value)) return {};
  switch (value.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: {
      QDateTime dt;
      if (value.typeId() == QMetaType::QDate) dt = QDateTime(value.toDate(), QTime(0, 0));
      else if (value.typeId() == QMetaType::QTime) dt = QDateTime(QDate(1900, 1, 1), value.toTime());
      else dt = value.toDateTime();
      if (!format.isEmpty()) return formatDateTime(dt, format);
      // A time alone (on the base date) prints as its time; otherwise the
      // short date and the long time unless it is midnight.
      const bool timeOnly = dt.date() == QDate(1900, 1, 1) || dt.date() == QDate(1899, 12, 30);
      if (timeOnly && dt.time() != QTime(0, 0)) return formatDateTime(dt, QStringLiteral("tt"));
      return formatDateTime(dt, QStringLiteral("c"));
    }
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return {};
    default: break;
  }
  if (isNumberType(value)) {
    if (!format.isEmpty()) return formatNumber(value.toDouble(), format);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
      return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
  }
  return value.toString();
}

bool isTrueValue(const QVariant &value) {
  if (isNullValue(value)) return false;
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (isNumberType(value)) return value.toDouble() != 0;
  const QString s = value.toString().trimmed().toUpper();
  return s == QLatin1String("1") || s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("Y") ||
         s == QLatin1String("YES");
}

bool sameValue(const QVariant &a, const QVariant &b) {
  const bool an = isNullValue(a), bn = isNullValue(b);
  if (an && bn) return true;
  if (!an && !bn && isNumberType(a) && isNumberType(b)) return a.toDouble() == b.toDouble();
  if (!an && !bn && a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
    return a.toDateTime() == b.toDateTime();
  const QString sa = an ? QString() : a.toString().trimmed();
  const QString sb = bn ? QString() : b.toString().trimmed();
  return sa.compare(sb, Qt::CaseInsensitive) == 0;
}

}  // namespace hv::report
