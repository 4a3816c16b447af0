// GPS capture on the road section screen's GPS page: the port and speed of the GPS defaults,
// and captures through a pseudo-terminal fed with recorded NMEA sentences — with a fix, without
// one, with no receiver, with a port that cannot be opened — each leaving the record as it was
// unless a fix came; the buttons in view mode; pictures of the page.

#include "gps_fixture.h"

#include "roads/gps_port.h"

#include "support/screen_pictures.h"

#include <QSerialPort>

namespace roads::test {
namespace {

TEST(GpsPort, TheFirstTwoCharactersGiveThePortAndTheSpeedCode)
{
    const std::pair<const char*, int> numbers[] = {
        {"3 ", 3}, {"3", 3}, {"12", 12}, {"4800", 48}, {"9600", 96}, {"115200", 11},
        {" 7", 7}, {"A1", 0}, {"", 0}, {"1A", 1}, {"-2", -2},
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(leadingTwoCharacterNumber(QString::fromLatin1(text)), value) << text;

    const std::pair<int, int> speeds[] = {{12, 1200}, {24, 2400}, {48, 4800}, {96, 9600},
                                          {19, 19200}, {38, 38400}, {57, 57600}, {11, 115200}};
    for (const auto& [code, baud] : speeds)
        EXPECT_EQ(baudRateOfSpeedCode(code), baud) << code;
    for (int unknown : {0, 1, 45, 99, -48})
        EXPECT_FALSE(baudRateOfSpeedCode(unknown)) << unknown;
}

TEST(GpsPort, ThePortNumberNamesTheNthListedPortUnlessADeviceIsSet)
{
    const QStringList listed = {"ttyS0", "ttyS1", "ttyUSB0"};
    EXPECT_EQ(gpsDeviceOf(1, {}, listed).name, QStringLiteral("ttyS0"));
    EXPECT_EQ(gpsDeviceOf(3, {}, listed).name, QStringLiteral("ttyUSB0"));
    EXPECT_TRUE(gpsDeviceOf(4, {}, listed).name.isEmpty());
    EXPECT_TRUE(gpsDeviceOf(0, {}, listed).name.isEmpty());
    EXPECT_EQ(gpsDeviceOf(0, QStringLiteral(" /dev/gps0 "), listed).name, QStringLiteral("/dev/gps0"));
}

using GpsCaptureTest = GpsFixture;

TEST_F(GpsCaptureTest, AFixStampsTheSectionTakesThePointAndLooksUpItsAddress)
{
    service().replies = {{200, RecordedGeocodingService::addressReply("4410 Mill Creek Rd, Harmony, OH 43001, USA")}};
    port().send(fixSentences);
    editingOnGpsPage();
    ASSERT_TRUE(button("cmdGpsFrom")->isEnabled());
    button("cmdGpsFrom")->click();

    EXPECT_DOUBLE_EQ(number("latitude1"), 41.5);
    EXPECT_DOUBLE_EQ(number("longitude1"), -83.5);
    EXPECT_EQ(rdmast().value(QStringLiteral("indate")).asDate(), QDate(2024, 5, 17));
    EXPECT_EQ(field("notes"),
              QStringLiteral("Resurfaced 2019; culvert at log 1.2 needs a look. GPS FROM COORDINATES ADDED 05/17/2024"));
    EXPECT_EQ(field("address"), QStringLiteral("4410 MILL CREEK RD, HARMONY, OH 43001, USA"));
    EXPECT_EQ(edit("LATITUDE11")->text().toDouble(), 41.5) << "the screen shows the new point";
    const QStringList& said = forms::Notices::instance().history();
    EXPECT_TRUE(said.contains(QStringLiteral("GPS Receiver detected on port        3")));
    EXPECT_TRUE(said.contains(QStringLiteral("Latitude          41.50000000 Longitude         -83.50000000")));
    ASSERT_EQ(service().requests.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(service().requests.first().contains("latlng=%20%20%2041.500000,%20%20-83.500000"));

    // The TO point stamps again; the earlier stamp stays.
    service().replies = {{200, RecordedGeocodingService::addressReply("100 Quarry Ln, Harmony, OH")}};
    button("cmdGpsTo")->click();
    EXPECT_DOUBLE_EQ(number("latitude2"), 41.5);
    EXPECT_TRUE(field("notes").endsWith(
        QStringLiteral(" GPS FROM COORDINATES ADDED 05/17/2024 GPS TO COORDINATES ADDED 05/17/2024")));
    EXPECT_EQ(field("address2"), QStringLiteral("100 QUARRY LN, HARMONY, OH"));
    EXPECT_EQ(field("toloc").trimmed(), QStringLiteral("TWP 22")) << "a location already there stays";
}

TEST_F(GpsCaptureTest, NoFixNoReceiverOrAPortThatWillNotOpenChangeNothingAndSayWhy)
{
    struct Case {
        const char* name;
        std::function<QByteArray(int)> sentences;  // null: a silent port
        QString device;                            // empty: the pseudo-terminal
        QString said;
    };
    const Case cases[] = {
        {"no fix", noFixSentences, {}, QStringLiteral("answers but has no position fix")},
        {"no receiver", nullptr, {}, QStringLiteral("GPS Receiver not communicating on port        3 Check System Variables")},
        {"no port", nullptr, folder() + QStringLiteral("/no-such-port"), QStringLiteral("could not be opened")},
    };
    editingOnGpsPage();
    const QString notes = field("notes");
    const QDate inspected = rdmast().value(QStringLiteral("indate")).asDate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeReceiverPort own;
        if (c.sentences)
            own.send(c.sentences);
        globals().set(QStringLiteral("cfgpsdev"), txt(c.device.isEmpty() ? own.device() : c.device));
        forms::Notices::instance().clear();
        button("cmdGpsFrom")->click();
        EXPECT_TRUE(notice().contains(c.said)) << notice().toStdString();
        EXPECT_DOUBLE_EQ(number("latitude1"), 40.12345678) << "the stored point stays";
        EXPECT_DOUBLE_EQ(number("longitude1"), 0);
        EXPECT_EQ(field("notes"), notes);
        EXPECT_EQ(rdmast().value(QStringLiteral("indate")).asDate(), inspected);
        EXPECT_TRUE(service().requests.isEmpty()) << "no address is looked up";
        // The port was closed: it opens again at once.
        if (c.device.isEmpty()) {
            QSerialPort again(own.device());
            EXPECT_TRUE(again.open(QIODevice::ReadOnly)) << again.errorString().toStdString();
        }
    }
}

TEST_F(GpsCaptureTest, AnUnknownSpeedCodeIsRefusedBeforeThePortIsOpened)
{
    auto defaults = openCursor(gpsDefaultsSchema(), data::Buffering::None);
    defaults->goTop();
    defaults->setValue(QStringLiteral("baudrate"), txt("45"));
    port().send(fixSentences);
    editingOnGpsPage();
    button("cmdGpsTo")->click();
    EXPECT_TRUE(notice().contains(QStringLiteral("speed setting \"45\""))) << notice().toStdString();
    EXPECT_TRUE(notice().contains(QStringLiteral("48 (4800)")));
    EXPECT_DOUBLE_EQ(number("latitude2"), 0);
}

TEST_F(GpsCaptureTest, TheButtonsWorkOnlyWhileASectionIsEdited)
{
    ScriptedRoadScreen& s = open();
    s.pages()->setCurrentIndex(RoadSectionScreen::GpsPage);
    for (QPushButton* b : s.gpsButtons())
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    clickEdit();
    for (QPushButton* b : s.gpsButtons())
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    clickEdit(); // revert
    for (QPushButton* b : s.gpsButtons())
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
}

TEST_F(GpsCaptureTest, TheGpsPageShowsEveryFieldWholeAtBothWindowSizes)
{
    ScriptedRoadScreen& s = editingOnGpsPage();
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(size.width());
        s.resize(size);
        QApplication::processEvents();
        QWidget* page = s.pages()->widget(RoadSectionScreen::GpsPage);
        testsupport::expectLabelsUnclipped(*page);
        testsupport::expectNoOverlappingControls(*page);
        testsupport::expectCommandsInSight(s);
        testsupport::savePicture(s, folder(), QStringLiteral("hxroad-gps-%1x%2").arg(size.width()).arg(size.height()));
    }
}

} // namespace
} // namespace roads::test
