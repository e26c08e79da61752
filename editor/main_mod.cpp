/*
 * Runs the editor: it takes the one-copy lock, sets the window identity, makes the driver
 * registered and lets the caller prepare the window system. It then shows the main window and
 * pumps the message loop until that window unloads.
 */
#include "editor/main_mod.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "editor/driver_registration.h"
#include "editor/frm_custom_rcurve.h"
#include "editor/single_instance_lock.h"
#include "platform/loop/message_loop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_identity.h"
#include "platform/values/pass_over.h"

namespace editor {

int MainMod::Main(const std::string& programFolder, const std::function<void()>& prepareWindows) {
    const char* root = std::getenv("ORVIK_LOCK_ROOT");
    // Only a value starting with '/' is taken; a missing or relative $ORVIK_LOCK_ROOT falls back
    // to "/".
    SingleInstanceLock lock(kApplicationTitle, root && root[0] == '/' ? root : "/");
    if (!lock.Acquire()) return 0;  // another copy runs: end silently
    plat::ui::SetApplicationTitle(kApplicationTitle);
    plat::ui::WindowIdentity::Set({kWindowClass, kDesktopFileName});
    if (!RegisterDriverAtStart(programFolder, std::cerr)) return 1;
    if (prepareWindows) prepareWindows();

    auto window = std::make_shared<frmCustomRcurve>();
    window->Show(plat::ui::ShowMode::Modeless);
    plat::MessageLoop::Current().RunUntil([&] { return !window->Loaded(); });
    return 0;
}

}  // namespace editor
