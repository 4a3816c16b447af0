#pragma once
// A drop-down the user can only pick from, made read-only in view mode: read-only, it shows its
// value and opens no list, and keys other than Tab do not step through the entries. The mouse
// wheel never changes it, so scrolling a page cannot change a value by the way.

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
    void wheelEvent(QWheelEvent* event) override;

private:
    bool readOnly_ = false;
};

} // namespace crashes
