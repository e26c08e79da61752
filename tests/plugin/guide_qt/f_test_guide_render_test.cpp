// The test-guide window on screen (offscreen Qt): the host's toolbar and
// content pane as widgets, a person's clicks and typing reaching the window,
// the identity pane inside the window, and a picture of it.

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>

#include "host/language_service.h"
#include "host/run_context.h"
#include "platform/com/registry.h"
#include "platform/ui/toolbar.h"
#include "plugin/config/spo2_simulation_config.h"
#include "plugin/shell/mti_data.h"
#include "plugin/results/results_classes.h"
#include "plugin/results/x_html_help.h"
#include "plugin/shell/f_test_guide.h"
#include "plugin/shell/identity_pane_flag.h"
#include "tests/platform/qt/qt_fixture.h"
#include "tests/plugin/guide/guide_fixture.h"
#include "tests/support/fake_test_element.h"
#include "tests/support/temp_dir.h"

namespace {

using plugin::FTestGuide;

// Drives the test-guide form through a Qt renderer the way a person would, and checks what its
// widgets show and where the focus goes. The fixture points the registry and the language files at
// a temporary folder and registers the results classes. It then loads, initialises and shows one
// guide for a probe test whose start and skip callbacks append their names to events. The
// destructor unloads that guide and undoes the registrations and the identity-pane flag. Action
// and ClickAction find and press a toolbar button by its caption. ShowSpO2GuideAfterTheSetUp swaps
// in an SpO2 guide with its reading cell open, and fills table and editor for the focus and typing
// tests.
class GuideRenderTest : public qt_test::RendererFixture {
protected:
    GuideRenderTest() {
        // The registry and the language root are moved into dir before any guide exists, so its
        // settings and texts come from the temporary folder. The guide is then built in the order
        // Load, InitGuide, Show, and its callbacks are set before the first click.
        plat::Registry::UseFile(dir.Path() + "/registry.reg");
        host::LanguageService().SetLanguagesRoot(dir.Path() + "/languages");
        host::LanguageService().Reload();
        // With the flag cleared the guide opens on the identity pane, which
        // TheIdentityPaneShowsInsideTheWindowAndTakesTyping relies on.
        plugin::SetIdentityPaneShown(false);
        plugin::RegisterResultsClasses();  // the real results grid and help viewer
        // The help pane reads its pages from the build's binary folder; the destructor sets the
        // folder back to empty.
        plugin::XHtmlHelp::SetLibraryFolderForTests(ORVIK_TEST_BIN_DIR "/");
        guide = std::make_shared<FTestGuide>();
        guide->Load();
        auto probe = std::make_shared<test_support::FakeElement>();
        // Test 200 makes this a probe test, which is why Expected values starts disabled in the
        // toolbar test.
        probe->testId = 200;
        auto setup = std::make_shared<host::CTestSetup>();
        // Two standards give the selector two entries, and the longer text, "Pelmo2 - Oximeter
        // accuracy", is what the selector's width is measured against.
        setup->SetLimitStandards(test_support::MakeStandards({{"ISO", "a"}, {"Pelmo2", "Oximeter accuracy"}}));
        guide->InitGuide(probe, setup, std::make_shared<plugin::CMtiData2>());
        // Each callback appends its name, so a test compares the whole ordered list, e.g.
        // {"StartTest", "Skip"}.
        guide->OnStartTest = [this] { events.push_back("StartTest"); };
        guide->OnSkip = [this] { events.push_back("Skip"); };
        guide->Show();
        Settle();
    }
    ~GuideRenderTest() override {
        // Unload runs while the guide is still held, and reset follows. The results classes are
        // unregistered by the same prog ids they were served under, and the help folder and
        // identity flag go back, so the next test starts from the same state.
        guide->Unload();
        guide.reset();
        for (const auto& served : plugin::ResultsClasses()) plat::UnregisterClass(served.progId);
        plugin::XHtmlHelp::SetLibraryFolderForTests("");
        plugin::ResetIdentityPaneFlagForTests();
    }
    // Finds the button by its visible caption in tbrButtons. It returns null when that toolbar has
    // no widget or no action has the text, so callers that dereference the result must know the
    // button exists.
    QAction* Action(const QString& text) {
        auto* bar = Widget<QToolBar>(guide->Toolbar().Controls().Item("tbrButtons"));
        if (!bar) return nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == text) return action;
        return nullptr;
    }
    void ClickAction(const QString& text) {
        QAction* action = Action(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        auto* bar = Widget<QToolBar>(guide->Toolbar().Controls().Item("tbrButtons"));
        // Clicks the button's own widget rather than triggering the action, so the press goes
        // through the toolbar as a mouse click would and a disabled button ignores it.
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
        Settle();
    }

    // The SpO2 test's guide after Start, the set-up done and the results page picked: its SpO2 cell is open.
    void ShowSpO2GuideAfterTheSetUp() {
        // The fixture's probe guide is unloaded before its replacement is built. The new guide's
        // test carries an SpO2 simulation configuration, which gives the results page its SpO2
        // cell.
        guide->Unload();
        auto spo2 = std::make_shared<test_support::FakeElement>();  // the SpO2 simulation test
        spo2->config = std::make_shared<plugin::CSpO2SimulationConfig>();
        guide = std::make_shared<FTestGuide>();
        guide->Load();
        plugin::SetIdentityPaneShown(false);  // the first run: the identity pane shows first
        guide->InitGuide(spo2, std::make_shared<host::CTestSetup>(), std::make_shared<plugin::CMtiData2>());
        guide->OnStartTest = [this] {
            events.push_back("StartTest");
            guide->CompleteRun();  // the instrument is set: the operator reads the oximeter
        };
        // The two strings are the SpO2 and BPM readings, kept joined by a comma: 97 and 64 give
        // "97,64".
        guide->OnTestResultsChanged = [this](const std::string& s, const std::string& b) {
            events.push_back(s + "," + b);
        };
        guide->Show();
        Settle();
        // Start, then a click on the first button of tbrPages, picks the results page; the grid's
        // cell editor then lies in the table's viewport.
        ClickAction("Start");
        auto* pages = Widget<QToolBar>(guide->ContentPane().Controls().Item("tbrPages"));
        ASSERT_NE(pages, nullptr);
        ASSERT_FALSE(pages->actions().empty());
        QTest::mouseClick(pages->widgetForAction(pages->actions().front()), Qt::LeftButton);
        Settle();
        table = Child<QTableWidget>(Window(*guide));
        editor = Child<QLineEdit>(table->viewport());
        ASSERT_TRUE(editor->isVisible());
        // The events from Start are dropped, so each test sees only what its own keys cause.
        events.clear();
    }

    test_support::TempDir dir;
    std::shared_ptr<FTestGuide> guide;
    std::vector<std::string> events;
    QTableWidget* table = nullptr;
    QLineEdit* editor = nullptr;
};

TEST_F(GuideRenderTest, ToolbarClicksReachTheWindowAndFollowItsButtonStates) {
    ASSERT_NE(Action("Start"), nullptr);
    EXPECT_FALSE(Action("Abort")->isEnabled());
    EXPECT_FALSE(Action("Expected values")->isEnabled());  // a probe test
    ClickAction("Start");
    EXPECT_FALSE(Action("Skip")->isEnabled());
    // Skip is disabled while the run is active, so this click adds nothing. After EndRun it is
    // enabled and the second click records Skip, leaving exactly StartTest then Skip.
    ClickAction("Skip");  // refused while running
    guide->EndRun();
    Settle();
    EXPECT_TRUE(Action("Skip")->isEnabled());
    ClickAction("Skip");
    EXPECT_EQ(events, (std::vector<std::string>{"StartTest", "Skip"}));
}

TEST_F(GuideRenderTest, TheWindowShowsEveryPartAndKeepsItsSizeAcrossStarts) {
    auto* bar = Widget<QToolBar>(guide->Toolbar().Controls().Item("tbrButtons"));
    ASSERT_NE(bar, nullptr);
    for (QAction* action : bar->actions()) {
        // Hidden actions are passed over, since Qt hides their widgets too.
        if (!action->isVisible()) continue;
        EXPECT_TRUE(bar->widgetForAction(action)->isVisible()) << action->text().toStdString();
    }
    auto* selector = Widget<QComboBox>(guide->Toolbar().Controls().Item("cboStandard"));
    ASSERT_NE(selector, nullptr);
    // The selector must be wider than the longest standard's text in its own font, so no entry is
    // cut off.
    EXPECT_GT(selector->width(), selector->fontMetrics().horizontalAdvance("Pelmo2 - Oximeter accuracy"));
    ASSERT_NE(guide->ResultView(), nullptr);
    ASSERT_NE(guide->ContentPane().HelpControl(), nullptr);
    auto* table = Child<QTableWidget>(Window(*guide));
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);  // every column in view

