#include "platform/sys/formatsettings.h"

#include <QLocale>
#include <QRegularExpression>

namespace hv::sys {

FormatSettings &formatSettings() {
  static FormatSettings settings;
  return settings;
}

namespace {

const QLocale &english() {
  static const QLocale l(QLocale::English, QLocale::UnitedStates);
  return l;
}

bool uses12HourClock(const QString &f) {
  return f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
         f.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
         f.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); }

void appendFormatted(QString &out, const QString &f, const QDateTime &v, const FormatSettings &fs, int depth) {
  if (depth > 3) return;
  const QDate date = v.date();
  const QTime time = v.time();
  const bool twelve = uses12HourClock(f);
  const int hour = twelve ? (time.hour() % 12 == 0 ? 12 : time.hour() % 12) : time.hour();
  QChar lastLetter;
  const qsizetype n = f.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = f[i];
    const QChar lc = c.toLower();
    qsizetype cnt = 1;
    while (i + cnt < n && f[i + cnt].toLower() == lc) ++cnt;
    if (c == u'"' || c == u'\'') {
      qsizetype j = f.indexOf(c, i + 1);
      if (j < 0) j = n;
      out += f.mid(i + 1, j - i - 1);
      i = j + 1;
      continue;
    }
    if (f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
      out += time.hour() < 12 ? f.mid(i, 2) : f.mid(i + 3, 2);
      i += 5;
      continue;
    }
    if (f.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
      out += time.hour() < 12 ? f.mid(i, 1) : f.mid(i + 2, 1);
      i += 3;
      continue;
    }
    if (f.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
      out += time.hour() < 12 ? fs.timeAMString : fs.timePMString;
      i += 4;
      continue;
    }
    if (lc.isLetter()) {
      const bool minuteAfterHour = lc == u'm' && lastLetter == u'h' && cnt <= 2;
      lastLetter = lc;
      if (lc == u'c') {
        appendFormatted(out, fs.shortDateFormat, v, fs, depth + 1);
        if (time != QTime(0, 0)) {
          out += u' ';
          appendFormatted(out, fs.longTimeFormat, v, fs, depth + 1);
        }
      } else if (lc == u'd') {
        if (cnt == 1) out += QString::number(date.day());
        else if (cnt == 2) out += twoDigits(date.day());
        else if (cnt == 3) out += english().dayName(date.dayOfWeek(), QLocale::ShortFormat);
        else if (cnt == 4) out += english().dayName(date.dayOfWeek(), QLocale::LongFormat);
        else appendFormatted(out, cnt == 5 ? fs.shortDateFormat : fs.longDateFormat, v, fs, depth + 1);
      } else if (minuteAfterHour || lc == u'n') {
        out += cnt == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
      } else if (lc == u'm') {
        if (cnt == 1) out += QString::number(date.month());
        else if (cnt == 2) out += twoDigits(date.month());
        else if (cnt == 3) out += english().monthName(date.month(), QLocale::ShortFormat);
        else out += english().monthName(date.month(), QLocale::LongFormat);
      } else if (lc == u'y') {
        out += cnt <= 2 ? twoDigits(date.year() % 100) : QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
      } else if (lc == u'h') {
        out += cnt == 1 ? QString::number(hour) : twoDigits(hour);
      } else if (lc == u's') {
        out += cnt == 1 ? QString::number(time.second()) : twoDigits(time.second());
      } else if (lc == u'z') {
        out += cnt < 3 ? QString::number(time.msec()) : QStringLiteral("%1").arg(time.msec(), 3, 10, QChar(u'0'));
      } else if (lc == u't') {
        appendFormatted(out, cnt == 1 ? fs.shortTimeFormat : fs.longTimeFormat, v, fs, depth + 1);
      } else {
        out += f.mid(i, cnt);
      }
      i += cnt;
      continue;
    }
    if (c == u'/') out += fs.dateSeparator;
    else if (c == u':') out += fs.timeSeparator;
    else out += c;
    ++i;
  }
}

// "MDY", "DMY" or "YMD": the order of the date's parts in `format`.
QString dateOrder(const QString &format) {
  QList<QPair<qsizetype, QChar>> pos;
  for (QChar part : {QChar(u'd'), QChar(u'm'), QChar(u'y')}) {
    const qsizetype p = format.indexOf(part, 0, Qt::CaseInsensitive);
    pos << qMakePair(p < 0 ? format.size() : p, part.toUpper());
  }
  std::sort(pos.begin(), pos.end());
  return QString(pos[0].second) + pos[1].second + pos[2].second;
}

QString charClass(const QList<QChar> &chars) {
  QString r = QStringLiteral("[");
  for (QChar c : chars) r += QRegularExpression::escape(QString(c));
  return r + u']';
}

int expandYear(int year, qsizetype digits, const FormatSettings &fs) {
  if (digits > 2) return year;
  int pivot = QDate::currentDate().year() - fs.twoDigitYearCenturyWindow;
  year += pivot / 100 * 100;
  if (fs.twoDigitYearCenturyWindow > 0 && year < pivot) year += 100;
  return year;
}

}  // namespace

QString formatDateTime(const QString &format, const QDateTime &value, const FormatSettings &fs) {
  QString out;
  appendFormatted(out, format, value, fs, 0);
  return out;
}

