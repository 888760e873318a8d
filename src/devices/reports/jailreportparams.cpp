/*
 * Turns report parameter objects into the text an outside report library reads: PublishedValues
 * builds the "Name=Value" lines and ToLibraryText puts CR LF after each one.
 */
#include "devices/reports/jailreportparams.h"

QString TReportParams::ToLibraryText() const {
  QString text;
  for (const QString &line : PublishedValues()) text += line + QStringLiteral("\r\n");
  return text;
}

namespace {
QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
// Line breaks inside a value would start a new line: they go as blanks.
QString oneLine(QString s) { return s.replace(u'\r', u' ').replace(u'\n', u' '); }
}  // namespace

QStringList TJailReportParams::PublishedValues() const {
  return {QStringLiteral("BeginDate=") + QString::number(BeginDate, 'g', 17),
          QStringLiteral("EndDate=") + QString::number(EndDate, 'g', 17),
          QStringLiteral("ReportType=") + QString::number(int(ReportType)),
          QStringLiteral("UseSignature=") + boolText(UseSignature),
          QStringLiteral("CaseNumber=") + oneLine(CaseNumber),
          QStringLiteral("HasViewSealedAccess=") + boolText(HasViewSealedAccess)};
}
