#include "frame/data_folder_resources.h"

#include "data/shipped_data.h"

namespace frame {

QString findResourcesFolder() { return data::shipped::folder(QString::fromLatin1(data::shipped::kResources)); }

} // namespace frame
