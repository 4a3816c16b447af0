#include "frame/markers.h"

#include "data/paths.h"

namespace frame {

QString markerFileName(Marker marker)
{
    switch (marker) {
    case Marker::Nopic: return QStringLiteral("nopic");
    case Marker::Maxk: return QStringLiteral("maxk");
    case Marker::Capslock: return QStringLiteral("capslock");
    case Marker::Rightj: return QStringLiteral("rightj");
    case Marker::Rightb: return QStringLiteral("rightb");
    case Marker::Ursko: return QStringLiteral("ursko");
    }
    return {};
}

QString markerPath(Marker marker, const data::Globals& globals)
{
    const QString name = markerFileName(marker);
    switch (marker) {
    case Marker::Nopic:
        return name;
    case Marker::Maxk:
    case Marker::Capslock:
        return data::paths::programPath(globals, name);
    case Marker::Rightj:
    case Marker::Rightb:
    case Marker::Ursko:
        return data::paths::customerMarkerPath(globals, name);
    }
    return name;
}

bool markerPresent(Marker marker, const data::Globals& globals)
{
    return data::paths::fileExists(markerPath(marker, globals));
}

} // namespace frame
