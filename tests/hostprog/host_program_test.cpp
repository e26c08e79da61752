// The host program driven as a technician would, headless on the virtual
// clock: the real plug-in and driver libraries loaded by ProgID from the bin
// folder, the simulated instrument on a fake serial line, the scripted
// operator at the host's window, its frames and the plug-in's guide window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "driver/vti_interface.h"
#include "host/error_service.h"
#include "host/host_application.h"
#include "host/test_element_base.h"
#include "host/tg/x_tg_content_pane.h"
#include "host/tg/x_tg_toolbar.h"
#include "hostprog/f_host_main.h"
#include "hostprog/host_main.h"
#include "platform/com/com.h"
#include "platform/com/fs.h"
#include "platform/com/registry.h"
#include "platform/loop/message_loop.h"
#include "platform/loop/virtual_time_scope.h"
#include "platform/ui/check_box.h"
#include "platform/ui/control_host.h"
#include "platform/ui/label.h"
#include "platform/ui/object_control.h"
#include "platform/ui/window_identity.h"
#include "tests/support/sandbox.h"
#include "tests/support/serial/fake_serial_port.h"
#include "tests/support/serial/simulated_instrument.h"
#include "tests/support/ui/scripted_operator.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using plat::ui::test::ScriptedOperator;

// The guide window's toolbar buttons.
constexpr int32_t kStop = 101, kAbort = 201, kStart = 202, kNext = 301;
// The settings key that SetUp fills and Setting() reads back. SetUp writes Path there as the
// sandbox's makes folder with a trailing slash, and the settings tests read DefaultMakeLocation
// from the same key.
constexpr const char* kSettingsKey = "Software\\Velam\\Orvik\\Pelmo2";

// Falls back to the current folder when ORVIK_BIN_DIR is unset, so callers always get a usable
// path instead of a null pointer.
std::string BinDir() {
    const char* bin = std::getenv("ORVIK_BIN_DIR");
    return bin ? bin : ".";
}

// Returns the object hosted by the named control as T. The result is null both when no control of
// that name is an ObjectControl and when ObjectAs does not yield a T, so every caller checks it
// with ASSERT_NE before use.
template <class T>
std::shared_ptr<T> ControlObject(plat::ui::Form& form, const std::string& name) {
    auto* control = dynamic_cast<plat::ui::ObjectControl*>(ScriptedOperator::FindControl(form, name));
    return control ? control->ObjectAs<T>() : nullptr;
}

