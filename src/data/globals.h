#pragma once
// Global variables: settings (cf...), lookup targets (popfield1), report criteria and the
// other named values that carry state from screen to screen. Names are looked up without
// regard to case; values keep their case.
//
// A screen declares the variables it binds and releases them when it closes; a release
// restores what the name held before the declaration (so a screen's private copy does not
// destroy the caller's variable of the same name).

#include "data/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace data {

class Globals {
public:
    bool has(const QString& name) const;
    // Throws DataError(UnknownName) when absent.
    const Value& get(const QString& name) const;
    std::optional<Value> find(const QString& name) const;
    // Sets an existing variable or creates it.
    void set(const QString& name, const Value& value);
    // Declares (or re-declares) a variable with an initial value, remembering what it hid.
    void declare(const QString& name, const Value& initial);
    // Undoes the latest declaration of `name`: restores the hidden value or removes it.
    void release(const QString& name);
    void remove(const QString& name);
    // Every name, in the case first used, sorted without regard to case.
    QStringList names() const;
    // Every name with the given prefix (case ignored), e.g. "cf" for the settings.
    QStringList namesWithPrefix(const QString& prefix) const;

    // Convenience typed reads with a default when absent or of another type.
    QString text(const QString& name, const QString& fallback = {}) const;
    QDate date(const QString& name) const;
    bool logical(const QString& name, bool fallback = false) const;

private:
    struct Entry { QString name; Value value; std::vector<std::optional<Value>> hidden; };
    QHash<QString, Entry> vars_; // key: lower-case name
};

} // namespace data
