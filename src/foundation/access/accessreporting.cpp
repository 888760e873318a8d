#include "foundation/access/accessreporting.h"

#include <QApplication>
#include <QMessageBox>
#include <QtGlobal>

#include "platform/db/dberror.h"

namespace {

TAccessReporterLink &link() {
  static TAccessReporterLink l;
  return l;
}

struct KeptIdentity {
  QString userName = QStringLiteral("UNKNOWN");
  QString agencyName = QStringLiteral("UNKNOWN");
  QStringList names{QStringLiteral("NVUserName"), QStringLiteral("NVAgencyName")};
  QStringList values{QStringLiteral("UNKNOWN"), QStringLiteral("UNKNOWN")};
};
KeptIdentity &kept() {
  static KeptIdentity k;
  return k;
}

}  // namespace

void SetAccessReporterLink(const TAccessReporterLink &ALink) { link() = ALink; }

void AccessReportUserName(const QString &AUserName) {
  if (link().SetUserName)
    link().SetUserName(AUserName);
  else
    kept().userName = AUserName;
}

void AccessReportAgencyName(const QString &AAgencyName) {
  if (link().SetAgencyName)
    link().SetAgencyName(AAgencyName);
  else
    kept().agencyName = AAgencyName;
}

QString AccessReportedAgencyName() { return link().AgencyName ? link().AgencyName() : kept().agencyName; }

void AccessReportCustomFields(const QStringList &ANames, const QStringList &AValues) {
  if (link().SetCustomFields) {
    link().SetCustomFields(ANames, AValues);
    return;
  }
  kept().names = ANames;
  kept().values = AValues;
}

QString AccessReportedUserName() { return kept().userName; }
QStringList AccessReportedFieldNames() { return kept().names; }
QStringList AccessReportedFieldValues() { return kept().values; }

QString AccessErrorText(const std::exception_ptr &AError) {
  try {
    std::rethrow_exception(AError);
  } catch (const hv::db::DbError &e) {
    return e.message();
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("An unknown error occurred.");
  }
}

void AccessReportException(const std::exception_ptr &AError) {
  if (link().NotifyException) {
    link().NotifyException(AError);
    return;
  }
  const QString text = AccessErrorText(AError);
  if (qobject_cast<QApplication *>(QCoreApplication::instance()))
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(), text);
  else
    qWarning("%s", qUtf8Printable(text));
}
