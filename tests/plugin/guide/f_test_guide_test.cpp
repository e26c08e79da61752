// The test-guide window driven headless: what it adds when it loads, how it
// prepares itself for a test, its buttons' states, what each toolbar id
// raises, and the events it relays from the driver control and the grid.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/com/fs.h"
#include "platform/com/registry.h"
#include "platform/loop/virtual_time_scope.h"
#include "plugin/config/builtin_makes.h"
#include "plugin/shell/mti_data.h"
#include "plugin/shell/test_data.h"
#include "tests/plugin/guide/guide_fixture.h"
#include "tests/support/ui/scripted_operator.h"

namespace guide_test {
namespace {

using plugin::FTestGuide;
using ::testing::ElementsAre;

bool Contains(const Log& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// ---- Loading and preparing ----------------------------------------------

TEST_F(GuideTest, LoadAddsTheGridAndTheHelpViewerByProgIdAtTheirPlaces) {
    // Load alone, without InitGuide, must already create both object controls by their ProgIds at
    // tab positions 2 and 3, hook up the typed ResultView and HtmlHelp accessors, and give the
    // window its fixed scale size.
    guide->Load();
    auto* grid = guide->Controls().FindAs<plat::ui::ObjectControl>("xrvResult");
    auto* help = guide->Controls().FindAs<plat::ui::ObjectControl>("xhhHtmlHelp");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(grid->ProgId(), "OrvikPelmo2.XResultView");
    EXPECT_EQ(help->ProgId(), "OrvikPelmo2.XHtmlHelp");
    EXPECT_EQ(grid->TabIndex(), 2);
    EXPECT_EQ(help->TabIndex(), 3);
    EXPECT_NE(guide->ResultView(), nullptr);
    EXPECT_NE(guide->HtmlHelp(), nullptr);
    EXPECT_EQ(guide->ScaleWidth(), 8820);
    EXPECT_EQ(guide->ScaleHeight(), 5535);
}

// With both classes unregistered, Load leaves ResultView null. Start must still raise its event,
// and ResetRun, CompleteRun and EndRun must then run without a grid, so StartTest is the only
// event logged.
TEST_F(GuideTest, WithoutGridOrHelpClassesTheWindowStillWorks) {
    plat::UnregisterClass("OrvikPelmo2.XResultView");
    plat::UnregisterClass("OrvikPelmo2.XHtmlHelp");
    Log events;
    Listen(events);
    Prepare();
    EXPECT_EQ(guide->ResultView(), nullptr);
    EXPECT_TRUE(guide->Toolbar().ClickButton(FTestGuide::kStart));
    guide->ResetRun();
    guide->CompleteRun();
    guide->EndRun();
    EXPECT_THAT(events, ElementsAre("StartTest"));
}

// Without a host title, the caption falls back to the translated text. A second window that loads
// after the host title is set takes that title instead, because the caption is read at load and
// init time, not later.
TEST_F(GuideTest, CaptionIsTheHostsTitleElseTheTranslatedTestGuideText) {
    Prepare();
    EXPECT_EQ(guide->Caption(), "TEST GUIDE");
    auto other = std::make_shared<FTestGuide>();
    host::HostApplication().SetTitle("Bench 4");
    other->Load();
    other->InitGuide(element, setup, identity);
    EXPECT_EQ(other->Caption(), "Bench 4");
    other->Unload();
}

// The count of 2 makes the result non-empty. The grid therefore gets DisplayResults between
// InitTest and SetEditMode(1), and the help control is initialised last, after the grid's Refresh.
// Clearing Calls after Load keeps only the InitGuide traffic.
TEST_F(GuideTest, PreparingCallsTheGridAndHelpInOrder) {
    auto result = std::make_shared<FakeResult>();
    result->count = 2;
    element->result = result;
    guide->Load();
    Calls().clear();
    guide->InitGuide(element, setup, identity);
    EXPECT_THAT(Calls(), ElementsAre("grid.Owner", "grid.InitTest", "grid.DisplayResults", "grid.SetEditMode(1)",
                                     "grid.Refresh", "help.Initialize(SpO2SimulationHtmlHelp.html)"));
    EXPECT_EQ(Grid()->owner.lock(), element);
    EXPECT_EQ(guide->ContentPane().MainControl()->Name(), "xrvResult");
    EXPECT_EQ(guide->ContentPane().HelpControl()->Name(), "xhhHtmlHelp");
    EXPECT_EQ(guide->Toolbar().SetupFirst(), 7);
    EXPECT_EQ(guide->Toolbar().SetupSecond(), 3);
    EXPECT_EQ(guide->ContentPane().Window(), guide.get());
}

// Each pair maps a test id to the help page passed to Initialize. Id 250 has no page, so
// Initialize gets an empty name. FakeHtmlHelp::answer makes Initialize fail only for 300, and the
// help pane is then neither docked nor visible, while 250 still shows it.
TEST_F(GuideTest, HelpPageFollowsTheTestIdAndIsShownOnlyWhenFound) {
    for (auto [id, file] : {std::pair{200, "LEDHtmlHelp.html"}, {300, "PhotoDiodeHtmlHelp.html"},
                            {400, "ResistanceHtmlHelp.html"}, {250, ""}}) {
        auto window = std::make_shared<FTestGuide>();
        element->testId = id;
        Calls().clear();
        // The answer is set before Load so the fresh window sees it when InitGuide initialises the
        // help.
        FakeHtmlHelp::answer = id != 300;
        window->Load();
        window->InitGuide(element, setup, identity);
        EXPECT_TRUE(Contains(Calls(), std::string("help.Initialize(") + file + ")")) << id;
        EXPECT_EQ(window->ContentPane().HelpControl() != nullptr, id != 300) << id;
        EXPECT_EQ(window->Controls().Item("xhhHtmlHelp").Visible(), id != 300) << id;
        window->Unload();
    }
}

// The fixture's default test offers two instrument types and enables Expected Values. Test 400
// narrows the combo to one entry, preselects that type and disables button 501.
TEST_F(GuideTest, ProbeTestsRestrictTheInstrumentTypeAndDisableButton501) {
    Prepare();
    EXPECT_EQ(guide->MtiDataControl().Controls().FindAs<plat::ui::ComboBox>("cboMtiType")->ListCount(), 2);
    EXPECT_TRUE(Enabled(FTestGuide::kExpectedValues));

    element->testId = 400;
    auto probe = std::make_shared<FTestGuide>();
    probe->Load();
    probe->InitGuide(element, setup, identity);
    auto* types = probe->MtiDataControl().Controls().FindAs<plat::ui::ComboBox>("cboMtiType");
    EXPECT_EQ(types->ListCount(), 1);
    EXPECT_EQ(probe->CurrentMtiData()->MtiType(), "Pelmo Q5 FE");
    EXPECT_FALSE(probe->Toolbar().ButtonEnabled(FTestGuide::kExpectedValues));
    probe->Unload();
}

TEST_F(GuideTest, AnIdentityIsShownOnlyWhenItHasASerialNumberOrFirmware) {
    // The registry is written before the guide is constructed, because the constructor reads the
    // stored identity. Replacing the fixture's guide is therefore what makes REG1 visible.
    plugin::SetRegistryValue(plugin::kMtiDataKey, "Type", "Pelmo Q5 F");
    plugin::SetRegistryValue(std::string(plugin::kMtiDataKey) + "Pelmo Q5 F", "Serial", "REG1");
    // This identity carries only a type, with no serial or firmware, so InitGuide keeps the
    // registry values rather than this identity's.
    identity->SetMtiType("Pelmo Q5 F");
    guide = std::make_shared<FTestGuide>();  // reads the registry when made
    Prepare();
    EXPECT_EQ(guide->CurrentMtiData()->SerialNo(), "REG1");  // the empty identity was not taken

    auto other = std::make_shared<FTestGuide>();
    // With a serial and a firmware version set, the identity's values win. They are copied into
    // the window's own data object, which the inequality on the pointers confirms.
    identity->SetSerialNo("AB12");
    identity->SetFWVersion("2.1");
    other->Load();
    other->InitGuide(element, setup, identity);
    EXPECT_EQ(other->CurrentMtiData()->SerialNo(), "AB12");
    EXPECT_EQ(other->CurrentMtiData()->FWVersion(), "2.1");
    EXPECT_NE(other->CurrentMtiData(), identity);  // values taken over, not the object
    other->Unload();
}

// The shown flag is global, not per window. The first InitGuide after clearing it selects pane 1
// and sets the flag, and the second window then selects pane 0.
TEST_F(GuideTest, TheIdentityPaneIsSelectedOnlyByTheFirstWindowAfterTheFlagWasCleared) {
    plugin::SetIdentityPaneShown(false);
    Prepare();
    auto& pane = guide->ContentPane();
    ASSERT_EQ(pane.PaneCount(), 1);
    EXPECT_EQ(pane.SelectedPane(), 1);
    // Style 255 and the picture name are checked as plain values. The pane's back colour must
    // match the MTI data control it hosts.
    EXPECT_EQ(pane.PaneItem(1)->Style(), 255);
    EXPECT_EQ(pane.PaneItem(1)->Caption(), "MTI Data");
    EXPECT_EQ(pane.PaneItem(1)->Picture().Name(), "PELMO2MTI1");
    EXPECT_EQ(pane.PaneItem(1)->SelectedPicture().Name(), "PELMO2MTI1");
    EXPECT_EQ(pane.PaneItem(1)->BackColor(), guide->MtiDataControl().BackColor());
    EXPECT_TRUE(plugin::IdentityPaneShown());

    auto second = std::make_shared<FTestGuide>();
    second->Load();
    second->InitGuide(element, setup, identity);
    EXPECT_EQ(second->ContentPane().SelectedPane(), 0);
    second->Unload();

    // Constructing a CTestData clears the flag as a side effect. The object is kept only for that
    // effect, so the third window selects pane 1 again.
    auto constructed = std::make_shared<plugin::CTestData>();  // a new test element clears the flag
    auto third = std::make_shared<FTestGuide>();
    third->Load();
    third->InitGuide(element, setup, identity);
    EXPECT_EQ(third->ContentPane().SelectedPane(), 1);
    third->Unload();
}

TEST_F(GuideTest, ProbeRowsAreLaidOutOnlyWithoutAStandardToShow) {
    struct Case {
        int32_t testId;
        std::shared_ptr<host::CLimitStandards> run;
        std::shared_ptr<host::CLimitStandards> own;
        bool limits;
        bool probeRows;
    };
    // Tracing the cases: for tests 200 to 400 with limits present, InitProbeTest is called when
    // the run's list is given but empty (first case) or when the list that counts, the test's own,
    // is empty (second and fourth cases). A test with its own standard and no run list gets none
    // (third case). Missing limits, or test 100, never get probe rows.
    const std::vector<Case> cases = {
        {200, Standards({}), Standards({{"A", ""}}), true, true},    // the run gives none
        {200, nullptr, Standards({}), true, true},                  // the test has none
        {300, nullptr, Standards({{"A", ""}}), true, false},         // the test has one
        {400, Standards({{"R", ""}}), Standards({}), true, true},    // the run's count is not 0: the test's count
        {400, nullptr, nullptr, false, false},                      // no limits at all
        {100, Standards({}), Standards({}), true, false},           // never for test 100
    };
    // Calls is cleared after Load, so only InitGuide's calls decide whether grid.InitProbeTest was
    // made.
    for (const Case& c : cases) {
        element->testId = c.testId;
        setup->SetLimitStandards(c.run);
        if (c.limits) {
            auto own = std::make_shared<FakeLimits>();
            own->standards = c.own;
            element->limits = own;
        } else {
            element->limits = nullptr;
        }
        auto window = std::make_shared<FTestGuide>();
        window->Load();
        Calls().clear();
        window->InitGuide(element, setup, identity);
        EXPECT_EQ(Contains(Calls(), "grid.InitProbeTest"), c.probeRows) << c.testId;
        window->Unload();
    }
}

// ---- Button states -------------------------------------------------------

TEST_F(GuideTest, ConfigurationFlagsGateSkipAndNAWhileNextFollowsTheRunState) {
    // Each tuple is flags, skip, na. Bit 1 enables Skip and bit 2 enables NA, so 3 enables both
    // and 0 neither. Next stays enabled in every case because it depends on the run state, not on
    // the flags.
    for (auto [flags, skip, na] : {std::tuple{1, true, false}, {2, false, true}, {3, true, true}, {0, false, false}}) {
        config->SetEnableBtnFlags(flags);
        auto window = std::make_shared<FTestGuide>();
        window->Load();
        window->InitGuide(element, setup, identity);
        auto& bar = window->Toolbar();
        EXPECT_EQ(bar.ButtonEnabled(FTestGuide::kSkip), skip) << flags;
        EXPECT_EQ(bar.ButtonEnabled(FTestGuide::kNA), na) << flags;
        EXPECT_TRUE(bar.ButtonEnabled(FTestGuide::kNext)) << flags;
        window->Unload();
    }
}

// Even with every flag bit off, test 200 enables both Skip and NA, so the flags decide only for
// the tests that use them.
TEST_F(GuideTest, ProbeTestsEnableSkipAndNAWhateverTheSpO2Flags) {
    config->SetEnableBtnFlags(0);
    element->testId = 200;
    Prepare();
    EXPECT_TRUE(Enabled(FTestGuide::kSkip));
    EXPECT_TRUE(Enabled(FTestGuide::kNA));
}

// Previous stays disabled without a result and also with a result whose status is still 0. Once
// the status is 2 and UpdateToolBar is called again, Previous is enabled and the toolbar reports
// status 2.
TEST_F(GuideTest, PreviousNeedsAResultWithAStatus) {
    Prepare();
    EXPECT_FALSE(Enabled(FTestGuide::kPrevious));
    auto result = std::make_shared<FakeResult>();
    element->result = result;
    guide->UpdateToolBar();
    EXPECT_FALSE(Enabled(FTestGuide::kPrevious));
    result->status = 2;
    guide->UpdateToolBar();
    EXPECT_TRUE(Enabled(FTestGuide::kPrevious));
    EXPECT_EQ(guide->Toolbar().Status(), 2);
}

// A status of 1 makes the result one that allows Previous. Before any run, Stop is still disabled.
TEST_F(GuideTest, AfterStartOnlyTheTestEnablesStopAndAbort) {
    element->result = std::make_shared<FakeResult>();
    std::static_pointer_cast<FakeResult>(element->result)->status = 1;
    Prepare();
    EXPECT_FALSE(Enabled(FTestGuide::kStop));  // no run to stop
    bool startRaised = false;
    // Inside the start handler the listed ids are already disabled and the busy indicator is
    // running. Stop and Abort come back only through EnableStopAndAbortButtons, which this handler
    // calls.
    guide->OnStartTest = [&] {
        startRaised = true;
        for (int32_t id : {101, 102, 103, 201, 202, 301, 302, 402})
            EXPECT_FALSE(guide->Toolbar().ButtonEnabled(id)) << id;
        EXPECT_TRUE(guide->Running());
        EXPECT_TRUE(guide->Toolbar().Busy().Visible());
        EXPECT_TRUE(guide->Toolbar().Busy().Running());
        guide->EnableStopAndAbortButtons(true);
    };
    EXPECT_TRUE(guide->Toolbar().ClickButton(FTestGuide::kStart));
    EXPECT_TRUE(startRaised);
    EXPECT_TRUE(Enabled(FTestGuide::kStop));
    EXPECT_TRUE(Enabled(FTestGuide::kAbort));
    EXPECT_FALSE(Enabled(FTestGuide::kNext));
    // ClickButton returns false for a disabled button, so Next cannot raise its event during a
    // run.
    EXPECT_FALSE(guide->Toolbar().ClickButton(FTestGuide::kNext));  // refused while running

    // Once the run ended (with readings to type or without), Stop has nothing to stop.
    guide->CompleteRun();
    EXPECT_FALSE(Enabled(FTestGuide::kStop));
    // EndRun clears Running, hides the busy indicator, re-enables Next and disables Abort. Stop
    // remains disabled and a click on it is refused.
    guide->EndRun();
    EXPECT_FALSE(guide->Running());
    EXPECT_FALSE(guide->Toolbar().Busy().Visible());
    EXPECT_TRUE(Enabled(FTestGuide::kNext));
    EXPECT_FALSE(Enabled(FTestGuide::kAbort));
    EXPECT_FALSE(Enabled(FTestGuide::kStop));
    EXPECT_FALSE(guide->Toolbar().ClickButton(FTestGuide::kStop));
}

// ---- Toolbar ids ---------------------------------------------------------

TEST_F(GuideTest, EveryToolbarIdRaisesItsEvent) {
    // Status 1 is needed so that Previous, id 103, is enabled for the click loop.
    element->result = std::make_shared<FakeResult>();
    std::static_pointer_cast<FakeResult>(element->result)->status = 1;
    Prepare();
    Log events;
    Listen(events);
    guide->OnStartTest = [&] {
        events.push_back("StartTest");
        guide->EnableStopAndAbortButtons(true);
    };
    auto& bar = guide->Toolbar();
    EXPECT_TRUE(bar.ButtonEnabled(FTestGuide::kReserved));
    EXPECT_FALSE(bar.ClickButton(FTestGuide::kReserved));  // the stand-in host does not show it
    // The order is chosen so that Start, id 202, comes after the ids that a run would disable, and
    // Abort, id 201, comes after Start has enabled it. Id 501 is Expected Values, which raises no
    // listened event, so seven clicks give six entries.
    for (int32_t id : {102, 103, 301, 302, 501, 202, 201}) EXPECT_TRUE(bar.ClickButton(id)) << id;
    EXPECT_THAT(events, ElementsAre("NA", "Previous", "NextTest", "Skip", "StartTest", "AbortTest"));
}

// Listening starts only after Start, so the log holds nothing but the stop events. When the host
// declines the confirmation the click still returns true but raises nothing, and a confirmed Stop
// raises StopTest once.
TEST_F(GuideTest, StopAsksTheHostFirst) {
    Prepare();
    Log events;
    guide->Toolbar().ClickButton(FTestGuide::kStart);
    guide->EnableStopAndAbortButtons(true);
    Listen(events);
    host::HostApplication().SetConfirmStopAnswer(false);
    EXPECT_TRUE(guide->Toolbar().ClickButton(FTestGuide::kStop));
    EXPECT_TRUE(events.empty());
    host::HostApplication().SetConfirmStopAnswer(true);
    EXPECT_TRUE(guide->Toolbar().ClickButton(FTestGuide::kStop));
    EXPECT_THAT(events, ElementsAre("StopTest"));
}

// The abort handler samples Stop while it runs and finds it already disabled. The busy indicator
// stops, but Running stays true because ending the run is left to the handler's owner through
// EndRun.
TEST_F(GuideTest, AbortLeavesStopDisabledAndTheBusyIndicatorOff) {
    Prepare();
    bool stopDuringAbort = true;
    guide->OnStartTest = [&] { guide->EnableStopAndAbortButtons(true); };
    guide->OnAbortTest = [&] { stopDuringAbort = guide->Toolbar().ButtonEnabled(FTestGuide::kStop); };
    guide->Toolbar().ClickButton(FTestGuide::kStart);
    EXPECT_TRUE(guide->Toolbar().ClickButton(FTestGuide::kAbort));
    EXPECT_FALSE(stopDuringAbort);
    EXPECT_FALSE(Enabled(FTestGuide::kStop));
    EXPECT_FALSE(Enabled(FTestGuide::kAbort));
    EXPECT_FALSE(guide->Toolbar().Busy().Running());
    EXPECT_TRUE(guide->Running());  // the test ends the run
}

// UserClose returns false, so the close is refused: the window is hidden and AbortTest is raised,
// but it stays loaded until an explicit Unload, which succeeds.
TEST_F(GuideTest, TheCloseBoxIsAbortAndLeavesTheUnloadToTheTest) {
    Prepare();
    Log events;
    Listen(events);
    guide->Toolbar().ClickButton(FTestGuide::kStart);
    EXPECT_FALSE(guide->UserClose());
    EXPECT_THAT(events, ElementsAre("StartTest", "AbortTest"));
    EXPECT_TRUE(guide->Loaded());
    EXPECT_FALSE(guide->Visible());
    EXPECT_TRUE(guide->Unload());  // the test's own unload goes through
}

// A Start click with the flag set acts on the current state: during a run it raises AbortTest;
// after EndRun with Previous pressed it raises Previous; otherwise it raises StartTest. Start has
// to be re-enabled first, because the run disabled it.
TEST_F(GuideTest, AFlaggedStartAbortsARunningTestOrGoesBackWhenPreviousIsPressed) {
    Prepare();
    Log events;
    Listen(events);
    guide->Toolbar().ClickButton(FTestGuide::kStart);
    guide->EnableStopAndAbortButtons(true);
    guide->Toolbar().SetButtonEnabled(FTestGuide::kStart, true);
    guide->Toolbar().ClickButton(FTestGuide::kStart, true);
    guide->EndRun();
    guide->Toolbar().Button(FTestGuide::kPrevious).SetValue(true);
    guide->Toolbar().ClickButton(FTestGuide::kStart, true);
    guide->Toolbar().Button(FTestGuide::kPrevious).SetValue(false);
    guide->Toolbar().ClickButton(FTestGuide::kStart, true);
    EXPECT_THAT(events, ElementsAre("StartTest", "AbortTest", "Previous", "StartTest"));
}

// The start handler ends the run at once so that Skip and Next are clickable afterwards. The
// registry key is the MTI data key joined with the current type.
TEST_F(GuideTest, StartNextAndPreviousSaveTheIdentityToTheRegistry) {
    Prepare();
    guide->OnStartTest = [&] { guide->EndRun(); };
    auto* serial = guide->MtiDataControl().Controls().FindAs<plat::ui::TextBox>("txtSerial");
    serial->SetText("S1");
    guide->Toolbar().ClickButton(FTestGuide::kStart);
    const std::string key = std::string(plugin::kMtiDataKey) + "Pelmo Q5 F";
    EXPECT_EQ(plugin::GetRegistryString(key, "Serial"), "S1");
    serial->SetText("S2");
    guide->Toolbar().ClickButton(FTestGuide::kSkip);
    EXPECT_EQ(plugin::GetRegistryString(key, "Serial"), "S1");  // Skip saves nothing
    guide->Toolbar().ClickButton(FTestGuide::kNext);
    EXPECT_EQ(plugin::GetRegistryString(key, "Serial"), "S2");
}

// A read-only registry file makes saving fail. The scripted operator expects exactly one message
// starting with the given text, even though both Start and Next try to save, and both events are
// still raised.
TEST_F(GuideTest, AnIdentityThatCannotBeSavedIsToldOnceAndTheRunGoesOn) {
    Prepare();
    Log events;
    Listen(events);
    guide->OnStartTest = [&] {
        events.push_back("StartTest");
        guide->EndRun();
    };
    plugin::SetRegistryValue(plugin::kMtiDataKey, "Type", "Pelmo Q5 FE");
    // The assertion guards the precondition: if the file could not be made read-only, the save
    // would succeed and the test would prove nothing.
    ASSERT_TRUE(plat::fs::SetReadOnly(plat::Registry::Instance().FilePath(), true));
    plat::ui::test::ScriptedOperator op;
    op.Answer(plat::ui::vbOK, "The instrument's type, serial number and firmware could not be saved: ");
    guide->Toolbar().ClickButton(FTestGuide::kStart);
    guide->Toolbar().ClickButton(FTestGuide::kNext);
    EXPECT_TRUE(op.Done());
    EXPECT_EQ(op.Messages().size(), 1u);
    EXPECT_TRUE(Contains(events, "StartTest") && Contains(events, "NextTest")) << ::testing::PrintToString(events);
}

// For every test id, a result loaded with status 2 and one reading shows status 2 as soon as
// InitGuide returns, before any click.
TEST_F(GuideTest, TheToolbarShowsTheStatusOfTheResultShownFromTheStartAndAfterAClick) {
    // An earlier run's failed readings come with their status, for every test.
    for (int32_t testId : {100, 200, 300, 400}) {
        auto earlier = std::make_shared<FakeResult>();
        earlier->status = 2;
        earlier->count = 1;
        element->result = earlier;
        element->testId = testId;
        auto window = std::make_shared<FTestGuide>();
        window->Load();
        window->InitGuide(element, setup, identity);
        EXPECT_EQ(window->Toolbar().Status(), 2) << testId;
        window->Unload();
    }
    element->testId = 100;
    auto result = std::make_shared<FakeResult>();
    element->result = result;
    Prepare();
    // The NA handler changes the status, and the toolbar picks it up after the click. ResetRun
    // then puts the shown status back to 0.
    guide->OnNA = [&] { result->status = 3; };
    guide->Toolbar().ClickButton(FTestGuide::kNA);
    EXPECT_EQ(guide->Toolbar().Status(), 3);
    guide->ResetRun();
    EXPECT_EQ(guide->Toolbar().Status(), 0);
}

// ---- The run's operations ------------------------------------------------

TEST_F(GuideTest, RunOperationsDriveTheGrid) {
    auto result = std::make_shared<FakeResult>();
    element->result = result;
    Prepare();
    // With a zero count ShowMeasurements draws nothing, and CompleteRun outside a run does
    // nothing, so no grid call is made.
    guide->ShowMeasurements();  // no measurements: nothing shown
    guide->CompleteRun();       // not running: nothing
    EXPECT_TRUE(Calls().empty());
    guide->ResetRun();
    result->count = 1;
    guide->ShowMeasurements();
    // During a run, CompleteRun fires the grid and switches it to edit mode 1, and EndRun switches
    // it back to 0, in that order.
    guide->Toolbar().ClickButton(FTestGuide::kStart);
    Calls().clear();
    guide->CompleteRun();
    guide->EndRun();
    EXPECT_THAT(Calls(), ElementsAre("grid.Fire", "grid.SetEditMode(1)", "grid.SetEditMode(0)"));

    // For test 200, ShowMeasurements with a reading calls DisplayResults instead, and EndRun,
    // outside a run, adds no call.
    element->testId = 200;
    Calls().clear();
    guide->ShowMeasurements();
    guide->EndRun();
    EXPECT_THAT(Calls(), ElementsAre("grid.DisplayResults"));
}

// ---- Standards -----------------------------------------------------------

TEST_F(GuideTest, TheSelectorListsTheRunsStandardsElseTheTestsAndReportsEachPick) {
    // Without a run list, the test's own single standard is selected with the last argument 0
    // during InitGuide.
    limits->standards = Standards({{"Own", "1"}});
    guide->Load();
    Calls().clear();
    guide->InitGuide(element, setup, identity);
    EXPECT_TRUE(Contains(Calls(), "grid.SelectStandard(Own,1,0)"));

    // A run list replaces the test's own list completely. Its first entry is selected during
    // InitGuide and the selector holds both entries.
    setup->SetLimitStandards(Standards({{"ISO", "a"}, {"Maker", "b"}}));
    auto window = std::make_shared<FTestGuide>();
    window->Load();
    Calls().clear();
    window->InitGuide(element, setup, identity);
    EXPECT_TRUE(Contains(Calls(), "grid.SelectStandard(ISO,a,0)"));
    EXPECT_FALSE(Contains(Calls(), "grid.SelectStandard(Own,1,0)"));
    Calls().clear();
    auto* selector = window->Toolbar().Controls().FindAs<plat::ui::ComboBox>("cboStandard");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->ListCount(), 2);
    // Show comes before PickItem, so the pick is made on a visible window. The pick selects Maker
    // with 0, and Expected Values repeats the selection with 1.
    window->Show();
    EXPECT_TRUE(selector->PickItem(1));
    EXPECT_TRUE(window->Toolbar().ClickButton(FTestGuide::kExpectedValues));
    EXPECT_THAT(Calls(), ElementsAre("grid.SelectStandard(Maker,b,0)", "grid.SelectStandard(Maker,b,1)"));
    window->Unload();
}

// ---- The driver control --------------------------------------------------

TEST_F(GuideTest, CreateAndRemoveTheDriverControl) {
    // A second CreateVTI reuses the existing control and initialises it again. RemoveVTI resets
    // the instrument, ends remote mode and deletes the control. A second RemoveVTI finds no
    // control and makes no call.
    Prepare();
    EXPECT_EQ(guide->VTIControl(), nullptr);
    guide->CreateVTI();
    ASSERT_NE(guide->VTIControl(), nullptr);
    EXPECT_TRUE(guide->Controls().Exists("VTIControl"));
    guide->CreateVTI();  // takes the control it has
    guide->RemoveVTI();
    EXPECT_THAT(Calls(), ElementsAre("vti.InitVTI", "vti.InitVTI", "vti.ResetInstrument", "vti.EndRemote"));
    EXPECT_EQ(guide->VTIControl(), nullptr);
    EXPECT_FALSE(guide->Controls().Exists("VTIControl"));
    Calls().clear();
    guide->RemoveVTI();
    EXPECT_TRUE(Calls().empty());
}

// The driver re-enters RemoveVTI from inside ResetInstrument. The nested call must do nothing, so
// reset and EndRemote each appear once and the control is gone afterwards.
TEST_F(GuideTest, RemoveVTIEnteredAgainFromTheDriverRunsOnce) {
    Prepare();
    guide->CreateVTI();
    vti->onReset = [&] { guide->RemoveVTI(); };
    guide->RemoveVTI();
    EXPECT_THAT(Calls(), ElementsAre("vti.InitVTI", "vti.ResetInstrument", "vti.EndRemote"));
    EXPECT_FALSE(guide->Controls().Exists("VTIControl"));
}

// With the driver class unregistered, CreateVTI leaves VTIControl null, and the following
// RemoveVTI must cope with having no control.
TEST_F(GuideTest, ADriverThatCannotBeCreatedLeavesNoControl) {
    plat::UnregisterClass(drv::kXVTIControlProgId);
    Prepare();
    guide->CreateVTI();
    EXPECT_EQ(guide->VTIControl(), nullptr);
    guide->RemoveVTI();
}

// Five raises, but only one carries parameters the window accepts. An empty list, a plain number,
// and an object that is not an error are dropped, so the listener sees a single CommunicationError
// whose code is 3.
TEST_F(GuideTest, CommunicationErrorsAreRelayedWhenTheirParametersFit) {
    Prepare();
    Log events;
    Listen(events);
    guide->CreateVTI();
    vti->RaiseError(drv::ecsTimedOut);
    vti->Raise(drv::kCommunicationErrorEvent, {});
    vti->Raise(drv::kCommunicationErrorEvent, {plat::Variant(5)});
    vti->Raise(drv::kCommunicationErrorEvent, {plat::Variant(plat::ObjectPtr(std::make_shared<FakeResult>()))});
    vti->Raise("communicationerror", {plat::Variant(plat::ObjectPtr(std::make_shared<FakeError>(drv::ecsPortBusy)))});
    EXPECT_THAT(events, ElementsAre("CommunicationError(3)"));
}

// The handler deletes the very control whose event is still being dispatched. The window must
// survive this, and the control must be gone afterwards.
TEST_F(GuideTest, AHandlerMayRemoveTheControlWhoseEventItHandles) {
    Prepare();
    guide->CreateVTI();
    guide->OnCommunicationError = [&](const std::shared_ptr<drv::ICPelmo2VTIError>&) { guide->RemoveVTI(); };
    vti->RaiseError(drv::ecsMTINotFound);
    EXPECT_FALSE(guide->Controls().Exists("VTIControl"));
}

// ---- The grid's readings -------------------------------------------------

TEST_F(GuideTest, ReadingsAreRelayedForTest100OnlyWhenTheirParametersFit) {
    // Only three parameters of the form text, value, bool are relayed, and the event name must
    // match exactly, since the lowercase name is ignored. The last raise shows that the second
    // value may be a number and the first may be empty.
    Prepare();
    Log events;
    Listen(events);
    auto grid = Grid();
    grid->Raise("TestResultsChanged", {plat::Variant("97"), plat::Variant("61"), plat::Variant(true)});
    grid->Raise("TestResultsChanged", {plat::Variant("97")});
    grid->Raise("TestResultsChanged", {plat::Variant(plat::ObjectPtr(element)), plat::Variant("61")});
    grid->Raise("testresultschanged", {plat::Variant("1"), plat::Variant("2"), plat::Variant(true)});
    grid->Raise("Other", {plat::Variant("1"), plat::Variant("2"), plat::Variant(true)});
    grid->Raise("TestResultsChanged", {plat::Variant(""), plat::Variant(75), plat::Variant(false)});
    EXPECT_THAT(events, ElementsAre("TestResultsChanged(97,61)", "TestResultsChanged(,75)"));

    events.clear();
    // Switching the element to test 300 stops the relay entirely, even for parameters that were
    // accepted for test 100.
    element->testId = 300;
    grid->Raise("TestResultsChanged", {plat::Variant("97"), plat::Variant("61"), plat::Variant(true)});
    EXPECT_TRUE(events.empty());
}

// ---- Layout --------------------------------------------------------------

TEST_F(GuideTest, ResizeKeepsTheToolbarAtTheBottom) {
    Prepare();
    // The toolbar keeps a height of 645 at the bottom: at 8000 its top is at 7355, and the
    // contents pane fills the remaining 7355 at full width.
    guide->SetInnerSize(12000, 8000);
    auto& bar = *guide->Controls().FindAs<plat::ui::ObjectControl>("xtbToolbar");
    auto& pane = *guide->Controls().FindAs<plat::ui::ObjectControl>("xcpContents");
    EXPECT_EQ(bar.Top(), 8000 - 645);
    EXPECT_EQ(bar.Width(), 12000);
    EXPECT_EQ(pane.Height(), 8000 - 645);
    EXPECT_EQ(pane.Width(), 12000);

    // At 400, which is less than 645, the pane keeps its last size of 12000 by 7355, while the
    // toolbar top is still moved to 400 - 645 = -245.
    guide->SetInnerSize(5000, 400);  // lower than the toolbar
    EXPECT_EQ(pane.Height(), 8000 - 645);
    EXPECT_EQ(pane.Width(), 12000);
    EXPECT_EQ(bar.Top(), 400 - 645);
}

TEST_F(GuideTest, UnloadUndocksThePanesAndReleasesTheElement) {
    // Clearing the flag makes this window add the MTI data pane, so that Unload has a docked pane
    // to undock.
    plugin::SetIdentityPaneShown(false);
    Prepare();
    auto grid = Grid();
    ASSERT_EQ(grid->DockParent(), &guide->ContentPane());
    EXPECT_EQ(guide->MtiDataControl().DockParent(), &guide->ContentPane());
    std::weak_ptr<FakeElement> weak = element;
    // After Unload both panes are undocked, the pane count is 0 and the element pointer is
    // dropped. Once the test's own reference is reset, no copy is left, which the weak pointer
    // confirms.
    guide->Unload();
    EXPECT_EQ(guide->MtiDataControl().DockParent(), nullptr);
    EXPECT_EQ(guide->Element(), nullptr);
    EXPECT_EQ(guide->ContentPane().PaneCount(), 0);
    element.reset();
    EXPECT_TRUE(weak.expired());
}

// ---- A person at the window ----------------------------------------------

TEST_F(GuideTest, AnOperatorRunsTheTestAndGoesOn) {
    // Virtual time lets the nested RunUntil inside the start handler process the scripted clicks
    // without real waiting.
    plat::VirtualTimeScope time;
    plat::ui::test::ScriptedOperator op;
    Prepare();
    Log events;
    Listen(events);
    bool stopped = false;
    guide->OnStopTest = [&] {
        events.push_back("StopTest");
        stopped = true;
    };
    // The start handler reports MTINotFound, which reaches the log as CommunicationError(5), and
    // then blocks in a nested loop. The operator's click on 101 (Stop) arrives there and sets
    // stopped, and EndRun then re-enables 301 (Next).
    guide->OnStartTest = [&] {
        events.push_back("StartTest");
        guide->CreateVTI();
        guide->EnableStopAndAbortButtons(true);
        vti->RaiseError(drv::ecsMTINotFound);
        plat::MessageLoop::Current().RunUntil([&] { return stopped; });  // a driver wait, where Stop comes in
        guide->EndRun();
    };
    guide->OnNextTest = [&] {
        events.push_back("NextTest");
        guide->Hide();
    };
    // The script selects page1, types X9 as the serial, then clicks Start, Stop and Next. The Next
    // handler hides the window, which ends the modal Show.
    op.ClickButton("FTestGuide", "xcpContents.tbrPages", "page1")
        .Type("FTestGuide", "xmdMtiData.txtSerial", "X9")
        .ClickButton("FTestGuide", "xtbToolbar.tbrButtons", "202")
        .ClickButton("FTestGuide", "xtbToolbar.tbrButtons", "101")
        .ClickButton("FTestGuide", "xtbToolbar.tbrButtons", "301");
    guide->Show(plat::ui::ShowMode::Modal);
    // The driver control created during the run is removed after the modal loop returns. The typed
    // serial is kept in the current MTI data.
    guide->RemoveVTI();
    EXPECT_THAT(events, ElementsAre("StartTest", "CommunicationError(5)", "StopTest", "NextTest"));
    EXPECT_EQ(guide->CurrentMtiData()->SerialNo(), "X9");
    EXPECT_TRUE(op.Done());
}

}  // namespace
}  // namespace guide_test