// The frame is as large as the page docked into it: every control of the
// page lies within it, with no band wider than two gaps beside or below
// them, and Close sits below the page.
void ExpectTheFrameFitsItsPage(plat::ui::Form& frame) {
    // The page is whichever control host is docked into this frame; if several are, the last one
    // listed by AllHosts is kept.
    const plat::ui::ControlHost* page = nullptr;
    for (const plat::ui::ControlHost* host : plat::ui::AllHosts())
        if (host->DockParent() == &frame) page = host;
    ASSERT_NE(page, nullptr) << frame.Name();
    int32_t right = 0, bottom = 0;
    // Controls whose Container() is true are skipped, so only the other controls set the right and
    // bottom extent the frame is measured against.
    for (const auto& control : page->Controls()) {
        if (control->Container()) continue;
        right = std::max(right, control->Left() + control->Width());
        bottom = std::max(bottom, control->Top() + control->Height());
    }
    // Worked example with gap 120: if the page's right edge is 4800, ScaleWidth must lie in
    // 4800..5040, and if its bottom is 3000, Close's top must lie in 3000..3360.
    const int32_t gap = 120;
    const plat::ui::Control* close = ScriptedOperator::FindControl(frame, "cmdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_GE(frame.ScaleWidth(), right) << frame.Name();
    EXPECT_LE(frame.ScaleWidth(), right + 2 * gap) << frame.Name();
    EXPECT_GE(close->Top(), bottom) << frame.Name();
    EXPECT_LE(close->Top(), bottom + 3 * gap) << frame.Name();
    EXPECT_LE(close->Left() + close->Width(), frame.ScaleWidth()) << frame.Name();
}

// Each test gets a sandbox, settings pointing at it, the real plug-in loaded from the bin folder,
// and a shown host window.
class HostProgramTest : public test_support::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        auto& registry = plat::Registry::Instance();
        // Both settings are written before LoadPlugIn runs. The make path points into the sandbox,
        // where the custom-make test later writes acme_ox.txt.
        registry.WriteValue(plat::Hive::LocalMachine, "Software\\Velam\\Orvik\\InstrumentLink\\Pelmo2", "Port", "1");
        registry.WriteValue(plat::Hive::LocalMachine, kSettingsKey, "Path", dir_.Path() + "/makes/");
        std::string error;
        plugIn = hostprog::HostMain::LoadPlugIn(BinDir(), error);
        // A failed ASSERT here ends SetUp early, which is why TearDown checks window and plugIn
        // for null before using them.
        ASSERT_TRUE(plugIn) << error;
        window = std::make_shared<hostprog::FHostMain>(plugIn);
        window->Show();
    }
    void TearDown() override {
        // The window is unloaded before the plug-in is unregistered by its ID.
        if (window) window->Unload();
        if (plugIn) host::UnregisterPlugIn(plugIn->ID());
    }

    // Carries out the operator's steps (the last one runs as a task posted
    // once it left the operator's queue).
    void Act() {
        // RunUntil advances the virtual-clock loop until the scripted operator has no step left.
        // The extra DoEventsNoWait pass runs the task that step posted; without it the checks
        // after Act would not see the last click's effects.
        plat::MessageLoop::Current().RunUntil([&] { return op.Done(); });
        plat::MessageLoop::Current().DoEventsNoWait();
    }

    // ---- the plug-in's guide window, as the operator works it ----
    void ClickGuide(int32_t id, std::function<void()> then = {}) {
        // Wrapped in a Do step so the click happens only once FTestGuide exists and the earlier
        // steps are done. `then` runs inside the step after the click, so any steps it queues come
        // after this one.
        op.Do("FTestGuide", "toolbar " + std::to_string(id), [id, then](plat::ui::Form& form) {
            auto toolbar = ControlObject<host::XTgToolbar>(form, "xtbToolbar");
            ASSERT_NE(toolbar, nullptr);
            // A refused button fails the test but does not stop the script.
            EXPECT_TRUE(toolbar->ClickButton(id)) << "button " << id << " refused";
            if (then) then();
        });
    }
    // Start; the steps `then` queues come once the run's instrument steps are done.
    void StartGuide(std::function<void()> then) { ClickGuide(kStart, std::move(then)); }
    // Switches the guide's content pane to pane 0 only when another pane is selected. It then
    // types each reading into the grid, ending each with a carriage return to commit the cell.
    void TypeReadings(const std::string& spo2, const std::string& bpm) {
        op.Do("FTestGuide", "show the results page", [](plat::ui::Form& form) {
            auto pane = ControlObject<host::XTgContentPane>(form, "xcpContents");
            ASSERT_NE(pane, nullptr);
            if (pane->SelectedPane() != 0) {
                EXPECT_TRUE(pane->PickPane(0));
            }
        });
        op.TypeInCell("FTestGuide", "xrvResult.tlstGrid", spo2 + "\r")
            .TypeInCell("FTestGuide", "xrvResult.tlstGrid", bpm + "\r");
    }
    // The four tests of the shipped sequence, each started and passed on with Next.
    void WorkTheSequence(bool withLed = true) {
        // The nesting follows the run order: each Start's callback queues that test's Next and
        // then the following test's Start. withLed is copied into the outer lambda by [=].
        StartGuide([=, this] {
            TypeReadings("97", "56");
            ClickGuide(kNext);
            // `probes` holds the last two tests, each started and then passed on with Next. Both
            // branches below end by calling it; only the branch with withLed true starts the LED
            // test first.
            auto probes = [this] {
                StartGuide([this] {
                    ClickGuide(kNext);
                    StartGuide([this] { ClickGuide(kNext); });
                });
            };
            if (withLed)
                StartGuide([this, probes] {
                    ClickGuide(kNext);
                    probes();
                });
            else
                probes();
        });
    }

    // Clicks the guide's button `id` in the quiet second that ends each probe
    // report, while the run waits; 0 is the close box.
    void ClickDuringProbeReport(int32_t id) {
        // Replaces the simulator's command hook. Every later "[PROBE]" command schedules one
        // click, and other commands are ignored.
        sim.OnCommand = [id](const serialtest::ReceivedCommand& c) {
            if (c.text != "[PROBE]") return;
            auto& loop = plat::MessageLoop::Current();
            // The delay is measured from the command's own time, not from now. Example: a command
            // received at 10000 and handled at 10200 gives a delay of 3300, so the task fires at
            // 13500.
            loop.PostDelayed(c.time + 3500 - loop.Now(), [id] {
                plat::ui::Form* guide = plat::ui::FindForm("FTestGuide");
                ASSERT_NE(guide, nullptr);
                // For id 0 the guide's own close box is tried instead, and UserClose is expected
                // to return false.
                if (id == 0) {
                    EXPECT_FALSE(guide->UserClose());
                    return;
                }
                auto toolbar = ControlObject<host::XTgToolbar>(*guide, "xtbToolbar");
                ASSERT_NE(toolbar, nullptr);
                EXPECT_TRUE(toolbar->ClickButton(id)) << "button " << id << " refused";
            });
        };
    }

    std::string StatusLine() {
        auto* label = dynamic_cast<plat::ui::Label*>(ScriptedOperator::FindControl(*window, "lblStatus"));
        return label ? label->Caption() : std::string("<no status line>");
    }
    std::string NodeText(const std::string& key) {
        auto* tree = dynamic_cast<plat::ui::TreeView*>(ScriptedOperator::FindControl(*window, "tvwSequence"));
        return tree && tree->Find(key) ? tree->Find(key)->Text() : std::string("<no node>");
    }
    std::string Setting(const std::string& name) {
        return plat::Registry::Instance().ReadValue(plat::Hive::LocalMachine, kSettingsKey, name);
    }

    // Members are built in this order before SetUp and destroyed in reverse after TearDown. The
    // virtual clock comes first, and sim takes serial, so it must be declared after serial.
    plat::VirtualTimeScope time;
    serialtest::FakeSerialScope serial;
    serialtest::SimulatedInstrument sim{serial};
    ScriptedOperator op;
    std::shared_ptr<host::IPlugIn> plugIn;
    std::shared_ptr<hostprog::FHostMain> window;
};

