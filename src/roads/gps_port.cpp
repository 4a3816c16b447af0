#include "roads/gps_port.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace roads {

namespace {

struct SpeedCode {
    int code;
    int baud;
};
constexpr SpeedCode kSpeeds[] = {{12, 1200},  {24, 2400},  {48, 4800},  {96, 9600},
                                 {19, 19200}, {38, 38400}, {57, 57600}, {11, 115200}};

} // namespace

int leadingTwoCharacterNumber(const QString& text)
{
    const QString head = text.left(2);
    qsizetype at = 0;
    while (at < head.size() && head.at(at) == QLatin1Char(' '))
        ++at;
    int sign = 1;
    if (at < head.size() && (head.at(at) == QLatin1Char('-') || head.at(at) == QLatin1Char('+'))) {
        sign = head.at(at) == QLatin1Char('-') ? -1 : 1;
        ++at;
    }
    int value = 0;
    for (; at < head.size() && head.at(at).isDigit() && head.at(at).unicode() < 128; ++at)
        value = value * 10 + head.at(at).digitValue();
    return sign * value;
}

std::optional<int> baudRateOfSpeedCode(int code)
{
    for (const SpeedCode& s : kSpeeds)
        if (s.code == code)
            return s.baud;
    return std::nullopt;
}

QString knownSpeedCodes()
{
    QStringList parts;
    for (const SpeedCode& s : kSpeeds)
        parts << QStringLiteral("%1 (%2)").arg(s.code).arg(s.baud);
    return parts.join(QStringLiteral(", "));
}

GpsDevice gpsDeviceOf(int number, const QString& devicePath, const QStringList& listedPorts)
{
    const QString path = devicePath.trimmed();
    if (!path.isEmpty())
        return {path, path};
#ifdef Q_OS_WIN
    Q_UNUSED(listedPorts);
    if (number < 1 || number > 255)
        return {};
    const QString com = QStringLiteral("COM%1").arg(number);
    return {com, com};
#else
    if (number < 1 || number > listedPorts.size())
        return {};
    const QString name = listedPorts.at(number - 1);
    return {name, name};
#endif
}

QStringList listedSerialPorts()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace roads
