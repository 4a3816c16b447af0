#pragma once
// `mailbtn`: the button (`Mailbtn1`) that starts an e-mail about the record on screen. It reads
// only the screen's main table name (`calias`) and that table's current record, and hands the
// desktop a mailto: address with a subject naming the record, so the user's own mail program
// opens a new message; nothing is sent from here.

#include <QPushButton>
#include <QUrl>
#include <functional>

namespace data { class Cursor; }

namespace crashes {

class MailButton : public QPushButton {
    Q_OBJECT
public:
    // `current` gives the screen's main table when the button is pressed (nullptr: none open).
    MailButton(QString calias, std::function<data::Cursor*()> current, QWidget* parent = nullptr);

    // The subject for the current record: "OH1 Local Report # 2024-0012, Form 1, 03/01/2024".
    static QString subjectFor(const QString& calias, data::Cursor* table);
    // The message address handed to the desktop.
    QUrl mailUrl() const;

    // Where the address goes; the desktop's mail handler unless replaced (tests). False when
    // no mail program could be started: the user is told and the error log keeps it.
    static void setOpener(std::function<bool(const QUrl&)> opener);

private:
    QString calias_;
    std::function<data::Cursor*()> current_;
};

} // namespace crashes
