#pragma once
// Small screens on the frame for the forms tests: a township entry screen with one control of
// each kind the lookup rule tells apart, and helpers to show a window and press keys in it.

#include "forms/entry_screen.h"
#include "forms/lookup_context.h"
#include "support/screen_pictures.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace forms::test {

class TownEntryScreen : public EntryScreen {
public:
    explicit TownEntryScreen(QWidget* parent = nullptr) : EntryScreen(QStringLiteral("town"), parent)
    {
        setObjectName(QStringLiteral("TOWN"));
        setWindowTitle(QStringLiteral("TOWN"));
        setHeading(QStringLiteral("Township Master File"));
        declareTable({QStringLiteral("town"), QStringLiteral("town"), QStringLiteral("tunit"), {}});
        auto* form = new QFormLayout(body());
        unit = lineEdit(form, "UNIT1", "Township:", "town.unit");
        tname = lineEdit(form, "TNAME1", "Name:", "town.tname");
        city = lineEdit(form, "CITY1", "City:", "town.city");
        state = new QComboBox(body());
        state->setObjectName(QStringLiteral("STATE1"));
        state->addItems({QStringLiteral("OH"), QStringLiteral("PA"), QStringLiteral("IN")});
        form->addRow(QStringLiteral("State:"), state);
        bind(state, QStringLiteral("town.state"));
        notes = new QPlainTextEdit(body());
        notes->setObjectName(QStringLiteral("NOTES1"));
        notes->setFixedHeight(60);
        form->addRow(QStringLiteral("Notes:"), notes);
        bind(notes, QStringLiteral("town.notes"));
        button = new QPushButton(QStringLiteral("Mail"), body());
        button->setObjectName(QStringLiteral("cmdMail"));
        form->addRow(QString(), button);
        setRightClickLookup(unit);
        setDispatcher([this](LookupContext& c) {
            targets << c.popfield;
            if (onLookup)
                onLookup(c);
        });
    }

    QStringList targets; // what the dispatcher was called with
    std::function<void(LookupContext&)> onLookup;
    QLineEdit* unit;
    QLineEdit* tname;
    QLineEdit* city;
    QComboBox* state;
    QPlainTextEdit* notes;
    QPushButton* button;

protected:
    void positioncursor() override { unit->setFocus(Qt::OtherFocusReason); }

private:
    QLineEdit* lineEdit(QFormLayout* form, const char* name, const char* label, const char* binding)
    {
        auto* e = new QLineEdit(body());
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromLatin1(label), e);
        bind(e, QString::fromLatin1(binding));
        return e;
    }
};

// Shows a window and makes it the active one, so that keys reach its focused control.
inline void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Saves a window's picture under the test's own folder for a person to look at, and checks what
// a picture alone would not show: whole labels, no controls lying over each other.
inline void saveShot(QWidget& window, const QString& folder, const QString& name)
{
    testsupport::expectWholeScreen(window, folder, name);
}

} // namespace forms::test
