// Embedded and docked pages show inside the window that holds them and act
// there; keys reach the core as KeyDown / KeyUp with the core's codes.
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/ui/keys.h"
#include "tests/platform/qt/qt_fixture.h"

namespace {

using namespace plat::ui;

// A page the docking tests place inside another window: clicking its button appends "apply " plus
// the box's current text to `log`, so one entry shows both the typed keys and the click reached
// the core.
class XPage : public UserControl {
public:
    // The default member initialisers below run before this body, so both controls already exist
    // when they are moved here.
    XPage() {
        txtValue.Move(120, 120, 1500, 300);
        cmdApply.Move(120, 600, 1200, 400);
        // The text is read at click time; typing "12" and then clicking gives "apply 12".
        cmdApply.OnClick = [this] { log.push_back("apply " + txtValue.Text()); };
    }
    TextBox& txtValue = Add<TextBox>("txtValue");
    CommandButton& cmdApply = Add<CommandButton>("cmdApply");
    std::vector<std::string> log;
};

// Loaded, never shown: it only holds the page.
class FSetup : public Form {
public:
    FSetup() : Form("frmSetup") {}
    // Needs the fixture's registration of "QtTest.XPage" first, because the extender is created
    // from that name. `page` is the XPage object behind the extender, and the tests reach the
    // page's controls through it.
    void Create() {
        extender = Controls().Add("QtTest.XPage", "xvbPage");
        // Twips, as everywhere here; a docked page is expected at this rectangle inside its host.
        extender->Move(1500, 300, 3000, 1500);
        page = extender->ObjectAs<XPage>();
    }
    std::shared_ptr<ObjectControl> extender;
    std::shared_ptr<XPage> page;
};

class FHost : public Form {
public:
    FHost() : Form("frmHost") {
        SetInnerSize(6000, 3000);
        cmdOK.Move(120, 120, 1200, 400);
        lstKeys.Move(120, 900, 1200, 1200);
        lstKeys.AddItem("one");
        lstKeys.AddItem("two");
        lstKeys.AddItem("three");
        // Logs "down code/shift", so Shift with Down reads "down 40/1". The code is taken by
        // reference, so the handler can change what the core goes on with.
        lstKeys.OnKeyDown = [this](int32_t& code, int32_t shift) {
            keys.push_back("down " + std::to_string(code) + "/" + std::to_string(shift));
            if (code == vbKeyDown && stopArrows) code = 0;
        };
        // Key releases log the code only, without the shift bits.
        lstKeys.OnKeyUp = [this](int32_t& code, int32_t) { keys.push_back("up " + std::to_string(code)); };
    }
    CommandButton& cmdOK = Add<CommandButton>("cmdOK");
    ListBox& lstKeys = Add<ListBox>("lstKeys");
    std::vector<std::string> keys;
    bool stopArrows = false;
};

// Registers the page class before `setup` loads and creates its extender. The destructor body
// unregisters it, so each test starts with a fresh registration.
class DockingTest : public qt_test::RendererFixture {
protected:
    DockingTest() {
        plat::RegisterClass("QtTest.XPage", [] { return std::make_shared<XPage>(); });
        setup.Load();
        setup.Create();
    }
    ~DockingTest() override { plat::UnregisterClass("QtTest.XPage"); }
    FSetup setup;
    FHost host;
};

// `setup` is only loaded, so neither its window nor the page's button gets a widget.
TEST_F(DockingTest, AnUndockedPageOfAWindowNeverShownShowsNothing) {
    host.Show();
    Settle();
    EXPECT_EQ(renderer.WindowOf(setup), nullptr);
    EXPECT_EQ(renderer.WidgetOf(setup.page->cmdApply), nullptr);
}

TEST_F(DockingTest, ADockedPageShowsInsideTheHostWindowAndActsThere) {
    host.Show();
    // Docking is a SetParent of the page's handle under the host's handle; Settle lets the
    // renderer build the widgets.
    SetParent(setup.page->hWnd(), host.hWnd());
    Settle();
    QWidget* apply = Widget(setup.page->cmdApply);
    EXPECT_EQ(apply->window(), Window(host));
    EXPECT_TRUE(apply->isVisible());
    // The page sits at its extender's place inside the host.
    EXPECT_EQ(apply->parentWidget()->geometry(), plat::qt::ToPixelRect(1500, 300, 3000, 1500));
    // QTest types "1" and "2" into the box's own widget before the button is clicked.
    QTest::keyClicks(Widget(setup.page->txtValue), "12");
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(setup.page->log, (std::vector<std::string>{"apply 12"}));

    setup.extender->Move(120, 1500, 3000, 1200);  // a docked page moves inside its parent
    Settle();
    // The page's container widget follows the extender's new twips rectangle.
    EXPECT_EQ(apply->parentWidget()->geometry(), plat::qt::ToPixelRect(120, 1500, 3000, 1200));

    SetParent(setup.page->hWnd(), setup.hWnd());  // undocked: back to a window never shown
    Settle();
    // After undocking, the button may have no widget, a hidden one, or one in a window other than
    // the host's; the next line accepts any of these.
    QWidget* again = renderer.WidgetOf(setup.page->cmdApply);
    EXPECT_TRUE(again == nullptr || !again->isVisible() || again->window() != renderer.WindowOf(host));
    // A click on whatever widget is left must not run the handler, so the log keeps its single
    // entry.
    if (again) QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_EQ(setup.page->log.size(), 1u);
}

TEST_F(DockingTest, ADockedWindowShowsAsAPanelOfItsHost) {
    // `inner` is moved and reparented before it is shown, so it appears inside the host and not as
    // a window of its own.
    FHost inner;
    inner.Move(3000, 0, 2800, 2500);
    host.Show();
    SetParent(inner.hWnd(), host.hWnd());
    inner.Show();
    Settle();
    QWidget* ok = Widget(inner.cmdOK);
    EXPECT_EQ(ok->window(), Window(host));
    EXPECT_TRUE(ok->isVisible());
    QWidget* own = renderer.WindowOf(inner);
    // The docked form's own top-level either does not exist or stays hidden.
    EXPECT_TRUE(own == nullptr || !own->isVisible());
}

TEST_F(DockingTest, KeysReachTheCoreWithItsCodesAndShiftBits) {
    host.Show();
    host.lstKeys.SetFocus();
    host.lstKeys.SetListIndex(0);
    Settle();
    auto* list = Widget<QListWidget>(host.lstKeys);
    // QTest sends the Shift press, Down press, Down release and Shift release in that order, so
    // the modifier appears as a key of its own around the arrow.
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_F1);
    Settle();
    EXPECT_EQ(host.keys,
              (std::vector<std::string>{"down 16/1", "down 40/1", "up 40", "up 16", "down 112/0", "up 112"}));
    EXPECT_EQ(host.lstKeys.ListIndex(), 1);  // the list's own arrow handling picked the next item
}

TEST_F(DockingTest, DeleteAndBackspaceTakeAWholeCharacter) {
    host.Show();
    // Docking gives the page's text box a widget; undocked, it would have none.
    SetParent(setup.page->hWnd(), host.hWnd());
    TextBox& box = setup.page->txtValue;
    box.SetText("a\xC3\xA9z");
    box.SetFocus();
    // SelStart counts bytes. At 1 the caret sits after "a", before the two-byte character, so
    // Delete must take both bytes and leave "az".
    box.SetSelStart(1);
    Settle();
    auto* edit = Widget<QLineEdit>(box);
    QTest::keyClick(edit, Qt::Key_Delete);
    Settle();
    EXPECT_EQ(box.Text(), "az");
    box.SetText("\xE2\x82\xAC" "b");
    // With 3, the caret sits after the three-byte character, so Backspace removes all three bytes
    // and leaves "b".
    box.SetSelStart(3);
    Settle();
    QTest::keyClick(edit, Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(box.Text(), "b");
    EXPECT_EQ(edit->text(), "b");
}

}  // namespace
