#pragma once
// Sending a zipped error report: by e-mail (the workstation's mail program,
// direct delivery to the recipient's mail server, or a configured SMTP
// server) and by upload (HTTP, HTTPS or FTP). Passwords given here are
// handed to the transfer library only; no message of this unit shows them.
#include <QString>

namespace hv::sys {

enum class MailSendMode { None, MailProgram, SmtpServer, SmtpClient };
enum class WebSendMode { None, Http, Https, Ftp };

struct SendSettings {
  MailSendMode mail = MailSendMode::None;
  WebSendMode web = WebSendMode::None;
  QString emailAddress;  // recipient
  QString emailSubject;
  QString emailMessage;
  QString smtpFrom;
  QString smtpHost;  // SmtpClient only
  int smtpPort = 25;
  QString smtpUser;
  QString smtpPassword;
  QString url;  // upload address
  QString webUser;
  QString webPassword;
  int webPort = 80;
};

// True when the mail part, resp. the upload part, names somewhere to send to.
bool hasMailDestination(const SendSettings &s);
bool hasWebDestination(const SendSettings &s);

struct SendResult {
  bool ok = false;
  QString error;  // what went wrong, without any password
};

// Mails the archive at `zipPath` as the settings' mail mode says. Blocks
// until the transfer ends (or the mail program has been started).
SendResult mailReport(const SendSettings &s, const QString &zipPath);
// Uploads the archive as the settings' upload mode says. Blocks.
SendResult uploadReport(const SendSettings &s, const QString &zipPath);

// The message (RFC 5322, CRLF line ends) that the SMTP modes send.
QByteArray composeReportMail(const SendSettings &s, const QString &zipPath, const QByteArray &zipData);
// The full upload address for the settings (scheme by mode, port by
// WebPort, for FTP the archive's file name added to the folder).
QString uploadAddress(const SendSettings &s, const QString &fileName);

}  // namespace hv::sys
