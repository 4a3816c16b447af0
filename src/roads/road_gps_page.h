#pragma once
// The four buttons of the road section screen's "GPS" page: "Retrieve GPS FROM Location" and
// "Retrieve GPS TO Location" capture a point from the receiver (gps_capture.h) and then look
// up its address; "Retrieve FROM Location" and "Retrieve TO Location" look up the address of
// the point the record holds (reverse_geocoding.h). They work only while the screen adds or
// edits a section; what they did or what went wrong is said on the window's notice bar.

#include "roads/gps_capture.h"
#include "roads/reverse_geocoding.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class QPushButton;

namespace roads {

class GpsReceiver;
class RoadSectionScreen;

class RoadGpsPage : public QObject {
    Q_OBJECT
public:
    // `buttons`: GPS FROM, GPS TO, FROM address, TO address.
    RoadGpsPage(RoadSectionScreen& screen, QList<QPushButton*> buttons);
    ~RoadGpsPage() override;

    // In view mode the buttons take neither the focus nor a click.
    void setEditing(bool editing);

    void captureClicked(GpsPoint point);
    void addressClicked(GpsPoint point);

    // What the page is built from; tests replace them.
    struct Parts {
        std::function<std::unique_ptr<GpsReceiver>()> receiver;
        ReverseGeocoder::KeySource key;
        GpsCapture::Timeouts captureTimeouts;
        ReverseGeocoder::Limits geocodingLimits;
    };
    static Parts& parts();
    static void resetParts();

private:
    // Looks up the address of `point` and redraws; false with the reason said when nothing came.
    bool lookUp(GpsPoint point);

    RoadSectionScreen& screen_;
    QList<QPushButton*> buttons_;
    bool busy_ = false;
};

} // namespace roads
