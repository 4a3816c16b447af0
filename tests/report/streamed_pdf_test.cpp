// A report painted into its PDF page by page as it is laid out: the same pages as the report
// laid out whole, the progress told over both passes, and a run stopped by the user or by a
// fault in the data leaving no file behind and an older file of that name as it was.

#include "report_fixture.h"

#include "report/pdf_output.h"
#include "report/report_error.h"

#include <QFileInfo>

using namespace reporttest;
using report::ReportError;

namespace {

class StreamedPdfTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        std::vector<Road> roads;
        keep_.reserve(90);
        for (int i = 1; i <= 90; ++i) {
            keep_.push_back(QStringLiteral("Township Road %1").arg(i).toUtf8());
            roads.push_back({"T-1", keep_.back().constData(), i <= 50 ? "A01" : "B02", "0.750"});
        }
        cursor_ = &openRoads(roads);
        const QJsonObject o{
            {"title", "Road Master File"},
            {"groups", QJsonArray{QJsonObject{{"name", "twp"}, {"expr", "twp"}, {"repeatHeader", true},
                                              {"header", band(8, {fieldAt(0, 1, "'Township ' + twp")})}}}},
            {"bands",
             QJsonObject{{"pageHeader", band(12, {fieldAt(0, 0, "cfcompany", 120), textAt(0, 6, "Road Master File")})},
                         {"detail", band(8, {fieldAt(0, 0, "TRIM(roadname)", 80), fieldAt(90, 0, "length", 30)})},
                         {"pageFooter", band(8, {fieldAt(0, 0, "'Page ' + LTRIM(STR(_pageno)) + ' of ' + "
                                                               "LTRIM(STR(_pagetotal))")})}}}};
        layout_ = report::LayoutReader::read(QJsonDocument(o).toJson(), QStringLiteral("roads"), layoutFolder());
    }

    report::ReportSource source() { return {&ws(), cursor_, {}}; }

    std::vector<QByteArray> keep_;
    data::Cursor* cursor_ = nullptr;
    report::Layout layout_;
};

TEST_F(StreamedPdfTest, PaintsTheSamePagesAsTheWholeReportAndTellsTheProgressOfBothPasses)
{
    const QString whole = pathIn(QStringLiteral("WHOLE.pdf"));
    const report::Document doc = report::Paginator::run(layout_, source());
    report::writePdf(doc, pdfOptions(whole));

    const QString streamed = pathIn(QStringLiteral("STREAMED.pdf"));
    std::vector<std::pair<int64_t, int64_t>> told;
    const int pages = report::writePdf(layout_, source(), pdfOptions(streamed),
                                       [&](int64_t done, int64_t total) { told.emplace_back(done, total); });
    ASSERT_GE(doc.pageCount(), 3);
    EXPECT_EQ(pages, doc.pageCount());
    EXPECT_EQ(pdfInfo(streamed, QStringLiteral("Pages")), QString::number(pages));
    EXPECT_EQ(pdfInfo(streamed, QStringLiteral("Creator")), QStringLiteral("Halvorn County Engineer"));
    EXPECT_EQ(pdfInfo(streamed, QStringLiteral("Subject")), QStringLiteral("Pdf Output"));
    EXPECT_EQ(pdfInfo(streamed, QStringLiteral("Title")), QStringLiteral("Road Master File"));
    for (int p = 1; p <= pages; ++p)
        EXPECT_EQ(pdfText(streamed, p), pdfText(whole, p)) << p;
    EXPECT_TRUE(pdfText(streamed, pages).contains(QStringLiteral("Page %1 of %1").arg(pages)));

    // One count over both passes (the first only counts the pages), rising to its end.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), (std::pair<int64_t, int64_t>{180, 180}));
    for (size_t i = 1; i < told.size(); ++i)
        EXPECT_GT(told[i].first, told[i - 1].first);
}

TEST_F(StreamedPdfTest, AStoppedRunLeavesNoFileAndKeepsTheOlderOne)
{
    const QString target = pathIn(QStringLiteral("RDMAST.pdf"));
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older);
        if (older)
            writeText(target, "the older report");
        // Stopped by the user in the pass that paints, after some pages were painted.
        auto cancel = [](int64_t done, int64_t total) {
            if (done > total * 3 / 4)
                throw ReportError(ReportError::Kind::Cancelled, QStringLiteral("stopped"));
        };
        try {
            report::writePdf(layout_, source(), pdfOptions(target), cancel);
            ADD_FAILURE() << "the run was not stopped";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportError::Kind::Cancelled);
        }
        if (older) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("the older report"));
            EXPECT_EQ(filesIn(folder()), QStringList{QStringLiteral("RDMAST.pdf")});
        } else {
            EXPECT_TRUE(filesIn(folder()).isEmpty()) << filesIn(folder()).join(QLatin1Char(' ')).toStdString();
        }
    }

    // A fault in the data half way through is reported as such, with nothing left either.
    QFile::remove(target);
    const QJsonObject broken{{"bands", QJsonObject{{"detail", band(8, {fieldAt(0, 0, "IIF(RECNO() > 60, nosuch, route)")})}}}};
    const report::Layout l = report::LayoutReader::read(QJsonDocument(broken).toJson(), QStringLiteral("broken"), layoutFolder());
    EXPECT_THROW(report::writePdf(l, source(), pdfOptions(target)), ReportError);
    EXPECT_TRUE(filesIn(folder()).isEmpty());
}

} // namespace
