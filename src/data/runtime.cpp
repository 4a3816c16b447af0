#include "data/runtime.h"

namespace data {

namespace {
Runtime* installed = nullptr;
} // namespace

Runtime::Runtime() : shared_(std::make_unique<Workspace>(globals_)) {}

Runtime::~Runtime()
{
    shared_.reset(); // cursors before the globals they may refer to
    if (installed == this)
        installed = nullptr;
}

Runtime& Runtime::current()
{
    if (installed)
        return *installed;
    // Until the program installs its own, a runtime of the process serves.
    static Runtime fallback;
    return fallback;
}

void Runtime::install(Runtime* runtime) { installed = runtime; }

} // namespace data
