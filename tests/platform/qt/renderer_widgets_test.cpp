// What code sets shows in the widgets, and what a person does in them runs
// the core's user actions with their refusals.
#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/keys.h"
#include "tests/platform/qt/qt_fixture.h"

namespace {

using namespace plat::ui;

// A form with one control of each kind. Each handler appends a fixed entry to `log`, so a test
// compares the exact order of what the core ran.
class FSample : public Form {
public:
    FSample() : Form("frmSample") {
        SetInnerSize(6000, 4500);
        lblName.Move(120, 120, 1500, 300);
        txtName.Move(1700, 120, 2500, 300);
        cmdOK.Move(120, 3600, 1200, 400);
        cmdCancel.Move(1400, 3600, 1200, 400);
        chkOn.Move(120, 600, 2000, 300);
        lstItems.Move(120, 1000, 2000, 1200);
        cboKind.Move(2300, 1000, 2000, 300);
        fraGroup.Move(2300, 1500, 2500, 1500);
        optA.Move(120, 300, 1500, 300);
        optB.Move(120, 700, 1500, 300);
        cmdOK.OnClick = [this] { log.push_back("ok"); };
        cmdCancel.OnClick = [this] { log.push_back("cancel"); };
        chkOn.OnClick = [this] { log.push_back("chk " + std::to_string(chkOn.Value())); };
        lstItems.OnClick = [this] { log.push_back("list " + std::to_string(lstItems.ListIndex())); };
        cboKind.OnClick = [this] { log.push_back("combo " + cboKind.Text()); };
        txtName.OnChange = [this] { log.push_back("change " + txtName.Text()); };
        // The key is taken by reference: setting it to 0 drops it, and replacing it changes what
        // is typed. "ax#b" therefore arrives as "aXb".
        txtName.OnKeyPress = [this](int32_t& key) {
            if (key == '#') key = 0;  // dropped
            if (key == 'x') key = 'X';
        };
        txtName.OnGotFocus = [this] { log.push_back("got txtName"); };
        txtName.OnLostFocus = [this] { log.push_back("lost txtName"); };
        cmdOK.OnGotFocus = [this] { log.push_back("got cmdOK"); };
        optA.OnClick = [this] { log.push_back("optA"); };
        optB.OnClick = [this] { log.push_back("optB"); };
        // Logs whether the close box or code asked to unload. `cancel` follows `refuseClose`, so a
        // test can refuse a close.
        OnQueryUnload = [this](bool& cancel, UnloadMode mode) {
            log.push_back(mode == UnloadMode::ControlMenu ? "query menu" : "query code");
            cancel = refuseClose;
        };
    }
    Label& lblName = Add<Label>("lblName");
    TextBox& txtName = Add<TextBox>("txtName");
    CheckBox& chkOn = Add<CheckBox>("chkOn");
    ListBox& lstItems = Add<ListBox>("lstItems");
    ComboBox& cboKind = Add<ComboBox>("cboKind");
    Frame& fraGroup = Add<Frame>("fraGroup");
    // With `fraGroup` as container, the option widgets are children of the frame's widget.
    OptionButton& optA = Add<OptionButton>("optA", &fraGroup);
    OptionButton& optB = Add<OptionButton>("optB", &fraGroup);
    CommandButton& cmdOK = Add<CommandButton>("cmdOK");
    CommandButton& cmdCancel = Add<CommandButton>("cmdCancel");
    std::vector<std::string> log;
    bool refuseClose = false;
};

// Keys as a keyboard with any layout sends them (QTest knows ASCII keys only).
void TypeCharacters(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        // Key_unknown with the character as text: the widget inserts from the text alone, as with
        // a keyboard of any layout.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Check and option buttons take clicks on their box and text only.
void ClickIndicator(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

class WidgetsTest : public qt_test::RendererFixture {
protected:
    // The items and the combo style are set before Show, so the widgets are built with them. The
    // log is cleared after Settle, so each test sees only its own actions.
    void SetUp() override {
        form.lstItems.AddItem("one");
        form.lstItems.AddItem("two");
        form.cboKind.SetStyle(ComboStyle::DropdownList);
        form.cboKind.AddItem("adult");
        form.cboKind.AddItem("neonate");
        form.Show();
        Settle();
        form.log.clear();
    }
    FSample form;
};

TEST_F(WidgetsTest, WindowShowsTheFormWithItsControlsAtTheirTwipsPositions) {
    QWidget* window = Window(form);
    EXPECT_TRUE(window->isVisible());
    // Px converts the form's 6000 x 4500 twips inner size to pixels.
    EXPECT_EQ(window->size(), QSize(Px(6000), Px(4500)));
    auto* ok = Widget<QPushButton>(form.cmdOK);
    EXPECT_EQ(ok->geometry(), plat::qt::ToPixelRect(120, 3600, 1200, 400));
    // Option buttons sit inside their frame's box.
    EXPECT_EQ(Widget(form.optA)->parentWidget(), Widget(form.fraGroup));
}

TEST_F(WidgetsTest, CodeSetPropertiesShowBeforeTheLoopSleeps) {
    // A UTF-8 caption must come through as the same character in the title.
    form.SetCaption("Sample \xC3\xA9");
    // The label shows "\r\n" as a single "\n".
    form.lblName.SetCaption("Name\r\nof the oximeter");
    form.txtName.SetText("Acme");
    form.cmdOK.SetEnabled(false);
    // A value of 2 is grayed, and the check box shows it partially checked.
    form.chkOn.SetValue(2);
    form.lstItems.AddItem("three");
    form.lstItems.SetListIndex(2);
    form.cboKind.SetListIndex(1);
    form.cmdCancel.SetVisible(false);
    form.fraGroup.SetCaption("Group");
    form.optB.SetValue(true);
    // The colour's low byte is red: 0x00C0FFFF gives red FF, green FF, blue C0, which is the
    // QColor below.
    form.lblName.SetBackColor(0x00C0FFFF);  // light yellow
    form.lblName.SetFontBold(true);
    Settle();

    EXPECT_EQ(Window(form)->windowTitle(), QString::fromUtf8("Sample \xC3\xA9"));
    EXPECT_EQ(Widget<QLabel>(form.lblName)->text(), "Name\nof the oximeter");
    EXPECT_EQ(Widget<QLineEdit>(form.txtName)->text(), "Acme");
    EXPECT_FALSE(Widget(form.cmdOK)->isEnabled());
    EXPECT_EQ(Widget<QCheckBox>(form.chkOn)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Widget<QListWidget>(form.lstItems)->count(), 3);
    EXPECT_EQ(Widget<QListWidget>(form.lstItems)->currentRow(), 2);
    EXPECT_EQ(Widget<QComboBox>(form.cboKind)->currentText(), "neonate");
    EXPECT_FALSE(Widget(form.cmdCancel)->isVisible());
    EXPECT_EQ(Widget<QGroupBox>(form.fraGroup)->title(), "Group");
    EXPECT_TRUE(Widget<QRadioButton>(form.optB)->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>(form.optA)->isChecked());
    EXPECT_EQ(Widget(form.lblName)->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_TRUE(Widget(form.lblName)->font().bold());
    // Program-side changes are no person's actions: no handler ran for the widgets' own signals.
    EXPECT_EQ(form.log, (std::vector<std::string>{"change Acme", "chk 2", "list 2", "combo neonate", "optB"}));
}

TEST_F(WidgetsTest, AControlMovedIntoAFrameShowsInsideIt) {
    // Changing the container reparents the widget. Hiding the frame then hides the check box with
    // it, and nullptr brings it back to the window.
    form.chkOn.SetContainer(&form.fraGroup);
    Settle();
    EXPECT_EQ(Widget(form.chkOn)->parentWidget(), Widget(form.fraGroup));
    EXPECT_TRUE(Widget(form.chkOn)->isVisible());
    form.fraGroup.SetVisible(false);
    Settle();
    EXPECT_FALSE(Widget(form.chkOn)->isVisible());
    form.chkOn.SetContainer(nullptr);
    Settle();
    EXPECT_EQ(Widget(form.chkOn)->parentWidget(), Window(form));
    EXPECT_TRUE(Widget(form.chkOn)->isVisible());
}

TEST_F(WidgetsTest, LabelsShowTheirAlignmentAndATransparentBack) {
    // A back colour turns on the label's background fill; SetBackStyle(0) turns it off again.
    form.lblName.SetBackColor(0x00C0FFFF);
    form.lblName.SetAlignment(LabelAlignment::Right);
    Settle();
    auto* label = Widget<QLabel>(form.lblName);
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(label->autoFillBackground());
    form.lblName.SetBackStyle(0);
    form.lblName.SetAlignment(LabelAlignment::Centre);
    Settle();
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(label->autoFillBackground());
}

TEST_F(WidgetsTest, AClickRunsTheButtonsClickHandlerOnce) {
    QTest::mouseClick(Widget(form.cmdOK), Qt::LeftButton);
    // After SetUp, txtName holds the focus, so the click first moves the focus and only then runs
    // OK's handler.
    EXPECT_EQ(form.log, (std::vector<std::string>{"lost txtName", "got cmdOK", "ok"}));
}

TEST_F(WidgetsTest, ACheckBoxShowsTheCoresValueAfterAClick) {
    form.chkOn.SetValue(2);
    Settle();
    form.log.clear();
    // Starts from grayed (2), as set above.
    ClickIndicator(Widget(form.chkOn));
    Settle();
    // The core turns grayed into unchecked; Qt alone would have cycled to checked.
    EXPECT_EQ(form.log, (std::vector<std::string>{"lost txtName", "chk 0"}));
    EXPECT_EQ(Widget<QCheckBox>(form.chkOn)->checkState(), Qt::Unchecked);
}

TEST_F(WidgetsTest, AClickOnASelectedOptionButtonKeepsItSelected) {
    form.optA.SetValue(true);
    Settle();
    form.log.clear();
    // A click on the option that is already selected leaves it selected and logs nothing.
    ClickIndicator(Widget(form.optA));
    Settle();
    EXPECT_TRUE(form.optA.Value());
    EXPECT_TRUE(Widget<QRadioButton>(form.optA)->isChecked());
    // Selecting optB unchecks optA without ever logging optA.
    ClickIndicator(Widget(form.optB));
    Settle();
    EXPECT_EQ(form.log.back(), "optB");
    EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "optA"), 0);
    EXPECT_FALSE(Widget<QRadioButton>(form.optA)->isChecked());
}

TEST_F(WidgetsTest, TypedKeysGoThroughKeyPress) {
    form.cmdOK.SetFocus();
    Settle();
    form.log.clear();
    auto* edit = Widget<QLineEdit>(form.txtName);
    // The click gives the box the focus, so "got txtName" comes first in the log.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, "ax#b");
    Settle();
    EXPECT_EQ(form.txtName.Text(), "aXb");
    EXPECT_EQ(edit->text(), "aXb");
    // Backspace takes the last "b", and Change then logs "change aX".
    QTest::keyClick(edit, Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(form.txtName.Text(), "aX");
    EXPECT_EQ(form.log.front(), "got txtName");
    EXPECT_EQ(form.log.back(), "change aX");
}

TEST_F(WidgetsTest, TextLengthsCountBytesAndNeverSplitACharacter) {
    // The limit counts bytes: "a" (1) plus one two-byte character (2) fills 3, so the second
    // character does not fit.
    form.txtName.SetMaxLength(3);
    form.txtName.SetFocus();
    Settle();
    auto* edit = Widget<QLineEdit>(form.txtName);
    TypeCharacters(edit, QString::fromUtf8("a\xC3\xA9\xC3\xA9"));  // a, e-acute twice
    Settle();
    // "a" and one two-byte character fill three bytes; the second has no room.
    EXPECT_EQ(form.txtName.Text(), "a\xC3\xA9");
    // SelStart is in bytes: after "a" and one two-byte character it is 3.
    EXPECT_EQ(form.txtName.SelStart(), 3);
    EXPECT_EQ(edit->text(), QString::fromUtf8("a\xC3\xA9"));
}

TEST_F(WidgetsTest, PasteAndDeleteReachTheCoreAsTheWholeText) {
    form.txtName.SetText("abcd");
    form.txtName.SetMaxLength(5);
    form.txtName.SetFocus();
    Settle();
    auto* edit = Widget<QLineEdit>(form.txtName);
    // Moving the cursor in the widget reaches the core as SelStart 1.
    edit->setCursorPosition(1);
    Settle();
    EXPECT_EQ(form.txtName.SelStart(), 1);
    // Delete takes "b", which follows the cursor, so "abcd" becomes "acd" with the caret still at
    // 1.
    QTest::keyClick(edit, Qt::Key_Delete);
    Settle();
    EXPECT_EQ(form.txtName.Text(), "acd");
    EXPECT_EQ(form.txtName.SelStart(), 1);
    QApplication::clipboard()->setText(QString::fromUtf8("\xC3\xA9\xC3\xA9"));
    // Paste: "acd" uses 3 of the 5 bytes. Of the two two-byte characters, only one fits, so the
    // caret ends at 1 + 2 = 3.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    Settle();
    // Five bytes at most: the pasted text is cut by a whole character, the rest stays.
    EXPECT_EQ(form.txtName.Text(), "a\xC3\xA9" "cd");
    EXPECT_EQ(form.txtName.SelStart(), 3);
    EXPECT_EQ(edit->text(), QString::fromUtf8("a\xC3\xA9" "cd"));
}

TEST_F(WidgetsTest, ALockedBoxFiresKeyPressButKeepsItsText) {
    form.txtName.SetText("fixed");
    form.txtName.SetLocked(true);
    std::vector<int32_t> keys;
    // The handler only records keys and changes none of them.
    form.txtName.OnKeyPress = [&keys](int32_t& key) { keys.push_back(key); };
    form.txtName.SetFocus();
    Settle();
    QTest::keyClicks(Widget(form.txtName), "zz");
    Settle();
    // KeyPress fires for both keys even though the locked box keeps "fixed".
    EXPECT_EQ(keys, (std::vector<int32_t>{'z', 'z'}));
    EXPECT_EQ(form.txtName.Text(), "fixed");
    EXPECT_EQ(Widget<QLineEdit>(form.txtName)->text(), "fixed");
}

TEST_F(WidgetsTest, PicksInListsAndCombosRunClick) {
    form.lstItems.SetFocus();
    Settle();
    form.log.clear();
    auto* list = Widget<QListWidget>(form.lstItems);
    // Clicks the centre of item 1's rectangle in the viewport, where item hits are tested.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    Settle();
    EXPECT_EQ(form.lstItems.ListIndex(), 1);
    QTest::keyClick(list, Qt::Key_Up);
    Settle();
    EXPECT_EQ(form.lstItems.ListIndex(), 0);
    auto* combo = Widget<QComboBox>(form.cboKind);
    // The combo starts with no pick (-1), so Down picks item 0, "adult".
    QTest::keyClick(combo, Qt::Key_Down);
    Settle();
    EXPECT_EQ(form.cboKind.Text(), "adult");
    EXPECT_EQ(form.log, (std::vector<std::string>{"list 1", "list 0", "combo adult"}));
}

TEST_F(WidgetsTest, ALockedComboTakesTheFocusAndItsKeysButNeitherOpensNorPicks) {
    form.cboKind.SetLocked(true);
    std::vector<int32_t> keys;
    // Records each key code the locked combo receives.
    form.cboKind.OnKeyDown = [&keys](int32_t& code, int32_t) { keys.push_back(code); };
    form.cboKind.SetFocus();
    Settle();
    auto* combo = Widget<QComboBox>(form.cboKind);
    // Neither the click nor Down may open the popup or pick an item; only KeyDown reaches the
    // core.
    QTest::mouseClick(combo, Qt::LeftButton);
    QTest::keyClick(combo, Qt::Key_Down);
    Settle();
    EXPECT_EQ(keys, (std::vector<int32_t>{vbKeyDown}));
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(form.cboKind.ListIndex(), -1);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(std::count_if(form.log.begin(), form.log.end(), [](const std::string& e) { return e.rfind("combo", 0) == 0; }), 0);
}

TEST_F(WidgetsTest, TabFollowsTabIndexThroughTheCore) {
    form.txtName.SetTabIndex(0);
    form.cmdOK.SetTabIndex(1);
    // Every other control is moved 10 places back, so cmdOK follows txtName directly in the tab
    // order.
    for (Control* c : std::vector<Control*>{&form.chkOn, &form.lstItems, &form.cboKind, &form.optA, &form.optB,
                                            &form.cmdCancel})
        c->SetTabIndex(c->TabIndex() + 10);
    form.txtName.SetFocus();
    Settle();
    form.log.clear();
    QTest::keyClick(Widget(form.txtName), Qt::Key_Tab);
    Settle();
    EXPECT_EQ(form.log, (std::vector<std::string>{"lost txtName", "got cmdOK"}));
    EXPECT_TRUE(form.cmdOK.HasFocus());
    EXPECT_TRUE(Widget(form.cmdOK)->hasFocus());
    // Backtab goes one step back in the same order, to txtName.
    QTest::keyClick(Widget(form.cmdOK), Qt::Key_Backtab, Qt::ShiftModifier);
    Settle();
    EXPECT_TRUE(form.txtName.HasFocus());
}

TEST_F(WidgetsTest, AClickIntoAWidgetMovesTheFocusThroughTheCore) {
    form.cmdOK.SetFocus();
    Settle();
    form.log.clear();
    QTest::mouseClick(Widget(form.txtName), Qt::LeftButton);
    Settle();
    // Only "got txtName" appears, because cmdOK has no LostFocus handler.
    EXPECT_EQ(form.log, (std::vector<std::string>{"got txtName"}));
    EXPECT_TRUE(form.txtName.HasFocus());
}

TEST_F(WidgetsTest, TheCloseBoxAsksTheCore) {
    form.refuseClose = true;
    // Asks the core through QueryUnload, which is refused here. The form stays loaded and its
    // window stays up.
    Window(form)->close();
    Settle();
    EXPECT_TRUE(form.Loaded());
    EXPECT_TRUE(Window(form)->isVisible());
    form.refuseClose = false;
    Window(form)->close();
    // The window goes after the unload, so the test pumps until the renderer has none.
    EXPECT_TRUE(PumpUntil([&] { return renderer.WindowOf(form) == nullptr; })) << "the window stayed";
    EXPECT_FALSE(form.Loaded());
    // Both closes came from the close box, and both report ControlMenu.
    EXPECT_EQ(form.log, (std::vector<std::string>{"query menu", "query menu"}));
}

TEST_F(WidgetsTest, DisabledControlsRefuseEvenBeforeTheWidgetShowsIt) {
    // cmdOK's disabled state is settled into its widget before the click.
    form.cmdOK.SetEnabled(false);
    Settle();
    QTest::mouseClick(Widget(form.cmdOK), Qt::LeftButton);
    // The widget still looks enabled (no flush yet), but the core refuses.
    form.cmdCancel.SetEnabled(false);
    QTest::mouseClick(Widget(form.cmdCancel), Qt::LeftButton);
    // Disabling the frame also refuses clicks on the options inside it.
    form.fraGroup.SetEnabled(false);
    ClickIndicator(Widget(form.optA));
    Settle();
    EXPECT_TRUE(form.log.empty());
    EXPECT_FALSE(form.optA.Value());
    EXPECT_FALSE(Widget<QRadioButton>(form.optA)->isChecked());
}

TEST_F(WidgetsTest, EnterAndEscapeActOnceThroughTheCore) {
    form.cmdOK.SetDefault(true);
    form.cmdCancel.SetCancel(true);
    form.txtName.SetFocus();
    Settle();
    // Enter clicks the default button and Escape the cancel button; each must run once.
    QTest::keyClick(Widget(form.txtName), Qt::Key_Return);
    QTest::keyClick(Widget(form.txtName), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "ok"), 1);
    EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "cancel"), 1);
}

