#include "frame/caps_lock.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <QtGlobal>

namespace frame {

namespace {

class PlatformCapsLock : public CapsLock {
public:
    bool set(bool on) override
    {
#ifdef Q_OS_WIN
        const bool isOn = (GetKeyState(VK_CAPITAL) & 0x0001) != 0;
        if (isOn == on)
            return true;
        INPUT press[2] = {};
        press[0].type = INPUT_KEYBOARD;
        press[0].ki.wVk = VK_CAPITAL;
        press[1].type = INPUT_KEYBOARD;
        press[1].ki.wVk = VK_CAPITAL;
        press[1].ki.dwFlags = KEYEVENTF_KEYUP;
        return SendInput(2, press, sizeof(INPUT)) == 2;
#else
        // X11 and Wayland desktops keep the lock state to themselves: no portable way for a
        // program to switch it.
        Q_UNUSED(on);
        return false;
#endif
    }
};

std::unique_ptr<CapsLock>& installed()
{
    static std::unique_ptr<CapsLock> capsLock;
    return capsLock;
}

} // namespace

CapsLock& CapsLock::current()
{
    auto& c = installed();
    if (!c)
        c = std::make_unique<PlatformCapsLock>();
    return *c;
}

void CapsLock::install(std::unique_ptr<CapsLock> capsLock)
{
    installed() = std::move(capsLock);
}

} // namespace frame
