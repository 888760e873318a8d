#include "platform/sys/passwordhash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace hv::sys {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

std::atomic<int> iterationsInUse{kDefaultPasswordHashIterations};

QByteArray derive(const QString &password, const QByteArray &salt, int iterations) {
  const QByteArray pw = password.toUtf8();
  QByteArray out(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                        int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                        reinterpret_cast<unsigned char *>(out.data())) != 1)
    throw std::runtime_error("The password could not be hashed.");
  return out;
}

}  // namespace

QString hashPassword(const QString &password) {
  QByteArray salt(kSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
    throw std::runtime_error("No random salt could be made for the password.");
  const int iterations = iterationsInUse.load();
  return QStringLiteral("%1$%2$%3$%4")
      .arg(kScheme)
      .arg(iterations)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(password, salt, iterations).toBase64()));
}

bool verifyPassword(const QString &password, const QString &storedHash) {
  const QStringList parts = storedHash.trimmed().split(u'$');
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  bool ok = false;
  const int iterations = parts[1].toInt(&ok);
  if (!ok || iterations < kMinimumPasswordHashIterations) return false;
  const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!salt || !hash || salt.decoded.size() < 8 || hash.decoded.size() != kHashBytes) return false;
  const QByteArray computed = derive(password, salt.decoded, iterations);
  return CRYPTO_memcmp(computed.constData(), hash.decoded.constData(), size_t(kHashBytes)) == 0;
}

void setPasswordHashIterations(int iterations) {
  iterationsInUse.store(std::max(iterations, kMinimumPasswordHashIterations));
}

int passwordHashIterations() { return iterationsInUse.load(); }

}  // namespace hv::sys