// Checks that loading in SetUp left a registration for both the plug-in and the driver, each
// naming a file that exists.
TEST_F(HostProgramTest, RegistersTheLibrariesBesideItAndShowsTheTemplateSequence) {
    for (const char* progId : {hostprog::HostMain::kPlugInProgId, drv::kXVTIControlProgId})
        EXPECT_TRUE(plat::fs::FileExists(plat::Registry::Instance().ReadValue(
            plat::Hive::ClassesRoot, std::string(progId) + "\\InprocServer32", "")))
            << progId;
    // Node keys are dotted paths: "n" is the group and "n.1" to "n.4" are its tests. The missing
    // "n.5" shows there are exactly four, and "[x] " marks a selected node.
    EXPECT_EQ(NodeText("n"), "[x] Pelmo Q5 SpO2 Simulator");
    EXPECT_EQ(NodeText("n.1"), "[x] SpO2 Simulation Test");
    EXPECT_EQ(NodeText("n.4").substr(0, 4), "[x] ");
    EXPECT_EQ(NodeText("n.5"), "<no node>");
}

// Has no host window or plug-in, for starts that must fail before either exists.
class HostStartTest : public test_support::SandboxTest {};

TEST_F(HostStartTest, APlugInNeitherRegisteredNorBesideTheProgramIsReportedNotLoaded) {
    std::string error;
    // The empty sandbox folder holds no plug-in library, so loading fails and the error names the
    // file that was looked for.
    EXPECT_EQ(hostprog::HostMain::LoadPlugIn(dir_.Path(), error), nullptr);
    EXPECT_THAT(error, HasSubstr("liborvikPelmo2.so"));
    // The program says so and ends; its windows were named after it before the window system's set-up.
    plat::ui::WindowIdentity named;
    // Main returns 1, yet the hook still ran and recorded the window identity current at that
    // moment: class "orvik-host" and an empty desktop-file name.
    EXPECT_EQ(hostprog::HostMain::Main(dir_.Path(), "", [&] { named = plat::ui::WindowIdentity::Current(); }), 1);
    EXPECT_EQ(named, (plat::ui::WindowIdentity{"orvik-host", ""}));
}

