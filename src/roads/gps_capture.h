#pragma once
// A GPS capture into one point of the current road section (the "Retrieve GPS FROM/TO
// Location" buttons), below the screen:
// 1. port and speed from the first row of `gpsdeflt` (gps_port.h); an unknown speed code, or
//    no row at all, is refused with a notice;
// 2. the receiver is opened and given a few seconds to answer, then a bounded time to report a
//    fix, in a modal wait with Cancel;
// 3. with a fix: "GPS Receiver detected on port" and the latitude and longitude are shown (each
//    for a second), the section's inspection date becomes cfsysdate, its notes get the stamp
//    " GPS FROM COORDINATES ADDED " and the date, and the point takes the coordinates.
// A port that cannot be opened, a receiver that answers nothing, one without a fix and a
// cancelled wait change nothing in the record, and a notice says which it was. The port is
// closed on every path.

#include <QString>

class QWidget;

namespace data {
class Cursor;
class Workspace;
} // namespace data

namespace roads {

class GpsReceiver;

enum class GpsPoint { From, To };

struct GpsCaptureOutcome {
    enum class Result { Captured, NoSettings, PortNotOpened, NoReceiver, NoFix, Cancelled };
    Result result = Result::NoSettings;
    QString message;  // the notice of a failure
    double latitude = 0;
    double longitude = 0;
    bool captured() const { return result == Result::Captured; }
};

class GpsCapture {
public:
    struct Timeouts {
        int answerMs = 3000;  // for the first sentence
        int fixMs = 10000;    // for a fix, counted from the opening
        int noticeMs = 1000;  // each timed notice holds the capture this long
    };

    GpsCapture(data::Workspace& workspace, GpsReceiver& receiver, Timeouts timeouts);

    // Captures into `point` of the current record of `rdmast`; `parent` owns the wait.
    GpsCaptureOutcome capture(GpsPoint point, data::Cursor& rdmast, QWidget* parent);

    // "GPS Receiver not communicating on port        3 Check System Variables" and the others.
    static QString notCommunicating(int port);
    static QString detected(int port);
    static QString position(double latitude, double longitude);

private:
    GpsCaptureOutcome read(int port, QWidget* parent);

    data::Workspace& workspace_;
    GpsReceiver& receiver_;
    Timeouts timeouts_;
};

} // namespace roads
