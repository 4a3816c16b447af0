#pragma once
// The crash screens the menus open by id: "oh1", the crash entry screen.

namespace crashes {

// Registers the crash entry screen with the ScreenRegistry, so that its menu entry opens it.
void registerScreens();

} // namespace crashes
