#include "roads/road_selection_screen.h"

#include "roads/road_selection.h"
#include "roads/road_selection_lookup.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "report/related_records.h"
#include "dbf/engine_error.h"

namespace roads {

namespace {

// The township table in the order the relation seeks by, and back as the township screen had
// it once the output is made.
class OrderGuard {
public:
    OrderGuard(data::Cursor& cursor, const QString& order)
        : cursor_(cursor), was_(cursor.order()), position_(cursor)
    {
        cursor_.setOrder(order);
    }
    ~OrderGuard() { cursor_.setOrder(was_); }

private:
    data::Cursor& cursor_;
    QString was_;
    report::CursorPositionGuard position_;
};

} // namespace

RoadSelectionScreen::RoadSelectionScreen(QWidget* parent, data::Workspace* workspace)
    : frame::ReportSelectionScreen(parent, workspace)
{
    setObjectName(QStringLiteral("RDMAST"));
    setWindowTitle(QStringLiteral("Road Master File Report Selection"));
    declareTable({QStringLiteral("rdmast"), QStringLiteral("rdmast"), QString(), QString()});
    declareTable({QStringLiteral("town"), QStringLiteral("town"), QStringLiteral("tunit"), QString()});

    declareRoadSelectionGlobals(globals());
    for (const RoadCriterion& c : roadCriteria())
        addRange(c.caption, c.lower, c.upper, c.entryWidth, c.status);
    addChoice(QStringLiteral("Report Order"), kRoadOrderVariable, roadReportOrders());
    addChoice(QStringLiteral("Report Type"), kRoadTypeVariable, roadReportTypes());
    addOutputControls({QStringLiteral("RDMAST"), true, true});

    setDispatcher([](forms::LookupContext& context) { poproadr().run(context); });
    resize(760, 520);
}

RoadSelectionScreen::~RoadSelectionScreen()
{
    finish();
}

void RoadSelectionScreen::releaseCriteria()
{
    releaseRoadSelectionGlobals(globals());
}

bool RoadSelectionScreen::runReport()
{
    const QString type = globals().text(kRoadTypeVariable);
    const QString order = globals().text(kRoadOrderVariable);
    try {
        data::Cursor& result = selectInto(QStringLiteral("rdmast"), roadTextCriteria(globals()),
                                          roadDateCriteria(globals()), roadReportSortKeys(type, order));
        ReportFileName = roadReportLayout(type, order);
        xlsout1.dataAlias = QStringLiteral("Mycursor");
        data::Cursor* town = workspace().find(QStringLiteral("town"));
        if (!town) {
            setReportData({&workspace(), &result, {}});
            return output();
        }
        OrderGuard guard(*town, QStringLiteral("tunit"));
        setReportData({&workspace(), &result, {{QStringLiteral("town"), QStringLiteral("twp")}}});
        return output();
    } catch (const dbf::EngineError& e) {
        reportFailure(QString::fromStdString(e.what()));
    }
    return false;
}

} // namespace roads
