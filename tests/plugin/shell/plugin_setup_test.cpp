/*
 * Tests the plug-in settings object CPluginSetup. It saves its three defaults to the local-machine
 * registry under kKey and reads them back, raising a config-changed notice on each save and load.
 * Subscribers and the configuration that follows it are held only weakly. CreateDialog hosts the
 * settings page through the plug-in factory. Stored reads a saved value back as text, so each test
 * can check the registry itself.
 */
#include "plugin/shell/plugin_setup.h"

#include <gtest/gtest.h>

#include "host/error_service.h"
#include "platform/com/fs.h"
#include "platform/com/registry.h"
#include "tests/plugin/shell/shell_fixture.h"
#include "tests/support/fake_setup_dialog.h"

namespace {

using shell_test::ShellTest;

// The key under the local-machine hive where RegSave writes the defaults and where Stored reads
// them.
constexpr std::string_view kKey = "Software\\Velam\\Orvik\\Pelmo2";

std::string Stored(std::string_view name) {
    return plat::Registry::Instance().ReadValue(plat::Hive::LocalMachine, kKey, name);
}

class PluginSetupTest : public ShellTest {};

// HasDialog is true, while Settings has no content and a write to it is dropped: the Variant 42 is
// not kept.
TEST_F(PluginSetupTest, SettingsAreEmptyAndIgnoreWrites) {
    plugin::CPluginSetup setup;
    EXPECT_TRUE(setup.HasDialog());
    setup.SetSettings(plat::Variant(42));
    EXPECT_TRUE(setup.Settings().IsEmpty());
}

// The location is stored as its decimal text and the download preference as "1" or "0". Each
// RegSave raises the notice exactly once, so two saves bring the count to 2.
TEST_F(PluginSetupTest, RegSaveWritesTheThreeDefaultsAndRaisesOnce) {
    auto setup = std::make_shared<plugin::CPluginSetup>();
    auto subscriber = std::make_shared<int>(0);
    int raised = 0;
    setup->ConnectConfigChanged(subscriber, [&] { ++raised; });
    setup->SetDefaultOximeterLoc(12);
    setup->SetDefaultCustomMakeName("My make");
    setup->SetDefaultDownloadPref(true);
    setup->RegSave({}, {});
    EXPECT_EQ(Stored("DefaultMakeLocation"), "12");
    EXPECT_EQ(Stored("DefaultCustomMakeName"), "My make");
    EXPECT_EQ(Stored("DefaultDownloadPref"), "1");
    EXPECT_EQ(raised, 1);

    setup->SetDefaultDownloadPref(false);
    setup->RegSave({}, {});
    EXPECT_EQ(Stored("DefaultDownloadPref"), "0");
    EXPECT_EQ(raised, 2);
}

// The first save writes all three defaults, including location 0, and raises once. The registry
// file is then made read-only. The second save still raises, making 2, before it throws a
// HostError that names the quoted value and the system's reason. The stored location stays "0"
// from the first save, not 12.
TEST_F(PluginSetupTest, RegSaveThatCannotWriteStillRaisesThenThrows) {
    auto setup = std::make_shared<plugin::CPluginSetup>();
    auto subscriber = std::make_shared<int>(0);
    int raised = 0;
    setup->ConnectConfigChanged(subscriber, [&] { ++raised; });
    setup->RegSave({}, {});
    ASSERT_TRUE(plat::fs::SetReadOnly(plat::Registry::Instance().FilePath(), true));
    setup->SetDefaultOximeterLoc(12);
    try {
        setup->RegSave({}, {});
        ADD_FAILURE() << "a failed save was taken for done";
    } catch (const host::HostError& e) {
        EXPECT_NE(e.Description().find("\"DefaultMakeLocation\""), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find("cannot be written: Permission denied"), std::string::npos);
    }
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(Stored("DefaultMakeLocation"), "0");
}

// A load with nothing stored resets each default to 0, an empty name and false, rather than
// keeping 7, "x" and true. After another object saves 11, "Custom A" and true, a load reads those
// back and raises once.
TEST_F(PluginSetupTest, RegLoadReadsBackWhatWasSavedAndDefaultsWhenMissing) {
    auto setup = std::make_shared<plugin::CPluginSetup>();
    setup->SetDefaultOximeterLoc(7);
    setup->SetDefaultCustomMakeName("x");
    setup->SetDefaultDownloadPref(true);
    setup->RegLoad({}, {});  // nothing stored yet
    EXPECT_EQ(setup->DefaultOximeterLoc(), 0);
    EXPECT_EQ(setup->DefaultCustomMakeName(), "");
    EXPECT_FALSE(setup->DefaultDownloadPref());

    auto saved = std::make_shared<plugin::CPluginSetup>();
    saved->SetDefaultOximeterLoc(11);
    saved->SetDefaultCustomMakeName("Custom A");
    saved->SetDefaultDownloadPref(true);
    saved->RegSave({}, {});
    int raised = 0;
    auto subscriber = std::make_shared<int>(0);
    setup->ConnectConfigChanged(subscriber, [&] { ++raised; });
    setup->RegLoad({}, {});
    EXPECT_EQ(setup->DefaultOximeterLoc(), 11);
    EXPECT_EQ(setup->DefaultCustomMakeName(), "Custom A");
    EXPECT_TRUE(setup->DefaultDownloadPref());
    EXPECT_EQ(raised, 1);
}

// The subscriber is held only weakly. Resetting its last shared_ptr expires it, and the next save
// calls nothing and drops the dead entry, so the count goes from 1 to 0.
TEST_F(PluginSetupTest, SubscribersAreNotKeptAliveNorCalledAfterTheyAreGone) {
    auto setup = std::make_shared<plugin::CPluginSetup>();
    int raised = 0;
    auto subscriber = std::make_shared<int>(0);
    std::weak_ptr<int> watch = subscriber;
    setup->ConnectConfigChanged(subscriber, [&] { ++raised; });
    EXPECT_EQ(setup->ConfigChangedSubscribers(), 1);
    subscriber.reset();
    EXPECT_TRUE(watch.expired());
    setup->RegSave({}, {});
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(setup->ConfigChangedSubscribers(), 0);
}

// One load gives the fake config one change, so SetPluginSetup connected it. Dropping the config
// frees it, so the setup does not own it. The last load must then run with its subscriber gone.
TEST_F(PluginSetupTest, AConfigurationFollowsTheSettingsWithoutAKeepAliveCycle) {
    auto setup = std::make_shared<plugin::CPluginSetup>();
    auto config = std::make_shared<shell_test::FakeConfig>();
    config->SetPluginSetup(setup);
    setup->RegLoad({}, {});
    EXPECT_EQ(config->changes, 1);
    std::weak_ptr<shell_test::FakeConfig> watch = config;
    config.reset();  // the configuration holds the settings; the settings do not hold it
    EXPECT_TRUE(watch.expired());
    setup->RegLoad({}, {});
}

using test_support::FakeSetupDialog;

// With no SetupDialog part installed, CreateDialog returns null. Once the factory makes the fake,
// CreateDialog loads it with the page's prog id and the control name "isc" and initializes it with
// the setup itself. CtrlPanel then returns the page. The setup holds that page only weakly, so
// CtrlPanel is null once the dialog and the last pointer to the fake are gone.
TEST_F(PluginSetupTest, CreateDialogHostsTheSettingsPageAndHoldsItWeakly) {
    auto setup = std::make_shared<plugin::CPluginSetup>();
    EXPECT_EQ(setup->CreateDialog(), nullptr);  // no dialog host in this process

    plugin::Factory().Install(plugin::Part::SetupDialog, [] { return std::make_shared<FakeSetupDialog>(); });
    auto dialog = setup->CreateDialog();
    auto fake = std::dynamic_pointer_cast<FakeSetupDialog>(dialog);
    ASSERT_TRUE(fake);
    EXPECT_TRUE(fake->loaded);
    EXPECT_EQ(fake->progId, "OrvikPelmo2.XPluginSetup");
    EXPECT_EQ(fake->controlName, "isc");
    EXPECT_EQ(fake->initializedWith.AsObject(), setup);
    EXPECT_EQ(setup->CtrlPanel(), fake->page);

    dialog.reset();
    fake.reset();  // the dialog owned its page
    EXPECT_EQ(setup->CtrlPanel(), nullptr);
}

}  // namespace
