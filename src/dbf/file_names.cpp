#include "dbf/file_names.h"

#include <system_error>

namespace dbf::detail {

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::filesystem::path findIgnoringCase(const std::filesystem::path& dir, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = dir.empty() ? fs::path(".") : dir;
    fs::path exact = dir / name;
    if (fs::exists(exact, ec))
        return exact;
    const std::string wanted = lowerAscii(name);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (lowerAscii(entry) == wanted)
            return dir / entry;
    }
    return {};
}

std::filesystem::path companionFile(const std::filesystem::path& tablePath, const std::string& ext) {
    return findIgnoringCase(tablePath.parent_path(), tablePath.stem().string() + ext);
}

} // namespace dbf::detail
