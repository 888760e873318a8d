#include "foundation/text/reportnumber.h"

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString GetReportNumberPrefix(const QString &Text) {
  qsizetype first = 0;
  while (first < Text.size() && !isDigit(Text[first])) ++first;
  if (first < 1 || first > 4 || first >= Text.size()) return {};
  return Text.left(first);
}

int ReportNumberSequenceStart(const QString &Text) {
  const qsizetype p = GetReportNumberPrefix(Text).size();
  if (p == 0 || Text.size() - p < 5) return -1;
  if (!isDigit(Text[p]) || !isDigit(Text[p + 1])) return -1;
  for (qsizetype i = p + 2; i < p + 5; ++i)
    if (!Text[i].isLetter()) return -1;
  return Text.size() == p + 5 ? 0 : static_cast<int>(p + 6);
}

bool IsReportNumber(const QString &Text) { return ReportNumberSequenceStart(Text) >= 0; }

QString GetReportNumberSequence(const QString &Text) {
  const int start = ReportNumberSequenceStart(Text);
  return start < 1 ? QString() : Text.mid(start - 1);
}

bool SplitReportNumber(const QString &Text, QString &Prefix, QString &Year, QString &TypeCode, QString &Sequence) {
  if (!IsReportNumber(Text)) return false;
  Prefix = GetReportNumberPrefix(Text);
  Year = Text.mid(Prefix.size(), 2);
  TypeCode = Text.mid(Prefix.size() + 2, 3);
  Sequence = GetReportNumberSequence(Text);
  return true;
}

QString NormalizeReportNumber(const QString &Text) {
  QString prefix, year, type, sequence;
  if (!SplitReportNumber(Text, prefix, year, type, sequence)) return Text;
  sequence = sequence.toUpper();
  PadLeftWithZeros(sequence, 6);
  return (prefix + year + type + sequence).toUpper();
}

void PadLeftWithZeros(QString &Text, int Width) {
  qsizetype letters = 0;
  while (letters < Text.size() && Text[letters] >= u'A' && Text[letters] <= u'Z') ++letters;
  const qsizetype missing = Width - Text.size();
  if (missing > 0) Text.insert(letters, QString(missing, u'0'));
}
