#include "crashes/mail_button.h"

#include "data/cursor.h"
#include "forms/field_values.h"
#include "forms/notices.h"
#include "frame/error_log.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace crashes {

namespace {

std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return open;
}

QString shown(data::Cursor& table, const QString& field)
{
    const int i = table.fieldIndex(field);
    if (i < 0)
        return {};
    return forms::displayText(table.value(i), &table.fields().at(size_t(i))).trimmed();
}

} // namespace

MailButton::MailButton(QString calias, std::function<data::Cursor*()> current, QWidget* parent)
    : QPushButton(QStringLiteral("Mail"), parent), calias_(std::move(calias)), current_(std::move(current))
{
    setObjectName(QStringLiteral("Mailbtn1"));
    setToolTip(QStringLiteral("Start an e-mail about this record"));
    connect(this, &QPushButton::clicked, this, [this] {
        const QUrl url = mailUrl();
        if (opener()(url))
            return;
        forms::Notices::instance().show(QStringLiteral("No mail program could be started for this record"));
        if (frame::ErrorLog* log = frame::ErrorLog::current())
            log->append(QStringLiteral("Mail"), QStringLiteral("no mail program could be started for %1").arg(url.toString()));
    });
}

QString MailButton::subjectFor(const QString& calias, data::Cursor* table)
{
    if (!table || table->eof() || table->bof())
        return calias;
    QStringList parts;
    if (const QString report = shown(*table, QStringLiteral("reportno")); !report.isEmpty())
        parts << QStringLiteral("Local Report # %1").arg(report);
    if (const QString form = shown(*table, QStringLiteral("hpreccnt")); !form.isEmpty() && form != QLatin1String("0"))
        parts << QStringLiteral("Form %1").arg(form);
    if (const QString date = shown(*table, QStringLiteral("oh1date")); !date.isEmpty())
        parts << date;
    if (parts.isEmpty())
        parts << QStringLiteral("record %1").arg(table->recno());
    return calias + QLatin1Char(' ') + parts.join(QStringLiteral(", "));
}

QUrl MailButton::mailUrl() const
{
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subjectFor(calias_, current_ ? current_() : nullptr));
    url.setQuery(query);
    return url;
}

void MailButton::setOpener(std::function<bool(const QUrl&)> open)
{
    opener() = std::move(open);
}

} // namespace crashes
