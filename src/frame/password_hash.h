#pragma once
// The access password is kept only as a salted PBKDF2-SHA256 hash of its normalised form
// (surrounding blanks removed, upper case), so that the hash check gives the same answer as
// comparing the texts without regard to case and surrounding blanks. Stored form:
//   pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>

#include <QString>

namespace frame {

namespace password {

inline constexpr int kIterations = 100000;
// The entry field takes at most this many characters, so no longer password can be typed.
inline constexpr int kMaxLength = 10;

QString normalise(const QString& text);
// A new random salt each call.
QString makeHash(const QString& password, int iterations = kIterations);
bool isWellFormed(const QString& stored);
// Whether `entry` is the password `stored` was made from; false for a malformed hash.
bool matches(const QString& entry, const QString& stored);

} // namespace password

} // namespace frame
