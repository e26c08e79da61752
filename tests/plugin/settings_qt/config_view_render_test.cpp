// The SpO2 configuration view on screen (offscreen Qt): values typed into the
// configuration grid and picks in the options tree reach the test's configuration.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include "host/language_service.h"
#include "platform/com/registry.h"
#include "plugin/config/spo2_simulation_config.h"
#include "plugin/config/x_spo2_simulation_config_view.h"
#include "tests/platform/qt/qt_fixture.h"
#include "tests/support/fake_test_element.h"
#include "tests/support/temp_dir.h"

namespace {

// Shows the SpO2 simulation configuration view on a 6900 by 5300 form through a Qt renderer and
// drives its preset list, details grid, make list, options tree and TLC box with keys and mouse.
// The fixture points the registry at a temporary folder and stores there the path of a makes
// folder. It then clones a CSpO2SimulationConfig and links it both ways with a fake element before
// Initialize, so each edit in the view can be read back from config. Of finds a named control's Qt
// widget, Editor the grid's cell editor, and ClickNode clicks a tree item's centre and settles.
class FConfigHolder : public plat::ui::Form {
public:
    explicit FConfigHolder(std::shared_ptr<plat::ui::UserControl> page) : Form("frmHolder") {
        SetInnerSize(6900, 5300);
        AddObject("xvbSetupControl", std::move(page)).Move(0, 0, 6900, 5300);
    }
};

class ConfigViewRenderTest : public qt_test::RendererFixture {
protected:
    ConfigViewRenderTest() {
        plat::Registry::UseFile(dir.Path() + "/registry.reg");
        // The Path value points the make list's folder into dir and is written before the view is
        // built.
        plat::Registry::Instance().WriteValue(plat::Hive::LocalMachine, makes::kRegistryKey, "Path",
                                              dir.Path() + "/makes/");
        host::LanguageService().SetLanguagesRoot(dir.Path() + "/languages");
        host::LanguageService().Reload();
        plugin::CSpO2SimulationConfig templ;
        // The config is a clone of a default-built one, and element->config and SetParentTest link
        // the two both ways.
        config = std::dynamic_pointer_cast<plugin::CSpO2SimulationConfig>(templ.Clone());
        element->config = config;
        config->SetParentTest(element);
        holder = std::make_unique<FConfigHolder>(view);
        view->Initialize(host::TestElementPtr(element));
        holder->Show();
        Settle();
    }
    void TearDown() override {
        holder->Unload();
        holder.reset();
        Settle();
    }
    template <class W>
    W* Of(const char* name) {
        return Widget<W>(view->Controls().Item(name));
    }
    QLineEdit* Editor() { return Child<QLineEdit>(Of<QTableWidget>("tliDetails")->viewport()); }
    void ClickNode(QTreeWidget* tree, QTreeWidgetItem* item) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        Settle();
    }

    test_support::TempDir dir;
    std::shared_ptr<test_support::FakeElement> element = std::make_shared<test_support::FakeElement>();
    std::shared_ptr<plugin::CSpO2SimulationConfig> config;
    std::shared_ptr<plugin::XSpO2SimulationConfigView> view = std::make_shared<plugin::XSpO2SimulationConfigView>();
    std::unique_ptr<FConfigHolder> holder;
};

