#pragma once
// The program's runtime state: the globals and the shared set of open tables. Screens reach
// it through Runtime::current(); tests make their own and install it.

#include "data/globals.h"
#include "data/workspace.h"

#include <memory>

namespace data {

class Runtime {
public:
    Runtime();
    ~Runtime();

    Globals& globals() { return globals_; }
    Workspace& shared() { return *shared_; }

    // The runtime that screens use. Installing one makes it current until another is installed
    // or it is destroyed.
    static Runtime& current();
    static void install(Runtime* runtime);

private:
    Globals globals_;
    std::unique_ptr<Workspace> shared_;
};

} // namespace data
