#pragma once
// A window opens within the available area of its screen: never larger, never partly off it.
// Its fields scroll where the window is smaller than they need, downwards only: a screen whose
// columns stand side by side lays them out anew, narrower, where the window cannot hold them.

#include <functional>

class QWidget;

namespace forms {

// Shrinks `window` to the available area of its screen (a margin left for the frame the
// window manager adds) and moves it onto that area.
void fitIntoAvailableArea(QWidget* window);

// Keeps `content`, the widget of a scrolling area, from scrolling sideways: while the width the
// area gives it holds what the wide layout needs, `arrange(false)` lays the fields out wide;
// where it does not, `arrange(true)` lays them out in the narrow way (fewer columns, longer).
// The content is laid out wide when this is called; it follows the area's width from then on.
void narrowWhereTooWide(QWidget* content, std::function<void(bool narrow)> arrange);

} // namespace forms
