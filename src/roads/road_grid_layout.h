#pragma once
// ROADGRID: the remembered column order and widths of the road history grid, kept in the
// current folder as twelve named numbers, one "name=value" line each:
//   rdgridO1..rdgridO6  display position (1..6) of Column1..Column6
//   rdgridW1..rdgridW6  width of Column1..Column6, in device-independent pixels
// A file that is missing, unreadable or damaged (a name missing, a value that is not a
// number, positions that are not 1..6 each once, a width out of range) is not applied: the
// grid keeps its design layout.

#include <QString>
#include <array>
#include <optional>

namespace roads {

struct RoadGridLayout {
    static constexpr int kColumns = 6;
    static constexpr int kMinWidth = 10;
    static constexpr int kMaxWidth = 2000;

    std::array<int, kColumns> order{};  // display position of each design column, 1-based
    std::array<int, kColumns> width{};

    bool isValid() const;
    friend bool operator==(const RoadGridLayout&, const RoadGridLayout&) = default;
};

// The file in the current folder.
QString roadGridLayoutPath();

// nullopt when the file is missing or damaged; `problem` (if given) then says why.
std::optional<RoadGridLayout> loadRoadGridLayout(const QString& path, QString* problem = nullptr);
// Replaces any earlier file whole (written beside it and renamed). False with `problem` when
// it cannot be written, or when the layout is not valid.
bool saveRoadGridLayout(const QString& path, const RoadGridLayout& layout, QString* problem = nullptr);

} // namespace roads
