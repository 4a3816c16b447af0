// The PDF output read back by the PDF tools of this machine: the pages and their texts, the
// sheet, creator and subject, every permission granted; and a file that cannot be written
// reported, leaving neither a half file nor a lost older one.

#include "report_fixture.h"

#include "report/layout_reader.h"
#include "report/paginator.h"
#include "report/pdf_output.h"
#include "report/report_error.h"

#include <QFileInfo>
#include <qpdf/QPDF.hh>

using namespace reporttest;
using report::ReportError;

namespace {

class PdfOutputTest : public ReportFixture {
protected:
    report::Document listing(int rows, const char* orientation = "portrait")
    {
        std::vector<Road> roads;
        static std::vector<QByteArray> keep;
        keep.clear();
        keep.reserve(size_t(rows));
        for (int i = 1; i <= rows; ++i) {
            keep.push_back(QStringLiteral("Township Road %1").arg(i).toUtf8());
            roads.push_back({"T-1", keep.back().constData(), "A01", "0.750"});
        }
        data::Cursor& c = openRoads(roads);
        const QJsonObject o{
            {"title", "Road Master File"},
            {"page", QJsonObject{{"size", "Letter"}, {"orientation", orientation}}},
            {"bands",
             QJsonObject{{"pageHeader", band(12, {fieldAt(0, 0, "cfcompany", 120), textAt(0, 6, "Road Master File")})},
                         {"detail", band(8, {fieldAt(0, 0, "TRIM(roadname)", 80), fieldAt(90, 0, "length", 30)})},
                         {"pageFooter", band(8, {fieldAt(0, 0, "'Page ' + LTRIM(STR(_pageno))")})}}}};
        const report::Layout layout =
            report::LayoutReader::read(QJsonDocument(o).toJson(), QStringLiteral("roads"), layoutFolder());
        return report::Paginator::run(layout, {&ws(), &c, {}});
    }

};

TEST_F(PdfOutputTest, PagesTextsAndDocumentInformationReadBack)
{
    const report::Document doc = listing(70); // 29 rows a page
    ASSERT_EQ(doc.pageCount(), 3);
    const QString target = pathIn(QStringLiteral("ROADS.pdf"));
    int lastDone = 0, total = 0;
    report::PdfOptions o = pdfOptions(target);
    o.progress = [&](int done, int of) {
        lastDone = done;
        total = of;
    };
    report::writePdf(doc, o);

    EXPECT_EQ(lastDone, 3);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Creator")), QStringLiteral("Halvorn County Engineer"));
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Subject")), QStringLiteral("Pdf Output"));
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Title")), QStringLiteral("Road Master File"));
    EXPECT_TRUE(pdfInfo(target, QStringLiteral("Page size")).startsWith(QLatin1String("612 x 792"))); // Letter
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Encrypted")), QStringLiteral("no"));

    const QString first = pdfText(target, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Halvorn County Engineer")));
    EXPECT_TRUE(first.contains(QStringLiteral("Township Road 1 ")));
    EXPECT_TRUE(first.contains(QStringLiteral("0.750")));
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1")));
    const QString last = pdfText(target, 3);
    EXPECT_TRUE(last.contains(QStringLiteral("Township Road 70")));
    EXPECT_TRUE(last.contains(QStringLiteral("Page 3")));
    EXPECT_FALSE(last.contains(QStringLiteral("Township Road 1 ")));

    // Nothing of the work is left beside the file.
    EXPECT_EQ(filesIn(folder()), QStringList{QStringLiteral("ROADS.pdf")});
}

TEST_F(PdfOutputTest, EveryPermissionIsGranted)
{
    const QString target = pathIn(QStringLiteral("perm.pdf"));
    report::writePdf(listing(3), pdfOptions(target));
    QPDF pdf;
    pdf.processFile(QFile::encodeName(target).constData());
    EXPECT_FALSE(pdf.isEncrypted());
    EXPECT_TRUE(pdf.allowPrintHighRes());
    EXPECT_TRUE(pdf.allowExtractAll());
    EXPECT_TRUE(pdf.allowModifyAll());
    EXPECT_TRUE(pdf.allowModifyAnnotation());
    EXPECT_TRUE(pdf.allowModifyForm());
}

TEST_F(PdfOutputTest, CreatorKeepsLettersBeyondAscii)
{
    const QString target = pathIn(QStringLiteral("name.pdf"));
    report::PdfOptions o = pdfOptions(target);
    o.creator = QStringLiteral("Comté de Halvorn – Ingénieur");
    report::writePdf(listing(1), o);
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Creator")), o.creator);
}

TEST_F(PdfOutputTest, LandscapeSheetsAreTurned)
{
    const QString target = pathIn(QStringLiteral("wide.pdf"));
    report::writePdf(listing(2, "landscape"), pdfOptions(target));
    EXPECT_TRUE(pdfInfo(target, QStringLiteral("Page size")).startsWith(QLatin1String("792 x 612")));
}

TEST_F(PdfOutputTest, AnExistingFileIsReplaced)
{
    const QString target = pathIn(QStringLiteral("again.pdf"));
    writeText(target, "old contents");
    report::writePdf(listing(2), pdfOptions(target));
    EXPECT_EQ(pdfInfo(target, QStringLiteral("Pages")), QStringLiteral("1"));
}

TEST_F(PdfOutputTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    const report::Document doc = listing(2);
    // A folder that is not there.
    try {
        report::writePdf(doc, pdfOptions(pathIn(QStringLiteral("nofolder/x.pdf"))));
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportError::Kind::Output);
        EXPECT_TRUE(e.message().contains(QStringLiteral("x.pdf"))) << e.message();
    }
    EXPECT_FALSE(QFileInfo::exists(pathIn(QStringLiteral("nofolder"))));

    // A folder standing where the file should go: the pages are made but cannot be put in
    // place; the folder and what it holds stay as they were and no temporary is left.
    const QString blocked = pathIn(QStringLiteral("out/blocked.pdf"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    writeText(QDir(blocked).filePath(QStringLiteral("keep.txt")), "keep");
    try {
        report::writePdf(doc, pdfOptions(blocked));
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportError::Kind::Output);
        EXPECT_TRUE(e.message().contains(QStringLiteral("blocked.pdf"))) << e.message();
    }
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(filesIn(blocked), QStringList{QStringLiteral("keep.txt")});
    EXPECT_TRUE(filesIn(pathIn(QStringLiteral("out"))).isEmpty());
}

} // namespace
