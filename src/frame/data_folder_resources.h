#pragma once
// The folder of the data that ships with the program (seed files of the code tables, the help
// topics, the crash file layout): "resources" by the shipped-data rule (data::shipped). Empty
// when the program has none.

#include <QString>

namespace frame {

QString findResourcesFolder();

} // namespace frame
