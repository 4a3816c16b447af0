#include "frame/browse_grid_window.h"

#include "frame/browse_layouts.h"
#include "frame/main_window.h"

#include "data/cursor.h"
#include "data/value.h"
#include "forms/notice_bar.h"
#include "forms/notices.h"
#include "forms/screen_style.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace frame {

namespace {

// The grid's view, telling whether a cell is being edited and committing or dropping it.
class BrowseTable : public QTableView {
public:
    using QTableView::QTableView;
    bool editing() const { return state() == QAbstractItemView::EditingState; }
    void commitOpenEditor()
    {
        if (!editing())
            return;
        QWidget* editor = QApplication::focusWidget();
        if (editor && viewport()->isAncestorOf(editor)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

BrowseTable* table(QTableView* view) { return static_cast<BrowseTable*>(view); }

// Typing pauses longer than this start a new search.
constexpr int kTypeAheadPauseMs = 1200;

QRect mainWindowArea(const QWidget* near)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MainWindow*>(w); main && main->isVisible())
            return main->geometry();
    const QScreen* screen = near ? near->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QString hintFor(const BrowseGridOptions& o)
{
    QString hint = o.editable ? QStringLiteral("Type into a cell to change it; the change is stored when the cell is left.")
                              : QStringLiteral("Read only: type to find a record in the sort order.");
    if (o.editable && o.deletionMarks)
        hint += QStringLiteral(" Ctrl+T or a click on a row's mark marks the record deleted or takes the mark off.");
    hint += QStringLiteral(" Enter or a double-click takes the record; Esc goes back.");
    return hint;
}

} // namespace

BrowseGridWindow::BrowseGridWindow(data::Cursor& table, BrowseGridOptions options, QWidget* parent)
    : QDialog(parent), table_(table), options_(std::move(options))
{
    setObjectName(QStringLiteral("browseGridWindow"));
    setWindowTitle(options_.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    if (!options_.editable)
        options_.deletionMarks = false;

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(8, 8, 8, 4);
    box->setSpacing(6);

    auto* top = new QHBoxLayout;
    auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
    forms::style::makeFieldLabel(findLabel);
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("find"));
    find_->setPlaceholderText(QStringLiteral("start of the sort key"));
    find_->setToolTip(QStringLiteral("Finds the first record whose key in the sort order begins with what is typed "
                                     "(the record number in record order)"));
    find_->setMaximumWidth(260);
    findLabel->setBuddy(find_);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("recordCount"));
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(findLabel);
    top->addWidget(find_, 1);
    top->addStretch(1);
    top->addWidget(count_);
    box->addLayout(top);

    auto* hint = new QLabel(hintFor(options_), this);
    hint->setObjectName(QStringLiteral("browseHint"));
    hint->setWordWrap(true);
    box->addWidget(hint);

    view_ = new BrowseTable(this);
    view_->setObjectName(QStringLiteral("browseGrid"));
    forms::style::makeList(view_);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setShowGrid(true);
    view_->setTabKeyNavigation(true);
    view_->setEditTriggers(options_.editable ? (QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed)
                                             : QAbstractItemView::NoEditTriggers);
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(24);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    if (options_.deletionMarks) {
        view_->verticalHeader()->show();
        view_->verticalHeader()->setSectionsClickable(true);
        view_->verticalHeader()->setMinimumWidth(view_->fontMetrics().horizontalAdvance(forms::CursorGridModel::kDeletedMark) + 14);
        view_->verticalHeader()->setToolTip(QStringLiteral("A click marks the record deleted or takes the mark off"));
    }
    box->addWidget(view_, 1);

    notices_ = new forms::NoticeBar(this);
    box->addWidget(notices_);

    model_ = new forms::CursorGridModel(table_, options_.columns, this);
    model_->setEditable(options_.editable);
    model_->setWritesEachEdit(true);
    model_->setShowsDeletion(options_.deletionMarks);
    model_->setCellCheck(options_.check);
    // The grid shows the records as the filter and order leave them now.
    const int64_t start = table_.eof() ? 0 : table_.recno();
    model_->setRecords(table_.viewRecords());
    view_->setModel(model_);
    for (int c = 0; c < int(options_.columns.size()); ++c)
        header->resizeSection(c, options_.columns[size_t(c)].width);
    // Said where the user is typing, whichever window the notices service picked.
    auto showHere = [this](const QString& message) {
        if (notices_->text() != message)
            notices_->showNotice(message);
    };
    connect(model_, &forms::CursorGridModel::commitRefused, this, showHere);
    connect(model_, &forms::CursorGridModel::writeNoticed, this, showHere);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateCount(); });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.isValid())
            done(QDialog::Accepted);
    });
    if (options_.deletionMarks)
        connect(view_->verticalHeader(), &QHeaderView::sectionClicked, this,
                [this](int row) { model_->toggleDeleted(row); });
    connect(find_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty())
            seek(text);
    });
    view_->installEventFilter(this);

    const int startRow = start ? model_->rowOf(start) : -1;
    if (model_->rowCount() > 0) {
        const int row = startRow >= 0 ? startRow : 0;
        view_->setCurrentIndex(model_->index(row, header->logicalIndex(0)));
    }
    updateCount();
    view_->setFocus(Qt::OtherFocusReason);
    restoreLayout();
}

BrowseGridWindow::~BrowseGridWindow() = default;

int64_t BrowseGridWindow::currentRecno() const
{
    const QModelIndex at = view_->currentIndex();
    return at.isValid() ? model_->recnoAt(at.row()) : 0;
}

