#pragma once
// Passwords of the embedded suite are kept only as a salted, slow hash:
// PBKDF2-HMAC-SHA256 with a random 16-byte salt, stored as
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>". The work
// factor is stored with each hash, so raising it later leaves older
// hashes readable.
#include <QString>

namespace hv::sys {

// The iterations new hashes get.
inline constexpr int kDefaultPasswordHashIterations = 600000;
// The fewest iterations a hash may be made or accepted with.
inline constexpr int kMinimumPasswordHashIterations = 1000;

// A new hash of `password` (a fresh salt every time).
QString hashPassword(const QString &password);
// True when `password` gives `storedHash`; false for an empty, malformed or
// too weak stored value.
bool verifyPassword(const QString &password, const QString &storedHash);

// The work factor of new hashes (at least kMinimumPasswordHashIterations).
// Tests lower it to stay quick; the program keeps the default.
void setPasswordHashIterations(int iterations);
int passwordHashIterations();

}  // namespace hv::sys
