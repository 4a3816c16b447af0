#pragma once
// The crash entry screen `oh1` (form object `oh1form`, "Ohio Traffic Crash Report"): one OH-1
// form at a time over four pages, in a set of open tables of its own (the crash table in date
// order, the townships, the code lists read-only and the road sections held open), with the
// record navigation bar, look-ups on F5 and F10 through `nrxhpop`, a code-list picker on every
// coded field, the fields that fill others as the user leaves them, and "Duplicate Record",
// which starts the next form of the report.
//
// Every typed value is checked against its field before it is stored (an age of 1000, a
// distance past its width, a date that does not exist): refused with a notice naming the field
// and its limit, and the field shows the stored value again. A stored value that a list or
// spinner could not offer (an old code, an imported day "XYZ", an age of 1500) is shown as it
// is and stored unchanged unless the user changes it.

#include "crashes/code_lists.h"
#include "crashes/stored_filter_hook.h"

#include "forms/entry_screen.h"

#include <QHash>
#include <memory>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace crashes {

struct CrashField;
class MailButton;

class CrashEntryScreen : public forms::EntryScreen {
    Q_OBJECT
public:
    // `workspace`: the set the screen works in; a set of its own when not given (tests give one
    // to look inside).
    explicit CrashEntryScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~CrashEntryScreen() override;

    // The name of the screen's main table.
    inline static const QString calias = QStringLiteral("OH1");

    QTabWidget* hxframe1() const { return pages_; }
    QPushButton* duplicateButton() const { return duplicate_; }
    MailButton* mailButton() const { return mail_; }
    const CodeLists& codeLists() const { return codes_; }
    // The control of a crash field ("weather" -> WEATHER1); the first one when a field stands
    // on two pages.
    QWidget* fieldControl(const QString& field) const;

    // "Duplicate Record": the next form of the current report, left in add mode. Refused in
    // edit and add mode, and where there is no form to copy.
    void duplicateRecord();

    void positioncursor() override;
    void browse() override;
    void addClicked() override;
    void redraw() override;
    void lookupKey() override;
    void f10key() override;

    // Stores what the control shows into its field, after the field's checks; false when the
    // value was refused (with a notice). Then runs the field's leaving rule.
    bool leaveField(QWidget* control);

protected:
    void afterLoad() override;
    // Forms of a report count from 1: a record begun with Add is the report's first form until
    // the user says otherwise (the next forms come from Duplicate Record, which numbers its own).
    void afterAppend() override;
    void fieldCommitted(QWidget* control) override;
    void changeEvent(QEvent* event) override;
    QString closeQuestion() const override;

private:
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildNotesPage();
    // Page 2 with its persons and tests side by side, or on a window too narrow for that, the
    // tests under the persons.
    void arrangePage2(bool narrow);
    // Page 3 with the four slots side by side, or on a window too narrow for that, slots A and
    // B above C and D; Tab goes along each row of a block before the next row.
    void arrangePage3(bool narrow);
    QWidget* reportNumberBanner(QWidget* page);
    // Creates, names and binds the control of a field, with its own checks and leaving rule.
    QWidget* control(const QString& field, QWidget* parent);
    QWidget* pickerWithDescription(const QString& field, QWidget* parent);
    void showSpecialControls();
    void runLeavingRule(const CrashField& field);
    void reapplyStoredFilter();
    void refreshBrowseButton();

    std::unique_ptr<data::Workspace> ownWorkspace_;
    CodeLists codes_;
    StoredFilterHook storedFilter_;
    QTabWidget* pages_ = nullptr;
    QPushButton* duplicate_ = nullptr;
    // What stands where under page 2's units, for laying it out anew.
    struct PersonsLayout {
        QGridLayout* grid = nullptr;
        QWidget* persons[2] = {};
        QWidget* tests = nullptr;
    } page2_;
    // What stands where among page 3's slots, for laying them out anew.
    struct SlotsLayout {
        QGridLayout* slotGrid = nullptr;
        QGridLayout* units = nullptr;
        QLabel* headings[4] = {};
        QLabel* captions[2][5] = {}; // the second set heads slots C and D when they stand below
        QWidget* cells[5][4] = {};   // each slot's picker with its description, by row
        QWidget* pickers[5][4] = {};
    } page3_;
    MailButton* mail_ = nullptr;
    QList<QLineEdit*> reportBanners_;
    QHash<QWidget*, const CrashField*> fieldOf_;
    QHash<QString, QWidget*> controlOf_;
    bool inLeavingRule_ = false;
    bool duplicating_ = false;
};

} // namespace crashes
