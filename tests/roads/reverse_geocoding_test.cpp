// Reverse geocoding of a road section's GPS point against a web server on 127.0.0.1 serving
// recorded replies (an address, no result, an error status, a slow reply, an over-size reply,
// a reply that is not XML), the service address pointed at it by the setting: the request, the
// reply read, the record written or left as it was and the notice bar saying why; and the
// write-back rules on their own.

#include "gps_fixture.h"

namespace roads::test {
namespace {

using testsupport::trimmedRight;

// The coordinate text has a fixed width: the number is rounded to six decimals, then padded with
// blanks on the left to twelve characters. 41.123456789 becomes 41.123457, nine characters, so
// three blanks go before it; -180.000000 has eleven and gets one.
TEST(GeocodingRequest, CoordinatesAreSixDecimalsRightAlignedInTwelveAndPercentEncoded)
{
    const std::pair<double, const char*> cases[] = {
        {41.5, "   41.500000"}, {-83.5, "  -83.500000"}, {41.123456789, "   41.123457"},
        {-180, " -180.000000"}, {7, "    7.000000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(geocodingCoordinate(value), QString::fromLatin1(text)) << value;
    // The padding travels in the query as %20, three before 41.500000 and two before -83.500000,
    // while the comma between the numbers stays as it is. With no key given, the query has no key
    // parameter at all.
    EXPECT_EQ(geocodingQuery(41.5, -83.5, {}), QStringLiteral("sensor=false&latlng=%20%20%2041.500000,%20%20-83.500000"));
    // The & and = inside the key come out as %26 and %3D. Left raw, the & would end the key at k
    // and begin a second parameter named y.
    EXPECT_EQ(geocodingQuery(41.5, -83.5, QStringLiteral("k&y=1")),
              QStringLiteral("sensor=false&latlng=%20%20%2041.500000,%20%20-83.500000&key=k%26y%3D1"));
}

// Being readable and holding an address are separate answers, which lets a well-formed reply
// without a result be told apart from one that is broken.
TEST(GeocodingReply, TheFirstFormattedAddressOfTheFirstResultIsRead)
{
    EXPECT_EQ(readGeocodingReply(RecordedGeocodingService::addressReply("12 Main St, Sometown")).address,
              QStringLiteral("12 Main St, Sometown"));
    // The address here stands directly under the root, so a reader that took any formatted_address
    // it met would find one. It counts only inside a result.
    const GeocodingReply none = readGeocodingReply(
        "<GeocodeResponse><status>ZERO_RESULTS</status><formatted_address>not in a result</formatted_address>"
        "</GeocodeResponse>");
    EXPECT_TRUE(none.readable);
    EXPECT_FALSE(none.address);
    EXPECT_EQ(none.status, QStringLiteral("ZERO_RESULTS"));
    EXPECT_FALSE(readGeocodingReply("<GeocodeResponse><result><formatted_address>cut").readable);
    EXPECT_FALSE(readGeocodingReply("<html>Service Unavailable").address);
}

// Runs the write-back rules on one blank record, with no screen or web server, so each test sets
// the fields it starts from and reads them straight back.
class GeocodedAddress : public RoadsFixture {
protected:
    void SetUp() override
    {
        RoadsFixture::SetUp();
        create(roadSectionSchema());
        cursor = openCursor(roadSectionSchema(), data::Buffering::None);
        cursor->appendBlank();
    }
    // Trims only the right, where fixed-width fields are padded; a leading blank must stay visible
    // because the blank test depends on it.
    QString value(const char* name) { return trimmedRight(cursor->value(QString::fromLatin1(name)).asText()); }
    std::unique_ptr<data::Cursor> cursor;
};

TEST_F(GeocodedAddress, TheLocationAndRoadNameComeFromTheTextBeforeTheFirstComma)
{
    struct Case {
        QString formatted;
        QString address, location, road;
    };
    // 45 characters, longer than either field it feeds. The location keeps the first 30, "1 " and
    // 28 N's; the road name drops "1 " first and then keeps 32, all N's.
    const QString longStreet = QStringLiteral("1 ") + QString(40, QLatin1Char('N')) + QStringLiteral(" Rd");
    // The location is the text before the first comma, and the road name is what follows the first
    // space in it. "Main St" has no house number and so yields just ST, while "Harmony" has no
    // space and is taken whole. Without a comma, or with nothing before it, both stay blank. The
    // address itself is always written, in capitals and cut to 100 characters.
    const Case cases[] = {
        {"12 Main St, Sometown, OH 43000, USA", "12 MAIN ST, SOMETOWN, OH 43000, USA", "12 MAIN ST", "MAIN ST"},
        {"Main St, Sometown, OH", "MAIN ST, SOMETOWN, OH", "MAIN ST", "ST"},
        {"Harmony, OH", "HARMONY, OH", "HARMONY", "HARMONY"},
        {"Unnamed Road", "UNNAMED ROAD", "", ""},
        {", Sometown", ", SOMETOWN", "", ""},
        {longStreet + ", X", (longStreet + ", X").toUpper(), longStreet.toUpper().left(30), longStreet.mid(2).toUpper().left(32)},
        {QString(120, QLatin1Char('a')), QString(100, QLatin1Char('A')), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatted.toStdString());
        // Location and road name are filled only when blank, so a value left from the previous
        // case would block this one.
        for (const char* f : {"roadname", "fromloc", "address"})
            cursor->setValue(QString::fromLatin1(f), txt(""));
        writeGeocodedAddress(*cursor, GpsPoint::From, c.formatted, false);
        EXPECT_EQ(value("address"), c.address);
        EXPECT_EQ(value("fromloc"), c.location);
        EXPECT_EQ(value("roadname"), c.road);
    }
}

// Works on the To point, which uses toloc and address2 where the From point uses fromloc and
// address. The road name is shared by both points.
TEST_F(GeocodedAddress, OnlyABlankRoadNameOrLocationIsFilledByTheSingleBlankTest)
{
    struct Case {
        QString roadname;
        bool exact;
        QString after;
    };
    const Case cases[] = {
        {"", false, "MAIN ST"},
        {" OLD NAME", false, "MAIN ST"},   // a first blank counts as blank while exact is off
        {" OLD NAME", true, " OLD NAME"},  // with exact on only all blanks do
        {"", true, "MAIN ST"},
        {"ALBION RD", false, "ALBION RD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roadname.toStdString() + (c.exact ? " exact" : ""));
        cursor->setValue(QStringLiteral("roadname"), txt(c.roadname));
        // A location that is not blank in either mode, so it must survive every case whatever
        // happens to the road name.
        cursor->setValue(QStringLiteral("toloc"), txt("TWP 22"));
        writeGeocodedAddress(*cursor, GpsPoint::To, QStringLiteral("12 Main St, Sometown"), c.exact);
        EXPECT_EQ(value("roadname"), c.after);
        EXPECT_EQ(value("toloc"), QStringLiteral("TWP 22"));
        EXPECT_EQ(value("address2"), QStringLiteral("12 MAIN ST, SOMETOWN"));
    }
}

using ReverseGeocodingTest = GpsFixture;

// The lookup runs from the button through the local server to the saved record, and the key must
// appear in the request line and in no notice.
TEST_F(ReverseGeocodingTest, AnAddressIsWrittenAndTheKeyTravelsOnlyInTheRequest)
{
    key = QStringLiteral("secret-key-42");
    auto other = openCursor(roadSectionSchema(), data::Buffering::None);
    // The second cursor prepares the record before the screen starts editing: a longitude other
    // than zero, so that a request is sent at all, and a blank road name, so that there is
    // something to fill.
    other->goTop();
    other->setValue(QStringLiteral("longitude1"), dec("-83.25"));
    other->setValue(QStringLiteral("roadname"), txt(" "));
    service().replies = {{200, RecordedGeocodingService::addressReply("12 Main St, Sometown, OH 43000, USA")}};
    editingOnGpsPage();
    button("cmdAddressFrom")->click();

    EXPECT_EQ(field("address"), QStringLiteral("12 MAIN ST, SOMETOWN, OH 43000, USA"));
    EXPECT_EQ(trimmedRight(field("roadname")), QStringLiteral("MAIN ST"));
    EXPECT_EQ(trimmedRight(field("fromloc")), QStringLiteral("SR 4")) << "a location already there stays";
    ASSERT_EQ(service().requests.size(), 1);
    EXPECT_EQ(service().requests.first(),
              "GET /maps/api/geocode/xml?sensor=false&latlng=%20%20%2040.123457,%20%20-83.250000&key=secret-key-42 HTTP/1.1");
    // Earlier notices are searched as well as the one now showing, since a message that was soon
    // replaced would still have given the key away.
    for (const QString& n : forms::Notices::instance().history())
        EXPECT_FALSE(n.contains(QStringLiteral("secret-key-42"))) << n.toStdString();
    EXPECT_FALSE(notice().contains(QStringLiteral("secret")));
}

// The cases share one editing session, so a case that wrote anything would also show up in those
// after it. The slow and the over-size replies both hold a proper address: only the time limit and
// the size limit can turn them down.
TEST_F(ReverseGeocodingTest, EveryFailedLookupChangesNothingAndTheNoticeBarSaysWhy)
{
    auto other = openCursor(roadSectionSchema(), data::Buffering::None);
    other->goTop();
    other->setValue(QStringLiteral("longitude1"), dec("-83.25"));
    // 8000 characters of address alone take the reply past the 4 KB limit.
    const QByteArray big = RecordedGeocodingService::addressReply(QByteArray(8000, 'x'));
    struct Case {
        const char* name;
        RecordedGeocodingService::Reply reply;
        QString said;
    };
    const Case cases[] = {
        {"no result", {200, "<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>", 0, {}},
         QStringLiteral("No address was found for the FROM point (the service said ZERO_RESULTS)")},
        {"error status", {500, "<html>oops</html>", 0, {}}, QStringLiteral("answered with an error (HTTP 500)")},
        {"slow", {200, RecordedGeocodingService::addressReply("Late St, X"), 5000, {}},
         QStringLiteral("did not answer within 3 seconds")},
        {"over-size", {200, big, 0, {}}, QStringLiteral("larger than 4 KB")},
        {"not XML", {200, "<GeocodeResponse><result><formatted_address>cut", 0, {}},
         QStringLiteral("reply could not be read")},
    };
    editingOnGpsPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().replies = {c.reply};
        button("cmdAddressFrom")->click();
        EXPECT_TRUE(notice().contains(c.said)) << notice().toStdString();
        EXPECT_TRUE(notice().endsWith(QStringLiteral("nothing was changed")));
        EXPECT_EQ(field("address"), QStringLiteral("4410 Mill Creek Rd"));
        EXPECT_EQ(trimmedRight(field("roadname")), QStringLiteral("MILL CREEK RD"));
    }
}

// The From point has a latitude but a longitude of zero, so one zero coordinate is enough to stop
// the lookup before anything is sent.
TEST_F(ReverseGeocodingTest, APointOfZeroOrAnUnreachableServiceSendsNoRequest)
{
    editingOnGpsPage();
    button("cmdAddressFrom")->click(); // longitude1 is 0
    EXPECT_TRUE(notice().contains(QStringLiteral("The FROM point has no latitude or longitude")));

    auto other = openCursor(roadSectionSchema(), data::Buffering::None);
    other->goTop();
    other->setValue(QStringLiteral("latitude2"), dec("41.5"));
    other->setValue(QStringLiteral("longitude2"), dec("-83.5"));
    // The screen is already editing when the other cursor stores the To point, so its own cursor
    // has to read the record again before the click.
    screen().navigation().cursor()->refresh();
    // Names ending in .invalid are reserved and never resolve, so this fails on any machine, with
    // or without a network.
    globals().set(QStringLiteral("cfgeoprobe"), txt("no-such-host.invalid"));
    button("cmdAddressTo")->click();
    EXPECT_TRUE(notice().contains(QStringLiteral("cannot be reached"))) << notice().toStdString();
    EXPECT_TRUE(service().requests.isEmpty());
    EXPECT_EQ(field("address2"), QString());
}

TEST_F(ReverseGeocodingTest, CancelOrAnotherUsersChangeMeanwhileLeavesTheRecordAsItWas)
{
    auto other = openCursor(roadSectionSchema(), data::Buffering::None);
    other->goTop();
    other->setValue(QStringLiteral("longitude1"), dec("-83.25"));
    editingOnGpsPage();

    // Cancel pressed while the service takes its time.
    service().replies = {{200, RecordedGeocodingService::addressReply("9 Late St, X"), 1500, {}}};
    // The click does not return until the wait is over, so the cancel has to be arranged
    // beforehand. It comes 100 ms after the wait appears, well before the reply at 1500 ms. Tying
    // the timer to the wait drops it if the wait is gone first.
    forms::ModalWait::setWatcher([](forms::ModalWait& wait) {
        if (wait.text().contains(QStringLiteral("address")))
            QTimer::singleShot(100, &wait, [&wait] { wait.cancel(); });
    });
    button("cmdAddressFrom")->click();
    EXPECT_TRUE(notice().contains(QStringLiteral("cancelled"))) << notice().toStdString();
    EXPECT_EQ(field("address"), QStringLiteral("4410 Mill Creek Rd"));
    // The watcher is shared by all waits; left in place, it could cancel the second lookup below
    // and those of later tests.
    forms::ModalWait::setWatcher(nullptr);

    // Another user rewrites the section while the request is on its way.
    service().replies = {{200, RecordedGeocodingService::addressReply("12 Main St, X"), 0,
                        [&other] { other->setValue(QStringLiteral("inspector"), txt("ZZ")); }}};
    // The server's callback changes the inspector, a field the lookup does not write. Any change
    // to the record since the request went out is therefore enough to refuse the address, not just
    // a clash over the same field.
    button("cmdAddressFrom")->click();
    EXPECT_TRUE(notice().contains(QStringLiteral("Another user changed this road section")))
        << notice().toStdString();
    EXPECT_EQ(field("address"), QStringLiteral("4410 Mill Creek Rd"));
}

} // namespace
} // namespace roads::test
