#include "forms/hand_back.h"

#include "forms/field_values.h"
#include "forms/typed_store.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "data/names.h"
#include "dbf/dbf_error.h"
#include "dbf/engine_error.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace forms {

// What each write of one hand-back replaced, newest last, to be put back when a later write
// is refused: a key without its companions would leave the caller's record half-filled.
class HandBackJournal {
public:
    void record(const data::Target& target) { entries_.push_back({target, target.read()}); }
    void rollBack()
    {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            try {
                it->first.write(it->second);
            } catch (const data::DataError&) {
                // The old value was read from this very field; it fits unless the record went away.
            } catch (const dbf::DbfError&) {
            }
        }
        entries_.clear();
    }

private:
    std::vector<std::pair<data::Target, data::Value>> entries_;
};

namespace {

// Thrown inside the hand-back to stop at the first refused write.
struct Refused {
    QString message;
};

template <typename F>
bool guarded(F&& write)
{
    try {
        return write();
    } catch (const dbf::EngineError& e) {
        throw Refused{QString::fromStdString(e.what())};
    }
}

QString qualified(const QString& target, const QString& alias)
{
    return target.contains(QLatin1Char('.')) ? target : alias + QLatin1Char('.') + target;
}

} // namespace

QString HandBackContext::targetAlias() const
{
    const int dot = popfield.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : popfield.left(dot).trimmed();
}

data::Value HandBackContext::column(const QString& name) const
{
    if (readable) {
        const bool shown = std::any_of(readable->begin(), readable->end(), [&](const PickColumn& c) {
            return c.field.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (!shown)
            throw data::DataError(data::DataError::Kind::UnknownName,
                                  QStringLiteral("%1 may not read its column %2").arg(row.alias(), name.trimmed())
                                      .toStdString());
    }
    return row.value(name);
}

// A write the typed store refused stops the hand-back like a refusal of the file.
bool stored(const WriteOutcome& result)
{
    if (!result.ok)
        throw Refused{result.error};
    return result.written;
}

bool writeFieldTarget(const QString& name, const data::Value& value, HandBackContext& context)
{
    if (!name.contains(QLatin1Char('.')))
        return false;
    const data::Target target = data::Target::resolve(name, context.workspace, context.globals);
    if (target.kind() != data::Target::Kind::Field)
        return false;
    return guarded([&] {
        if (context.journal)
            context.journal->record(target);
        return stored(storeValue(target, value, TextFit::Cut));
    });
}

bool assignVariableTarget(const QString& name, const data::Value& value, HandBackContext& context)
{
    if (name.contains(QLatin1Char('.')))
        return false;
    const data::Target target = data::Target::resolve(name, context.workspace, context.globals);
    if (target.kind() != data::Target::Kind::Variable)
        return false;
    return guarded([&] {
        if (context.journal)
            context.journal->record(target);
        return stored(storeValue(target, value, TextFit::Cut));
    });
}

HandBackResult runHandBack(const HandBackRules& rules, const QString& key, HandBackContext& context)
{
    HandBackResult result;
    HandBackJournal journal;
    HandBackJournal* const outerJournal = context.journal;
    context.journal = &journal;
    const bool exact = context.exact();
    const QString& popfield = context.popfield;
    auto assign = [&](const QString& name, const data::Value& v) {
        if (assignVariableTarget(name, v, context))
            result.written.append(name);
    };
    auto write = [&](const QString& name, const data::Value& v) {
        if (writeFieldTarget(name, v, context))
            result.written.append(name);
    };

    // Block 2's case for this target, found first: block 1 leaves it a field it writes anyway
    // when the key is of a kind that field cannot hold (a company name and a vendor number).
    const CompanionCase* companionCase = nullptr;
    for (const CompanionCase& companion : rules.companions) {
        if (companion.test.matches(popfield, exact)) {
            companionCase = &companion;
            break;
        }
    }
    const QString alias = context.targetAlias();
    auto writtenByCompanion = [&](const QString& name) {
        if (!companionCase)
            return false;
        return std::any_of(companionCase->fills.begin(), companionCase->fills.end(), [&](const CompanionFill& f) {
            return !f.toVariable && qualified(f.target, alias).compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        });
    };
    auto writeKey = [&](const QString& name, const data::Value& v) {
        const data::Target t = data::Target::resolve(name, context.workspace, context.globals);
        if (t.kind() == data::Target::Kind::Field && writtenByCompanion(name)) {
            const dbf::FieldDef& field = t.cursor()->fields().at(size_t(t.field()));
            if (!holdsKind(coerceForField(v, field), field))
                return;
        }
        write(name, v);
    };

    try {
        // Block 1: where the key goes.
        const KeyRule* taken = nullptr;
        for (const KeyRule& rule : rules.keyRules) {
            if (rule.test.matches(popfield, exact)) {
                taken = &rule;
                break;
            }
        }
        if (taken) {
            if (taken->custom) {
                taken->custom(context);
            } else {
                const data::Value v = context.column(taken->column.isEmpty() ? key : taken->column);
                switch (taken->action) {
                case KeyRule::Action::AssignVariable: assign(popfield, v); break;
                case KeyRule::Action::WriteField: writeKey(popfield, v); break;
                case KeyRule::Action::None: break;
                }
            }
            for (const SideAssignment& side : taken->side)
                assign(side.variable, context.column(side.source));
        } else {
            switch (rules.fallback) {
            case Fallback::WriteField: writeKey(popfield, context.column(key)); break;
            case Fallback::AssignVariable: assign(popfield, context.column(key)); break;
            case Fallback::None: break;
            }
        }

        // Block 2: companion columns into the same record, or side variables.
        if (companionCase) {
            for (const CompanionFill& f : companionCase->fills) {
                if (f.when && !f.when(context))
                    continue;
                const data::Value v = f.compute ? f.compute(context) : context.column(f.source);
                if (f.toVariable) {
                    assign(f.target, v);
                    continue;
                }
                const QString target = qualified(f.target, alias);
                const bool single = f.blank == BlankTest::SingleBlank;
                if (f.mode == CopyMode::WhenSourceNotBlank && !sourceHasValue(v, single, exact))
                    continue;
                if (f.mode == CopyMode::WhenTargetBlank) {
                    const data::Target t = data::Target::resolve(target, context.workspace, context.globals);
                    if (t.kind() != data::Target::Kind::Field || !targetIsBlank(t.read(), single, exact))
                        continue;
                }
                write(target, v);
            }
        }
    } catch (const Refused& refused) {
        result.error = refused.message;
    } catch (const dbf::EngineError& e) {
        // An unknown column of the list's own row (a fault of the description), or a list's own
        // rule that wrote past the target rules and was refused by the file: reported as such.
        result.error = QString::fromStdString(e.what());
    }
    if (!result.ok()) {
        journal.rollBack();
        result.written.clear();
    }
    context.journal = outerJournal;
    return result;
}

} // namespace forms
