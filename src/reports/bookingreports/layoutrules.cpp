/*
 * Text rules for the booking reports' fields. They turn null or blank values into fixed messages,
 * render durations in days, hours and minutes, render amounts as currency, and map adjustment,
 * warrant and arrest codes to their descriptions. RunRule and Rule wrap a text handler so that any
 * exception is logged under the procedure's name and shown in a warning box instead of leaving the
 * handler.
 */
#include "reports/bookingreports/layoutrules.h"

#include <cmath>

#include "foundation/jail/durations.h"
#include "foundation/jail/errorlog.h"
#include "foundation/text/textroutines.h"
#include "platform/report/format.h"
#include "platform/report/pipeline.h"
#include "platform/ui/cursor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messagebox.h"

namespace hv::bookingreports {

using hv::report::isNullValue;

namespace {
// Null reads as an empty string or as zero days, so the rules below never have to test for null on
// their own.
QString text(const QVariant &v) { return isNullValue(v) ? QString() : v.toString(); }
double days(const QVariant &v) { return isNullValue(v) ? 0.0 : v.toDouble(); }
}  // namespace

QString PersonNameOf(const hv::report::Pipeline &row, bool withSuffix) {
  // Without a current record, the name is empty. A field the pipeline lacks counts as empty, and
  // TITLE is used as a suffix only when withSuffix is set.
  if (!row.hasCurrentRecord()) return {};
  auto field = [&row](const char *name) {
    const QString f = QLatin1String(name);
    return row.hasField(f) ? text(row.value(f)) : QString();
  };
  return FormatPersonName(field("FNAME"), field("MNAME"), field("LNAME"), withSuffix ? field("TITLE") : QString());
}

QString CellBlankRule(const QVariant &cellNo) {
  const QString cell = text(cellNo);
  // Whitespace counts as unassigned here. CellNullRule below gives the message only for null, so
  // an empty cell there prints empty.
  return cell.trimmed().isEmpty() ? QStringLiteral("Cell not assigned.") : cell;
}

QString CellNullRule(const QVariant &cellNo) {
  return isNullValue(cellNo) ? QStringLiteral("Cell not assigned.") : cellNo.toString();
}

QString BedCutRule(const QVariant &cellNo) {
  const QString cell = text(cellNo);
  if (cell.isEmpty()) return QStringLiteral("Cell not assigned.");
  const qsizetype star = cell.lastIndexOf(u'*');
  // The value is cut at the last '*': "A1*03*B" gives "A1*03". With no '*', the result is empty.
  return star < 0 ? QString() : cell.left(star);
}

QString CellLocation(const QStringList &parts) {
  if (parts.isEmpty()) return {};
  // The first part is always kept after trimming, even when empty. Later parts are kept only when
  // they are not blank: {"A1", " ", "03"} gives "A1*03".
  QString out = parts.first().trimmed();
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QString p = parts[i].trimmed();
    if (!p.isEmpty()) out += u'*' + p;
  }
  return out;
}

QString DormRule(const QVariant &pod) {
  return isNullValue(pod) ? QStringLiteral("These cells are not assigned to a dorm or a cell has not been assigned.")
                          : pod.toString();
}

QString NotAvailableRule(const QVariant &value) {
  return isNullValue(value) ? QStringLiteral("N/A") : hv::report::formatValue(value);
}

QString CourtRule(const QVariant &court) {
  return isNullValue(court) ? QStringLiteral("No court assigned.") : court.toString();
}

QString CommentsRule(const QVariant &comments) {
  return isNullValue(comments) ? QStringLiteral("No comments available.") : comments.toString();
}

QString DaysHoursMinutes(const QVariant &value) {
  int d = 0, h = 0, m = 0;
  SplitDaysHoursMinutes(days(value), d, h, m);
  return QStringLiteral("%1d %2h %3m").arg(d).arg(h).arg(m);
}

