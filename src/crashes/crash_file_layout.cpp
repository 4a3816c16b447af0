#include "crashes/crash_file_layout.h"

#include "crashes/crash_fields.h"
#include "crashes/second_form.h"

#include "frame/data_folder_resources.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace crashes {

namespace {

struct OwnField {
    const char* name;
    dbf::FieldType type;
    int width;
};
// Filled by the import itself; beyond a line's characters unless the layout places them.
const OwnField kOwnFields[] = {
    {"oh1date", dbf::FieldType::Date, 8},
    {"hpreccnt", dbf::FieldType::Numeric, 3},
    {"oh1day", dbf::FieldType::Character, 3},
    {"route", dbf::FieldType::Character, 7},
};

QString typeName(dbf::FieldType t)
{
    switch (t) {
    case dbf::FieldType::Character: return QStringLiteral("C (text)");
    case dbf::FieldType::Numeric: return QStringLiteral("N (number)");
    case dbf::FieldType::Date: return QStringLiteral("D (date)");
    default: return QString(QChar(char(t)));
    }
}

[[noreturn]] void refuse(const QString& source, int line, const QString& what)
{
    throw CrashFileLayoutError(QStringLiteral("The crash file layout %1, line %2: %3").arg(source).arg(line).arg(what));
}

const QStringList& textColumns()
{
    static const QStringList names = {QStringLiteral("impday"),   QStringLiteral("route1"), QStringLiteral("route2"),
                                      QStringLiteral("roadname"), QStringLiteral("reportno"), QStringLiteral("city"),
                                      QStringLiteral("distref")};
    return names;
}

} // namespace

const QStringList& CrashFileLayout::requiredColumns()
{
    static const QStringList names = [] {
        QStringList n = {QStringLiteral("impdate")};
        n << textColumns();
        for (const SecondFormField& f : secondFormFields())
            if (!f.source.isEmpty())
                n << f.source;
        return n;
    }();
    return names;
}

CrashFileLayout CrashFileLayout::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CrashFileLayoutError(
            QStringLiteral("The crash file layout %1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return parse(file.readAll(), QDir::toNativeSeparators(path));
}

CrashFileLayout CrashFileLayout::parse(const QByteArray& text, const QString& source)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    static const QRegularExpression fieldName(QStringLiteral("^[a-z][a-z0-9_]{0,9}$"));
    CrashFileLayout layout;
    QHash<QString, int> seen;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = QString::fromLatin1(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(separators, Qt::SkipEmptyParts);
        if (parts.size() != 4)
            refuse(source, lineNo, QStringLiteral("\"%1\" is not a column (name, type, width, decimals)").arg(line));
        LayoutColumn c;
        c.name = parts[0].toLower();
        c.line = lineNo;
        if (!fieldName.match(c.name).hasMatch())
            refuse(source, lineNo,
                   QStringLiteral("\"%1\" is not a field name (a letter, then up to 9 letters, digits or _)").arg(parts[0]));
        if (seen.contains(c.name))
            refuse(source, lineNo, QStringLiteral("column %1 is named already on line %2").arg(c.name).arg(seen[c.name]));
        const QString type = parts[1].toUpper();
        if (type == QLatin1String("C"))
            c.type = dbf::FieldType::Character;
        else if (type == QLatin1String("N"))
            c.type = dbf::FieldType::Numeric;
        else if (type == QLatin1String("D"))
            c.type = dbf::FieldType::Date;
        else
            refuse(source, lineNo, QStringLiteral("type \"%1\" of column %2 is unknown (C, N or D)").arg(parts[1], c.name));
        bool okWidth = false, okDecimals = false;
        c.width = parts[2].toInt(&okWidth);
        c.decimals = parts[3].toInt(&okDecimals);
        if (!okWidth || !okDecimals)
            refuse(source, lineNo, QStringLiteral("width and decimals of column %1 must be whole numbers").arg(c.name));
        const bool widthOk = c.type == dbf::FieldType::Character ? c.width >= 1 && c.width <= 254 && c.decimals == 0
            : c.type == dbf::FieldType::Numeric
            ? c.width >= 1 && c.width <= 20 && c.decimals >= 0 && (c.decimals == 0 || c.decimals <= c.width - 2)
            : c.width == 8 && c.decimals == 0;
        if (!widthOk)
            refuse(source, lineNo,
                   QStringLiteral("column %1 cannot be %2 wide with %3 decimals as type %4")
                       .arg(c.name).arg(c.width).arg(c.decimals).arg(typeName(c.type)));
        for (const OwnField& own : kOwnFields)
            if (c.name == QLatin1String(own.name) && (c.type != own.type || c.width != own.width))
                refuse(source, lineNo,
                       QStringLiteral("column %1 is filled by the import and must be type %2, %3 wide")
                           .arg(c.name, typeName(own.type)).arg(own.width));
        if (const CrashField* target = findCrashField(c.name); target && target->type != c.type)
            refuse(source, lineNo,
                   QStringLiteral("column %1 is type %2, but the crash record's field of that name is type %3")
                       .arg(c.name, typeName(c.type), typeName(target->type)));
        seen.insert(c.name, lineNo);
        layout.columns_.push_back(c);
        layout.lineWidth_ += c.width;
    }

    const int lastLine = int(lines.size());
    for (const QString& name : requiredColumns())
        if (!seen.contains(name))
            refuse(source, lastLine, QStringLiteral("column %1, which the import needs, is missing").arg(name));
    auto columnOf = [&layout](const QString& name) -> const LayoutColumn& {
        for (const LayoutColumn& c : layout.columns_)
            if (c.name == name)
                return c;
        throw CrashFileLayoutError(name); // not reached: every required column was seen
    };
    const LayoutColumn& date = columnOf(QStringLiteral("impdate"));
    if (date.type != dbf::FieldType::Character || date.width != 8)
        refuse(source, date.line, QStringLiteral("column impdate holds the crash date as MMDDYYYY and must be type C, 8 wide"));
    for (const QString& name : textColumns())
        if (const LayoutColumn& c = columnOf(name); c.type != dbf::FieldType::Character)
            refuse(source, c.line, QStringLiteral("column %1 must be type C (text)").arg(name));
    // A unit-3 or unit-4 column moves into a unit-A or unit-B field of the second form.
    for (const SecondFormField& f : secondFormFields()) {
        if (f.source.isEmpty())
            continue;
        const LayoutColumn& c = columnOf(f.source);
        if (const CrashField* target = findCrashField(f.target); target && target->type != c.type)
            refuse(source, c.line,
                   QStringLiteral("column %1 moves into the crash record's %2 and must be type %3")
                       .arg(c.name, f.target, typeName(target->type)));
    }
    return layout;
}

dbf::FieldList CrashFileLayout::workFields() const
{
    dbf::FieldList fields;
    fields.reserve(columns_.size() + 4);
    for (const LayoutColumn& c : columns_) {
        dbf::FieldDef f;
        f.name = c.name.toStdString();
        f.type = c.type;
        f.length = c.width;
        f.decimals = c.decimals;
        fields.push_back(f);
    }
    for (const OwnField& own : kOwnFields) {
        const bool named = std::any_of(columns_.begin(), columns_.end(),
                                       [&own](const LayoutColumn& c) { return c.name == QLatin1String(own.name); });
        if (!named)
            fields.push_back({own.name, own.type, own.width, 0});
    }
    return fields;
}

QString shippedCrashFileLayout()
{
    const QString resources = frame::findResourcesFolder();
    if (resources.isEmpty())
        return {};
    return QDir(resources).filePath(QStringLiteral("crashes/impoh1.layout"));
}

} // namespace crashes
