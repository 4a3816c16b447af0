#pragma once
// A window opens within the available area of its screen: never larger, never partly off it.
// Its fields scroll where the window is smaller than they need.

class QWidget;

namespace forms {

// Shrinks `window` to the available area of its screen (a margin left for the frame the
// window manager adds) and moves it onto that area.
void fitIntoAvailableArea(QWidget* window);

} // namespace forms
