#pragma once
// One line of the state's crash file as a record of the work table `impoh1`: the line's
// characters fall into the layout's columns one after the other; number and date columns
// are read strictly (what is not a number or a date is left blank and told); then the fields
// the import fills itself: the crash date from MMDDYYYY, form number 1, the day from the day
// digit (or, when that is no digit 1 to 7, from the date), the report number, road name, city
// and reference without leading blanks, the route from the first route column that is not
// blank, and a blank road name from the route.

#include "crashes/crash_field_copy.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace crashes {

class CrashFileLayout;

class WorkRecordBuilder {
public:
    // `work` is the work table made from `layout`.
    WorkRecordBuilder(const dbf::TableFile& work, const CrashFileLayout& layout);

    struct Units {
        bool third = false;    // `unit_c`, `type_c` or an age above 0
        bool fourth = false;   // any unit-4 column
    };
    // Fills `record` (a blank work record) from `line`; what could not be read whole goes
    // into `faults`, one sentence each.
    Units build(const QByteArray& line, char* record, QStringList& faults) const;

private:
    const dbf::CodePage& cp_;
    int lineWidth_;
    Copier copier_;
    const dbf::FieldDef *impdate_, *impday_, *oh1date_, *hpreccnt_, *oh1day_, *route_, *route1_, *route2_,
        *roadname_;
    std::vector<const dbf::FieldDef*> trimmed_, thirdUnit_, fourthUnit_, numbers_, dates_;
};

} // namespace crashes
