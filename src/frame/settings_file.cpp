#include "frame/settings_file.h"

#include "data/globals.h"
#include "frame/line_escape.h"
#include "frame/settings_catalog.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace frame {

namespace {

using data::Value;

// Far above any real settings file; a larger file is not one.
constexpr qint64 kLargestSettingsFile = 1 << 20;

SettingsFile* g_current = nullptr;

QString typeName(Value::Type t)
{
    switch (t) {
    case Value::Type::Text: return QStringLiteral("text (C)");
    case Value::Type::Number: return QStringLiteral("a number (N)");
    case Value::Type::Date: return QStringLiteral("a date (D)");
    case Value::Type::Logical: return QStringLiteral("a logical (L)");
    default: return QStringLiteral("of another type");
    }
}

bool isSettingName(const QString& name)
{
    if (name.size() < 3 || !name.startsWith(QLatin1String("cf"), Qt::CaseInsensitive))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

// The value of one line, or a reason why it cannot be read.
struct Parsed {
    std::optional<Value> value;
    QString reason;
};

Parsed parseValue(QChar letter, const QString& text)
{
    switch (letter.toUpper().unicode()) {
    case u'C':
        return {Value::text(text), {}};
    case u'N': {
        const auto d = dbf::Decimal::parse(text.trimmed().toStdString());
        if (!d)
            return {std::nullopt, QStringLiteral("\"%1\" is not a number").arg(text)};
        return {Value::number(*d), {}};
    }
    case u'D': {
        if (text.trimmed().isEmpty())
            return {Value::date(QDate()), {}};
        const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
        if (!d.isValid() || text.trimmed().size() != 8)
            return {std::nullopt, QStringLiteral("\"%1\" is not a date YYYYMMDD").arg(text)};
        return {Value::date(d), {}};
    }
    case u'L': {
        const QString t = text.trimmed().toUpper();
        if (t == QLatin1String("T"))
            return {Value::logical(true), {}};
        if (t == QLatin1String("F"))
            return {Value::logical(false), {}};
        return {std::nullopt, QStringLiteral("\"%1\" is not a logical T or F").arg(text)};
    }
    default:
        return {std::nullopt, QStringLiteral("unknown type letter \"%1\"").arg(letter)};
    }
}

QString formatValue(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Text: return escapeLineValue(v.asText());
    case Value::Type::Number: return QString::fromStdString(v.asNumber().toString());
    case Value::Type::Date: return v.asDate().isValid() ? v.asDate().toString(QStringLiteral("yyyyMMdd")) : QString();
    case Value::Type::Logical: return v.asLogical() ? QStringLiteral("T") : QStringLiteral("F");
    default: return {};
    }
}

} // namespace

char settingTypeLetter(Value::Type type)
{
    switch (type) {
    case Value::Type::Text: return 'C';
    case Value::Type::Number: return 'N';
    case Value::Type::Date: return 'D';
    case Value::Type::Logical: return 'L';
    default: return '\0';
    }
}

QString SettingsLoadReport::message(const QString& path) const
{
    const QString name = QFileInfo(path).fileName();
    if (status == Status::Unreadable)
        return QStringLiteral("The settings file %1 could not be read: %2. The program starts with the default "
                              "settings and leaves the file as it is.")
            .arg(name, error);
    if (badLines.isEmpty())
        return {};
    QString text = QStringLiteral("Some lines of the settings file %1 could not be read and were skipped:").arg(name);
    for (const BadLine& b : badLines)
        text += QStringLiteral("\nline %1: %2").arg(b.line).arg(b.reason);
    return text;
}

SettingsFile::SettingsFile(QString path) : path_(std::move(path)) {}

bool SettingsFile::exists() const { return QFileInfo::exists(path_); }

SettingsFile* SettingsFile::current() { return g_current; }
void SettingsFile::install(SettingsFile* file) { g_current = file; }

SettingsLoadReport SettingsFile::load(data::Globals& globals)
{
    SettingsLoadReport report;
    unreadable_ = false;
    QFileInfo info(path_);
    if (!info.exists()) {
        report.status = SettingsLoadReport::Status::Missing;
        return report;
    }
    auto fail = [&](const QString& why) {
        unreadable_ = true;
        report.status = SettingsLoadReport::Status::Unreadable;
        report.error = why;
        return report;
    };
    if (!info.isFile())
        return fail(QStringLiteral("it is not a file"));
    if (info.size() > kLargestSettingsFile)
        return fail(QStringLiteral("it is too large to be a settings file"));
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    report.status = SettingsLoadReport::Status::Loaded;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        const int lineNo = i + 1;
        auto bad = [&](const QString& why) { report.badLines.push_back({lineNo, why}); };

        QStringDecoder decode(QStringDecoder::Utf8);
        const QString line = decode(raw);
        if (decode.hasError()) {
            bad(QStringLiteral("not UTF-8 text"));
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t');
        if (parts.size() != 3) {
            bad(QStringLiteral("expected name, type letter and value separated by tabs"));
            continue;
        }
        const auto name = unescapeLineValue(parts[0]);
        if (!name || !isSettingName(*name)) {
            bad(QStringLiteral("\"%1\" is not the name of a setting").arg(parts[0]));
            continue;
        }
        if (parts[1].size() != 1) {
            bad(QStringLiteral("unknown type letter \"%1\"").arg(parts[1]));
            continue;
        }
        const auto text = unescapeLineValue(parts[2]);
        if (!text) {
            bad(QStringLiteral("a broken %-escape in the value of %1").arg(*name));
            continue;
        }
        Parsed parsed = parseValue(parts[1][0], *text);
        if (!parsed.value) {
            bad(QStringLiteral("%1: %2").arg(*name, parsed.reason));
            continue;
        }
        if (const SettingDef* def = findSetting(*name); def && def->type != parsed.value->type()) {
            bad(QStringLiteral("%1 should be %2").arg(*name, typeName(def->type)));
            continue;
        }
        globals.set(*name, *parsed.value);
        report.loaded.push_back(*name);
    }
    return report;
}

SettingsSaveResult SettingsFile::save(const data::Globals& globals)
{
    SettingsSaveResult result;
    const QString name = QFileInfo(path_).fileName();
    if (unreadable_) {
        result.error = QStringLiteral("The settings were not saved: the settings file %1 could not be read at "
                                      "start-up, so it is left as it is. Check the file and start the program again.")
                           .arg(name);
        return result;
    }

    QByteArray out;
    out += "# Settings: name, type (C text, N number, D date YYYYMMDD, L logical T/F), value\n";
    for (const QString& n : globals.namesWithPrefix(QStringLiteral("cf"))) {
        const Value& v = globals.get(n);
        const char letter = settingTypeLetter(v.type());
        if (!letter) {
            result.skipped.push_back(n);
            continue;
        }
        out += escapeLineValue(n).toUtf8();
        out += '\t';
        out += letter;
        out += '\t';
        out += formatValue(v).toUtf8();
        out += '\n';
    }

    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("The settings could not be saved to %1: %2. The settings file is unchanged.")
                           .arg(name, file.errorString());
        return result;
    }
    if (file.write(out) != out.size() || !file.commit()) {
        result.error = QStringLiteral("The settings could not be saved to %1: %2. The settings file is unchanged.")
                           .arg(name, file.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace frame
