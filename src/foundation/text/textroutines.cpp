#include "foundation/text/textroutines.h"

#include "platform/ui/messagebox.h"

#include "platform/sys/formatsettings.h"

#include <QApplication>

namespace {

bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

}  // namespace

QString TrimText(const QString &Text) {
  qsizetype from = 0, to = Text.size();
  while (from < to && isBlankOrControl(Text[from])) ++from;
  while (to > from && isBlankOrControl(Text[to - 1])) --to;
  return Text.mid(from, to - from);
}

QString RepeatText(const QString &Text, int Count) { return Count <= 0 ? QString() : Text.repeated(Count); }

QString LeftText(const QString &Text, int Count) { return Text.left(qMax(0, Count)); }

QString Spaces(int Count) { return QString(qMax(1, Count), u' '); }

QString UpperText(const QString &Text) { return Text.toUpper(); }

int SplitText(const QString &Text, const QString &Delimiters, QStringList &List, bool Trim, int CaseMode) {
  List.clear();
  QStringList pieces;
  QString cur;
  for (QChar c : Text) {
    if (Delimiters.contains(c)) {
      pieces << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.isEmpty()) pieces << cur;
  for (QString p : pieces) {
    if (Trim) p = TrimText(p);
    if (CaseMode == scmUpper) p = p.toUpper();
    else if (CaseMode == scmLower) p = p.toLower();
    List << p;
  }
  return static_cast<int>(List.size());
}

QString JoinText(const QStringList &List, const QString &Separator) { return List.join(Separator); }

QString RemoveCharacters(const QString &Text, const QString &Characters) {
  QString r;
  r.reserve(Text.size());
  for (QChar c : Text)
    if (!Characters.contains(c, Qt::CaseInsensitive)) r += c;
  return r;
}

QString InvalidFileNameCharacters() { return QStringLiteral("\\/:*?\"<>|"); }

bool FileNameHasInvalidChars(const QString &Name) {
  const QString invalid = InvalidFileNameCharacters();
  bool found = false;
  for (QChar c : Name) found = found || invalid.contains(c);
  if (!found) return false;
  QString message = QStringLiteral("A filename cannot contain any of the following characters: \n\r\t");
  for (QChar c : invalid) message += c + QStringLiteral(" ");
  hv::ui::errorBox(message);
  return true;
}

QString FormatPersonName(const QString &FirstName, const QString &MiddleName, const QString &LastName,
                         const QString &Title, int Width) {
  const QString title = TrimText(Title);
  QString name = TrimText(LastName);
  if (!title.isEmpty()) name += u' ' + title;
  name += QStringLiteral(", ") + TrimText(FirstName) + u' ' + TrimText(MiddleName);
  if (Width <= 0) return TrimText(name);
  return name.leftJustified(Width, u' ', true);
}

int CalculateAge(const QDateTime &BirthDate, const QDateTime &AsOfDate) {
  if (AsOfDate < BirthDate) return 0;
  const QDate b = BirthDate.date(), a = AsOfDate.date();
  int years = a.year() - b.year();
  if (a.month() * 100 + a.day() < b.month() * 100 + b.day()) --years;
  return years;
}

int CalculateAge(const QString &BirthDate, const QString &AsOfDate) {
  return CalculateAge(hv::sys::strToDateTime(BirthDate), hv::sys::strToDateTime(AsOfDate));
}
