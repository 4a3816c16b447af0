#include "roads/road_section_duplicate.h"

#include "roads/value_helpers.h"

#include "data/cursor.h"

#include <vector>

namespace roads {

DuplicateResult duplicateRoadSection(data::Cursor& rdmast, int lockTimeoutMs)
{
    DuplicateResult result;
    if (rdmast.eof() || rdmast.bof()) {
        result.message = QStringLiteral("No road section to duplicate");
        return result;
    }
    const int64_t sourceRecno = rdmast.recno();
    const int recnumField = rdmast.fieldIndex(QStringLiteral("recnum"));
    result.sourceNumber = wholeNumber(rdmast.value(recnumField));

    const int fieldCount = int(rdmast.fields().size());
    std::vector<data::Value> values;
    values.reserve(fieldCount);
    for (int i = 0; i < fieldCount; ++i) values.push_back(rdmast.value(i));

    rdmast.appendBlank();
    for (int i = 0; i < fieldCount; ++i) {
        if (i == recnumField) continue;   // numbered below
        rdmast.setValue(i, values[i]);
    }
    const NumberingResult numbering = numberRoadSection(rdmast, lockTimeoutMs);
    if (numbering.outcome != NumberingResult::Outcome::Numbered) {
        if (rdmast.buffering() == data::Buffering::None) rdmast.deleteRecord(); // already in the file
        else rdmast.revert();
        rdmast.go(sourceRecno);
        result.message = numbering.message;
        return result;
    }
    result.ok = true;
    result.copyNumber = numbering.number;
    return result;
}

} // namespace roads
