#pragma once
// Where the GPS receiver is and how fast it talks, from the GPS defaults `gpsdeflt`:
// - only the first two characters of `portno` and of `baudrate` count, read as a number the
//   way an xBase VAL() reads them (leading blanks, a sign and digits; anything else ends the
//   number; nothing readable is 0): "3 " is 3, "12" is 12, "4800" is 48, "A1" is 0;
// - the port number n names the n-th serial port the platform lists (on Windows COMn, the
//   platform's own numbering), unless the setting cfgpsdev names the device itself;
// - the two-digit speed code stands for a baud rate: 12 1200, 24 2400, 48 4800, 96 9600,
//   19 19200, 38 38400, 57 57600, 11 115200 (each the first two digits of the rate). Any other
//   code is refused.

#include <QString>
#include <QStringList>
#include <optional>

namespace roads {

// The number formed by the first two characters of a text.
int leadingTwoCharacterNumber(const QString& text);
// The baud rate of a speed code; nullopt for a code the program does not know.
std::optional<int> baudRateOfSpeedCode(int code);
// The codes and rates for a notice: "48 (4800), 96 (9600), ...".
QString knownSpeedCodes();

struct GpsDevice {
    QString name;    // what the serial port opens; empty when the port number names none
    QString shown;   // the device as the user reads it in a notice
};
// The device of port `number`: `devicePath` (the cfgpsdev setting) when it is set, else the
// `number`-th of `listedPorts` (the platform's serial ports by name) counted from 1.
GpsDevice gpsDeviceOf(int number, const QString& devicePath, const QStringList& listedPorts);
// The platform's serial ports, sorted by name.
QStringList listedSerialPorts();

} // namespace roads
