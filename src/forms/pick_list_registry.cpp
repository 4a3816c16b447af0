#include "forms/pick_list_registry.h"

namespace forms {

PickListRegistry& PickListRegistry::instance()
{
    static PickListRegistry registry;
    return registry;
}

void PickListRegistry::add(PickListDescription description)
{
    const QString key = description.name.toLower();
    lists_.insert_or_assign(key, std::move(description));
}

void PickListRegistry::remove(const QString& name)
{
    lists_.erase(name.toLower());
}

const PickListDescription* PickListRegistry::find(const QString& name) const
{
    const auto it = lists_.find(name.toLower());
    return it == lists_.end() ? nullptr : &it->second;
}

std::vector<const PickListDescription*> PickListRegistry::all() const
{
    std::vector<const PickListDescription*> out;
    out.reserve(lists_.size());
    for (const auto& [key, d] : lists_)
        out.push_back(&d);
    return out;
}

} // namespace forms
