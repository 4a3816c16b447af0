#pragma once
// A code-list picker: a drop-down of the codes of one OH-1 box, code and description side by
// side, from which the user can only pick. Its box comes from the name it is bound to: a crash
// field ("oh1.weather", by the whole name) or a criteria variable ("weatherb", by prefix); a
// name that names no box lists every row of every box. Closed, it shows the code.
//
// A stored code that the box's list lacks (an old code, "00" after an import) is shown as it is
// and handed back unchanged until the user picks another, so that looking at a record and
// storing it never changes what it held.
//
// A box for which the code lists hold no rows at all would leave its field impossible to fill,
// so its picker takes a typed code instead (digits, as wide as the field), until
// the office loads that box's rows into the code table.

#include "crashes/code_lists.h"

#include "crashes/pick_only_combo.h"

#include <optional>

class QStandardItemModel;
class QTableView;

namespace crashes {

class CodePicker : public PickOnlyComboBox {
    Q_OBJECT
public:
    enum class Binding { CrashField, CriteriaVariable };

    // `lists` must outlive the picker. An empty binding takes the default ("oh1.severe" for a
    // crash field, "severeb" for a criteria variable).
    CodePicker(const CodeLists& lists, Binding kind, const QString& binding, QWidget* parent = nullptr);

    const QString& binding() const { return binding_; }
    std::optional<int> box() const { return box_; }

    // Shows a stored value: its row when the box lists it, the value itself otherwise; blank
    // shows nothing. Clears the user-changed flag.
    void setCode(const QString& stored);
    // The code to store: the picked row's code, or the stored value exactly as it was given
    // while the user has picked nothing.
    QString code() const;
    // Whether the user picked a row since the last setCode().
    bool userChanged() const { return userChanged_; }
    // Whether the shown value is one the box does not list.
    bool showsUnlisted() const;
    // Lists the rows again, after the code lists were read anew; the shown value is kept.
    void refill();
    // Whether the box has no rows, so that the code is typed rather than picked.
    bool takesTypedCode() const { return typed_; }
    void setReadOnly(bool readOnly) override;
    void showPopup() override;

signals:
    // The user picked a row or cleared the choice (not emitted by setCode()).
    void codePicked(const QString& code);

protected:
    void clearChoice() override;

private:
    void fill();
    void setTyped(bool typed);
    int rowOf(const QString& code) const;

    const CodeLists& lists_;
    Binding kind_;
    QString binding_;
    std::optional<int> box_;
    QStandardItemModel* model_;
    QTableView* view_;
    QString stored_;          // as given to setCode(), trailing blanks included
    int unlistedRow_ = -1;
    bool userChanged_ = false;
    bool cleared_ = false;    // the user cleared the choice: the code is blank
    bool typed_ = false;
    int width_;               // the widest code the bound field holds
    bool zeroPadded_ = false; // a two-digit code field always held as "01", never "1"
};

} // namespace crashes
