// Painting a page at a given resolution: millimetres land where they should on the device,
// boxes fill, a text too long for its box ends in an ellipsis instead of running into the next
// column, and a registered element kind is handed its place and value.

#include "report_fixture.h"

#include "report/element_kinds.h"
#include "report/layout_reader.h"
#include "report/page_painter.h"
#include "report/paginator.h"
#include "report/pdf_output.h"
#include "report/report_error.h"

#include <QImage>
#include <QPainter>

using namespace reporttest;

namespace {

class PagePainterTest : public ReportFixture {
protected:
    // The first page drawn at `dpi` on white.
    static QImage draw(const report::Document& doc, double dpi)
    {
        const QSizeF mm = doc.page.sizeMm();
        QImage img(int(mm.width() / 25.4 * dpi), int(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        report::PagePainter::paintPage(doc, 0, p, dpi);
        return img;
    }
    // Whether any pixel in the rectangle (in pixels) is darker than light grey.
    static bool inked(const QImage& img, const QRect& r)
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 160)
                    return true;
        return false;
    }
};

TEST_F(PagePainterTest, MillimetresLandWhereTheySayAtAnyResolution)
{
    report::Document doc;
    doc.page.size = QPageSize::A4;
    report::PageItem box;
    box.kind = report::PageItem::Kind::Box;
    box.rect = QRectF(25.4, 50.8, 25.4, 12.7); // 1 in from the left, 2 in down, 1 in x 0.5 in
    box.fill = QColor(200, 0, 0);
    box.lineWidth = 0;
    doc.pages.push_back({{box}});
    for (double dpi : {72.0, 150.0}) {
        SCOPED_TRACE(dpi);
        const QImage img = draw(doc, dpi);
        auto at = [&](double xin, double yin) { return QColor(img.pixel(int(xin * dpi), int(yin * dpi))); };
        EXPECT_EQ(at(1.5, 2.25), QColor(200, 0, 0));
        EXPECT_EQ(at(0.9, 2.25), QColor(Qt::white));
        EXPECT_EQ(at(2.1, 2.25), QColor(Qt::white));
        EXPECT_EQ(at(1.5, 1.9), QColor(Qt::white));
        EXPECT_EQ(at(1.5, 2.6), QColor(Qt::white));
    }
}

TEST_F(PagePainterTest, ATextTooLongForItsBoxStaysInsideIt)
{
    report::Document doc;
    report::PageItem t;
    t.kind = report::PageItem::Kind::Text;
    t.rect = QRectF(20, 20, 30, 6);
    t.text = QStringLiteral("Hickory Ridge Road and the long way round past the quarry");
    t.font.size = 10;
    doc.pages.push_back({{t}});
    const double dpi = 100;
    const QImage img = draw(doc, dpi);
    const double px = dpi / 25.4;
    EXPECT_TRUE(inked(img, QRect(int(20 * px), int(20 * px), int(30 * px), int(6 * px))));
    // Nothing right of the box, where the next column would print.
    EXPECT_FALSE(inked(img, QRect(int(50.5 * px), int(19 * px), int(40 * px), int(8 * px))));
}

TEST_F(PagePainterTest, ARegisteredKindIsPaintedWithItsValueAndAnUnknownOneRefused)
{
    QRectF paintedAt;
    QString paintedValue;
    report::ElementKinds::instance().add(QStringLiteral("testgauge"),
                                         [&](QPainter&, const QRectF& rect, const data::Value& v) {
                                             paintedAt = rect;
                                             paintedValue = v.asText();
                                         });
    data::Cursor& roads = openRoads({{"C10", "Main St", "A01", "1.000"}});
    const QJsonObject o{{"bands", QJsonObject{{"detail", band(30, {QJsonObject{{"type", "TestGauge"},
                                                                              {"x", 10}, {"y", 5}, {"w", 50}, {"h", 20},
                                                                              {"expr", "TRIM(roadname)"}}})}}}};
    const report::Layout layout = report::LayoutReader::read(QJsonDocument(o).toJson(), QStringLiteral("g"), layoutFolder());
    const report::Document doc = report::Paginator::run(layout, {&ws(), &roads, {}});
    draw(doc, 254); // 10 pixels a millimetre
    EXPECT_EQ(paintedValue, QStringLiteral("Main St"));
    // Left margin 15 + 10 mm, top margin 12 + 5 mm.
    EXPECT_NEAR(paintedAt.left(), 250, 0.5);
    EXPECT_NEAR(paintedAt.top(), 170, 0.5);
    EXPECT_NEAR(paintedAt.width(), 500, 0.5);
    EXPECT_NEAR(paintedAt.height(), 200, 0.5);

    const QJsonObject unknown{{"bands", QJsonObject{{"detail", band(30, {QJsonObject{{"type", "sparkline"},
                                                                                    {"x", 0}, {"y", 0}, {"w", 5}, {"h", 5},
                                                                                    {"expr", "route"}}})}}}};
    EXPECT_THROW(report::LayoutReader::read(QJsonDocument(unknown).toJson(), QStringLiteral("u"), layoutFolder()),
                 report::ReportError);
}

TEST_F(PagePainterTest, ImagesBesideTheLayoutAreRead)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(0, 0, 200));
    ASSERT_TRUE(logo.save(QDir(layoutFolder()).filePath(QStringLiteral("logo.png"))));
    const QJsonObject o{{"bands", QJsonObject{{"pageHeader", band(20, {QJsonObject{{"type", "image"}, {"x", 0}, {"y", 0},
                                                                                  {"w", 20}, {"h", 10},
                                                                                  {"file", "logo.png"}}})}}}};
    const report::Layout layout = report::LayoutReader::read(QJsonDocument(o).toJson(), QStringLiteral("logo"), layoutFolder());
    data::Cursor& roads = openRoads({});
    const report::Document doc = report::Paginator::run(layout, {&ws(), &roads, {}});
    const QImage img = draw(doc, 254);
    EXPECT_EQ(QColor(img.pixel(150 + 100, 120 + 50)), QColor(0, 0, 200));

    const QJsonObject missing{{"bands", QJsonObject{{"pageHeader", band(20, {QJsonObject{{"type", "image"}, {"x", 0}, {"y", 0},
                                                                                        {"w", 20}, {"h", 10},
                                                                                        {"file", "nologo.png"}}})}}}};
    try {
        report::LayoutReader::read(QJsonDocument(missing).toJson(), QStringLiteral("logo"), layoutFolder());
        ADD_FAILURE() << "a missing picture was accepted";
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nologo.png"))) << e.message();
    }
}

} // namespace

