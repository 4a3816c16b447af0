#pragma once
// The entry screens of the two code tables, road classes (`rdclass`) and surface types
// (`rdtype`): a code, its description and free notes, one row at a time on the entry screen
// frame. They have no lookup: F5 does nothing in any mode and no field answers a right-click.
// The two differ only in the form described by a CodeTableForm; rdclassForm() is the class
// table's, rdtypeForm() (rdtype_screen.h) the surface types'.

#include "forms/entry_screen.h"

namespace roads {

struct CodeTableForm {
    QString objectName;  // "RDCLASS"
    QString title;       // window title
    QString heading;     // Label1
    QString table;       // alias and file
    QString order;       // record order of the screen; empty: as stored
    QString codeField;   // "class"
    QString codeLabel;   // "Class Code:"
    QString codeControl; // object name of the code field, where the cursor goes after Add and Edit
    QString closeQuestion; // asked when the screen closes in edit or add mode
};

CodeTableForm rdclassForm();

class CodeTableScreen : public forms::EntryScreen {
    Q_OBJECT
public:
    explicit CodeTableScreen(const CodeTableForm& form, QWidget* parent = nullptr,
                             data::Workspace* workspace = nullptr);

    const CodeTableForm& form() const { return form_; }
    void positioncursor() override;

protected:
    QString closeQuestion() const override;

private:
    CodeTableForm form_;
};

} // namespace roads
