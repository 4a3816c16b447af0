#include "roads/reverse_geocoding.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/text_compare.h"
#include "data/text_tidy.h"
#include "forms/modal_wait.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QXmlStreamReader>

namespace roads {

namespace {

constexpr int kAddressWidth = 100;
const QString kPath = QStringLiteral("/maps/api/geocode/xml");

struct PointFields {
    QString latitude, longitude, address, location;
    QString word; // "FROM" or "TO", for the notices
};

PointFields fieldsOf(GpsPoint point)
{
    if (point == GpsPoint::From)
        return {QStringLiteral("latitude1"), QStringLiteral("longitude1"), QStringLiteral("address"),
                QStringLiteral("fromloc"), QStringLiteral("FROM")};
    return {QStringLiteral("latitude2"), QStringLiteral("longitude2"), QStringLiteral("address2"),
            QStringLiteral("toloc"), QStringLiteral("TO")};
}

// The single-blank test: the field compared with " " the way the set compares texts.
bool blankByTest(const QString& value, bool exact)
{
    return exact ? data::text::comparePadded(value, QStringLiteral(" ")) == 0
                 : data::text::compareOverRight(value, QStringLiteral(" ")) == 0;
}

// Nothing of the key reaches a message, even inside a text the network stack wrote.
QString withoutKey(QString text, const std::optional<QString>& key)
{
    if (key && !key->isEmpty()) {
        text.replace(*key, QStringLiteral("****"));
        text.replace(QString::fromLatin1(QUrl::toPercentEncoding(*key)), QStringLiteral("****"));
    }
    return text;
}

const QString kNothingChanged = QStringLiteral("; nothing was changed");

} // namespace

QString geocodingCoordinate(double value)
{
    return QString::number(value, 'f', 6).rightJustified(12, QLatin1Char(' '));
}

QString geocodingQuery(double latitude, double longitude, const QString& key)
{
    QString query = QStringLiteral("sensor=false&latlng=")
                    + QString::fromLatin1(QUrl::toPercentEncoding(geocodingCoordinate(latitude), "-."))
                    + QLatin1Char(',')
                    + QString::fromLatin1(QUrl::toPercentEncoding(geocodingCoordinate(longitude), "-."));
    if (!key.isEmpty())
        query += QStringLiteral("&key=") + QString::fromLatin1(QUrl::toPercentEncoding(key));
    return query;
}

GeocodingReply readGeocodingReply(const QByteArray& xml)
{
    GeocodingReply out;
    QXmlStreamReader reader(xml);
    QStringList path;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path.append(reader.name().toString());
            const QString at = path.join(QLatin1Char('/'));
            if (!out.address && at == QLatin1String("GeocodeResponse/result/formatted_address")) {
                out.address = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                path.removeLast();
            } else if (out.status.isEmpty() && at == QLatin1String("GeocodeResponse/status")) {
                out.status = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                path.removeLast();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (!path.isEmpty())
                path.removeLast();
        }
    }
    out.readable = !reader.hasError();
    if (!out.readable)
        out.address.reset();
    return out;
}

void writeGeocodedAddress(data::Cursor& rdmast, GpsPoint point, const QString& formatted, bool exact)
{
    const PointFields f = fieldsOf(point);
    const QString stored = formatted.toUpper().left(kAddressWidth);
    const QString text = data::text::withoutTrailingBlanks(stored);
    QString location, road;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma > 0) {
        location = text.left(comma);
        const qsizetype blank = location.indexOf(QLatin1Char(' '));
        road = blank < 0 ? location : location.mid(blank + 1);
    }
    // Each value is checked before any is written, so the record takes all of them or none.
    const bool road_ = !road.isEmpty() && blankByTest(rdmast.value(QStringLiteral("roadname")).asText(), exact);
    const bool location_ = !location.isEmpty() && blankByTest(rdmast.value(f.location).asText(), exact);
    rdmast.setValue(f.address, data::Value::text(stored));
    if (road_)
        rdmast.setValue(QStringLiteral("roadname"), data::Value::text(road.toUpper()), true);
    if (location_)
        rdmast.setValue(f.location, data::Value::text(location.toUpper()), true);
}

ReverseGeocoder::ReverseGeocoder(const data::Globals& globals, KeySource key, Limits limits)
    : globals_(globals), key_(std::move(key)), limits_(limits)
{
}

