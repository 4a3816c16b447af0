#pragma once
// A drop-down the user can only pick from, made read-only in view mode: read-only, it shows its
// value and opens no list, and keys other than Tab do not step through the entries. The mouse
// wheel never changes it, so scrolling a page cannot change a value by the way. Delete (or
// Backspace) clears what was picked, so a field once filled can be left blank again.

#include <QComboBox>

namespace crashes {

class PickOnlyComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    virtual void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Delete or Backspace while editable: the picker forgets its choice and says so.
    virtual void clearChoice() {}
    void wheelEvent(QWheelEvent* event) override;

private:
    bool readOnly_ = false;
};

} // namespace crashes