QString HoursMinutes(const QVariant &value) {
  int d = 0, h = 0, m = 0;
  SplitDaysHoursMinutes(days(value), d, h, m);
  // Days fold into hours: 2 days 3 hours 15 minutes gives "51h 15m".
  return QStringLiteral("%1h %2m").arg(d * 24 + h).arg(m);
}

QString AdjustmentKindText(const QVariant &kind) {
  if (isNullValue(kind)) return {};
  bool ok = false;
  const int k = kind.toInt(&ok);
  // Kinds 1 to 5 have fixed texts. Any other number, or a value that is not an integer, prints as
  // it stands.
  if (ok) switch (k) {
      case 1: return QStringLiteral("Extra time EARNED from case time worked.");
      case 2: return QStringLiteral("Extra time EARNED because of any incident.");
      case 3: return QStringLiteral("Good conduct time EARNED from case time served.");
      case 4: return QStringLiteral("General time LOST because of any incident.");
      case 5: return QStringLiteral("Good conduct time LOST because of any incident.");
      default: break;
    }
  return kind.toString();
}

QString WarrantStatusText(const QVariant &code) {
  static const struct {
    const char *codes, *text;
  } table[] = {{"15W", "Active"},
               {"246S", "Served"},
               {"89BR", "Recalled"},
               {"E", "Expired"},
               {"7", "Permanent Not Served"},
               {"P", "Permanent Served"},
               {"N", "Temp Active Not Served"},
               {"D", "Temp Active Served"},
               {"A", "Affidavit"},
               {"H", "On Hold"},
               {"Z", "Rejected By Supervisor"},
               {"X", "Rejected/Unsigned By Judge"},
               {"J", "Sent To Judge"}};
  const QString c = text(code).trimmed().toUpper();
  // Only single-character codes are looked up, after trimming and upper-casing. Each entry lists
  // the characters that map to its text, and the first entry containing the code wins: "s" gives
  // "Served". Anything else gives "N/A".
  if (c.size() == 1)
    for (const auto &row : table)
      if (QLatin1String(row.codes).contains(c[0])) return QLatin1String(row.text);
  return QStringLiteral("N/A");
}

QString ArrestTypeText(const QVariant &code) {
  const QString c = text(code).trimmed().toUpper();
  if (c == u"A") return QStringLiteral("Arrest Report");
  if (c == u"C") return QStringLiteral("Commitment");
  if (c == u"S") return QStringLiteral("Criminal Summons");
  if (c == u"D") return QStringLiteral("Dvi");
  // W and T give the same text.
  if (c == u"W" || c == u"T") return QStringLiteral("Warrant/Ottic");
  return QStringLiteral("N/A");
}

QString Currency(const QVariant &amount) {
  // Null gives "$0.00", and negatives get a leading minus: -12.5 gives "-$12.50".
  return hv::report::formatNumber(days(amount), QStringLiteral("$#,0.00;-$#,0.00"));
}

void RunRule(const QString &procedure, const std::function<void()> &rule) {
  try {
    rule();
  } catch (...) {
    const QString message = hv::ui::exceptionText(std::current_exception());
    WriteErrorLog(procedure, message + QStringLiteral(" / procedure : ") + procedure, 0);
    // The cursor is reset to the arrow before the warning box, so a busy cursor does not stay on
    // while the box is up. The exception is not rethrown.
    hv::ui::setScreenCursor(Qt::ArrowCursor);
    hv::ui::warningBox(message + QStringLiteral(" / procedure: ") + procedure);
  }
}

hv::report::TextHandler Rule(const QString &procedure, hv::report::TextHandler rule) {
  // The procedure name and the handler are kept in the closure, so the wrapper outlives its
  // arguments. The text keeps whatever the handler wrote before a throw.
  return [procedure, rule = std::move(rule)](const hv::report::TextEvent &e, QString &t) {
    RunRule(procedure, [&] { rule(e, t); });
  };
}

}  // namespace hv::bookingreports