// A settings file the registrations cannot be written to leaves the libraries
// beside the program loaded for this start, said in one line; one that cannot
// be read ends the start in one line.
TEST_F(HostStartTest, ASettingsFileThatCannotBeWrittenOrReadIsToldInOneLine) {
    // Because "plain" is made a regular file, the registry file's folder plain/orvik cannot be
    // created. RegisterLibraries returns the one-line message, and readable comes back true since
    // only writing failed.
    const std::string file = dir_.File("plain/orvik/registry.reg");
    std::ofstream(dir_.File("plain")) << "a file where the folder would be";
    plat::Registry::UseFile(file);
    bool readable = false;
    EXPECT_EQ(hostprog::HostMain::RegisterLibraries(BinDir(), readable),
              "The folder of the registry file \"" + file +
                  "\" cannot be created: Not a directory. The libraries beside the program are used for this start "
                  "only.");
    EXPECT_TRUE(readable);
    std::string error;
    auto plugIn = hostprog::HostMain::LoadPlugIn(BinDir(), error);
    ASSERT_TRUE(plugIn) << error;
    host::UnregisterPlugIn(plugIn->ID());
    plat::ForgetServersHeldHere();

    plat::Registry::UseFile(dir_.File("registry.reg"));
    // A FIFO at the registry path exists but is not a regular file. Main must report it on cerr
    // and return 1 before its hook, which throws if it is ever called.
    ASSERT_EQ(::mkfifo(dir_.File("registry.reg").c_str(), 0600), 0);
    std::ostringstream err;
    // cerr is pointed at the string stream only around Main and is restored before any check reads
    // it.
    std::streambuf* const cerr = std::cerr.rdbuf(err.rdbuf());
    const int code = hostprog::HostMain::Main(BinDir(), "", [] { throw std::logic_error("started"); });
    std::cerr.rdbuf(cerr);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.str(), "orvik-host: The registry file \"" + dir_.File("registry.reg") +
                             "\" is not a regular file (a FIFO).\n");
}

TEST_F(HostProgramTest, SettingsThatCannotBeSavedAreTold) {
    // With the registry file read-only, closing the frame brings up the message that starts with
    // the given text. DefaultMakeLocation stays empty because the write failed.
    ASSERT_TRUE(plat::fs::SetReadOnly(plat::Registry::Instance().FilePath(), true));
    op.Click("FHostMain", "cmdSettings")
        .Pick("frmPlugInSettings", "cboDefaultOximeter", 3)
        .Click("frmPlugInSettings", "cmdClose")
        .Answer(plat::ui::vbOK, "The settings could not be saved: ");
    Act();
    EXPECT_EQ(Setting("DefaultMakeLocation"), "");
}

TEST_F(HostProgramTest, SettingsAreEditedInTheFrameAndSavedWhenItCloses) {
    EXPECT_EQ(Setting("DefaultMakeLocation"), "");
    op.Click("FHostMain", "cmdSettings")
        .Pick("frmPlugInSettings", "cboDefaultOximeter", 3)
        .Do("frmPlugInSettings", "nothing saved while open",
            [this](plat::ui::Form&) { EXPECT_EQ(Setting("DefaultMakeLocation"), ""); })
        .Click("frmPlugInSettings", "cmdClose");
    Act();
    // Index 3 picked in cboDefaultOximeter is stored as the text "3".
    EXPECT_EQ(Setting("DefaultMakeLocation"), "3");
    EXPECT_EQ(plat::ui::FindForm("frmPlugInSettings"), nullptr);
}

