#pragma once
// The crash screens' own kinds of control, as the screens' write path reads and shows them:
// the code picker, the day picker and the age spinner. A picker writes only what the user
// picked, so a stored code the list does not hold stays as it is until the user changes it.
// Adding them more than once adds them once.

namespace crashes {

void registerCrashEditors();

} // namespace crashes
