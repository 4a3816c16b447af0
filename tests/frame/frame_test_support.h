#pragma once
// Shared pieces of the application frame's tests: one QApplication for the widget tests, the
// scripted dialog seams, a scratch current folder, and a start-up UI that records what the
// start-up asked of it.

#include "data/globals.h"
#include "forms/notices.h"
#include "forms/seams.h"
#include "frame/password_check.h"
#include "frame/startup.h"
#include "support/application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace frametest {

using testsupport::application;

// Installs scripted seams for the scope of a test; every message box lands in `messages`.
class ScopedSeams {
public:
    ScopedSeams()
    {
        auto seams = std::make_unique<forms::ScriptedSeams>();
        seams_ = seams.get();
        forms::Seams::install(std::move(seams));
        forms::Notices::instance().clear();
    }
    ~ScopedSeams() { forms::Seams::install(nullptr); }
    forms::ScriptedSeams& operator*() const { return *seams_; }
    forms::ScriptedSeams* operator->() const { return seams_; }

private:
    forms::ScriptedSeams* seams_;
};

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A start-up UI that records the calls and types `entry` into the password screen (by the
// rule the screen applies), or counts it as closed without an entry when `entry` is unset.
class RecordingStartupUi : public frame::StartupUi {
public:
    explicit RecordingStartupUi(data::Globals& globals) : globals_(globals) {}

    void dressMainWindow(frame::Backdrop backdrop, const QString& picturePath) override
    {
        calls << QStringLiteral("dress");
        this->backdrop = backdrop;
        this->picture = picturePath;
    }
    void runPasswordScreen() override
    {
        calls << QStringLiteral("password");
        if (entry)
            frame::testAccessPassword(globals_, *entry);
    }
    void startApplication() override { calls << QStringLiteral("start"); }

    QStringList calls;
    frame::Backdrop backdrop = frame::Backdrop::Nothing;
    QString picture;
    std::optional<QString> entry;

private:
    data::Globals& globals_;
};

} // namespace frametest