    // Each Start adds the driver's control; a communication error removes it again.
    std::shared_ptr<guide_test::FakeVTIControl> vti;
    // The factory keeps each new control in vti. The class is unregistered at the end of the test.
    plat::RegisterClass(drv::kXVTIControlProgId, [&] { return vti = std::make_shared<guide_test::FakeVTIControl>(); });
    guide->OnStartTest = [this] { guide->CreateVTI(); };
    QWidget* window = Window(*guide);
    const QSize size = window->size();
    // Three starts in a row each add the control and remove it again, and the window must keep its
    // first size after every round.
    for (int start = 0; start < 3; ++start) {
        ClickAction("Start");
        ASSERT_NE(guide->VTIControl(), nullptr);
        guide->EndRun();
        guide->RemoveVTI();
        Settle();
        EXPECT_EQ(window->size(), size) << "after Start " << start + 1;
    }
    plat::UnregisterClass(drv::kXVTIControlProgId);
}

TEST_F(GuideRenderTest, AfterTheSetUpATypedReadingGoesIntoTheSpO2CellWithoutAClick) {
    ASSERT_NO_FATAL_FAILURE(ShowSpO2GuideAfterTheSetUp());
    // The guide itself hands the focus to the SpO2 editor, so the keys go to Focused() with no
    // click. Return commits 97 and moves to the BPM row, where 64 and Return finish the pair.
    EXPECT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClicks(Focused(), "97");
    QTest::keyClick(Focused(), Qt::Key_Return);
    QTest::keyClicks(Focused(), "64");
    QTest::keyClick(Focused(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(table->item(1, 2)->text().toStdString(), "97");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "97,64");

    // Run again with the results page shown and the focus on the limits selector.
    guide->EndRun();
    // The focus is moved away to the limits selector first, so the check after Start shows that
    // Start alone brings it back to the editor.
    guide->Toolbar().Controls().Item("cboStandard").SetFocus();
    Settle();
    ASSERT_NE(QApplication::focusWidget(), editor);
    ClickAction("Start");
    EXPECT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClicks(Focused(), "95");
    QTest::keyClick(Focused(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(table->item(1, 2)->text().toStdString(), "95");
}

TEST_F(GuideRenderTest, TabReachesTheToolbarWhereEnterAndSpaceClickTheHotButtonItShows) {
    ASSERT_NO_FATAL_FAILURE(ShowSpO2GuideAfterTheSetUp());
    guide->OnNextTest = [this] { events.push_back("Next"); };
    // The same tbrButtons control is used twice: as the platform toolbar for HotButton and Button,
    // and as a QToolBar for the Qt widgets. Its focus frame is a child QFrame named focusFrame,
    // hidden until the bar has the focus.
    auto& core = dynamic_cast<plat::ui::Toolbar&>(guide->Toolbar().Controls().Item("tbrButtons"));
    auto* bar = Widget<QToolBar>(core);
    auto* frame = bar->findChild<QFrame*>("focusFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    QTest::keyClicks(Focused(), "97");
    // Tab is pressed at most ten times, which is enough to move from the cell to the toolbar; the
    // ASSERT after the loop catches a bar never reached.
    for (int tab = 0; tab < 10 && QApplication::focusWidget() != bar; ++tab) {
        QTest::keyClick(Focused(), Qt::Key_Tab);
        Settle();
    }
    ASSERT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(table->item(1, 2)->text().toStdString(), "97");  // the Tab committed the reading
    // Walk the hot button to a key; its frame follows.
    auto walkTo = [&](const std::string& key) {
        // Home puts the hot button on the first button, and then up to twelve Right presses step
        // on until its key matches. HotButton counts from 1, hence the minus one when indexing
        // actions, and the frame must cover exactly that button's widget.
        QTest::keyClick(bar, Qt::Key_Home);
        for (int right = 0; right < 12 && core.Button(core.HotButton()).Key() != key; ++right)
            QTest::keyClick(bar, Qt::Key_Right);
        Settle();
        ASSERT_EQ(core.Button(core.HotButton()).Key(), key);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->geometry(), bar->widgetForAction(bar->actions()[core.HotButton() - 1])->geometry());
    };
    // The expected events show that Return on 301 raises Next and Space on 202 raises StartTest,
    // in that order.
    walkTo("301");
    QTest::keyClick(bar, Qt::Key_Return);
    Settle();
    walkTo("202");
    QTest::keyClick(bar, Qt::Key_Space);
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"Next", "StartTest"}));
    // As after a click on Start, the set-up hands the focus to the SpO2 cell; the bar shows no frame.
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(GuideRenderTest, TheIdentityPaneShowsInsideTheWindowAndTakesTyping) {
    auto& serial = guide->MtiDataControl().Controls().Item("txtSerial");
    auto* edit = Widget<QLineEdit>(serial);
    ASSERT_NE(edit, nullptr);
    QWidget* window = Window(*guide);
    // The serial box must sit inside the guide's own window. Typed text goes through the box's
    // filter, and the value is read back from CurrentMtiData, not from the widget.
    EXPECT_TRUE(window->isAncestorOf(edit));
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClicks(edit, "AB-12");  // the box drops the "-"
    Settle();
    EXPECT_EQ(guide->CurrentMtiData()->SerialNo(), "AB12");

    EXPECT_TRUE(guide->ContentPane().PickPane(0));  // back to the results page
    Settle();
    EXPECT_FALSE(edit->isVisible());
}

TEST_F(GuideRenderTest, AResizedWindowKeepsItsToolbarAlongTheBottomAndItsPictureHasItsSize) {
    // Sizes are in the platform's units and become pixels through ToPixelsX and ToPixelsY. Because
    // Qt's bottom() is the last pixel row, bottom plus one must equal the inner height, so the
    // toolbar sits flush along the bottom across the full width.
    guide->SetInnerSize(10800, 6600);
    Settle();
    QWidget* bar = Widget(guide->Controls().Item("xtbToolbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().bottom() + 1, plat::qt::ToPixelsY(6600));
    EXPECT_EQ(bar->width(), plat::qt::ToPixelsX(10800));
    const std::string path = dir.Path() + "/guide.png";
    // The saved picture must have exactly the window's inner size in pixels.
    ASSERT_TRUE(renderer.SavePicture(*guide, path));
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), plat::qt::ToPixelsX(10800));
    EXPECT_EQ(image.height(), plat::qt::ToPixelsY(6600));
}

}  // namespace
