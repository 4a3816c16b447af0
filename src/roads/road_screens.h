#pragma once
// The road section screen, registered for the menus under the id "hxroad". The program calls
// this once at start-up, beside the other subsystems' registrations.

namespace roads {

void registerScreens();

} // namespace roads
