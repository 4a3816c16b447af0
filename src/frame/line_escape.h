#pragma once
// One value per line in the program's small text files (the settings file, the error log):
// a tab, a line break or any other control character inside a value is written as %XX, and
// "%" itself as %25, so every record stays on one line and every value reads back exactly.
// Backslashes, blanks and all other text are written as they are, so a folder such as
// "F:\ROADS\DATA\" stays readable in the file.

#include <QString>
#include <optional>

namespace frame {

QString escapeLineValue(const QString& value);
// nullopt when a "%" is not followed by two hexadecimal digits.
std::optional<QString> unescapeLineValue(const QString& text);

} // namespace frame
