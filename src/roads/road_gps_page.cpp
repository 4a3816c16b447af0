#include "roads/road_gps_page.h"

#include "roads/geocoding_key.h"
#include "roads/gps_receiver.h"
#include "roads/hxroad.h"

#include "data/workspace.h"
#include "forms/notices.h"
#include "forms/record_navigation.h"

#include <QPushButton>

namespace roads {

namespace {

RoadGpsPage::Parts defaultParts()
{
    RoadGpsPage::Parts p;
    p.receiver = [] { return std::make_unique<SerialGpsReceiver>(); };
    p.key = [] { return geocodingKey(); };
    return p;
}

} // namespace

RoadGpsPage::Parts& RoadGpsPage::parts()
{
    static Parts p = defaultParts();
    return p;
}

void RoadGpsPage::resetParts()
{
    parts() = defaultParts();
}

RoadGpsPage::RoadGpsPage(RoadSectionScreen& screen, QList<QPushButton*> buttons)
    : QObject(&screen), screen_(screen), buttons_(std::move(buttons))
{
    if (buttons_.size() == 4) {
        connect(buttons_[0], &QPushButton::clicked, this, [this] { captureClicked(GpsPoint::From); });
        connect(buttons_[1], &QPushButton::clicked, this, [this] { captureClicked(GpsPoint::To); });
        connect(buttons_[2], &QPushButton::clicked, this, [this] { addressClicked(GpsPoint::From); });
        connect(buttons_[3], &QPushButton::clicked, this, [this] { addressClicked(GpsPoint::To); });
    }
    setEditing(false);
}

RoadGpsPage::~RoadGpsPage() = default;

void RoadGpsPage::setEditing(bool editing)
{
    for (QPushButton* b : buttons_)
        b->setEnabled(editing);
}

void RoadGpsPage::captureClicked(GpsPoint point)
{
    data::Cursor* rdmast = screen_.navigation().cursor();
    if (busy_ || !screen_.navigation().editing() || !rdmast)
        return;
    busy_ = true;
    screen_.writeBackFocused();
    std::unique_ptr<GpsReceiver> receiver = parts().receiver();
    GpsCapture capture(screen_.workspace(), *receiver, parts().captureTimeouts);
    const GpsCaptureOutcome outcome = capture.capture(point, *rdmast, &screen_);
    receiver.reset();
    screen_.selectRoadSections();
    if (!outcome.captured()) {
        forms::Notices::instance().show(outcome.message);
        busy_ = false;
        return;
    }
    screen_.redraw();
    if (lookUp(point))
        forms::Notices::instance().show(QStringLiteral("The %1 point and its address were taken from the GPS receiver")
                                            .arg(point == GpsPoint::From ? QStringLiteral("FROM") : QStringLiteral("TO")));
    busy_ = false;
}

void RoadGpsPage::addressClicked(GpsPoint point)
{
    if (busy_ || !screen_.navigation().editing() || !screen_.navigation().cursor())
        return;
    busy_ = true;
    screen_.writeBackFocused();
    screen_.selectRoadSections();
    if (lookUp(point))
        forms::Notices::instance().show(QStringLiteral("The address of the %1 point was looked up")
                                            .arg(point == GpsPoint::From ? QStringLiteral("FROM") : QStringLiteral("TO")));
    busy_ = false;
}

bool RoadGpsPage::lookUp(GpsPoint point)
{
    data::Cursor* rdmast = screen_.navigation().cursor();
    if (!rdmast)
        return false;
    ReverseGeocoder geocoder(screen_.globals(), parts().key, parts().geocodingLimits);
    const GeocodingOutcome outcome = geocoder.run(point, *rdmast, screen_.workspace().exact(), &screen_);
    screen_.selectRoadSections();
    screen_.redraw();
    if (!outcome.written()) {
        forms::Notices::instance().show(outcome.message);
        return false;
    }
    return true;
}

} // namespace roads
