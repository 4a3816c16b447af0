#pragma once
// hxroad: the road section screen (form object RDMAST1). One road section of `rdmast` at a time
// on three pages of the page frame `hxframe1`: "Road Section" (every field of the section),
// "History" (the section's dated history rows in the grid Roaddet1) and "GPS" (the two GPS
// points and their street addresses).
//
// What it adds to the entry screen frame:
// - a new section is numbered (getrdrec) as soon as it is begun, under the road table's header
//   lock, so two users never get one number; the number is in the file from then on, so a new
//   section that is reverted (or left unstored when the screen closes) is marked deleted and its
//   number stays out of use;
// - Add clears the road table's filter (never its order) and keeps the browse filter store's
//   road row in step (savefilt); a store that is refused stays in edit mode with a notice;
// - revert drops the pending changes of this screen's own tables only (road sections and
//   history), never those of another screen sharing the set of open tables;
// - "Create Duplicate Record" (right-click on the screen, the page frame or the surface of the
//   "Road Section" or "History" page) copies the section, memos included, under a number of
//   its own;
// - the history grid's menu adds, removes and duplicates rows of the current section only, each
//   stored at once; the grid's column order and widths are kept in ROADGRID;
// - "Pct Truck Traffic" refuses values above 100.
// - the GPS page's buttons capture points and look up their addresses (road_gps_page.h).
// Browse opens the road browse/filter dialog and takes the section it ended on as the screen's
// record.

#include "forms/entry_screen.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace roads {

class RoadDetailGrid;
class RoadHistory;
class RoadGpsPage;
class RoadHistoryModel;

class RoadSectionScreen : public forms::EntryScreen {
    Q_OBJECT
public:
    enum Page { SectionPage = 0, HistoryPage = 1, GpsPage = 2 };

    explicit RoadSectionScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~RoadSectionScreen() override;

    QTabWidget* pages() const { return pages_; }
    RoadDetailGrid* grid() const { return grid_; }
    RoadHistoryModel* historyModel() const { return model_.get(); }
    QList<QPushButton*> gpsButtons() const { return gpsButtons_; }

    // The screen values the history grid relies on.
    int64_t headrec() const { return headrec_; }
    int64_t detrec() const { return detrec_; }
    int64_t currec() const { return currec_; }
    int origrec() const { return origrec_; }

    // The screen's versions of the bar's buttons.
    void addClicked() override;
    void editClicked() override;
    void moveClicked(const QString& direction) override;
    void browse() override;
    void positioncursor() override;

    // "Create Duplicate Record" (entry 1 of the screen menu).
    void gridpop1(int entry);
    // The history grid's menu: 1 add, 2 remove, 3 duplicate.
    void gridpop(int entry);
    // The grid's layout memory: write ROADGRID / read it and apply it (the design layout when
    // the file is missing or damaged).
    void gridsave();
    void gridorder();

    void redraw() override;

    // For the GPS page: what is being typed is written back first; the road table is selected
    // again.
    RoadGpsPage* gpsPage() const { return gpsPage_; }
    void writeBackFocused();
    void selectRoadSections() { selectRoadTable(); }

    inline static const QString kReturning = QStringLiteral("returning");
    inline static const QString kPercentTooHigh = QStringLiteral("PERCENTAGE SHOULD BE 100 OR LESS");
    inline static const QString kDuplicateEntry = QStringLiteral("Create Duplicate Record");
    inline static const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete this record?");
    inline static const QString kDeleteTitle = QStringLiteral("Delete Warning");
    // The history grid's menu, entries 1 to 3.
    static QStringList gridMenuEntries();

protected:
    // Pops up a menu of `entries` (those whose `enabled` is false shown greyed) at `globalPos`
    // and answers the chosen entry's number (1-based), 0 when none was chosen. Tests replace it.
    virtual int popUpMenu(const QStringList& entries, const QList<bool>& enabled, const QPoint& globalPos);

    void afterLoad() override;
    // The steps the navigation bar runs around Add, Store and Revert.
    bool beforeAppend() override;
    QStringList storedTogether() const override;
    bool beforeStore() override;
    void afterStore() override;
    void afterRevert() override;
    QString lookupTargetOf(QWidget* focused) const override;
    bool isLookupControl(QWidget* focused) const override;
    void afterLookup(QWidget* focused) override;
    void lookupKey() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QString closeQuestion() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    // The "Road Section" page's fields in three columns side by side, or on a window too
    // narrow for that in two, the third under the second.
    void arrangeSectionPage(bool narrow);
    void pageChanged(int index);
    void showGridMenu(const QPoint& globalPos);
    // Whether a right-click on `widget` (nullptr: the screen itself) offers the duplicate menu:
    // the screen's, the page frame's and the first two pages' surfaces, never a control.
    bool offersDuplicateMenu(QWidget* widget) const;
    // Whether a widget lies inside the history grid (the grid, its viewport, a cell editor).
    bool inGrid(const QWidget* widget) const;
    // The truck percentage typed above 100: notice, the stored value shown again, and the focus
    // kept in the field. True when it refused.
    bool refuseTruckPercentOverLimit();
    // Numbers the current section when its number is 0; false with a notice when it cannot.
    bool numberCurrentSection();
    // The store steps at once, without leaving the mode (the history grid's row actions, the
    // duplicate); false with a notice when refused.
    bool storeScreenTables();
    // Reverts this screen's own tables through the steps; a new section that was numbered and
    // never stored is marked deleted.
    void revertScreenTables();
    void refreshHistory();
    void keepDisplayOnly();
    void selectRoadTable();
    int64_t currentSectionNumber() const;

    QTabWidget* pages_ = nullptr;
    // What stands where on the "Road Section" page, for laying it out anew.
    struct SectionPageLayout {
        struct Row {
            QLabel* label;
            QWidget* field;
        };
        QGridLayout* grid = nullptr;
        QList<Row> columns[3]; // where the road is; the road itself; inspection, money, numbers
        QWidget* number = nullptr;
        QLabel* locationLabel = nullptr;
        QWidget* from[2] = {}; // caption and field
        QWidget* to[2] = {};
        QLabel* notesLabel = nullptr;
        QWidget* notes = nullptr;
    } sectionPage_;
    RoadDetailGrid* grid_ = nullptr;
    std::unique_ptr<RoadHistory> history_;
    std::unique_ptr<RoadHistoryModel> model_;
    QList<QPushButton*> gpsButtons_;
    QList<QPointer<QWidget>> displayOnly_;
    QList<QLineEdit*> groupedNumbers_;
    QLineEdit* truckPct_ = nullptr;
    RoadGpsPage* gpsPage_ = nullptr;
    int currentPage_ = SectionPage;
    bool historyEntered_ = false;

    int64_t headrec_ = 0;
    int64_t detrec_ = 0;
    int64_t currec_ = 0;
    int origrec_ = 0;
    // The record of a section begun with Add that has been numbered (and so written) but not
    // yet stored by the user: reverting it marks it deleted. 0 when there is none.
    int64_t unstoredNewSection_ = 0;
};

} // namespace roads
