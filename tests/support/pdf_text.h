#pragma once
// Reading written PDFs back through the poppler tools on this machine (pdfinfo, pdftotext,
// pdftoppm), for the tests of every report screen.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// Output of a program on this machine; empty when it cannot be run or does not finish.
inline QString runTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One "Key: value" line of pdfinfo.
inline QString pdfInfo(const QString& path, const QString& key)
{
    const QStringList lines = runTool(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

// The text of the whole document in reading order of the layout.
inline QString pdfText(const QString& path)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The text of one page (1-based) in reading order.
inline QString pdfText(const QString& path, int page)
{
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), path, QStringLiteral("-")});
}

// The first page of a PDF as a picture in "shots" beside it, or in the folder the environment
// variable ROADOFFICE_SHOTS names, for a person to look at after the run.
inline void pdfShot(const QString& pdf, const QString& name, int resolution = 70)
{
    const QString shots = qEnvironmentVariable("ROADOFFICE_SHOTS", QFileInfo(pdf).dir().filePath(QStringLiteral("shots")));
    QDir().mkpath(shots);
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(resolution),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                         QDir(shots).filePath(name)});
}

} // namespace testsupport
