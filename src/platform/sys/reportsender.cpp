#include "platform/sys/reportsender.h"

#include <QDateTime>
#include <QDir>
#include <QDnsLookup>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace hv::sys {

namespace {

constexpr long kConnectTimeoutSecs = 20;
constexpr long kTransferTimeoutSecs = 180;

void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header values come from a settings file: no line breaks may reach the mail.
QString oneLine(const QString &s) {
  QString out = s;
  out.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return out.trimmed();
}

bool plainAddress(const QString &a) {
  static const QString forbidden = QStringLiteral("<>\r\n\t ,;\"");
  return !a.isEmpty() && a.contains(QLatin1Char('@')) &&
         std::none_of(a.begin(), a.end(), [](QChar c) { return forbidden.contains(c); });
}

QByteArray headerText(const QString &s) {
  const QString line = oneLine(s);
  bool ascii = std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; });
  if (ascii) return line.toLatin1();
  return "=?UTF-8?B?" + line.toUtf8().toBase64() + "?=";
}

struct ReadBuffer {
  QByteArray data;
  qsizetype pos = 0;
};

size_t readFromBuffer(char *dest, size_t size, size_t items, void *user) {
  auto *buf = static_cast<ReadBuffer *>(user);
  const size_t n = std::min(size * items, size_t(buf->data.size() - buf->pos));
  memcpy(dest, buf->data.constData() + buf->pos, n);
  buf->pos += qsizetype(n);
  return n;
}

size_t discardBody(char *, size_t size, size_t items, void *) { return size * items; }

class Transfer {
 public:
  Transfer() : curl_(newHandle()) {
    if (!curl_) return;
    errbuf_[0] = 0;
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errbuf_);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSecs);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, kTransferTimeoutSecs);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, discardBody);
  }
  ~Transfer() {
    if (curl_) curl_easy_cleanup(curl_);
  }
  static CURL *newHandle() {
    initCurl();
    return curl_easy_init();
  }
  CURL *handle() const { return curl_; }
  void setCredentials(const QString &user, const QString &password) {
    if (user.isEmpty()) return;
    user_ = user.toUtf8();
    password_ = password.toUtf8();
    curl_easy_setopt(curl_, CURLOPT_USERNAME, user_.constData());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, password_.constData());
  }
  SendResult perform(const QString &what) {
    if (!curl_) return {false, QStringLiteral("%1: the transfer library could not start").arg(what)};
    const CURLcode rc = curl_easy_perform(curl_);
    if (rc != CURLE_OK) {
      const QString detail = errbuf_[0] ? QString::fromLocal8Bit(errbuf_) : QString::fromLatin1(curl_easy_strerror(rc));
      return {false, QStringLiteral("%1: %2").arg(what, detail)};
    }
    return {true, {}};
  }

 private:
  CURL *curl_;
  char errbuf_[CURL_ERROR_SIZE];
  QByteArray user_, password_;
};

QByteArray readFile(const QString &path, QString *error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
    return {};
  }
  return f.readAll();
}

// Mail host of a domain: its MX with the lowest preference, else the domain
// itself; a domain literal "[192.0.2.1]" names the host directly.
QString mailHostFor(const QString &domain) {
  if (domain.startsWith(QLatin1Char('[')) && domain.endsWith(QLatin1Char(']'))) return domain.mid(1, domain.size() - 2);
  QDnsLookup lookup(QDnsLookup::MX, domain);
  QEventLoop loop;
  QObject::connect(&lookup, &QDnsLookup::finished, &loop, &QEventLoop::quit);
  lookup.lookup();
  if (!lookup.isFinished()) loop.exec();
  auto records = lookup.mailExchangeRecords();
  if (records.isEmpty()) return domain;
  std::sort(records.begin(), records.end(),
            [](const QDnsMailExchangeRecord &a, const QDnsMailExchangeRecord &b) { return a.preference() < b.preference(); });
  return records.first().exchange();
}

