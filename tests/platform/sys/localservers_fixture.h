#pragma once
// Small servers on 127.0.0.1 that the tests send error reports to: a mail
// server speaking just enough SMTP and a web server answering one POST per
// connection. Both live on the test's thread; the reporter sends from a
// helper thread while the test's thread keeps handling their sockets.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace hv::test {

class LocalSmtpServer {
 public:
  LocalSmtpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
  }
  quint16 port() const { return server_.serverPort(); }

  QList<QByteArray> messages;  // DATA of each mail
  QList<QByteArray> commands;  // every command line received

 private:
  void accept() {
    while (QTcpSocket *s = server_.nextPendingConnection()) {
      auto buf = std::make_shared<QByteArray>();
      auto inData = std::make_shared<bool>(false);
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buf, inData] {
        buf->append(s->readAll());
        for (;;) {
          if (*inData) {
            const qsizetype end = buf->indexOf("\r\n.\r\n");
            if (end < 0) break;
            messages << buf->left(end + 2);
            buf->remove(0, end + 5);
            *inData = false;
            s->write("250 OK queued\r\n");
            continue;
          }
          const qsizetype eol = buf->indexOf("\r\n");
          if (eol < 0) break;
          const QByteArray line = buf->left(eol);
          buf->remove(0, eol + 2);
          commands << line;
          const QByteArray verb = line.left(4).toUpper();
          if (verb == "EHLO" || verb == "HELO") {
            s->write("250 localhost\r\n");
          } else if (verb == "MAIL" || verb == "RCPT" || verb == "RSET" || verb == "NOOP") {
            s->write("250 OK\r\n");
          } else if (verb == "DATA") {
            *inData = true;
            s->write("354 End data with <CR><LF>.<CR><LF>\r\n");
          } else if (verb == "QUIT") {
            s->write("221 Bye\r\n");
            s->disconnectFromHost();
            return;
          } else {
            s->write("502 Command not implemented\r\n");
          }
        }
      });
      s->write("220 localhost ESMTP\r\n");
    }
  }
  QTcpServer server_;
};

class LocalHttpServer {
 public:
  struct Request {
    QByteArray head;
    QByteArray body;
  };
  explicit LocalHttpServer(int status = 200) : status_(status) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
  }
  quint16 port() const { return server_.serverPort(); }

  QList<Request> requests;

 private:
  void accept() {
    while (QTcpSocket *s = server_.nextPendingConnection()) {
      auto buf = std::make_shared<QByteArray>();
      auto bodyStart = std::make_shared<qsizetype>(-1);
      auto length = std::make_shared<qsizetype>(0);
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buf, bodyStart, length] {
        buf->append(s->readAll());
        if (*bodyStart < 0) {
          const qsizetype end = buf->indexOf("\r\n\r\n");
          if (end < 0) return;
          *bodyStart = end + 4;
          for (const QByteArray &h : buf->left(end).split('\n')) {
            const QByteArray lower = h.trimmed().toLower();
            if (lower.startsWith("content-length:")) *length = lower.mid(15).trimmed().toLongLong();
            if (lower.startsWith("expect:") && lower.contains("100-continue")) s->write("HTTP/1.1 100 Continue\r\n\r\n");
          }
        }
        if (buf->size() - *bodyStart < *length) return;
        requests << Request{buf->left(*bodyStart - 4), buf->mid(*bodyStart, *length)};
        const QByteArray reason = status_ == 200 ? "OK" : "Error";
        s->write("HTTP/1.1 " + QByteArray::number(status_) + " " + reason +
                 "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
        s->disconnectFromHost();
      });
    }
  }
  QTcpServer server_;
  int status_;
};

// The file part of a multipart/form-data body.
inline QByteArray multipartFile(const LocalHttpServer::Request &r) {
  const qsizetype b = r.head.indexOf("boundary=");
  if (b < 0) return {};
  QByteArray boundary = r.head.mid(b + 9);
  boundary = boundary.left(boundary.indexOf('\r') < 0 ? boundary.size() : boundary.indexOf('\r')).trimmed();
  const qsizetype name = r.body.indexOf("filename=");
  const qsizetype start = r.body.indexOf("\r\n\r\n", name) + 4;
  const qsizetype end = r.body.indexOf("\r\n--" + boundary, start);
  return name < 0 || end < 0 ? QByteArray() : r.body.mid(start, end - start);
}

// The base64 attachment of a mail, decoded.
inline QByteArray mailAttachment(const QByteArray &mail) {
  const qsizetype disp = mail.indexOf("Content-Disposition: attachment");
  if (disp < 0) return {};
  const qsizetype start = mail.indexOf("\r\n\r\n", disp) + 4;
  const qsizetype end = mail.indexOf("\r\n--", start);
  return QByteArray::fromBase64(mail.mid(start, end - start).replace("\r\n", ""));
}

}  // namespace hv::test
