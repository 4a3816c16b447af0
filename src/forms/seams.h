#pragma once
// Seams to everything that would stop a test or leave the program: message boxes, file
// dialogs, the printer dialog, the desktop's PDF viewer and spreadsheet application. The
// program installs the real ones; tests install a scripted one and read what was asked.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;
class QPrinter;


namespace forms {

enum class MessageIcon { None, Information, Question, Warning, Stop };
enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

class Seams {
public:
    virtual ~Seams() = default;

    virtual MessageAnswer message(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                                  MessageButtons buttons) = 0;
    // Empty when cancelled. Files for which `hidden` is true are not offered.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, const std::function<bool(const QString& path)>& hidden = {}) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter) = 0;
    // The folder picker: an existing folder (as the platform writes it), empty when cancelled.
    virtual QString existingFolder(QWidget* parent, const QString& caption, const QString& folder);
    // The printer dialog; false when cancelled.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // Opens a file in the desktop's viewer for its kind (PDF viewer, spreadsheet application);
    // false when no program could be started for it.
    virtual bool openDocument(const QString& path) = 0;
    // Opens a web address in the desktop's browser; false when no browser could be started.
    virtual bool openWebAddress(const QUrl& address);

    static Seams& current();
    // Takes ownership; the previous seams are destroyed.
    static void install(std::unique_ptr<Seams> seams);
};

// A scripted stand-in for tests: answers from a queue (default Ok/Yes), records every call.
class ScriptedSeams : public Seams {
public:
    MessageAnswer message(QWidget*, const QString& text, const QString& title, MessageIcon, MessageButtons) override;
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString&,
                         const std::function<bool(const QString&)>& hidden = {}) override;
    QString saveFileName(QWidget*, const QString& caption, const QString& suggested, const QString&) override;
    QString existingFolder(QWidget*, const QString& caption, const QString& folder) override;
    bool choosePrinter(QWidget*, QPrinter&) override;
    bool openDocument(const QString& path) override;
    bool openWebAddress(const QUrl& address) override;

    QStringList messages;          // "title|text" of every message box asked
    QStringList openedDocuments;   // paths given to openDocument
    QList<QUrl> openedAddresses;   // addresses given to openWebAddress
    QList<MessageAnswer> answers;  // consumed front first
    QStringList fileNames;         // answers to the file dialogs, consumed front first
    QStringList folders;           // answers to the folder picker, consumed front first
    bool printerAccepted = true;
    bool viewerStarts = true;      // what openDocument and openWebAddress answer
    std::function<bool(const QString&)> lastHidden; // what the last file-open dialog left out
};

} // namespace forms
