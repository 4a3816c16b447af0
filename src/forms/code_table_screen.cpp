#include "forms/code_table_screen.h"

#include "forms/screen_style.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace forms {

CodeTableScreen::CodeTableScreen(const CodeTableForm& form, QWidget* parent, data::Workspace* workspace)
    : EntryScreen(form.table, parent, workspace), form_(form)
{
    setObjectName(form.objectName);
    setWindowTitle(form.title);
    setHeading(form.heading);
    declareTable({form.table, form.table, form.order, QString()});
    setLookupEnabled(false);

    auto* grid = new QGridLayout(body());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const int charWidth = QFontMetrics(font()).averageCharWidth();

    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, body());
        style::makeFieldLabel(l);
        l->setBuddy(buddy);
        return l;
    };

    auto* code = new QLineEdit(body());
    code->setObjectName(form.codeControl);
    code->setFixedWidth(charWidth * 23 + 16);
    auto* desc = new QLineEdit(body());
    desc->setObjectName(QStringLiteral("desc1"));
    desc->setMinimumWidth(charWidth * 50);
    auto* notes = new QPlainTextEdit(body());
    notes->setObjectName(QStringLiteral("notes1"));
    notes->setTabChangesFocus(true);

    grid->addWidget(label(form.codeLabel, code), 0, 0);
    grid->addWidget(code, 0, 1, Qt::AlignLeft);
    grid->addWidget(label(QStringLiteral("Description:"), desc), 1, 0);
    grid->addWidget(desc, 1, 1);
    QLabel* notesLabel = label(QStringLiteral("Notes:"), notes);
    notesLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(notesLabel, 2, 0);
    grid->addWidget(notes, 2, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    bind(code, form.table + QLatin1Char('.') + form.codeField);
    bind(desc, form.table + QStringLiteral(".desc"));
    bind(notes, form.table + QStringLiteral(".notes"));

    // The designed size; the frame opens it maximised when the marker asks for that.
    resize(760, 420);
}

void CodeTableScreen::positioncursor()
{
    if (auto* code = findChild<QLineEdit*>(form_.codeControl))
        code->setFocus(Qt::OtherFocusReason);
}

QString CodeTableScreen::closeQuestion() const
{
    return form_.closeQuestion.isEmpty() ? EntryScreen::closeQuestion() : form_.closeQuestion;
}

} // namespace forms
