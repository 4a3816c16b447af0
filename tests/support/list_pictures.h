#pragma once
// Pictures of every pick-list window of a folder, at 1280x1024 and at 800x600, over its table
// filled with values such as the office keeps there, each checked as a person would look at
// it: labels whole, no control over another, every column showing its heading and its values
// whole, the window no larger than the screen.

#include "data/cursor.h"
#include "data/table_catalog.h"
#include "dbf/decimal.h"
#include "dbf/table_file.h"
#include "forms/pick_list.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_session.h"

#include "support/application.h"
#include "support/screen_pictures.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QTableView>

#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

// Sample values by field name, one for each row the tables get; a number or date field takes
// its value from the text ("12.5", "2024-03-01").
using SampleRows = QMap<QString, QStringList>;
// Fields the lists' filters read, set alike in every row of a table ("typestr" of a culvert
// list), or a list of values that doubles the rows (one set of rows per value).
using FilterValues = QMap<QString, QMap<QString, QStringList>>; // table -> field -> values

template <class Fixture>
class ListPictures : public Fixture {
protected:
    void SetUp() override
    {
        application();
        Fixture::SetUp();
    }

    // Every list of `lists` over its table filled from `samples`, pictured as
    // <list>-1280 and <list>-800 and checked; a column whose field has no sample fails, so a
    // new list brings its values with it.
    // `beforeOpening` readies what a list's filter reads besides its table.
    void pictureEveryList(const std::vector<forms::PickListDescription>& lists, const SampleRows& samples,
                          const FilterValues& filters = {},
                          const std::function<void(const forms::PickListDescription&)>& beforeOpening = {})
    {
        for (const forms::PickListDescription& d : lists) {
            SCOPED_TRACE(d.name.toStdString());
            fillTable(d, samples, filters);
            if (beforeOpening)
                beforeOpening(d);
            forms::LookupContext context{this->ws(), this->globals(), QStringLiteral("x"), nullptr};
            forms::PickListSession session(d, context);
            forms::PickListDialog dialog(session, nullptr);
            dialog.show();
            dialog.setWindowState(Qt::WindowNoState); // as on a screen of each size
            EXPECT_GT(dialog.view()->model()->rowCount(), 0) << "the picture would show no values";
            for (const QSize size : {QSize(1280, 1024), QSize(800, 600)}) {
                dialog.resize(size);
                QApplication::processEvents();
                EXPECT_LE(dialog.width(), size.width()) << "wider than the screen";
                EXPECT_LE(dialog.height(), size.height()) << "taller than the screen";
                expectWholeScreen(dialog, shots(), QStringLiteral("%1-%2").arg(d.name).arg(size.width()));
                expectColumnsReadable(*dialog.view());
            }
        }
    }
    QString shots() const { return qEnvironmentVariable("ROADOFFICE_SHOTS", this->folder()); }

private:
    void fillTable(const forms::PickListDescription& d, const SampleRows& samples, const FilterValues& filters)
    {
        for (const forms::PickColumn& c : d.columns)
            EXPECT_TRUE(samples.contains(c.field.toLower())) << "no sample for " << c.field.toStdString();
        const QString file = d.table.file;
        if (QFile::exists(this->tablePath(file)))
            return;
        const data::TableSchema* schema = data::TableCatalog::instance().find(file);
        ASSERT_NE(schema, nullptr) << file.toStdString();
        dbf::TableFile::create(this->tablePath(file).toStdString(), schema->fields);
        data::Cursor c(file, this->tablePath(file), schema);
        // One set of rows per value of a filter field with several values.
        std::vector<QMap<QString, QString>> variants{{}};
        const QMap<QString, QStringList> filterFields = filters.value(file);
        for (auto it = filterFields.begin(); it != filterFields.end(); ++it) {
            std::vector<QMap<QString, QString>> more;
            for (const auto& v : variants)
                for (const QString& value : it.value()) {
                    auto one = v;
                    one.insert(it.key(), value);
                    more.push_back(one);
                }
            variants = more;
        }
        const int rows = int(samples.isEmpty() ? 0 : samples.first().size());
        for (const auto& variant : variants)
            for (int r = 0; r < rows; ++r) {
                c.appendBlank();
                for (const dbf::FieldDef& f : c.fields()) {
                    const QString name = QString::fromStdString(f.name).toLower();
                    QString text;
                    if (variant.contains(name))
                        text = variant.value(name);
                    else if (samples.contains(name))
                        text = samples.value(name).value(r);
                    else
                        continue;
                    c.setValue(name, valueOf(f, text));
                }
            }
    }
    static data::Value valueOf(const dbf::FieldDef& f, const QString& text)
    {
        switch (f.type) {
        case dbf::FieldType::Numeric: return data::Value::number(*dbf::Decimal::parse(text.toStdString()));
        case dbf::FieldType::Date: return data::Value::date(QDate::fromString(text, Qt::ISODate));
        default: return data::Value::text(text);
        }
    }
};

} // namespace testsupport
