#include "roads/town_selection_screen.h"

#include "roads/town_selection.h"
#include "roads/township_lookup.h"

#include "data/data_error.h"
#include "data/globals.h"
#include "dbf/dbf_error.h"
#include "dbf/engine_error.h"

namespace roads {

TownSelectionScreen::TownSelectionScreen(QWidget* parent, data::Workspace* workspace)
    : frame::ReportSelectionScreen(parent, workspace)
{
    setObjectName(QStringLiteral("TOWNSHIP"));
    setWindowTitle(QStringLiteral("Township Master File Report Selection"));
    declareTable({QStringLiteral("town"), QStringLiteral("town"), QString(), QString()});

    declareTownSelectionGlobals(globals());
    addRange(QStringLiteral("Township"), kTownLower, kTownUpper, 3, kTownStatus);
    addChoice(QStringLiteral("Report Order"), kTownOrderVariable, townReportOrders());
    addChoice(QStringLiteral("Report Type"), kTownTypeVariable, townReportTypes());
    addOutputControls({QStringLiteral("TOWNSHIP"), true, true});

    setDispatcher([](forms::LookupContext& context) { poptown().run(context); });
    resize(640, 320);
}

TownSelectionScreen::~TownSelectionScreen()
{
    finish();
}

void TownSelectionScreen::releaseCriteria()
{
    releaseTownSelectionGlobals(globals());
}

bool TownSelectionScreen::runReport()
{
    try {
        data::Cursor& result = selectInto(QStringLiteral("town"), {townCriterion(globals())}, {},
                                          townReportSortKeys(globals().text(kTownOrderVariable)));
        ReportFileName = townReportLayout(globals().text(kTownTypeVariable));
        xlsout1.dataAlias = QStringLiteral("Mycursor");
        setReportData({&workspace(), &result, {}});
        return output();
    } catch (const dbf::EngineError& e) {
        reportFailure(QString::fromStdString(e.what()));
    }
    return false;
}

} // namespace roads
