#pragma once
// The crash records, registered once: the crash and code list tables and the Crashes menu
// with the crash entry screen ("oh1"), the crash file import ("impoh1") and the crash screens
// still to be built (their entries stay disabled): the crash report and graph selections and
// the day-of-week graph.

namespace crashes {

void registerCrashRecords();

} // namespace crashes
