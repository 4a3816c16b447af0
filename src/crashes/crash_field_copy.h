#pragma once
// Fields copied from one record's bytes into another's by name, as the crash file import
// carries a work record into a crash record: the bytes as they are where both fields have the
// same type and width, otherwise the value, cut (text) or left blank (a number) where it does
// not fit, and said so. And the second form's moves, unit 3 into unit A and unit 4 into unit B.

#include "dbf/codepage.h"
#include "dbf/field.h"
#include "dbf/table_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace crashes {

// ---- a field's bytes ----
QByteArray fieldBytes(const char* record, const dbf::FieldDef& f);
bool isBlank(const char* bytes, int size);
void writeBlank(char* record, const dbf::FieldDef& f);
// Text bytes left-aligned in the field; false when non-blank characters had to be cut.
bool writeTextBytes(char* record, const dbf::FieldDef& f, QByteArray text);
// The field's description in a table, nullptr when it has none of that name.
const dbf::FieldDef* fieldOf(const dbf::TableFile& table, const QString& name);

struct FieldCopy {
    const dbf::FieldDef* from = nullptr;   // null: write `fixed` (blank when empty)
    const dbf::FieldDef* to = nullptr;
    QByteArray fixed;
    bool bytes = false;                    // the same type and width: copied as they are
};

class Copier {
public:
    Copier(const dbf::CodePage& fromCp, const dbf::CodePage& toCp) : fromCp_(fromCp), toCp_(toCp) {}

    FieldCopy plan(const dbf::FieldDef* from, const dbf::FieldDef* to) const;
    // Writes the field; a value that does not fit is cut (text) or left blank (number), and
    // `faults` says so.
    void copy(const FieldCopy& c, const char* from, char* to, QStringList& faults) const;

private:
    const dbf::CodePage& fromCp_;
    const dbf::CodePage& toCp_;
};

// The fields of `from` into the fields of `to` with the same name and type; fields without a
// namesake are dropped on one side and stay empty on the other.
std::vector<FieldCopy> copiesByName(const dbf::TableFile& from, const dbf::TableFile& to, const Copier& copier);

// The second form's moves into the fields of `target` (the crash table, or the work table
// itself): `unitA` takes unit 3, `unitB` unit 4 with the non-motorist's unit type, and
// `unitBBlank` blanks unit B for a line without a fourth unit.
struct SecondFormCopies {
    std::vector<FieldCopy> unitA, unitB, unitBBlank;
};
SecondFormCopies secondFormCopies(const dbf::TableFile& work, const dbf::TableFile& target, const Copier& copier);

} // namespace crashes
