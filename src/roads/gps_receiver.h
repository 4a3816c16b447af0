#pragma once
// The GPS receiver on a serial port: opened on a device at a baud rate, it says once that the
// receiver answers (a well-formed NMEA 0183 sentence, its checksum right, arrived) and then
// passes on each position fix the receiver reports. SerialGpsReceiver reads the port with Qt
// SerialPort and the sentences with Qt Positioning's NMEA source; tests may give another.

#include <QObject>
#include <QString>

class QSerialPort;
class QNmeaPositionInfoSource;

namespace roads {

class GpsReceiver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False with `error` when the device cannot be opened; nothing is left open then.
    virtual bool open(const QString& device, int baudRate, QString* error) = 0;
    // Closes the device; nothing happens when it is not open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

signals:
    void answered();
    void fixed(double latitude, double longitude);
};

class SerialGpsReceiver : public GpsReceiver {
    Q_OBJECT
public:
    explicit SerialGpsReceiver(QObject* parent = nullptr);
    ~SerialGpsReceiver() override;

    bool open(const QString& device, int baudRate, QString* error) override;
    void close() override;
    bool isOpen() const override;

    // Whether `bytes` hold a whole NMEA sentence whose checksum is right.
    static bool holdsSentence(const QByteArray& bytes);

private:
    void look();

    QSerialPort* port_ = nullptr;
    QNmeaPositionInfoSource* source_ = nullptr;
    bool answered_ = false;
};

} // namespace roads
