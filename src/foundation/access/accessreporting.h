#pragma once
// What the access data module hands to the exception reporter: the
// signed-in officer's identity (user name, agency name and the custom
// report fields, by position: name i belongs to value i) and the errors it
// catches during sign-in, which the reporter shows and sends.
//
// Until the program links the reporter in (SetAccessReporterLink), the
// identity is kept here, readable through the getters below, and caught
// errors are shown in an error box.
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

struct TAccessReporterLink {
  std::function<void(const QString &)> SetUserName;
  std::function<void(const QString &)> SetAgencyName;
  std::function<QString()> AgencyName;
  std::function<void(const QStringList &, const QStringList &)> SetCustomFields;
  // The reporter's standard notification of a caught error.
  std::function<void(const std::exception_ptr &)> NotifyException;
};

// Installs the link; members left empty keep the built-in behaviour.
void SetAccessReporterLink(const TAccessReporterLink &ALink);

// Used by the access data module.
void AccessReportUserName(const QString &AUserName);
void AccessReportAgencyName(const QString &AAgencyName);
QString AccessReportedAgencyName();
void AccessReportCustomFields(const QStringList &ANames, const QStringList &AValues);
void AccessReportException(const std::exception_ptr &AError);

// The identity as kept without a linked reporter (before the first
// sign-in: user name and agency name "UNKNOWN").
QString AccessReportedUserName();
QStringList AccessReportedFieldNames();
QStringList AccessReportedFieldValues();

// The text of an error: what() of a std::exception, a fixed text otherwise.
QString AccessErrorText(const std::exception_ptr &AError);
