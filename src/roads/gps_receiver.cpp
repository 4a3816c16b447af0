#include "roads/gps_receiver.h"

#include <QGeoPositionInfo>
#include <QNmeaPositionInfoSource>
#include <QSerialPort>

namespace roads {

SerialGpsReceiver::SerialGpsReceiver(QObject* parent) : GpsReceiver(parent) {}

SerialGpsReceiver::~SerialGpsReceiver()
{
    close();
}

bool SerialGpsReceiver::holdsSentence(const QByteArray& bytes)
{
    // $ttsss,...*hh: the checksum is the XOR of every byte between "$" and "*".
    qsizetype from = bytes.indexOf('$');
    while (from >= 0) {
        const qsizetype star = bytes.indexOf('*', from);
        const qsizetype end = bytes.indexOf('\n', from);
        if (star < 0 || end < 0)
            return false;
        if (star < end && star + 2 < end && end - from < 100) {
            unsigned char sum = 0;
            for (qsizetype i = from + 1; i < star; ++i)
                sum ^= static_cast<unsigned char>(bytes.at(i));
            bool ok = false;
            const unsigned stated = bytes.mid(star + 1, 2).toUInt(&ok, 16);
            if (ok && stated == sum && star - from > 6)
                return true;
        }
        from = bytes.indexOf('$', from + 1);
    }
    return false;
}

bool SerialGpsReceiver::open(const QString& device, int baudRate, QString* error)
{
    close();
    answered_ = false;
    port_ = new QSerialPort(this);
    port_->setPortName(device);
    port_->setBaudRate(baudRate);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!port_->open(QIODevice::ReadOnly)) {
        if (error)
            *error = port_->errorString();
        delete port_;
        port_ = nullptr;
        return false;
    }
    // Connected before the NMEA source connects its own reader, so that the bytes are looked
    // at before the source takes them.
    connect(port_, &QSerialPort::readyRead, this, &SerialGpsReceiver::look);
    source_ = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode, this);
    source_->setDevice(port_);
    connect(source_, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
        const QGeoCoordinate at = info.coordinate();
        if (info.isValid() && at.isValid())
            emit fixed(at.latitude(), at.longitude());
    });
    source_->startUpdates();
    return true;
}

void SerialGpsReceiver::look()
{
    if (answered_ || !port_)
        return;
    if (holdsSentence(port_->peek(port_->bytesAvailable()))) {
        answered_ = true;
        emit answered();
    }
}

void SerialGpsReceiver::close()
{
    if (source_) {
        source_->stopUpdates();
        source_->setParent(nullptr);
        delete source_;
        source_ = nullptr;
    }
    if (port_) {
        port_->close();
        delete port_;
        port_ = nullptr;
    }
}

bool SerialGpsReceiver::isOpen() const
{
    return port_ && port_->isOpen();
}

} // namespace roads