void BrowseGridWindow::updateCount()
{
    const int rows = model_->rowCount();
    if (rows == 0) {
        count_->setText(QStringLiteral("No records"));
        return;
    }
    const QModelIndex at = view_->currentIndex();
    count_->setText(at.isValid() ? QStringLiteral("Record %1 of %2").arg(at.row() + 1).arg(rows)
                                 : QStringLiteral("%1 records").arg(rows));
}

bool BrowseGridWindow::seek(const QString& typed)
{
    const int rows = model_->rowCount();
    if (rows == 0)
        return false;
    int row = -1;
    if (table_.order().isEmpty()) {
        bool ok = false;
        const qlonglong recno = typed.trimmed().toLongLong(&ok);
        if (ok)
            row = model_->rowOf(recno);
    } else {
        QString key = typed.toUpper();
        // Date orders keep their dates as year, month and day.
        const QDate date = QDate::fromString(typed.trimmed(), QStringLiteral("MM/dd/yyyy"));
        if (date.isValid())
            key = date.toString(QStringLiteral("yyyyMMdd"));
        table_.seek(data::Value::text(key), true);
        row = table_.eof() ? rows - 1 : model_->rowOf(table_.recno());
    }
    if (row < 0)
        return false;
    const int column = view_->currentIndex().isValid() ? view_->currentIndex().column()
                                                       : view_->horizontalHeader()->logicalIndex(0);
    view_->setCurrentIndex(model_->index(row, column));
    view_->scrollTo(view_->currentIndex(), QAbstractItemView::PositionAtCenter);
    return true;
}

bool BrowseGridWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress && !table(view_)->editing()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            done(QDialog::Accepted); // an empty grid is left past the end
            return true;
        }
        if (options_.deletionMarks && key->key() == Qt::Key_T && mods == Qt::ControlModifier) {
            if (view_->currentIndex().isValid())
                model_->toggleDeleted(view_->currentIndex().row());
            return true;
        }
        if (!options_.editable && mods == Qt::NoModifier) {
            const bool restart = !lastTyped_.isValid() || lastTyped_.elapsed() > kTypeAheadPauseMs;
            if (key->key() == Qt::Key_Backspace) {
                QString text = restart ? QString() : find_->text();
                text.chop(1);
                find_->setText(text);
                lastTyped_.start();
                if (!text.isEmpty())
                    seek(text);
                return true;
            }
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                const QString sought = (restart ? QString() : find_->text()) + text;
                find_->setText(sought);
                lastTyped_.start();
                seek(sought);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BrowseGridWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        esc_ = true;
    QDialog::keyPressEvent(event);
}

void BrowseGridWindow::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        placeInsideMainWindow();
    }
    QDialog::showEvent(event);
}

void BrowseGridWindow::placeInsideMainWindow()
{
    QRect area = mainWindowArea(parentWidget());
    QRect wanted = area.adjusted(24, 48, -24, -24);
    if (const auto layout = BrowseLayouts::load(options_.layout); layout && layout->window.isValid())
        wanted = layout->window;
    // What the user left is kept, as far as it fits inside the main window, its frame included
    // (the window manager's frame is not known before the window shows: allow for one).
    const QSize frame = (frameGeometry().size() - size()).expandedTo(QSize(8, 32));
    wanted.setSize(wanted.size().boundedTo(area.size() - frame).expandedTo(minimumSizeHint()));
    area.setSize(area.size() - frame);
    if (wanted.right() > area.right())
        wanted.moveRight(area.right());
    if (wanted.bottom() > area.bottom())
        wanted.moveBottom(area.bottom());
    if (wanted.left() < area.left())
        wanted.moveLeft(area.left());
    if (wanted.top() < area.top())
        wanted.moveTop(area.top());
    resize(wanted.size());
    move(wanted.topLeft());
}

void BrowseGridWindow::restoreLayout()
{
    const auto layout = BrowseLayouts::load(options_.layout);
    if (!layout || layout->columns.isEmpty())
        return;
    QHeaderView* header = view_->horizontalHeader();
    const QByteArray design = header->saveState();
    // A layout kept for other columns (an older program) is not applied.
    if (!header->restoreState(layout->columns) || header->count() != int(options_.columns.size()))
        header->restoreState(design);
}

void BrowseGridWindow::saveLayout()
{
    BrowseLayout layout;
    layout.columns = view_->horizontalHeader()->saveState();
    layout.window = QRect(pos(), size());
    BrowseLayouts::save(options_.layout, layout);
}

void BrowseGridWindow::commitOpenEditor()
{
    table(view_)->commitOpenEditor();
}

void BrowseGridWindow::leaveTableOnChosenRecord()
{
    const int rows = model_->rowCount();
    const QModelIndex at = view_->currentIndex();
    int row = at.isValid() ? at.row() : (rows > 0 ? 0 : -1);
    // A record just marked deleted is out of the entry screen's view: the next one that is
    // not (or the one before) is where the grid was left.
    if (row >= 0 && table_.hideDeleted() && model_->isDeleted(row)) {
        int other = -1;
        for (int r = row + 1; r < rows && other < 0; ++r)
            if (!model_->isDeleted(r))
                other = r;
        for (int r = row - 1; r >= 0 && other < 0; --r)
            if (!model_->isDeleted(r))
                other = r;
        row = other;
    }
    if (row < 0 || !table_.go(model_->recnoAt(row)))
        table_.go(table_.recordCount() + 1);
}

void BrowseGridWindow::done(int result)
{
    if (closing_)
        return;
    closing_ = true;
    commitOpenEditor();
    leaveTableOnChosenRecord();
    saveLayout();
    QDialog::done(result);
}

} // namespace frame
