#include "movement/reportnumberedit.h"

#include <QLineEdit>

#include "foundation/text/reportnumber.h"

QString DefaultReportNumberPrefix(const QString &AgencyAbbrev, const QString &TypeCode, const QDate &Today) {
  return AgencyAbbrev.trimmed() + QStringLiteral("%1").arg(Today.year() % 100, 2, 10, QLatin1Char('0')) +
         TypeCode.toUpper().trimmed();
}

void PrepareReportNumberEdit(QLineEdit *Edit, const QString &AgencyAbbrev, const QString &TypeCode) {
  if (!Edit) return;
  if (Edit->text().isEmpty()) Edit->setText(DefaultReportNumberPrefix(AgencyAbbrev, TypeCode));
  const int start = ReportNumberSequenceStart(Edit->text());
  if (start > 0)
    Edit->setSelection(start - 1, 6);
  else
    Edit->end(false);
}

void FormatReportNumberEdit(QLineEdit *Edit) {
  if (!Edit || Edit->text().isEmpty()) return;
  const QString number = NormalizeReportNumber(Edit->text());
  bool numeric = false;
  const qlonglong sequence = GetReportNumberSequence(number).toLongLong(&numeric);
  Edit->setText(numeric && sequence == 0 ? QString() : number);
}