TEST_F(ConfigViewRenderTest, CustomValuesTypedIntoTheGridAreStored) {
    auto* presets = Of<QComboBox>("cboPresets");
    ASSERT_NE(presets, nullptr);
    // The value 24 is the simulation ID this configuration reports for the last preset; only after
    // that pick are values typed into the grid.
    QTest::keyClick(presets, Qt::Key_End);  // "Customize", the last entry
    Settle();
    ASSERT_EQ(config->SimulationID(), 24);
    auto* table = Of<QTableWidget>("tliDetails");
    ASSERT_NE(table, nullptr);
    // Column 0 counts as out of sight whether it is hidden or has zero width.
    EXPECT_TRUE(table->isColumnHidden(0) || table->columnWidth(0) == 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 2)).center());
    Settle();
    ASSERT_NE(Editor(), nullptr);
    // Each Enter stores the value and moves one row down: SpO2 95 in row 1, BPM 120 in row 2, and
    // the pulse amplitude "0.07" in row 3, which is kept as text.
    QTest::keyClicks(Editor(), "95");
    QTest::keyClick(Editor(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(config->SpO2(), 95);
    EXPECT_EQ(config->CustomSpO2(), 95);
    EXPECT_EQ(table->item(1, 2)->text().toStdString(), "95");
    ASSERT_TRUE(view->Controls().FindAs<plat::ui::Grid>("tliDetails")->Editing());
    EXPECT_EQ(view->Controls().FindAs<plat::ui::Grid>("tliDetails")->EditRow(), 2) << "one row on per Enter";
    QTest::keyClicks(Editor(), "120");
    QTest::keyClick(Editor(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(config->BPM(), 120);
    QTest::keyClicks(Editor(), "0.07");
    QTest::keyClick(Editor(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(config->PulseAmplitude(), "0.07");
    EXPECT_EQ(table->item(3, 2)->text().toStdString(), "0.07");
}

TEST_F(ConfigViewRenderTest, AMakePickedInTheListEndsTheCellEditFirst) {
    QTest::keyClick(Of<QComboBox>("cboPresets"), Qt::Key_End);  // "Customize"
    Settle();
    auto* table = Of<QTableWidget>("tliDetails");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 2)).center());
    Settle();
    ASSERT_NE(Editor(), nullptr);
    // 95 is typed but Return is never pressed, so only the pick in the make list can end this
    // edit.
    QTest::keyClicks(Editor(), "95");
    Settle();
    auto& grid = *view->Controls().FindAs<plat::ui::Grid>("tliDetails");
    ASSERT_TRUE(grid.Editing());
    // Picked in the opened list, with the keys of the list.
    auto* makes = Of<QComboBox>("cboMakeName");
    const std::string before = config->OximeterMakeName();
    makes->showPopup();
    Settle();
    // Down and Return on the popup's own view pick the next make, so the make name changes. The
    // open edit ends first and keeps its 95 in the cell and in SpO2.
    QTest::keyClick(makes->view(), Qt::Key_Down);
    QTest::keyClick(makes->view(), Qt::Key_Return);
    Settle();
    EXPECT_NE(config->OximeterMakeName(), before);
    EXPECT_FALSE(grid.Editing());
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(grid.CellText(1, 2), "95");
    EXPECT_EQ(table->item(1, 2)->text().toStdString(), "95");
    EXPECT_EQ(config->SpO2(), 95);
}

TEST_F(ConfigViewRenderTest, AClickInTheTreeTicksAnOptionAndArrowKeysOnlyMove) {
    auto* tree = Of<QTreeWidget>("tvwOptions");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->text(0).toStdString(), "Test Guide Settings");
    // The tree has one root with two children, and child 1 is Skip. A click sets EnableBtnFlags to
    // kEnableNA, Up only moves the current item, and the next click on the same item gives 3.
    ClickNode(tree, root->child(1));  // Skip
    EXPECT_EQ(config->EnableBtnFlags(), plugin::CSpO2SimulationConfig::kEnableNA);
    QTest::keyClick(tree, Qt::Key_Up);
    Settle();
    EXPECT_EQ(config->EnableBtnFlags(), plugin::CSpO2SimulationConfig::kEnableNA) << "arrows only move";
    ClickNode(tree, root->child(1));
    EXPECT_EQ(config->EnableBtnFlags(), 3) << "a click right after arrow keys counts";
}

TEST_F(ConfigViewRenderTest, TheTlcBoxTakesDigitsUpTo4095) {
    auto* tlc = Of<QLineEdit>("txtTLC");
    ASSERT_NE(tlc, nullptr);
    tlc->selectAll();
    // The box drops the "a" and stops at three digits: "40" and "9" give 409, and a further "6"
    // would make 4096, above 4095, so it is refused.
    QTest::keyClicks(tlc, "40a96");
    Settle();
    EXPECT_EQ(tlc->text().toStdString(), "409");
    EXPECT_EQ(config->GetTlc(), 409);
}

}  // namespace
