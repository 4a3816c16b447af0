#pragma once
// What the navigation menu and toolbar move: a screen with a current record implements this,
// and the shell's First/Previous/Next/Last commands act on the active one.

class QWidget;

namespace frame {

class RecordNavigation {
public:
    virtual ~RecordNavigation() = default;
    virtual void goFirst() = 0;
    virtual void goPrevious() = 0;
    virtual void goNext() = 0;
    virtual void goLast() = 0;
};

// The navigation of `widget` or of the first of its parents that has one; nullptr when none.
RecordNavigation* findRecordNavigation(QWidget* widget);

} // namespace frame
