#pragma once
// The keyboard's caps lock, switched through the platform where the desktop lets a program do
// so (Windows). Elsewhere set() answers false and the caller says that the choice is kept
// without the key being switched. Tests install a recording stand-in.

#include <memory>

namespace frame {

class CapsLock {
public:
    virtual ~CapsLock() = default;
    // Turns caps lock on or off; false when this desktop does not let a program change it.
    virtual bool set(bool on) = 0;

    static CapsLock& current();
    // Takes ownership; nullptr puts the platform's back.
    static void install(std::unique_ptr<CapsLock> capsLock);
};

} // namespace frame
