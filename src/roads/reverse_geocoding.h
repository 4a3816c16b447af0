#pragma once
// Reverse geocoding of one GPS point of the current road section (reverse1 for the FROM point,
// reverse2 for the TO point), below the screen.
//
// The request: GET <service>/maps/api/geocode/xml?sensor=false&latlng=<lat>,<lon>[&key=<key>],
// each coordinate fixed-point with 6 decimals right-aligned in 12 characters, its leading
// blanks percent-encoded. The service address and the host the reachability test asks about
// are the settings cfgeourl and cfgeoprobe; the access key comes from the system keychain or
// the environment (geocoding_key.h) and is never shown, logged or stored.
// The reply: the text of the first /GeocodeResponse/result/formatted_address, read with a size
// cap. The record must still be the one asked about, and not changed by another user
// meanwhile; then its first 100 characters, upper-cased, become `address` (`address2`), and
// the text before the first comma fills `fromloc` (`toloc`) and, without its first word,
// `roadname`, each only while the field is blank by the single-blank test (exact comparison
// off: the first character is a blank; on: all blanks), cut to the field's width.
//
// The wait is modal, with a time-out and Cancel. Every way it can fail (a point of 0, no
// network, an error reply, no result, a time-out, a reply too large, unreadable XML, the
// record changed) changes nothing and says why.

#include "roads/gps_capture.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace data {
class Cursor;
class Globals;
} // namespace data

namespace roads {

struct GeocodingOutcome {
    enum class Result { Written, NoPoint, Unreachable, Failed, NoResult, Cancelled, RecordChanged };
    Result result = Result::Failed;
    QString message;   // why nothing was written; empty when written
    QString address;   // what was written into the address
    bool written() const { return result == Result::Written; }
};

// The coordinate as the request carries it before encoding: "   41.500000".
QString geocodingCoordinate(double value);
// The whole query, encoded: "sensor=false&latlng=%20%20%2041.500000,%20%20-83.500000".
QString geocodingQuery(double latitude, double longitude, const QString& key);

// The first /GeocodeResponse/result/formatted_address of a reply, and its status.
struct GeocodingReply {
    bool readable = false;
    std::optional<QString> address;
    QString status;
};
GeocodingReply readGeocodingReply(const QByteArray& xml);

// Steps 6 to 10 on the current record: the address and the blank location and road name.
void writeGeocodedAddress(data::Cursor& rdmast, GpsPoint point, const QString& formatted, bool exact);

class ReverseGeocoder {
public:
    struct Limits {
        int timeoutMs = 15000;
        qint64 replyCap = 256 * 1024;
    };
    // The access key, or nullopt when none is kept.
    using KeySource = std::function<std::optional<QString>()>;

    ReverseGeocoder(const data::Globals& globals, KeySource key, Limits limits);

    // reverse1 / reverse2 on the current record of `rdmast`; `exact` is the set's comparison.
    GeocodingOutcome run(GpsPoint point, data::Cursor& rdmast, bool exact, QWidget* parent);

private:
    const data::Globals& globals_;
    KeySource key_;
    Limits limits_;
};

} // namespace roads