GeocodingOutcome ReverseGeocoder::run(GpsPoint point, data::Cursor& rdmast, bool exact, QWidget* parent)
{
    using Result = GeocodingOutcome::Result;
    GeocodingOutcome out;
    const PointFields f = fieldsOf(point);
    auto fail = [&](Result r, const QString& why) {
        out.result = r;
        out.message = why + kNothingChanged;
        return out;
    };
    if (rdmast.eof())
        return fail(Result::NoPoint, QStringLiteral("There is no road section to look up"));
    const int64_t recno = rdmast.recno();
    const double latitude = rdmast.value(f.latitude).asNumber().toDouble();
    const double longitude = rdmast.value(f.longitude).asNumber().toDouble();
    if (latitude == 0 || longitude == 0)
        return fail(Result::NoPoint,
                    QStringLiteral("The %1 point has no latitude or longitude, so no address was looked up").arg(f.word));

    // Is the network there at all: the probe host must resolve.
    const QString probe = globals_.text(QStringLiteral("cfgeoprobe")).trimmed();
    if (!probe.isEmpty()) {
        forms::ModalWait wait(parent, QStringLiteral("Looking for the geocoding service ..."), limits_.timeoutMs);
        bool reachable = false;
        QObject context;
        QHostInfo::lookupHost(probe, &context, [&](const QHostInfo& info) {
            reachable = info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
            wait.finish();
        });
        const forms::ModalWait::Outcome waited = wait.run();
        if (waited == forms::ModalWait::Outcome::Cancelled)
            return fail(Result::Cancelled, QStringLiteral("The address lookup was cancelled"));
        if (!reachable)
            return fail(Result::Unreachable,
                        QStringLiteral("The geocoding service cannot be reached (no network answer for %1)").arg(probe));
    }

    const std::optional<QString> key = key_ ? key_() : std::nullopt;
    QUrl url(globals_.text(QStringLiteral("cfgeourl")).trimmed());
    if (!url.isValid() || url.host().isEmpty())
        return fail(Result::Failed, QStringLiteral("The geocoding service address (cfgeourl) is not a web address"));
    url.setPath(kPath);
    url.setQuery(geocodingQuery(latitude, longitude, key.value_or(QString())), QUrl::StrictMode);

    QNetworkAccessManager network;
    // A service on this machine is never reached through a proxy (nor waits for the desktop's
    // proxy settings to be looked up).
    const QHostAddress host(url.host());
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || (!host.isNull() && host.isLoopback()))
        network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setTransferTimeout(limits_.timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    forms::ModalWait wait(parent, QStringLiteral("Looking up the address of the %1 point ...").arg(f.word),
                          limits_.timeoutMs + 1000);
    QByteArray body;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits_.replyCap) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        body += reply->read(limits_.replyCap + 1 - body.size());
        if (body.size() > limits_.replyCap) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [&] { wait.finish(); });
    const forms::ModalWait::Outcome waited = wait.run();
    if (!reply->isFinished()) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
    }
    if (!tooLarge && reply->isOpen() && reply->bytesAvailable() > 0)
        body += reply->read(limits_.replyCap + 1 - body.size());
    if (body.size() > limits_.replyCap)
        tooLarge = true;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = withoutKey(reply->errorString(), key);
    reply->deleteLater();

    const int seconds = (limits_.timeoutMs + 999) / 1000;
    if (waited == forms::ModalWait::Outcome::Cancelled)
        return fail(Result::Cancelled, QStringLiteral("The address lookup was cancelled"));
    if (tooLarge)
        return fail(Result::Failed,
                    QStringLiteral("The geocoding service's reply was larger than %1 KB and was not read")
                        .arg(limits_.replyCap / 1024));
    if (waited == forms::ModalWait::Outcome::TimedOut || error == QNetworkReply::OperationCanceledError
        || error == QNetworkReply::TimeoutError)
        return fail(Result::Failed, QStringLiteral("The geocoding service did not answer within %1 seconds").arg(seconds));
    if (status >= 400)
        return fail(Result::Failed, QStringLiteral("The geocoding service answered with an error (HTTP %1)").arg(status));
    if (error != QNetworkReply::NoError)
        return fail(Result::Unreachable, QStringLiteral("The geocoding service could not be reached: %1").arg(errorText));

    const GeocodingReply read = readGeocodingReply(body);
    if (!read.readable)
        return fail(Result::Failed, QStringLiteral("The geocoding service's reply could not be read"));
    if (!read.address || read.address->trimmed().isEmpty())
        return fail(Result::NoResult,
                    read.status.isEmpty()
                        ? QStringLiteral("No address was found for the %1 point").arg(f.word)
                        : QStringLiteral("No address was found for the %1 point (the service said %2)")
                              .arg(f.word, read.status));

    // The wait let events through: the answer goes only where it was asked for.
    if (rdmast.eof() || rdmast.recno() != recno)
        return fail(Result::RecordChanged,
                    QStringLiteral("The road section shown is no longer the one whose address was looked up"));
    if (rdmast.changedByOthers())
        return fail(Result::RecordChanged,
                    QStringLiteral("Another user changed this road section while its address was looked up"));
    try {
        writeGeocodedAddress(rdmast, point, *read.address, exact);
    } catch (const std::exception& e) {
        return fail(Result::Failed, QStringLiteral("The address could not be stored: %1").arg(QString::fromUtf8(e.what())));
    }
    out.result = Result::Written;
    out.address = rdmast.value(f.address).asText();
    return out;
}

} // namespace roads