TEST_F(HostProgramTest, TheSequenceRunsSavesReopensAndReports) {
    op.Click("FHostMain", "cmdRunSequence");
    WorkTheSequence();
    Act();
    EXPECT_EQ(NodeText("n.1"), "[x] SpO2 Simulation Test - passed");
    for (const char* key : {"n.2", "n.3", "n.4"}) EXPECT_THAT(NodeText(key), HasSubstr(" - ")) << key;
    // The "[PROBE]" command reaching the simulator shows the probe tests really talked to the
    // instrument.
    EXPECT_THAT(sim.CommandTexts(), Contains("[PROBE]"));

    const std::string file = dir_.File("run.xml");
    const std::string html = dir_.File("run.html");
    const std::string text = dir_.File("run.txt");
    // The report button is clicked twice, first with an .html path and then with a .txt path. The
    // checks below find HTML markup in the first file and underlined plain text in the second.
    op.ClickNode("FHostMain", "tvwSequence", "n.1")
        .Type("FHostMain", "txtComment", "checked by T.")
        .Type("FHostMain", "txtFile", file)
        .Click("FHostMain", "cmdSave")
        .Type("FHostMain", "txtReport", html)
        .Click("FHostMain", "cmdReport")
        .EnterText("FHostMain", "txtReport", text)
        .Click("FHostMain", "cmdReport");
    Act();

    // Both reports read without the program: every test under its name with
    // its status, readings and comment; the plug-in's marks rendered, not printed.
    std::string page, plain;
    ASSERT_TRUE(plat::fs::ReadFile(html, page));
    ASSERT_TRUE(plat::fs::ReadFile(text, plain));
    EXPECT_THAT(page, HasSubstr("Sequence file: " + file + "<br>\nDate: 20"));
    EXPECT_THAT(page, HasSubstr("<h3>SpO2 Simulation Test</h3>\n<p>Status: passed</p>\n<table>\n<tr><th><b><i>"));
    EXPECT_THAT(page, HasSubstr("<td style=\"text-align:right\">97</td>"));
    EXPECT_THAT(page, HasSubstr("<p>Comment: checked by T.</p>\n<h3>LED Test</h3>\n<p>Status: "));
    EXPECT_THAT(page, Not(HasSubstr("<td></td><td>")));
    EXPECT_THAT(plain, HasSubstr("Sequence file: " + file + "\nDate: 20"));
    // The underline is 20 dashes, the length of "SpO2 Simulation Test" (4+1+10+1+4).
    EXPECT_THAT(plain, HasSubstr("\nSpO2 Simulation Test\n--------------------\nStatus: passed\n"));
    EXPECT_THAT(plain, HasSubstr("Comment: checked by T.\n\nLED Test\n"));
    // No backslash may appear anywhere in either report, a wider check than the "{\\" one.
    for (const std::string* report : {&page, &plain}) {
        EXPECT_THAT(*report, Not(HasSubstr("{\\")));
        EXPECT_THAT(*report, Not(HasSubstr("\\")));
        EXPECT_THAT(*report, HasSubstr("Oximeter make name"));
        EXPECT_THAT(*report, HasSubstr("Status: passed"));
    }

    // The window is rebuilt from scratch, so OpenSequence must restore from the file alone: the
    // status, the comment, both typed readings as two measurements, and TestID 100.
    window->Unload();
    window = std::make_shared<hostprog::FHostMain>(plugIn);
    window->Show();
    ASSERT_TRUE(window->OpenSequence(file));
    EXPECT_EQ(NodeText("n.1"), "[x] SpO2 Simulation Test - passed");
    auto test = window->ElementOf("n.1");
    ASSERT_TRUE(test && test->Result());
    EXPECT_EQ(test->Result()->Comment(), "checked by T.");
    EXPECT_EQ(test->Result()->MeasurementCount(), 2);
    EXPECT_EQ(test->TestID(), 100);
}

