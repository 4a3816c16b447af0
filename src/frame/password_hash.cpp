#include "frame/password_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace frame::password {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Bounds on what a stored hash may ask for, so a damaged setting cannot make start-up spin.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10'000'000;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, normalise(password).toUtf8(), salt,
                                              iterations, kKeyBytes);
}

struct Parts {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

std::optional<Parts> split(const QString& stored)
{
    const QStringList p = stored.trimmed().split(u'$');
    if (p.size() != 4 || p[0] != kScheme)
        return std::nullopt;
    bool ok = false;
    Parts parts;
    parts.iterations = p[1].toInt(&ok);
    if (!ok || parts.iterations < kMinIterations || parts.iterations > kMaxIterations)
        return std::nullopt;
    auto salt = QByteArray::fromBase64Encoding(p[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    auto key = QByteArray::fromBase64Encoding(p[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return std::nullopt;
    parts.salt = salt.decoded;
    parts.key = key.decoded;
    return parts;
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString normalise(const QString& text) { return text.trimmed().toUpper(); }

QString makeHash(const QString& password, int iterations)
{
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = derive(password, salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool isWellFormed(const QString& stored) { return split(stored).has_value(); }

bool matches(const QString& entry, const QString& stored)
{
    const auto parts = split(stored);
    if (!parts)
        return false;
    return equalInConstantTime(derive(entry, parts->salt, parts->iterations), parts->key);
}

} // namespace frame::password
