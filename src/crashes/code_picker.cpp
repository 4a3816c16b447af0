#include "crashes/code_picker.h"

#include "crashes/code_boxes.h"
#include "crashes/crash_fields.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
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

// Criteria variables hold codes as wide as the widest box code.
constexpr int kVariableCodeWidth = 3;

int codeWidth(CodePicker::Binding kind, const QString& binding)
{
    if (kind == CodePicker::Binding::CrashField) {
        const QString name = binding.section(QLatin1Char('.'), -1);
        if (const CrashField* f = findCrashField(name))
            return f->width;
    }
    return kVariableCodeWidth;
}

} // namespace

CodePicker::CodePicker(const CodeLists& lists, Binding kind, const QString& binding, QWidget* parent)
    : PickOnlyComboBox(parent), lists_(lists), kind_(kind), binding_(binding.isEmpty() ? defaultBinding(kind) : binding)
{
    box_ = kind_ == Binding::CrashField ? boxForField(binding_) : boxForVariable(binding_);
    width_ = codeWidth(kind_, binding_);
    zeroPadded_ = kind_ == Binding::CrashField
        && zeroPaddedCodeFields().contains(binding_.section(QLatin1Char('.'), -1), Qt::CaseInsensitive);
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
        cleared_ = false;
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
    setTyped(box_.has_value() && model_->rowCount() == 0);
}

void CodePicker::setTyped(bool typed)
{
    if (typed == typed_)
        return;
    typed_ = typed;
    setEditable(typed);
    if (!typed)
        return;
    QLineEdit* edit = lineEdit();
    edit->setMaxLength(width_);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setReadOnly(isReadOnly());
    connect(edit, &QLineEdit::textEdited, this, [this] { userChanged_ = true; });
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        if (userChanged_ && !isReadOnly())
            emit codePicked(code());
    });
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

void CodePicker::clearChoice()
{
    if (typed_)
        return;
    {
        const QSignalBlocker block(this);
        setCurrentIndex(-1);
    }
    userChanged_ = true;
    cleared_ = true;
    emit codePicked(QString());
}

void CodePicker::setCode(const QString& stored)
{
    stored_ = stored;
    userChanged_ = false;
    cleared_ = false;
    if (unlistedRow_ >= 0) {
        model_->removeRow(unlistedRow_);
        unlistedRow_ = -1;
    }
    const QSignalBlocker block(this);
    if (typed_) {
        lineEdit()->setText(stored.trimmed());
        return;
    }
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
    if (cleared_)
        return {};
    if (typed_) {
        const QString typed = lineEdit()->text().trimmed();
        // A field held zero-padded takes "1" as "01", as its list would have handed it back.
        return zeroPadded_ && typed.size() == 1 ? QLatin1Char('0') + typed : typed;
    }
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

void CodePicker::setReadOnly(bool readOnly)
{
    PickOnlyComboBox::setReadOnly(readOnly);
    if (typed_)
        lineEdit()->setReadOnly(readOnly);
}

void CodePicker::showPopup()
{
    if (isReadOnly() || typed_)
        return;
    view_->resizeColumnsToContents();
    const int width = view_->columnWidth(kCodeColumn) + view_->columnWidth(kDescriptionColumn) + 24;
    view_->setMinimumWidth(std::max(width, this->width()));
    PickOnlyComboBox::showPopup();
}

} // namespace crashes
