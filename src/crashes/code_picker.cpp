#include "crashes/code_picker.h"

#include "crashes/code_boxes.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace crashes {

namespace {

constexpr int kCodeColumn = 0;
constexpr int kDescriptionColumn = 1;

QString defaultBinding(CodePicker::Binding kind)
{
    return kind == CodePicker::Binding::CrashField ? QStringLiteral("oh1.severe") : QStringLiteral("severeb");
}

} // namespace

CodePicker::CodePicker(const CodeLists& lists, Binding kind, const QString& binding, QWidget* parent)
    : PickOnlyComboBox(parent), lists_(lists), kind_(kind), binding_(binding.isEmpty() ? defaultBinding(kind) : binding)
{
    box_ = kind_ == Binding::CrashField ? boxForField(binding_) : boxForVariable(binding_);
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    setMinimumContentsLength(3);

    model_ = new QStandardItemModel(0, 2, this);
    view_ = new QTableView(this);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(false);
    view_->horizontalHeader()->hide();
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view_->setWordWrap(false);
    setModel(model_);
    setView(view_);
    setModelColumn(kCodeColumn);
    fill();
    setCurrentIndex(-1);

    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        if (row < 0 || isReadOnly())
            return;
        userChanged_ = true;
        emit codePicked(code());
    });
}

void CodePicker::fill()
{
    model_->removeRows(0, model_->rowCount());
    unlistedRow_ = -1;
    for (const CodeRow& r : lists_.rows(box_)) {
        auto* code = new QStandardItem(r.option);
        auto* desc = new QStandardItem(r.description);
        code->setEditable(false);
        desc->setEditable(false);
        model_->appendRow({code, desc});
    }
}

void CodePicker::refill()
{
    const QString stored = stored_;
    const bool changed = userChanged_;
    const QString picked = code();
    {
        const QSignalBlocker block(this);
        fill();
    }
    setCode(changed ? picked : stored);
    if (changed) {
        stored_ = stored;
        userChanged_ = true;
    }
}

int CodePicker::rowOf(const QString& code) const
{
    const QString c = code.trimmed();
    for (int i = 0; i < model_->rowCount(); ++i) {
        if (i != unlistedRow_ && model_->item(i, kCodeColumn)->text() == c)
            return i;
    }
    return -1;
}

void CodePicker::setCode(const QString& stored)
{
    stored_ = stored;
    userChanged_ = false;
    if (unlistedRow_ >= 0) {
        model_->removeRow(unlistedRow_);
        unlistedRow_ = -1;
    }
    const QSignalBlocker block(this);
    if (stored.trimmed().isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    int row = rowOf(stored);
    if (row < 0) {
        // Shown first, with a note, so the user sees at once that the list lacks it.
        auto* code = new QStandardItem(stored.trimmed());
        auto* desc = new QStandardItem(tr("(not in the list)"));
        code->setEditable(false);
        desc->setEditable(false);
        code->setForeground(Qt::darkRed);
        desc->setForeground(Qt::darkRed);
        model_->insertRow(0, {code, desc});
        unlistedRow_ = 0;
        row = 0;
    }
    setCurrentIndex(row);
}

QString CodePicker::code() const
{
    if (!userChanged_)
        return stored_;
    const int row = currentIndex();
    if (row < 0)
        return stored_;
    if (row == unlistedRow_)
        return stored_;
    return model_->item(row, kCodeColumn)->text();
}

bool CodePicker::showsUnlisted() const
{
    return unlistedRow_ >= 0 && currentIndex() == unlistedRow_;
}

void CodePicker::showPopup()
{
    if (isReadOnly())
        return;
    view_->resizeColumnsToContents();
    const int width = view_->columnWidth(kCodeColumn) + view_->columnWidth(kDescriptionColumn) + 24;
    view_->setMinimumWidth(std::max(width, this->width()));
    PickOnlyComboBox::showPopup();
}

} // namespace crashes
