// Pictures of the SpO2 configuration view, each in the state its file name
// gives: a built-in make under a preset, and a custom make sent before the
// test with customised values typed in.
#include "bench/render/draw_config_view.h"

#include <cstdio>
#include <string>

#include "bench/render/draw_and_unload.h"
#include "bench/render/draw_dialogs.h"
#include "host/test_element.h"
#include "platform/com/registry.h"
#include "platform/qt/qt_renderer.h"
#include "plugin/config/config_classes.h"
#include "plugin/config/spo2_config_part.h"
#include "plugin/config/presets.h"
#include "plugin/config/spo2_simulation_config.h"
#include "plugin/shell/f_element_setup.h"
#include "plugin/shell/plugin_setup.h"
#include "plugin/shell/test_data.h"
#include "tests/support/temp_dir.h"

namespace {

// Both the dialog's inner size and its setup control use these, so the control fills the whole
// picture.
constexpr int32_t kWidth = 6900;
constexpr int32_t kHeight = 5300;

// Returns 1 when there is no view to draw, otherwise what DrawAndUnload returns; the caller adds
// these into its failure count.
int DrawOne(plat::qt::QtRenderer& renderer, const std::shared_ptr<plugin::CSpO2SimulationConfig>& config,
            const std::filesystem::path& path) {
    auto dialog = std::dynamic_pointer_cast<plugin::FElementSetup>(config->CreateDialog());
    // Both the cast and the setup control must exist before the control can be sized and moved.
    if (!dialog || !dialog->SetupControl()) {
        std::fprintf(stderr, "no configuration view to draw\n");
        return 1;
    }
    dialog->SetInnerSize(kWidth, kHeight);
    dialog->SetupControl()->Move(0, 0, kWidth, kHeight);
    dialog->SetCaption("SpO2 simulation test configuration");
    return DrawAndUnload(renderer, *dialog, path);
}

// Returns null when the test's configuration is not a CSpO2SimulationConfig.
std::shared_ptr<plugin::CSpO2SimulationConfig> ConfigOf(const std::shared_ptr<plugin::CTestData>& test) {
    return std::dynamic_pointer_cast<plugin::CSpO2SimulationConfig>(test->Configuration());
}

}  // namespace

int DrawConfigView(plat::qt::QtRenderer& renderer, const std::filesystem::path& folder) {
    int failed = 0;
    // The registry and the make folder in a folder of this run's own, removed whole (the registry's lock too).
    const test_support::TempDir scratch;
    std::filesystem::create_directories(scratch.File("makes"));
    plat::Registry::UseFile(scratch.File("registry.reg"));
    plat::Registry::Instance().WriteValue(plat::Hive::LocalMachine, makes::kRegistryKey, "Path",
                                          scratch.File("makes/"));
    // Both makes are saved into the scratch make folder with 51 R values, 50 to 100, all "1". Save
    // results are ignored: a failed save shows up in the second picture as "Oxi Two" missing.
    for (const char* name : {"Acme 3100", "Oxi Two"}) {
        auto make = std::make_shared<makes::COximeterMake>();
        make->SetName(name);
        make->SetTLC(2750);
        make->SetRCurve(std::make_shared<makes::RCurveCollection>());
        for (int32_t spo2 = 50; spo2 <= 100; ++spo2) make->AddRValue(spo2, "1");
        (void)makes::SaveMakesFile(make, std::string(name) + ".txt", makes::kRegistryKey);
    }
    // The classes are registered before any test data is created below.
    plugin::RegisterConfigClasses();
    plugin::RegisterSpO2ConfigurationPart();
    auto settings = std::make_shared<plugin::CPluginSetup>();

    {
        // A template is created for test 100 and cloned, and the picture shows the clone's
        // configuration.
        auto templ = std::make_shared<plugin::CTestData>();
        templ->Create(100, settings);
        auto test = std::dynamic_pointer_cast<plugin::CTestData>(templ->Clone());
        auto config = test ? ConfigOf(test) : nullptr;
        if (config) {
            config->SetOximeterMake(6);
            plugin::CPresets presets;
            presets.SetSpO2ConfigById(3, *config);
            // The preset name is taken from the same id as the values applied on the line above,
            // so the view names the preset it shows.
            config->SetPresetName(presets.NameOfId(3));
            failed += DrawOne(renderer, config, folder / "config_view_built_in_make_preset_hypox.png");
        } else {
            ++failed;
        }
    }
    {
        auto templ = std::make_shared<plugin::CTestData>();
        templ->Create(100, settings);
        auto test = std::dynamic_pointer_cast<plugin::CTestData>(templ->Clone());
        auto config = test ? ConfigOf(test) : nullptr;
        // Makes and Exists are checked before Item, so a missing make becomes a counted failure
        // instead of a null make.
        if (config && config->Makes() && config->Makes()->Exists("Oxi Two")) {
            config->SetOximeterMake(11);
            config->SetOximeterMakeName("Oxi Two");
            config->SetCurrentMake(config->Makes()->Item("Oxi Two"));
            config->SetUploadRCurve(true);
            config->SetCustomSpO2(85);
            config->SetCustomBPM(120);
            config->SetCustomPulseAmplitude("0.5");
            config->SetEnableBtnFlags(plugin::CSpO2SimulationConfig::kEnableSkip);
            plugin::CPresets presets;
            // The custom preset is applied after all the custom values above are set.
            presets.SetSpO2ConfigById(plugin::CPresets::kCustomID, *config);
            config->SetPresetName(presets.NameOfId(plugin::CPresets::kCustomID));
            failed += DrawOne(renderer, config, folder / "config_view_custom_make_upload_customized_values.png");
        } else {
            std::fprintf(stderr, "no custom make to show\n");
            ++failed;
        }
    }
    // The count of pictures that failed, 0 to 2.
    return failed;
}
