#pragma once
// The family's lists as a user meets them: a screen over a caller table (or over criteria
// variables), the lookup key in one of its fields, each list's window as it comes up worked by
// real clicks and keys (a double-click on a row, Esc, a "Sort by:" button, a right-click, a
// list's own button), and what the record or the variables hold afterwards. Each window is
// kept as a picture and checked: labels whole, no control over another, columns readable, the
// window on the screen.

#include "forms/pick_list_dialog.h"
#include "forms/pick_list_runner.h"
#include "forms/screen.h"
#include "frame/nrxmpop.h"

#include "support/application.h"
#include "support/pick_list_answers.h"
#include "support/pick_list_fixture.h"
#include "support/screen_pictures.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace testsupport {

// A screen of the family over one table (or over criteria variables, for names without a
// point), with a line edit per binding; the shared dispatcher serves its lookups unless the
// screen is given its own.
class LookupTestScreen : public forms::Screen {
public:
    LookupTestScreen(const QString& table, const QStringList& bindings,
                     std::function<void(forms::LookupContext&)> dispatcher = {})
    {
        if (!table.isEmpty())
            declareTable({table, table, QString(), QString()});
        auto* layout = new QVBoxLayout(this);
        for (const QString& b : bindings) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(b.section(QLatin1Char('.'), -1).toUpper());
            layout->addWidget(edit);
            bind(edit, b.contains(QLatin1Char('.')) || table.isEmpty() ? b : table + QLatin1Char('.') + b);
        }
        if (!dispatcher)
            dispatcher = [](forms::LookupContext& c) { frame::nrxmpop().run(c); };
        setDispatcher(std::move(dispatcher));
        resize(420, 40 + 34 * int(bindings.size()));
    }
    QLineEdit* edit(const QString& field) const { return findChild<QLineEdit*>(field.toUpper()); }
};

// One thing the user does in a list's window.
struct ListStep {
    enum class Kind { DoubleClick, Esc, SortButton, RightClick, ListButton };
    Kind kind;
    int index; // the row, or the button's place among the list's sort buttons or own buttons

    // A row number is a double-click on that row; kEsc is Esc.
    ListStep(int row) : kind(row < 0 ? Kind::Esc : Kind::DoubleClick), index(row) {} // NOLINT
    ListStep(Kind k, int i) : kind(k), index(i) {}
};
constexpr int kEsc = -1;
inline ListStep button(int index) { return {ListStep::Kind::SortButton, index}; }
inline ListStep rightClick(int row) { return {ListStep::Kind::RightClick, row}; }
inline ListStep listButton(int index) { return {ListStep::Kind::ListButton, index}; }

// A right-click on `row`: the press selects the row, and the platform's context-menu request
// follows the release (the test's mouse events reach the widget directly, so the request is
// sent as the window system would).
inline void rightClickOn(QTableView* view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &menu);
}

template <class Fixture>
class LookupGuiFixture : public Fixture {
protected:
    void SetUp() override
    {
        application();
        Fixture::SetUp();
    }
    void TearDown() override
    {
        forms::setPickListShownHook({});
        Fixture::TearDown();
    }

    // The steps of each list that comes up, in order (a list past the steps is closed with
    // Esc); each window is pictured as `shot`-<n> and checked. A list still open two seconds
    // after its steps is closed, so that a failing test cannot hang.
    void whenShown(std::vector<std::vector<ListStep>> steps, const QString& shot)
    {
        steps_ = std::move(steps);
        shown_.clear();
        forms::setPickListShownHook([this, shot](forms::PickListDialog& dialog) {
            const size_t n = size_t(shown_.size());
            shown_.append(dialog.objectName());
            const std::vector<ListStep> actions = n < steps_.size() ? steps_[n] : std::vector<ListStep>{kEsc};
            QTimer::singleShot(0, &dialog, [this, &dialog, actions, shot, n] {
                expectWholeScreen(dialog, shots(), QStringLiteral("%1-%2").arg(shot).arg(n));
                expectColumnsReadable(*dialog.view());
                // The whole window on the screen (800 pixels wide here), the widest list too.
                EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width()) << dialog.objectName().toStdString();
                QTableView* view = dialog.view();
                for (const ListStep& step : actions) {
                    switch (step.kind) {
                    case ListStep::Kind::DoubleClick: doubleClickOn(view, step.index); break;
                    case ListStep::Kind::Esc: QTest::keyClick(view, Qt::Key_Escape); break;
                    case ListStep::Kind::RightClick: rightClickOn(view, step.index); break;
                    case ListStep::Kind::SortButton:
                    case ListStep::Kind::ListButton: {
                        const QString name = QStringLiteral("%1%2")
                                                 .arg(step.kind == ListStep::Kind::SortButton ? "Sort" : "Action")
                                                 .arg(step.index + 1);
                        auto* b = dialog.findChild<QPushButton*>(name);
                        ASSERT_NE(b, nullptr) << name.toStdString();
                        QTest::mouseClick(b, Qt::LeftButton);
                        break;
                    }
                    }
                }
                QTimer::singleShot(2000, &dialog, [&dialog] { dialog.reject(); });
            });
        });
    }
    const QStringList& shownLists() const { return shown_; }
    // The test's own folder, or the one a person names in ROADOFFICE_SHOTS to look at them.
    QString shots() const { return qEnvironmentVariable("ROADOFFICE_SHOTS", this->folder()); }

    static void pressIn(LookupTestScreen& screen, const QString& field, Qt::Key key)
    {
        screen.show();
        QApplication::setActiveWindow(&screen);
        QLineEdit* edit = screen.edit(field);
        edit->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, key);
    }
    QString valueOf(const QString& binding)
    {
        if (!binding.contains(QLatin1Char('.')))
            return asText(this->globals().get(binding));
        return asText(
            this->ws().cursor(binding.section(QLatin1Char('.'), 0, 0)).value(binding.section(QLatin1Char('.'), 1)));
    }
    // A caller table of the given fields with one blank record; a table the lists read is
    // already there, and the screen works on its first record.
    void callerTable(const char* alias, const dbf::FieldList& fields)
    {
        if (QFile::exists(this->tablePath(alias)))
            return;
        dbf::TableFile::create(this->tablePath(alias).toStdString(), fields);
        data::Cursor c(alias, this->tablePath(alias), nullptr);
        c.appendBlank();
    }

private:
    std::vector<std::vector<ListStep>> steps_;
    QStringList shown_;
};

} // namespace testsupport
