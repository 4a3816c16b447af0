#pragma once
// The pick-lists by name. Each subsystem adds its descriptions from its registration
// function; dispatchers and sibling buttons open lists by these names.

#include "forms/pick_list.h"

#include <QString>
#include <map>
#include <vector>

namespace forms {

class PickListRegistry {
public:
    static PickListRegistry& instance();

    // Replaces a description of the same name (compared without regard to case).
    void add(PickListDescription description);
    void remove(const QString& name);
    // nullptr when no list of that name is registered. Pointers stay valid until the entry is
    // replaced or removed.
    const PickListDescription* find(const QString& name) const;
    std::vector<const PickListDescription*> all() const;

private:
    std::map<QString, PickListDescription> lists_; // key: lower-case name
};

} // namespace forms
