#pragma once
// The geocoding service's access key: from the system keychain (service "roadoffice", entry
// "geocoding-key") or, where none is kept there, the environment variable
// ROADOFFICE_GEOCODING_KEY. It is never written to the settings file, a log or a notice.

#include <QString>
#include <optional>

namespace roads {

std::optional<QString> geocodingKey();

} // namespace roads
