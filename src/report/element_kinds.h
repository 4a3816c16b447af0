#pragma once
// Element kinds that other parts of the program add to the report engine (the crash graphs'
// chart element). A kind is registered by name; a layout element of that "type" is evaluated
// like a field (its "expr"), and its value is handed to the kind's painter when the page is
// drawn. A layout naming a kind that is not registered is refused when it is read, so a kind
// is registered with its part of the program, before any layout is read. Such an element
// takes "x", "y", "w", "h", "expr" and "printWhen"; it is laid out like a picture: moved
// down by a growing text above it, left out where its condition is false, never cut in two
// (it goes to the next page with its band). Nothing else in the engine names a kind.

#include "data/value.h"

#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace report {

// Paints one element of a custom kind into `rect` (device units) with the element's value.
using ElementPainter = std::function<void(QPainter& painter, const QRectF& rect, const data::Value& value)>;

class ElementKinds {
public:
    static ElementKinds& instance();

    // A second registration of the same name replaces the first. Names are compared without
    // regard to case; the built-in kinds cannot be replaced.
    void add(const QString& kind, ElementPainter painter);
    const ElementPainter* find(const QString& kind) const;

private:
    std::vector<std::pair<QString, ElementPainter>> kinds_;
};

} // namespace report