QDateTime strToDateTime(const QString &text, const FormatSettings &fs) {
  const ConvertError invalid(QStringLiteral("'%1' is not a valid date and time").arg(text));
  const QString dateSep = charClass({fs.dateSeparator, u'/', u'-', u'.'});
  const QString timeSep = charClass({fs.timeSeparator, u':'});
  const QRegularExpression dateRe(QStringLiteral("^\\s*(\\d{1,4})\\s*%1\\s*(\\d{1,4})(?:\\s*%1\\s*(\\d{1,4}))?").arg(dateSep));
  const QString markers = QRegularExpression::escape(fs.timeAMString) + u'|' +
                          QRegularExpression::escape(fs.timePMString) + QStringLiteral("|am|pm|a|p");
  const QRegularExpression timeRe(
      QStringLiteral("^\\s*(\\d{1,2})(?:\\s*%1\\s*(\\d{1,2})(?:\\s*%1\\s*(\\d{1,2})(?:\\.(\\d{1,3}))?)?)?\\s*(%2)?\\s*$")
          .arg(timeSep, markers),
      QRegularExpression::CaseInsensitiveOption);

  QDate date(1899, 12, 30);
  QString rest = text;
  const QRegularExpressionMatch dm = dateRe.match(text);
  if (dm.hasMatch()) {
    QList<int> v;
    QList<qsizetype> digits;
    for (int k = 1; k <= 3; ++k)
      if (dm.capturedLength(k) > 0) {
        v << dm.captured(k).toInt();
        digits << dm.capturedLength(k);
      }
    QString order = dateOrder(fs.shortDateFormat);
    int y = QDate::currentDate().year(), m = 0, d = 0;
    qsizetype yDigits = 4;
    if (v.size() == 3) {
      if (digits[0] == 4) order = QStringLiteral("YMD");
      for (int k = 0; k < 3; ++k) {
        if (order[k] == u'Y') {
          y = v[k];
          yDigits = digits[k];
        } else if (order[k] == u'M') {
          m = v[k];
        } else {
          d = v[k];
        }
      }
      y = expandYear(y, yDigits, fs);
    } else {
      order.remove(u'Y');
      m = order[0] == u'M' ? v[0] : v[1];
      d = order[0] == u'M' ? v[1] : v[0];
    }
    date = QDate(y, m, d);
    if (!date.isValid()) throw invalid;
    rest = text.mid(dm.capturedEnd());
    if (rest.trimmed().isEmpty()) return QDateTime(date, QTime(0, 0));
    if (!rest.at(0).isSpace() && rest.at(0) != u'T' && rest.at(0) != u't') throw invalid;
    rest = rest.mid(1);
  }
  const QRegularExpressionMatch tm = timeRe.match(rest);
  if (!tm.hasMatch() || (tm.capturedLength(2) == 0 && tm.capturedLength(5) == 0)) throw invalid;
  int h = tm.captured(1).toInt();
  const int mi = tm.captured(2).toInt(), s = tm.captured(3).toInt(), ms = tm.captured(4).toInt();
  const QString marker = tm.captured(5);
  if (!marker.isEmpty()) {
    if (h < 1 || h > 12) throw invalid;
    const bool pm = marker.compare(fs.timePMString, Qt::CaseInsensitive) == 0 ||
                    marker.startsWith(u'p', Qt::CaseInsensitive);
    h = h % 12 + (pm ? 12 : 0);
  }
  const QTime time(h, mi, s, ms);
  if (!time.isValid()) throw invalid;
  return QDateTime(date, time);
}

QString formatCurrency(double value, const FormatSettings &fs) {
  const int decimals = qMax(0, fs.currencyDecimals);
  const QString digits = QString::number(qAbs(value), 'f', decimals);
  // An amount that rounds to zero has no sign.
  const bool negative = value < 0 && digits.toDouble() != 0.0;
  QString whole = digits, fraction;
  if (decimals > 0) {
    whole = digits.left(digits.size() - decimals - 1);
    fraction = digits.right(decimals);
  }
  if (!fs.thousandSeparator.isNull())
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, fs.thousandSeparator);
  const QString n = decimals > 0 ? whole + fs.decimalSeparator + fraction : whole;
  const QString c = fs.currencyString;
  if (!negative) {
    switch (fs.currencyFormat) {
      case 1: return n + c;
      case 2: return c + u' ' + n;
      case 3: return n + u' ' + c;
      default: return c + n;
    }
  }
  switch (fs.negCurrFormat) {
    case 1: return u'-' + c + n;
    case 2: return c + u'-' + n;
    case 3: return c + n + u'-';
    case 4: return u'(' + n + c + u')';
    case 5: return u'-' + n + c;
    case 6: return n + u'-' + c;
    case 7: return n + c + u'-';
    case 8: return u'-' + n + u' ' + c;
    case 9: return u'-' + c + u' ' + n;
    case 10: return n + u' ' + c + u'-';
    case 11: return c + u' ' + n + u'-';
    case 12: return c + u' ' + u'-' + n;
    case 13: return n + u'-' + u' ' + c;
    case 14: return u'(' + c + u' ' + n + u')';
    case 15: return u'(' + n + u' ' + c + u')';
    default: return u'(' + c + n + u')';
  }
}

}  // namespace hv::sys