namespace {

TEST_F(PagePainterTest, ARegisteredKindFollowsTheBandOptionsAndIsPaintedIntoThePdf)
{
    QStringList painted;
    report::ElementKinds::instance().add(QStringLiteral("testmark"), [&](QPainter& p, const QRectF& rect,
                                                                          const data::Value& v) {
        p.fillRect(rect, Qt::black);
        painted << v.asText();
    });
    QStringList note;
    for (int i = 1; i <= 12; ++i)
        note << QStringLiteral("line %1").arg(i);
    data::Cursor& sect = openNotes({{"A1", note.join(QLatin1Char('\n'))}, {"A2", "short"}, {"A3", "short"}});
    QJsonObject notes = fieldAt(0, 0, "notes", 100);
    notes.insert("stretch", true);
    const QJsonObject mark{{"type", "testmark"}, {"x", 0},           {"y", 6},
                           {"w", 20},         {"h", 10},          {"expr", "TRIM(id)"},
                           {"printWhen", "id <> 'A2'"}};
    const QJsonObject o{{"bands", QJsonObject{{"detail", band(16, {notes, mark})}}}};
    const report::Document doc = layOut(o, sect);

    std::vector<const report::PageItem*> marks;
    double noteEnd = 0;
    for (const report::PageItem& item : doc.pages[0].items) {
        if (item.kind == report::PageItem::Kind::Custom)
            marks.push_back(&item);
        if (item.text == QStringLiteral("line 12"))
            noteEnd = item.rect.bottom();
    }
    ASSERT_EQ(marks.size(), 2u); // A2's is left out
    EXPECT_EQ(marks[0]->value.asText(), QStringLiteral("A1"));
    EXPECT_GT(marks[0]->rect.top(), noteEnd - 0.001); // below the grown note
    EXPECT_EQ(marks[1]->value.asText(), QStringLiteral("A3"));

    report::writePdf(doc, pdfOptions(pathIn(QStringLiteral("MARKS.pdf"))));
    EXPECT_EQ(painted, (QStringList{"A1", "A3"}));
}

} // namespace
