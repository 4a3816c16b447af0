#pragma once
// The program's traffic icon, drawn rather than shipped as a picture file.

#include <QIcon>

namespace frame {

QIcon trafficIcon();

} // namespace frame
