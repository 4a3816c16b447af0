#include "roads/geocoding_key.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace roads {

namespace {

std::optional<QString> fromKeychain()
{
    QKeychain::ReadPasswordJob job(QStringLiteral("roadoffice"));
    job.setAutoDelete(false);
    job.setKey(QStringLiteral("geocoding-key"));
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    // A desktop without a keychain service may never answer.
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (done && job.error() == QKeychain::NoError && !job.textData().isEmpty())
        return job.textData();
    return std::nullopt;
}

} // namespace

std::optional<QString> geocodingKey()
{
    if (std::optional<QString> kept = fromKeychain())
        return kept;
    const QString env = qEnvironmentVariable("ROADOFFICE_GEOCODING_KEY").trimmed();
    if (!env.isEmpty())
        return env;
    return std::nullopt;
}

} // namespace roads
