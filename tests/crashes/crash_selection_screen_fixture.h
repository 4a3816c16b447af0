#pragma once
// A crash selection screen (the report or the graph one) open over the reporting fixture's
// tables: the criteria left for the screen to declare, the PDF folder made, one run of a chosen
// type into its PDF files, and those files' pages as pictures under the test's folder (or the
// one ROADOFFICE_SHOTS names) for a person to look at.

#include "crash_reporting_fixture.h"

#include "crashes/crash_criteria.h"
#include "data/globals.h"

#include "support/pdf_text.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace crashes::test {

template <typename Screen>
class CrashSelectionScreenFixture : public CrashReportingFixture {
protected:
    // `stem` is the screen's own name, which its PDF files carry.
    explicit CrashSelectionScreenFixture(QString stem) : stem_(std::move(stem)) {}

    void SetUp() override
    {
        CrashReportingFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The screen declares the criteria itself.
        releaseCrashCriteria(globals(), true);
        globals().set(QStringLiteral("cfcompany"), testsupport::txt("Harmony County Engineer"));
        QDir(folder()).mkpath(QStringLiteral("pdffiles"));
    }
    void TearDown() override
    {
        screen_.reset();
        CrashReportingFixture::TearDown();
    }
    Screen& open()
    {
        screen_ = std::make_unique<Screen>();
        screen_->show();
        screen_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        return *screen_;
    }
    QString pdfName() const { return QDir(folder()).filePath(QStringLiteral("pdffiles/%1.pdf").arg(stem_)); }
    QString criteriaPdfName() const { return QDir(folder()).filePath(QStringLiteral("pdffiles/%1-sel.pdf").arg(stem_)); }
    // One run into the PDF files with the type chosen in its list.
    void createFiles(const QString& type)
    {
        auto* types = screen_->template findChild<QComboBox*>(QStringLiteral("rpt_type1"));
        types->setCurrentIndex(types->findText(type));
        emit types->activated(types->currentIndex());
        QFile::remove(pdfName());
        QFile::remove(criteriaPdfName());
        screen_->template findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    }
    // The pages of `pdf` as pictures `name`-N.png, or only the first as `name`.png; the folder.
    QString pagePictures(const QString& pdf, const QString& name, bool firstOnly) const
    {
        const QString shots = qEnvironmentVariable("ROADOFFICE_SHOTS", QDir(folder()).filePath(QStringLiteral("shots")));
        QDir().mkpath(shots);
        QStringList args{QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60")};
        if (firstOnly)
            args << QStringLiteral("-f") << QStringLiteral("1") << QStringLiteral("-l") << QStringLiteral("1")
                 << QStringLiteral("-singlefile");
        testsupport::runTool(QStringLiteral("pdftoppm"), args << pdf << QDir(shots).filePath(name));
        return shots;
    }

    std::unique_ptr<Screen> screen_;

private:
    QString stem_;
};

} // namespace crashes::test
