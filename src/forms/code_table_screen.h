#pragma once
// The entry screen of a code table: a code, its description and free notes, one row at a time
// on the entry screen frame. It has no lookup: F5 does nothing in any mode and no field answers
// a right-click. Code tables differ only in the form a CodeTableForm describes, which each
// subsystem declares for its own tables.

#include "forms/entry_screen.h"

namespace forms {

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

class CodeTableScreen : public EntryScreen {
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

} // namespace forms