TEST_F(HostProgramTest, ACustomMakeChosenWithUploadIsSavedReopenedAndUploadedIntoTheChosenSlot) {
    // A custom make in the make folder; the sequence is made again so its test sees it.
    std::string make = "[MANUFACTURER]\r\nMAN_NAME=Acme Ox\r\n\r\n[LIGHT]\r\nRDC=2100\r\nIRDC=1900\r\n"
                       "IRAC=420\r\nLightLevel=1\r\nTLC=2300\r\n\r\n[RVALUE]\r\n";
    // Writes RVALUE50 through RVALUE100, 51 entries each set to 1.5, with CRLF line ends like the
    // rest of the make.
    for (int spo2 = 50; spo2 <= 100; ++spo2) make += "RVALUE" + std::to_string(spo2) + "=1.5\r\n";
    ASSERT_TRUE(plat::fs::WriteFileAtomic(dir_.Path() + "/makes/acme_ox.txt", make));
    window->Unload();
    window = std::make_shared<hostprog::FHostMain>(plugIn);
    window->Show();

    const std::string file = dir_.File("custom.xml");
    op.ClickNode("FHostMain", "tvwSequence", "n.1")
        .Click("FHostMain", "cmdConfiguration")
        .PickText("frmConfiguration", "cboMakeName", "Acme Ox")
        .Do("frmConfiguration", "upload offered for the custom make", [](plat::ui::Form& form) {
            auto* upload = dynamic_cast<plat::ui::CheckBox*>(
                ScriptedOperator::FindControl(form, "chkUploadRCurve"));
            ASSERT_NE(upload, nullptr);
            EXPECT_TRUE(upload->Enabled());
            // Clicks only when unchecked, so the box ends up checked whatever state it opened in.
            if (upload->Value() == 0) {
                EXPECT_TRUE(upload->Click());
            }
        })
        .Click("frmConfiguration", "cmdClose")
        .Type("FHostMain", "txtFile", file)
        .Click("FHostMain", "cmdSave");
    Act();
    // No message box came up while configuring and saving.
    EXPECT_TRUE(op.Messages().empty());

    window->Unload();
    window = std::make_shared<hostprog::FHostMain>(plugIn);
    window->Show();
    ASSERT_TRUE(window->OpenSequence(file));
    op.ClickNode("FHostMain", "tvwSequence", "n.1").Click("FHostMain", "cmdRunTest");
    StartGuide([this] {
        TypeReadings("97", "56");
        ClickGuide(kNext);
    });
    // Index 2 picked in the upload dialog must reach the simulator as slot 2.
    op.Pick("frmUploadLocation", "ComUploadLocation", 2).Click("frmUploadLocation", "cmdOK");
    Act();

    ASSERT_EQ(sim.Uploads().size(), 1u);
    EXPECT_EQ(sim.Uploads()[0].slot, 2);
    bool curveSent = false;
    for (const std::string& command : sim.CommandTexts())
        if (command.rfind("[RCURVE>2:Acme Ox", 0) == 0) curveSent = true;
    EXPECT_TRUE(curveSent);
    EXPECT_THAT(sim.CommandTexts(), Not(Contains("[MAKE12]")));
    EXPECT_EQ(NodeText("n.1"), "[x] SpO2 Simulation Test - passed");
}

TEST_F(HostProgramTest, ADeselectedTestIsLeftOutOfTheRun) {
    // Clicking chkSelected on n.2 clears its selection, which the node text then shows as "[ ] ".
    op.ClickNode("FHostMain", "tvwSequence", "n.2").Click("FHostMain", "chkSelected");
    Act();
    EXPECT_EQ(NodeText("n.2"), "[ ] LED Test");
    op.Click("FHostMain", "cmdRunSequence");
    // false skips the LED test's Start, since a deselected test never opens the guide. Its null
    // result below shows it never ran, while n.3 still got a result.
    WorkTheSequence(false);
    Act();
    EXPECT_EQ(window->ElementOf("n.2")->Result(), nullptr);
    EXPECT_THAT(NodeText("n.3"), HasSubstr(" - "));
}

