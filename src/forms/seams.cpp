/*
 * Puts message boxes, file and printer choices, and the opening of documents and web addresses
 * behind one replaceable object. Callers go through Seams::current(), which builds the desktop
 * implementation on first use unless install() has put another one in place. ScriptedSeams shows
 * no dialogs: it takes its answers from queues filled beforehand and records messages and opened
 * items, so the order of the calls decides which answer each one gets.
 */
#include "forms/seams.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSortFilterProxyModel>
#include <QUrl>

namespace forms {

namespace {

// Leaves out of a file dialog's listing the files a caller does not offer.
class HidingProxy : public QSortFilterProxyModel {
public:
    HidingProxy(std::function<bool(const QString&)> hidden, QObject* parent)
        : QSortFilterProxyModel(parent), hidden_(std::move(hidden))
    {
    }

protected:
    // Folders stay listed whatever the predicate says, so the user can still walk through them;
    // for files the predicate gets the full path, not just the name.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // Without a file system model there is no path to test, so every row is kept.
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return files->isDir(index) || !hidden_(files->filePath(index));
    }

private:
    std::function<bool(const QString&)> hidden_;
};

// The seams the running program uses: the toolkit's own dialogs and the desktop's viewers.
class DesktopSeams : public Seams {
public:
    // Runs the box modally and maps the button pressed to a MessageAnswer. Where there is a
    // choice, the default button is the declining one, so pressing Enter without reading answers
    // No or Cancel.
    MessageAnswer message(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
        }
        switch (buttons) {
        case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Cancel);
            break;
        case MessageButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        case QMessageBox::Ok: return MessageAnswer::Ok;
        // Covers the Cancel button and any result not named above.
        default: return MessageAnswer::Cancel;
        }
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         const std::function<bool(const QString&)>& hidden) override
    {
        if (!hidden)
            return QFileDialog::getOpenFileName(parent, caption, folder, filter);
        // Only the toolkit's own dialog takes a filter of its listing.
        QFileDialog dialog(parent, caption, folder, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The dialog is the proxy's parent, so the proxy goes when the dialog leaves scope.
        dialog.setProxyModel(new HidingProxy(hidden, &dialog));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().constFirst();
        // The proxy filters the listing only, and a name can also be typed into the box, so the
        // choice is tested again. A hidden file then gives the same empty answer as a cancelled
        // dialog.
        return hidden(chosen) ? QString() : chosen;
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    }

    QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, folder);
    }

    bool choosePrinter(QWidget* parent, QPrinter& printer) override
    {
        // The dialog works on the caller's printer directly, so the accepted settings are in it on
        // return.
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    // True means the desktop took the request, not that the document was displayed.
    bool openDocument(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

// Holds the one current object. Returning the pointer by reference lets current() fill it and
// install() replace it, and the local static exists from the first call, whatever the order of
// static initialisation.
std::unique_ptr<Seams>& installed()
{
    static std::unique_ptr<Seams> seams;
    return seams;
}

} // namespace

Seams& Seams::current()
{
    auto& seams = installed();
    // Also reached after install() was given a null pointer, which thus brings the desktop seams
    // back on the next call.
    if (!seams)
        seams = std::make_unique<DesktopSeams>();
    return *seams;
}

void Seams::install(std::unique_ptr<Seams> seams)
{
    // The previous object is destroyed here, so a reference obtained from current() must not be
    // kept across this call.
    installed() = std::move(seams);
}

// DesktopSeams does not override this, so it opens addresses through this base version.
bool Seams::openWebAddress(const QUrl& address)
{
    return QDesktopServices::openUrl(address);
}

QString Seams::existingFolder(QWidget*, const QString&, const QString&)
{
    return {}; // a seam without a folder picker answers as a cancelled one
}

// Records the message as "title|text", then hands out the next queued answer without checking that
// it fits the buttons. With the queue empty it agrees: Yes where there is a Yes button, otherwise
// Ok.
MessageAnswer ScriptedSeams::message(QWidget*, const QString& text, const QString& title, MessageIcon,
                                     MessageButtons buttons)
{
    messages.append(title + QLatin1Char('|') + text);
    if (!answers.isEmpty())
        return answers.takeFirst();
    return (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel) ? MessageAnswer::Yes
                                                                                       : MessageAnswer::Ok;
}

QString ScriptedSeams::openFileName(QWidget*, const QString&, const QString&, const QString&,
                                   const std::function<bool(const QString&)>& hidden)
{
    // The predicate is kept for the caller to examine but not applied: a queued name is returned
    // even if the predicate would hide it.
    lastHidden = hidden;
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString ScriptedSeams::saveFileName(QWidget*, const QString&, const QString&, const QString&)
{
    // Shares its queue with openFileName: with "a" and "b" queued, an open followed by a save gets
    // "a", then "b". An empty queue acts as a cancelled dialog.
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString ScriptedSeams::existingFolder(QWidget*, const QString&, const QString&)
{
    return folders.isEmpty() ? QString() : folders.takeFirst();
}

bool ScriptedSeams::choosePrinter(QWidget*, QPrinter&)
{
    // The printer is left as it was, even when the answer is yes.
    return printerAccepted;
}

bool ScriptedSeams::openDocument(const QString& path)
{
    openedDocuments.append(path);
    return viewerStarts;
}

bool ScriptedSeams::openWebAddress(const QUrl& address)
{
    openedAddresses.append(address);
    // The same flag answers for documents and web addresses, and the address is recorded even when
    // it is false.
    return viewerStarts;
}

} // namespace forms