TEST_F(WidgetsTest, EnterOnAFocusedButtonClicksThatButtonOnly) {
    form.cmdOK.SetDefault(true);
    form.cmdCancel.SetFocus();
    Settle();
    form.log.clear();
    // With the focus on cmdCancel, Enter clicks it and not the default cmdOK.
    QTest::keyClick(Widget(form.cmdCancel), Qt::Key_Return);
    Settle();
    EXPECT_EQ(form.log, (std::vector<std::string>{"cancel"}));
}

// A window that keeps its button in the bottom right corner.
class FResizable : public Form {
public:
    // Counts each Resize and keeps the button 1320 twips from the right edge and 520 from the
    // bottom.
    FResizable() : Form("frmResizable") {
        OnResize = [this] {
            ++resizes;
            cmdClose.Move(ScaleWidth() - 1320, ScaleHeight() - 520, 1200, 400);
        };
    }
    CommandButton& cmdClose = Add<CommandButton>("cmdClose");
    int resizes = 0;
};

TEST_F(WidgetsTest, APersonResizingTheWindowResizesTheFormWhoseHandlerLaysOut) {
    FResizable form;
    form.Show();
    Settle();
    const int before = form.resizes;
    // The new size is in pixels. At 15 twips a pixel this is 9000 x 6750 twips, with the button at
    // x 7680 and y 6230.
    Window(form)->resize(600, 450);
    Settle();
    const int32_t perPixel = plat::qt::TwipsPerPixelX();
    EXPECT_EQ(form.ScaleWidth(), 600 * perPixel);
    EXPECT_EQ(form.ScaleHeight(), 450 * perPixel);
    // A person's resize runs exactly one Resize.
    EXPECT_EQ(form.resizes, before + 1);
    EXPECT_EQ(Widget(form.cmdClose)->geometry(), plat::qt::ToPixelRect(600 * perPixel - 1320, 450 * perPixel - 520, 1200, 400));
    // Code sizing the window is no person's resize: one Resize, from the core.
    form.SetInnerSize(6000, 4500);
    Settle();
    EXPECT_EQ(Window(form)->size(), QSize(Px(6000), Px(4500)));
    // Sizing the window from code adds exactly one more Resize, raised by the core.
    EXPECT_EQ(form.resizes, before + 2);
}

}  // namespace