TEST_F(HostProgramTest, OneTestRunsAloneAndItsDialogsOpenInFramesWithClose) {
    op.ClickNode("FHostMain", "tvwSequence", "n.1")
        .Do("FHostMain", "no result yet", [](plat::ui::Form& form) {
            // Before any run the Result button is disabled.
            EXPECT_FALSE(ScriptedOperator::FindControl(form, "cmdResult")->Enabled());
        })
        .Click("FHostMain", "cmdRunTest");
    StartGuide([this] {
        // Typing 90 instead of the 97 used elsewhere makes the same test end failed.
        TypeReadings("90", "56");
        ClickGuide(kNext);
    });
    Act();
    EXPECT_EQ(NodeText("n.1"), "[x] SpO2 Simulation Test - failed");
    EXPECT_EQ(NodeText("n.2"), "[x] LED Test");  // not run

    // Each button opens its frame, the frame is checked against its page, and the frame's own
    // Close shuts it. The empty message list afterwards shows no dialog failed to open.
    for (const auto& [button, frame] : {std::pair{"cmdResult", "frmResult"}, {"cmdLimits", "frmLimits"},
                                        {"cmdConfiguration", "frmConfiguration"}, {"cmdSettings", "frmPlugInSettings"}})
        op.Click("FHostMain", button)
            .Do(frame, "the frame fits its page", ExpectTheFrameFitsItsPage)
            .Click(frame, "cmdClose");
    Act();
    EXPECT_TRUE(op.Messages().empty());
}

TEST_F(HostProgramTest, StopAsksTheOperatorAndStopsTheRunOnlyOnYes) {
    ClickDuringProbeReport(kStop);
    int32_t afterNo = -1, afterYes = -1;
    auto status = [this] { return window->ElementOf("n.2")->Result()->Status(); };
    op.ClickNode("FHostMain", "tvwSequence", "n.2").Click("FHostMain", "cmdRunTest");
    StartGuide([&, this] {
        afterNo = status();
        StartGuide([&, this] {
            afterYes = status();
            ClickGuide(kNext);
        });
        op.Answer(plat::ui::vbYes, "Stop the test that is running?");
    });
    op.Answer(plat::ui::vbNo, "Stop the test that is running?");
    Act();
    ASSERT_EQ(op.Messages().size(), 2u);
    // A question box with the second button, No, as its default.
    EXPECT_EQ(op.Messages()[0].buttons, plat::ui::vbYesNo | plat::ui::vbQuestion | plat::ui::vbDefaultButton2);
    // 1 or 2 means the readings arrived and were judged; 0 after Yes means none arrived.
    EXPECT_TRUE(afterNo == 1 || afterNo == 2) << afterNo;  // the readings came in and were judged
    EXPECT_EQ(afterYes, 0);                                 // none came in
    EXPECT_EQ(StatusLine(), "Run ended: not evaluated.");
    // Without the host window there is nobody to ask: the answer set stands.
    window->Unload();
    window.reset();
    // With no window, ConfirmStop just returns the answer set here; it is set back to true
    // afterwards.
    host::HostApplication().SetConfirmStopAnswer(false);
    EXPECT_FALSE(host::HostApplication().ConfirmStop());
    host::HostApplication().SetConfirmStopAnswer(true);
}

TEST_F(HostProgramTest, AbortAndTheGuidesCloseBoxEndTheRunAsAborted) {
    // First half: the whole-sequence run ends through the guide's close box, whose UserClose is
    // expected to return false.
    op.Click("FHostMain", "cmdRunSequence")
        .Do("FTestGuide", "the close box", [](plat::ui::Form& form) { EXPECT_FALSE(form.UserClose()); });
    Act();
    EXPECT_EQ(StatusLine(), "Run aborted.");

    ClickDuringProbeReport(kAbort);
    // Second half: Abort is clicked during n.3's probe report, leaving n.3 with no result.
    op.ClickNode("FHostMain", "tvwSequence", "n.3").Click("FHostMain", "cmdRunTest");
    StartGuide({});
    Act();
    EXPECT_EQ(window->ElementOf("n.3")->Result(), nullptr);
    EXPECT_EQ(StatusLine(), "Run aborted.");
}

TEST_F(HostProgramTest, ADialogThePlugInDoesNotGiveIsReportedAsSuch) {
    op.ClickNode("FHostMain", "tvwSequence", "n")  // the group has no configuration
        .Click("FHostMain", "cmdConfiguration")
        .Answer(plat::ui::vbOK, "no configuration dialog");
    Act();
    // The group node offers no configuration, so after the message is answered no frame exists.
    EXPECT_EQ(plat::ui::FindForm("frmConfiguration"), nullptr);
}

