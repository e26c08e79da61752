// orvik-host, the stand-in test host: runs the plug-in's test sequence (see kUsage).
// --check starts as the program does (registers and loads the plug-in, which
// reads its template and settings) without any window, so without a display.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/test_element.h"
#include "host/test_element_base.h"
#include "hostprog/failure_text.h"
#include "hostprog/host_main.h"
#include "platform/com/com.h"
#include "platform/com/fs.h"
#include "platform/qt/display_check.h"
#include "platform/qt/qt_renderer.h"

namespace {

// Only the address of this byte matters: ModulePath maps it to the program's own file, and the
// folder of that file is where the plug-in and driver libraries are looked for.
const char kAnchor = 0;
constexpr const char* kUsage =
    "usage: orvik-host [--] [SEQUENCE-FILE]\n"
    "       orvik-host --check\n"
    "The stand-in test host: runs the plug-in's test sequence, opening SEQUENCE-FILE\n"
    "(a sequence saved with its results, XML) when given.\n"
    "\n"
    "  --check  load the plug-in without a window and print the tests of a new\n"
    "           sequence: 0 when there was a test to print and the settings file\n"
    "           holds the registrations\n"
    "  --help   this text\n"
    "  --       ends the options: a SEQUENCE-FILE may then begin with \"-\"\n";

// Usage mistakes end with code 2, which keeps them apart from failures to register or load the
// plug-in, which end with 1.
int UsageError(const std::string& why) {
    std::cerr << "orvik-host: " << why << '\n' << kUsage;
    return 2;
}

// Prints the element's name indented by two spaces per level and then recurses into any container.
// It counts only the elements below the root, so a sequence with no tests gives 0. Example: a root
// with two leaf children prints three lines and returns 2.
int PrintTests(const host::TestElementPtr& element, int depth) {
    auto info = element->Info();
    std::cout << std::string(2 * depth, ' ') << (info ? info->Name() : "(no name)") << '\n';
    int printed = depth > 0 ? 1 : 0;
    if (auto container = std::dynamic_pointer_cast<host::ITestContainer>(element))
        for (const auto& child : container->NewEnum())
            if (child) printed += PrintTests(child, depth + 1);
    return printed;
}

int Check(const std::string& programFolder) {
    bool readable = true;
    // `readable` comes back false only when the registry file cannot be read. A non-empty text
    // with `readable` still true lets loading go on for this start.
    const std::string told = hostprog::HostMain::RegisterLibraries(programFolder, readable);
    if (!told.empty()) std::cerr << "orvik-host: " << told << '\n';
    if (!readable) return 1;
    std::string error;
    auto plugIn = hostprog::HostMain::LoadPlugIn(programFolder, error);
    if (!plugIn) {
        std::cerr << "orvik-host: " << error << '\n';
        return 1;
    }
    int printed = 0;
    try {
        std::cout << plugIn->Name() << ' ' << plugIn->Version() << '\n';
        auto tests = plugIn->Tests();
        // The first test is asked for as Item(1), so the collection counts from one. An absent or
        // empty collection leaves nothing to create and nothing to print.
        auto first = tests && tests->Count() > 0 ? tests->Item(1) : nullptr;
        if (auto sequence = first ? plugIn->CreateTest(first->ID()) : nullptr) {
            printed = PrintTests(sequence, 0);
            sequence->Terminate();
        }
    } catch (...) {
        std::cerr << "orvik-host: " << hostprog::FailureText() << '\n';
    }
    // This is reached after a caught failure too, so the registration made by LoadPlugIn is undone
    // on every path once the plug-in is loaded.
    host::UnregisterPlugIn(plugIn->ID());
    if (printed == 0) std::cerr << "orvik-host: the plug-in gives no test\n";
    // Success needs both a printed test and an empty `told`. A registration held for this start
    // only still ends with 1.
    return printed > 0 && told.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    bool optionsEnded = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" counts as a file name, and so does every argument after "--", so a file named
        // like an option can still be given.
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--check") {
            check = true;
        } else {
            return UsageError("unknown option " + arg);
        }
    }
    if (files.size() > 1) return UsageError("one sequence file at most");
    if (check && !files.empty()) return UsageError("--check opens no sequence file");

    const std::string programFolder = plat::fs::FolderOf(plat::ModulePath(&kAnchor));
    if (check) return Check(programFolder);
    // The display is checked before any window exists, so a missing display gives one readable
    // line and code 1.
    if (const std::string why = plat::qt::DisplayCheck::Problem("orvik-host"); !why.empty()) {
        std::cerr << why << '\n';
        return 1;
    }
    // The renderer is declared out here so that it lives until Main returns. The lambda only
    // creates and installs it when Main prepares its windows.
    std::unique_ptr<plat::qt::QtRenderer> renderer;
    return hostprog::HostMain::Main(programFolder, files.empty() ? "" : files.front(), [&] {
        renderer = std::make_unique<plat::qt::QtRenderer>();
        renderer->Install();
    });
}
