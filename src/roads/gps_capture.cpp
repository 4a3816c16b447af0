#include "roads/gps_capture.h"

#include "roads/gps_port.h"
#include "roads/gps_receiver.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "forms/modal_wait.h"
#include "forms/notices.h"

#include <QDate>
#include <QStringList>
#include <QTimer>

namespace roads {

namespace {

const QString kDefaults = QStringLiteral("gpsdeflt");

QString fixed8(double v)
{
    return QString::number(v, 'f', 8).rightJustified(20, QLatin1Char(' '));
}

data::Value coordinate(double v)
{
    return data::Value::number(dbf::Decimal::fromDouble(v, 8));
}

// Closes the receiver on every way out.
struct ClosedOnExit {
    GpsReceiver& receiver;
    ~ClosedOnExit() { receiver.close(); }
};

} // namespace

GpsCapture::GpsCapture(data::Workspace& workspace, GpsReceiver& receiver, Timeouts timeouts)
    : workspace_(workspace), receiver_(receiver), timeouts_(timeouts)
{
}

QString GpsCapture::notCommunicating(int port)
{
    return QStringLiteral("GPS Receiver not communicating on port %1 Check System Variables")
        .arg(QString::number(port).rightJustified(8, QLatin1Char(' ')));
}

QString GpsCapture::detected(int port)
{
    return QStringLiteral("GPS Receiver detected on port %1").arg(QString::number(port).rightJustified(8, QLatin1Char(' ')));
}

QString GpsCapture::position(double latitude, double longitude)
{
    return QStringLiteral("Latitude %1 Longitude %2").arg(fixed8(latitude), fixed8(longitude));
}

GpsCaptureOutcome GpsCapture::capture(GpsPoint point, data::Cursor& rdmast, QWidget* parent)
{
    using Result = GpsCaptureOutcome::Result;
    GpsCaptureOutcome out;
    if (rdmast.eof()) {
        out.message = QStringLiteral("There is no road section to take the GPS point");
        return out;
    }
    data::Cursor* defaults = workspace_.find(kDefaults);
    if (defaults)
        defaults->goTop(); // its first row
    if (!defaults || defaults->eof()) {
        out.message = QStringLiteral("The GPS defaults (gpsdeflt) hold no row, so there is no port or speed for the "
                                     "receiver; nothing was changed");
        return out;
    }
    const int port = leadingTwoCharacterNumber(defaults->value(QStringLiteral("portno")).asText());
    const QString speedText = defaults->value(QStringLiteral("baudrate")).asText();
    const int code = leadingTwoCharacterNumber(speedText);
    const std::optional<int> baud = baudRateOfSpeedCode(code);
    if (!baud) {
        out.message = QStringLiteral("The GPS speed setting \"%1\" of the GPS defaults is not one the program knows "
                                     "(%2); nothing was changed")
                          .arg(data::text::withoutTrailingBlanks(speedText), knownSpeedCodes());
        return out;
    }
    const GpsDevice device =
        gpsDeviceOf(port, workspace_.globals().text(QStringLiteral("cfgpsdev")), listedSerialPorts());
    if (device.name.isEmpty()) {
        out.result = Result::NoReceiver;
        out.message = notCommunicating(port);
        return out;
    }

    ClosedOnExit closing{receiver_};
    QString error;
    if (!receiver_.open(device.name, *baud, &error)) {
        out.result = Result::PortNotOpened;
        out.message = QStringLiteral("The GPS port %1 (%2) could not be opened: %3. Check System Variables; nothing "
                                     "was changed")
                          .arg(port)
                          .arg(device.shown, error);
        return out;
    }
    out = read(port, parent);
    receiver_.close();
    if (!out.captured())
        return out;

    forms::Notices::instance().show(detected(port));
    forms::ModalWait::hold(timeouts_.noticeMs);
    forms::Notices::instance().show(position(out.latitude, out.longitude));
    forms::ModalWait::hold(timeouts_.noticeMs);

    const bool from = point == GpsPoint::From;
    const data::Globals& g = workspace_.globals();
    const QDate today = g.date(QStringLiteral("cfsysdate"));
    const QString latitudeField = from ? QStringLiteral("latitude1") : QStringLiteral("latitude2");
    const QString longitudeField = from ? QStringLiteral("longitude1") : QStringLiteral("longitude2");
    const QStringList written = {QStringLiteral("indate"), QStringLiteral("notes"), latitudeField, longitudeField};
    QList<data::Value> before;
    for (const QString& f : written)
        before.append(rdmast.value(f));
    try {
        rdmast.setValue(QStringLiteral("indate"), data::Value::date(today));
        const QString notes = data::text::withoutTrailingBlanks(rdmast.value(QStringLiteral("notes")).asText());
        rdmast.setValue(QStringLiteral("notes"),
                        data::Value::text(notes + (from ? QStringLiteral(" GPS FROM COORDINATES ADDED ")
                                                        : QStringLiteral(" GPS TO COORDINATES ADDED "))
                                          + today.toString(QStringLiteral("MM/dd/yyyy"))));
        rdmast.setValue(latitudeField, coordinate(out.latitude));
        rdmast.setValue(longitudeField, coordinate(out.longitude));
    } catch (const std::exception& e) {
        // All four or none: what the record held comes back, the rest of the edit stays.
        for (int i = 0; i < written.size(); ++i) {
            try {
                rdmast.setValue(written.at(i), before.at(i));
            } catch (const std::exception&) {
            }
        }
        out.result = Result::NoSettings;
        out.message = QStringLiteral("The GPS point could not be stored: %1").arg(QString::fromUtf8(e.what()));
    }
    return out;
}

GpsCaptureOutcome GpsCapture::read(int port, QWidget* parent)
{
    using Result = GpsCaptureOutcome::Result;
    GpsCaptureOutcome out;
    bool answered = false;
    bool fixed = false;
    forms::ModalWait wait(parent, QStringLiteral("Reading the GPS receiver on port %1 ...").arg(port), timeouts_.fixMs);
    QObject context;
    QObject::connect(&receiver_, &GpsReceiver::answered, &context, [&] { answered = true; });
    QObject::connect(&receiver_, &GpsReceiver::fixed, &context, [&](double latitude, double longitude) {
        // A receiver reporting 0 has no real position here: 0 would stand for "no point".
        if (fixed || latitude == 0 || longitude == 0)
            return;
        answered = true;
        fixed = true;
        out.latitude = latitude;
        out.longitude = longitude;
        wait.finish();
    });
    QTimer silence;
    silence.setSingleShot(true);
    QObject::connect(&silence, &QTimer::timeout, &context, [&] {
        if (!answered)
            wait.finish();
    });
    silence.start(timeouts_.answerMs);
    const forms::ModalWait::Outcome waited = wait.run();

    if (fixed) {
        out.result = Result::Captured;
    } else if (waited == forms::ModalWait::Outcome::Cancelled) {
        out.result = Result::Cancelled;
        out.message = QStringLiteral("The GPS reading was cancelled; nothing was changed");
    } else if (!answered) {
        out.result = Result::NoReceiver;
        out.message = notCommunicating(port);
    } else {
        out.result = Result::NoFix;
        out.message = QStringLiteral("The GPS Receiver on port %1 answers but has no position fix yet; nothing was "
                                     "changed. Try again where it has a clear view of the sky")
                          .arg(port);
    }
    return out;
}

} // namespace roads