QString hostForUrl(const QString &host) {
  const QHostAddress addr(host);
  return addr.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

SendResult sendSmtp(const SendSettings &s, const QString &zipPath) {
  if (!plainAddress(s.emailAddress)) return {false, QStringLiteral("SMTP: the recipient address is not valid")};
  if (!s.smtpFrom.isEmpty() && !plainAddress(s.smtpFrom)) return {false, QStringLiteral("SMTP: the sender address is not valid")};
  QString error;
  const QByteArray zip = readFile(zipPath, &error);
  if (!error.isEmpty()) return {false, QStringLiteral("SMTP: ") + error};

  QString host;
  int port = s.smtpPort > 0 ? s.smtpPort : 25;
  if (s.mail == MailSendMode::SmtpClient) {
    host = s.smtpHost.trimmed();
  } else {
    host = mailHostFor(s.emailAddress.section(QLatin1Char('@'), -1));
  }
  if (host.isEmpty()) return {false, QStringLiteral("SMTP: no mail server")};

  Transfer t;
  const bool implicitTls = port == 465;
  const QByteArray url = QStringLiteral("%1://%2:%3")
                             .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), hostForUrl(host))
                             .arg(port)
                             .toUtf8();
  curl_easy_setopt(t.handle(), CURLOPT_URL, url.constData());
  if (s.mail == MailSendMode::SmtpClient) t.setCredentials(s.smtpUser, s.smtpPassword);
  // A password never travels in clear: with credentials the server must
  // offer STARTTLS; without them encryption is used when offered.
  const bool credentials = s.mail == MailSendMode::SmtpClient && !s.smtpUser.isEmpty();
  curl_easy_setopt(t.handle(), CURLOPT_USE_SSL, long(credentials ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  const QByteArray from = "<" + s.smtpFrom.toUtf8() + ">";
  curl_easy_setopt(t.handle(), CURLOPT_MAIL_FROM, from.constData());
  const QByteArray to = "<" + s.emailAddress.toUtf8() + ">";
  curl_slist *rcpt = curl_slist_append(nullptr, to.constData());
  curl_easy_setopt(t.handle(), CURLOPT_MAIL_RCPT, rcpt);
  ReadBuffer body{composeReportMail(s, zipPath, zip)};
  curl_easy_setopt(t.handle(), CURLOPT_READFUNCTION, readFromBuffer);
  curl_easy_setopt(t.handle(), CURLOPT_READDATA, &body);
  curl_easy_setopt(t.handle(), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(t.handle(), CURLOPT_INFILESIZE_LARGE, curl_off_t(body.data.size()));
  const SendResult r = t.perform(QStringLiteral("SMTP to %1").arg(host));
  curl_slist_free_all(rcpt);
  return r;
}

SendResult sendWithMailProgram(const SendSettings &s, const QString &zipPath) {
  const QString subject = oneLine(s.emailSubject);
  const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (!xdgEmail.isEmpty()) {
    const QStringList args = {QStringLiteral("--utf8"),   QStringLiteral("--subject"), subject,
                              QStringLiteral("--body"),   s.emailMessage,              QStringLiteral("--attach"),
                              zipPath,                    s.emailAddress};
    if (QProcess::startDetached(xdgEmail, args)) return {true, {}};
    return {false, QStringLiteral("the mail program could not be started")};
  }
  // Without xdg-email the mail handler gets a mailto: address; it cannot
  // attach files, so the message names where the report was kept.
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (xdgOpen.isEmpty()) return {false, QStringLiteral("no mail program is set up on this computer")};
  QUrl mailto;
  mailto.setScheme(QStringLiteral("mailto"));
  mailto.setPath(s.emailAddress);
  const QString body = s.emailMessage + QStringLiteral("\n\n") + QDir::toNativeSeparators(zipPath);
  mailto.setQuery(QStringLiteral("subject=%1&body=%2")
                      .arg(QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                           QString::fromLatin1(QUrl::toPercentEncoding(body))),
                  QUrl::StrictMode);
  if (QProcess::startDetached(xdgOpen, {mailto.toString(QUrl::FullyEncoded)})) return {true, {}};
  return {false, QStringLiteral("the mail program could not be started")};
}

}  // namespace

bool hasMailDestination(const SendSettings &s) {
  switch (s.mail) {
    case MailSendMode::None:
      return false;
    case MailSendMode::SmtpClient:
      return !s.emailAddress.trimmed().isEmpty() && !s.smtpHost.trimmed().isEmpty();
    case MailSendMode::MailProgram:
    case MailSendMode::SmtpServer:
      return !s.emailAddress.trimmed().isEmpty();
  }
  return false;
}

bool hasWebDestination(const SendSettings &s) {
  const QString url = s.url.trimmed();
  return s.web != WebSendMode::None && !url.isEmpty() && !QUrl::fromUserInput(url).host().isEmpty();
}

QByteArray composeReportMail(const SendSettings &s, const QString &zipPath, const QByteArray &zipData) {
  const QByteArray boundary = "=_" + QUuid::createUuid().toRfc4122().toHex();
  const QByteArray fileName = QFileInfo(zipPath).fileName().toUtf8();
  const QString date = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss "));
  const int offsetMinutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
  const QString zone = QStringLiteral("%1%2%3")
                           .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                           .arg(qAbs(offsetMinutes) / 60, 2, 10, QLatin1Char('0'))
                           .arg(qAbs(offsetMinutes) % 60, 2, 10, QLatin1Char('0'));
  QByteArray m;
  m += "From: <" + s.smtpFrom.toUtf8() + ">\r\n";
  m += "To: <" + s.emailAddress.toUtf8() + ">\r\n";
  m += "Subject: " + headerText(s.emailSubject) + "\r\n";
  m += "Date: " + (date + zone).toLatin1() + "\r\n";
  m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@halvern>\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  m += "--" + boundary + "\r\n";
  m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  const QByteArray text = s.emailMessage.toUtf8().toBase64();
  for (qsizetype i = 0; i < text.size(); i += 76) m += text.mid(i, 76) + "\r\n";
  m += "--" + boundary + "\r\n";
  m += "Content-Type: application/zip; name=\"" + fileName + "\"\r\n";
  m += "Content-Transfer-Encoding: base64\r\n";
  m += "Content-Disposition: attachment; filename=\"" + fileName + "\"\r\n\r\n";
  const QByteArray b64 = zipData.toBase64();
  for (qsizetype i = 0; i < b64.size(); i += 76) m += b64.mid(i, 76) + "\r\n";
  m += "--" + boundary + "--\r\n";
  return m;
}

QString uploadAddress(const SendSettings &s, const QString &fileName) {
  QUrl url = QUrl::fromUserInput(s.url.trimmed());
  switch (s.web) {
    case WebSendMode::Http:
      url.setScheme(QStringLiteral("http"));
      break;
    case WebSendMode::Https:
      url.setScheme(QStringLiteral("https"));
      break;
    case WebSendMode::Ftp: {
      url.setScheme(QStringLiteral("ftp"));
      QString path = url.path();
      if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
      url.setPath(path + fileName);
      break;
    }
    case WebSendMode::None:
      break;
  }
  if (s.webPort > 0) url.setPort(s.webPort);
  url.setUserInfo({});  // credentials go separately, never in the address
  return url.toString(QUrl::FullyEncoded);
}

SendResult mailReport(const SendSettings &s, const QString &zipPath) {
  if (!hasMailDestination(s)) return {false, QStringLiteral("no e-mail destination")};
  if (s.mail == MailSendMode::MailProgram) return sendWithMailProgram(s, zipPath);
  return sendSmtp(s, zipPath);
}

SendResult uploadReport(const SendSettings &s, const QString &zipPath) {
  if (!hasWebDestination(s)) return {false, QStringLiteral("no upload address")};
  QString error;
  const QByteArray zip = readFile(zipPath, &error);
  if (!error.isEmpty()) return {false, error};
  const QString fileName = QFileInfo(zipPath).fileName();
  const QByteArray url = uploadAddress(s, fileName).toUtf8();
  const QString host = QUrl(QString::fromUtf8(url)).host();

  Transfer t;
  curl_easy_setopt(t.handle(), CURLOPT_URL, url.constData());
  t.setCredentials(s.webUser, s.webPassword);
  if (s.web == WebSendMode::Ftp) {
    ReadBuffer body{zip};
    curl_easy_setopt(t.handle(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(t.handle(), CURLOPT_READFUNCTION, readFromBuffer);
    curl_easy_setopt(t.handle(), CURLOPT_READDATA, &body);
    curl_easy_setopt(t.handle(), CURLOPT_INFILESIZE_LARGE, curl_off_t(zip.size()));
    curl_easy_setopt(t.handle(), CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
    return t.perform(QStringLiteral("FTP upload to %1").arg(host));
  }
  curl_mime *mime = curl_mime_init(t.handle());
  curl_mimepart *part = curl_mime_addpart(mime);
  curl_mime_name(part, "file");
  curl_mime_filename(part, fileName.toUtf8().constData());
  curl_mime_type(part, "application/zip");
  curl_mime_data(part, zip.constData(), size_t(zip.size()));
  curl_easy_setopt(t.handle(), CURLOPT_MIMEPOST, mime);
  curl_easy_setopt(t.handle(), CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
  curl_easy_setopt(t.handle(), CURLOPT_FOLLOWLOCATION, 0L);
  SendResult r = t.perform(QStringLiteral("upload to %1").arg(host));
  if (r.ok) {
    long status = 0;
    curl_easy_getinfo(t.handle(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) r = {false, QStringLiteral("upload to %1: the server answered %2").arg(host).arg(status)};
  }
  curl_mime_free(mime);
  return r;
}

}  // namespace hv::sys