TEST_F(HostProgramTest, AfterASilentInstrumentTheSameTestRunsAgainFromTheHost) {
    sim.SetSilent(true);
    op.ClickNode("FHostMain", "tvwSequence", "n.1").Click("FHostMain", "cmdRunTest");
    StartGuide([this] { ClickGuide(kNext); });
    op.Answer(plat::ui::vbOK, "No instrument was found");
    Act();
    EXPECT_EQ(op.Messages().size(), 1u);
    EXPECT_EQ(NodeText("n.1"), "[x] SpO2 Simulation Test - not evaluated");

    sim.SetSilent(false);
    op.Click("FHostMain", "cmdRunTest");
    StartGuide([this] {
        TypeReadings("97", "56");
        ClickGuide(kNext);
    });
    Act();
    EXPECT_EQ(NodeText("n.1"), "[x] SpO2 Simulation Test - passed");
}

TEST_F(HostProgramTest, ATestDroppedOnLoadingIsToldInTheWindow) {
    const std::string file = dir_.File("run.xml");
    // The rename before saving lets the check after reopening tell the saved name from the
    // template's.
    window->ElementOf("n.1")->Info()->SetName("Saturation 70");
    op.Type("FHostMain", "txtFile", file).Click("FHostMain", "cmdSave");
    Act();
    std::string saved;
    ASSERT_TRUE(plat::fs::ReadFile(file, saved));
    const std::string led = "TestID=\"200\"";
    const size_t at = saved.find(led);
    ASSERT_NE(at, std::string::npos);
    // Swaps the saved TestID 200 for 977, an ID the plug-in has no test for.
    saved.replace(at, led.size(), "TestID=\"977\"");
    ASSERT_TRUE(plat::fs::WriteFileAtomic(file, saved));

    // Echo is turned off while the expected error is shown and turned back on at the end.
    host::ErrorService().SetEcho(false);
    op.Answer(plat::ui::vbOK, "Error 0x8004A233 from Pelmo2");
    EXPECT_TRUE(window->OpenSequence(file));
    ASSERT_FALSE(op.Messages().empty());
    EXPECT_THAT(op.Messages().back().prompt, HasSubstr("The plug-in has no test of ID 977."));
    // Only that test is left out: the others are the saved ones.
    EXPECT_EQ(NodeText("n.1"), "[x] Saturation 70");
    EXPECT_EQ(NodeText("n.2"), "[x] Photodiode Test");
    EXPECT_EQ(NodeText("n.4"), "<no node>");
    host::ErrorService().SetEcho(true);
    EXPECT_TRUE(op.Done());
}

TEST_F(HostProgramTest, AFileThatCannotBeWrittenOrReadIsToldAndTheSequenceStays) {
    // The folder does not exist, so save, open and report each fail with a message. Opening the
    // sandbox folder itself is then refused as a folder, and throughout the loaded sequence stays
    // unchanged.
    const std::string file = dir_.File("no/such/folder/run.xml");
    op.Type("FHostMain", "txtFile", file)
        .Click("FHostMain", "cmdSave")
        .Answer(plat::ui::vbOK, "could not be saved")
        .Click("FHostMain", "cmdOpen")
        .Answer(plat::ui::vbOK, "could not be opened")
        .Type("FHostMain", "txtReport", dir_.File("no/such/folder/run.html"))
        .Click("FHostMain", "cmdReport")
        .Answer(plat::ui::vbOK, "could not be written")
        .EnterText("FHostMain", "txtFile", dir_.Path())
        .Click("FHostMain", "cmdOpen")
        .Answer(plat::ui::vbOK, "is a folder, not an XML file");
    Act();
    EXPECT_EQ(NodeText("n.1"), "[x] SpO2 Simulation Test");
    EXPECT_FALSE(plat::fs::FileExists(file));
    // Every message shown, whatever its cause, must end with a full stop.
    for (const auto& message : op.Messages()) EXPECT_TRUE(message.prompt.ends_with(".")) << message.prompt;
}

}  // namespace
