/*
 * Starts the host program: it registers the driver and plug-in libraries beside it, lets the
 * caller prepare the window system and creates and initialises the plug-in. It then runs the main
 * window's message loop until the window unloads. LoadPlugIn calls EnsureServerRegistered again
 * for the same libraries and acts on its unreadable and found flags. Failures before the window
 * opens end with exit code 1, told on stderr or in a message box.
 */
#include "hostprog/host_main.h"

#include <iostream>

#include "driver/vti_interface.h"
#include "host/test_element_base.h"
#include "hostprog/f_host_main.h"
#include "hostprog/failure_text.h"
#include "platform/com/com.h"
#include "platform/com/fs.h"
#include "platform/loop/message_loop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_identity.h"
#include "platform/values/abort_error.h"

namespace hostprog {

std::string HostMain::RegisterLibraries(const std::string& programFolder, bool& readable) {
    readable = true;
    bool held = false;
    std::string problem;
    // The driver is handled before the plug-in. An unreadable registry file returns at once;
    // otherwise only the first problem text is kept, and heldHere from either library adds the
    // closing sentence.
    for (const auto& [progId, library] : {std::pair{drv::kXVTIControlProgId, kDriverLibrary},
                                          std::pair{kPlugInProgId, kPlugInLibrary}}) {
        const auto registration = plat::EnsureServerRegistered(progId, plat::fs::Join(programFolder, library));
        if (registration.unreadable) {
            readable = false;
            return FullStop(registration.problem);
        }
        held = held || registration.heldHere;
        if (problem.empty()) problem = registration.problem;
    }
    if (problem.empty()) return {};
    // For example, a problem "registry is read-only" with held true gives "registry is read-only.
    // The libraries beside the program are used for this start only."
    return FullStop(problem) + (held ? " The libraries beside the program are used for this start only." : "");
}

std::shared_ptr<host::IPlugIn> HostMain::LoadPlugIn(const std::string& programFolder, std::string& error) {
    // A missing driver is no reason not to start: the run tells of it.
    plat::EnsureServerRegistered(drv::kXVTIControlProgId, plat::fs::Join(programFolder, kDriverLibrary));
    const auto plugInRegistration =
        plat::EnsureServerRegistered(kPlugInProgId, plat::fs::Join(programFolder, kPlugInLibrary));
    if (plugInRegistration.unreadable) {
        error = FullStop(plugInRegistration.problem);
        return nullptr;
    }
    if (!plugInRegistration.found) {
        error = std::string("The plug-in \"") + kPlugInProgId + "\" is not registered and " + kPlugInLibrary +
                " is not in " + programFolder + ".";
        return nullptr;
    }
    try {
        auto plugIn = plat::CreateObjectAs<host::IPlugIn>(kPlugInProgId);
        if (!plugIn) {
            error = std::string("The object \"") + kPlugInProgId + "\" is no plug-in.";
            return nullptr;
        }
        plugIn->Initialize(nullptr);
        if (auto setup = plugIn->Setup()) setup->RegLoad({}, {});
        host::RegisterPlugIn(plugIn);
        return plugIn;
    } catch (...) {
        // This is called inside the handler, before FailureText, which needs the exception still
        // in hand to read its text.
        plat::RethrowAbort();
        error = std::string("The plug-in \"") + kPlugInProgId + "\" could not be loaded: " + FullStop(FailureText());
        return nullptr;
    }
}

int HostMain::Main(const std::string& programFolder, const std::string& sequenceFile,
                   const std::function<void()>& prepareWindows) {
    plat::ui::SetApplicationTitle(kApplicationTitle);
    plat::ui::WindowIdentity::Set({kWindowClass, {}});
    bool readable = true;
    if (const std::string told = RegisterLibraries(programFolder, readable); !told.empty())
        std::cerr << kWindowClass << ": " << told << '\n';
    // Problems other than an unreadable registry file are only told on stderr, and the start goes
    // on.
    if (!readable) return 1;
    if (prepareWindows) prepareWindows();
    std::string error;
    auto plugIn = LoadPlugIn(programFolder, error);
    if (!plugIn) {
        plat::ui::MsgBox(FullStop(error), plat::ui::vbCritical);
        return 1;
    }
    {
        auto window = std::make_shared<FHostMain>(plugIn);
        window->Show(plat::ui::ShowMode::Modeless);
        if (!sequenceFile.empty()) window->OpenSequence(sequenceFile);
        plat::MessageLoop::Current().RunUntil([&] { return !window->Loaded(); });
    }
    host::UnregisterPlugIn(plugIn->ID());
    return 0;
}

}  // namespace hostprog
