#pragma once
// What the GPS capture and reverse geocoding tests share: the road section screen's fixture
// with a GPS defaults row, a pseudo-terminal standing in for the receiver's serial port (the
// test feeds it recorded NMEA sentences while the screen waits), and a web server on
// 127.0.0.1 serving recorded geocoding replies, the service address pointed at it.

#include "hxroad_fixture.h"

#include "roads/road_gps_page.h"

#include "forms/modal_wait.h"
#include "support/notice_text.h"

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace roads::test {

// "$<body>*<checksum>\r\n".
inline QByteArray nmea(const QByteArray& body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// One second of a receiver with a fix at 41 30.000 N, 83 30.000 W (41.5, -83.5).
inline QByteArray fixSentences(int second)
{
    const QByteArray t = "1235" + QByteArray::number(second % 60).rightJustified(2, '0');
    return nmea("GPGGA," + t + ",4130.000,N,08330.000,W,1,08,0.9,210.0,M,-33.9,M,,")
           + nmea("GPRMC," + t + ",A,4130.000,N,08330.000,W,000.0,000.0,170524,,,A");
}

// One second of a receiver that is searching for satellites.
inline QByteArray noFixSentences(int second)
{
    const QByteArray t = "1235" + QByteArray::number(second % 60).rightJustified(2, '0');
    return nmea("GPGGA," + t + ",,,,,0,00,,,M,,M,,") + nmea("GPRMC," + t + ",V,,,,,,,170524,,,N");
}

// A pseudo-terminal: the screen opens its slave as the serial device; the test writes on the
// master what a receiver would send, every 100 ms while the screen waits.
class FakeReceiverPort {
public:
    FakeReceiverPort()
    {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
            device_ = QString::fromLocal8Bit(name);
            // What nobody reads is dropped rather than holding the test up.
            ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        }
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!sentences_)
                return;
            const QByteArray bytes = sentences_(tick_++);
            if (!bytes.isEmpty())
                (void)!::write(master_, bytes.constData(), size_t(bytes.size()));
        });
    }
    ~FakeReceiverPort()
    {
        timer_.stop();
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
    }
    const QString& device() const { return device_; }
    // What the receiver sends at each tick; nothing: a silent port.
    void send(std::function<QByteArray(int)> sentences)
    {
        sentences_ = std::move(sentences);
        timer_.start();
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString device_;
    QTimer timer_;
    int tick_ = 0;
    std::function<QByteArray(int)> sentences_;
};

// A web server on 127.0.0.1 answering every request with the next recorded reply.
class RecordedGeocodingService {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        int delayMs = 0;
        std::function<void()> before; // runs when the request arrives (another user's change)
    };

    RecordedGeocodingService()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { take(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QList<Reply> replies;    // consumed front first; none left: 404
    QList<QByteArray> requests; // request lines, "GET /maps/... HTTP/1.1"

    static QByteArray addressReply(const QByteArray& formatted)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>OK</status>\n <result>\n"
               "  <type>street_address</type>\n  <formatted_address>" + formatted
               + "</formatted_address>\n </result>\n <result>\n  <formatted_address>Second, Result</formatted_address>\n"
                 " </result>\n</GeocodeResponse>\n";
    }

private:
    void take(QTcpSocket* socket)
    {
        QByteArray& got = pending_[socket];
        got += socket->readAll();
        if (!got.contains("\r\n\r\n"))
            return;
        requests.append(got.left(got.indexOf("\r\n")));
        pending_.remove(socket);
        Reply r = replies.isEmpty() ? Reply{404, "not found", 0, {}} : replies.takeFirst();
        if (r.before)
            r.before();
        QPointer<QTcpSocket> keep(socket);
        auto answer = [keep, r] {
            if (!keep)
                return;
            keep->write("HTTP/1.1 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Error")
                        + "\r\nContent-Type: text/xml; charset=UTF-8\r\nContent-Length: "
                        + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body);
            keep->disconnectFromHost();
        };
        if (r.delayMs > 0)
            QTimer::singleShot(r.delayMs, socket, answer);
        else
            answer();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

class GpsFixture : public RoadScreenFixture {
protected:
    void SetUp() override
    {
        RoadScreenFixture::SetUp();
        // Made once the application object exists: their sockets and timers need its events.
        port_ = std::make_unique<FakeReceiverPort>();
        service_ = std::make_unique<RecordedGeocodingService>();
        auto defaults = openCursor(gpsDefaultsSchema(), data::Buffering::None);
        addRecord(*defaults, {{"portno", txt("3")}, {"baudrate", txt("4800")}});
        globals().set(QStringLiteral("cfgpsdev"), txt(port().device()));
        globals().set(QStringLiteral("cfgeourl"), txt(service().address()));
        globals().set(QStringLiteral("cfgeoprobe"), txt("127.0.0.1"));
        RoadGpsPage::Parts& parts = RoadGpsPage::parts();
        parts.captureTimeouts = {600, 4000, 0};
        parts.geocodingLimits = {3000, 4096};
        parts.key = [this] { return key; };
    }
    void TearDown() override
    {
        forms::ModalWait::setWatcher(nullptr);
        RoadGpsPage::resetParts();
        RoadScreenFixture::TearDown();
        service_.reset();
        port_.reset();
    }

    // The screen editing the first section (number 3), on its GPS page.
    ScriptedRoadScreen& editingOnGpsPage()
    {
        ScriptedRoadScreen& s = open();
        clickEdit();
        s.pages()->setCurrentIndex(RoadSectionScreen::GpsPage);
        return s;
    }
    QPushButton* button(const char* name) const
    {
        auto* b = screen_->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // What the screen's notice bar says; a GPS outcome is said there and nowhere else.
    QString notice() const
    {
        const QString said = testsupport::noticeShownIn(*screen_);
        EXPECT_EQ(testsupport::labelsShowing(*screen_, said), 1) << "said once in the window: " << said.toStdString();
        return said;
    }
    QString field(const char* name) { return rdmast().value(QString::fromLatin1(name)).asText(); }
    double number(const char* name) { return rdmast().value(QString::fromLatin1(name)).asNumber().toDouble(); }

    std::unique_ptr<FakeReceiverPort> port_;
    std::unique_ptr<RecordedGeocodingService> service_;
    FakeReceiverPort& port() { return *port_; }
    RecordedGeocodingService& service() { return *service_; }
    std::optional<QString> key;
};

} // namespace roads::test
