#pragma once
// Help for typing report numbers (booking and person numbers) into the
// search edits: an empty edit is given the agency's prefix, the year and
// the number's type code; a typed number is written in full on leaving.
#include <QDate>
#include <QString>

class QLineEdit;

// The agency abbreviation trimmed, the year's last two digits and the
// type code upper-cased and trimmed: "HCSO" + "24" + "KRN".
QString DefaultReportNumberPrefix(const QString &AgencyAbbrev, const QString &TypeCode,
                                  const QDate &Today = QDate::currentDate());
// On entering the edit: an empty edit gets the default prefix; then the six
// characters where the sequence begins are selected, or, when the text has
// no sequence, the caret goes to the end.
void PrepareReportNumberEdit(QLineEdit *Edit, const QString &AgencyAbbrev, const QString &TypeCode);
// On leaving the edit: a report number is written in full (sequence padded
// to six digits, upper case); one whose sequence is zero is cleared.
void FormatReportNumberEdit(QLineEdit *Edit);
