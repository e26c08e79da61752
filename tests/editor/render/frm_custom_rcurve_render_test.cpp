// The main window as a person uses it on a screen (offscreen): typing R values
// into the grid, picking a make, and its picture.
#include <gtest/gtest.h>

#include <QtGui/QKeySequence>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "driver/vti_interface.h"
#include "editor/frm_custom_rcurve.h"
#include "platform/qt/qt_message_box.h"
#include "host/language_service.h"
#include "host/registry_key.h"
#include "makes/make_utils.h"
#include "platform/com/fs.h"
#include "platform/com/registry.h"
#include "tests/editor/sample_make.h"
#include "tests/platform/qt/qt_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// A driver control whose upload takes as long as `during` pumps: the road
// then shows its sending state on the screen. The wire is the headless tests' part.
class SlowVTIControl : public plat::ControlObject, public drv::IXVTIControl {
public:
    // Runs in the middle of LoadMakeParameters, while the window is still in its sending state, so
    // a test can check the screen at that moment.
    std::function<void()> during;
    // Counts calls to LoadMakeParameters, so a single send is expected to leave 1.
    int uploads = 0;
    std::vector<std::string> curve;  // the R values of the last upload
    void InitVTI() override {}
    void AbortTest() override {}
    void StartRemote() override {}
    void EndRemote() override {}
    std::string LoadMakeParameters(int32_t, const std::string&, int32_t, int32_t, int32_t,
                                   const drv::KeyedCollection* values) override {
        ++uploads;
        curve.clear();
        // The collection is read with indices from 1 to Count. A null collection leaves curve
        // empty.
        for (int32_t i = 1; values && i <= values->Count(); ++i) curve.push_back(values->Item(i).AsString());
        if (during) during();
        return {};
    }
    std::string SetMake(const std::string&) override { return {}; }
    std::string SetSpO2(int32_t) override { return {}; }
    std::string SetBPM(int32_t) override { return {}; }
    std::string SetPulseAmplitude(double) override { return {}; }
    std::string SetPresetValue(int32_t) override { return {}; }
    std::string SpO2Name() const override { return "OXY"; }
    std::string BPMName() const override { return "BPM"; }
    std::string PulseAmplitudeName() const override { return "AC"; }
    void ResetInstrument() override {}
    // The cancel flag is only stored here and read back. Nothing in this class acts on it.
    bool UploadCancel() const override { return cancel_; }
    void SetUploadCancel(bool on) override { cancel_ = on; }
    std::string GetProbeResults(drv::KeyedCollection&) override { return {}; }
    std::string GetVersion() override { return {}; }
    std::string SetTLC(int32_t) override { return {}; }

private:
    bool cancel_ = false;
};

class MainWindowRenderTest : public qt_test::RendererFixture {
protected:
    // The registry is pointed at a file in the temp folder before anything is written, so the
    // makes path and all later reads and writes stay inside this test's folder.
    void SetUp() override {
        plat::Registry::UseFile(dir_.File("registry.reg"));
        host::LanguageService().SetLanguagesRoot(dir_.File("languages"));
        host::LanguageService().SetLanguage("English");
        const std::string folder = dir_.Path() + "/makes/";
        plat::fs::CreateFolder(folder);
        auto key = std::make_shared<host::CRegistryKey>();
        key->Create(host::HKey::LocalMachine, makes::kRegistryKey);
        key->WriteValue("Path", folder);
        // Each make is written to its lower-cased name plus ".txt", for example "alpha.txt", which
        // is the file StoredRValue reads. The tests show the second value in txtRDC (Beta: "2000")
        // and the third value as the R value of row 1 (Alpha: "1.5", Beta: "2").
        for (auto [name, redDC, start] : {std::tuple{"Alpha", 1000, 1.5}, std::tuple{"Beta", 2000, 2.0}}) {
            const auto make = editor_test::SampleMake(name, redDC, start);
            ASSERT_TRUE(plat::fs::ReplaceFile(folder + plat::ToLower(name) + ".txt", makes::MakesFileText(*make), 0644));
        }
        // The window is made only after both files exist, so its picker lists both makes, and the
        // tests expect "Alpha" to be shown first.
        window_ = std::make_shared<editor::frmCustomRcurve>();
        window_->Show();
        Settle();
    }
    void TearDown() override {
        // The handler is cleared so that no query handler runs during the unload that ends each
        // test.
        window_->OnQueryUnload = nullptr;
        window_->Unload();
        Settle();
    }
    plat::ui::Grid& Grid() { return *window_->Controls().FindAs<plat::ui::Grid>("tliRValue"); }
    QTableWidget* Table() { return Widget<QTableWidget>(Grid()); }
    // The table scrolls to the item first, because an off-screen row's visualItemRect lies outside
    // the viewport and the click would miss the cell.
    void ClickCell(int row, int col) {
        QTableWidget* table = Table();
        table->scrollToItem(table->item(row, col));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, col)).center());
        Settle();
    }
    // The open cell editor is a QLineEdit inside the viewport. This returns null while no cell is
    // being edited.
    QLineEdit* Editor() { return Child<QLineEdit>(Table()->viewport()); }
    // The row of the cell a person sees at that point of the table (-1 for none).
    int RowSeenAt(QPoint point) {
        QWidget* seen = Table()->childAt(point);
        // An item view nested in the table whose viewport is the widget at that point takes
        // precedence, so the row returned is the one of whatever view is drawn on top there.
        for (auto* view : Table()->findChildren<QAbstractItemView*>())
            if (seen && view->viewport() == seen) return view->indexAt(seen->mapFrom(Table(), point)).row();
        if (seen == Table()->viewport()) return Table()->indexAt(seen->mapFrom(Table(), point)).row();
        return -1;
    }
    const plat::ui::CommandButton& SaveButton() {
        return *window_->Controls().FindAs<plat::ui::CommandButton>("cmdSave");
    }

    // Answers the message boxes as they come, one button each, and keeps their texts.
    void AnswerBoxes(std::vector<QMessageBox::StandardButton> buttons) {
        // Each answer arms the next wait with the remaining buttons. The box's text is recorded
        // before its button is clicked, and RejectBox ends a wait whose box never came.
        if (buttons.empty()) return;
        When([] { return BoxShown() != nullptr; },
             [this, buttons] {
                 prompts_.push_back(BoxShown()->text().toStdString());
                 QTest::mouseClick(BoxShown()->button(buttons.front()), Qt::LeftButton);
                 AnswerBoxes({buttons.begin() + 1, buttons.end()});
             },
             RejectBox);
    }
    // What ends a box's wait when the test's own answer never came.
    static void RejectBox() {
        if (BoxShown()) BoxShown()->reject();
    }
    // Runs `act` once the window of the form of that name shows; hides the form, should it never show.
    void WhenFormShows(const std::string& name, std::function<void(plat::ui::Form&)> act) {
        // Ready once a form of that name exists and the renderer shows a visible window for it.
        When([this, name] {
                 plat::ui::Form* form = plat::ui::FindForm(name);
                 return form && renderer.WindowOf(*form) && renderer.WindowOf(*form)->isVisible();
             },
             [name, act] { act(*plat::ui::FindForm(name)); },
             [name] {
                 if (plat::ui::Form* form = plat::ui::FindForm(name)) form->Hide();
             });
    }
    // Whether the boxes answered were those, one text of each in order.
    ::testing::AssertionResult Asked(const std::vector<std::string>& texts) {
        bool same = prompts_.size() == texts.size();
        // Compares by case-sensitive substring, one text per prompt in the same order, and the
        // counts must be equal: three prompts never match two texts.
        for (std::size_t i = 0; same && i < texts.size(); ++i) same = prompts_[i].find(texts[i]) != std::string::npos;
        if (same) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "asked:";
        for (const std::string& prompt : prompts_) failure << " [" << prompt << "]";
        return failure;
    }
    // A box that exists but is not visible counts as none, so the ready conditions wait until the
    // box is on screen.
    static QMessageBox* BoxShown() {
        QMessageBox* box = plat::qt::QtMessageBoxService::Current();
        return box && box->isVisible() ? box : nullptr;
    }
    // The slot dialog's OK pressed on the screen once it shows.
    void AcceptSlotDialog() {
        WhenFormShows("frmUploadLocation", [this](plat::ui::Form& slotDialog) {
            QTest::mouseClick(Widget<QPushButton>(*slotDialog.Controls().Find("cmdOK")), Qt::LeftButton);
        });
    }
    // The R value a make file of the folder stores for that SpO2.
    std::string StoredRValue(const std::string& file, int32_t spo2) {
        const auto make = makes::ReadMakesFile(dir_.Path() + "/makes/" + file);
        // A make file that cannot be read, or a make without an R curve, gives an empty result.
        if (make && make->RCurve())
            for (const auto& point : *make->RCurve())
                if (point->spo2() == spo2) return point->rvalue();
        return {};
    }
    // Types into the R-value cell of that SpO2 on the screen, and leaves the edit open.
    void TypeIntoCell(int32_t spo2, const char* text) {
        // Row 1 holds SpO2 50, so the row is spo2 - 49. For example, SpO2 52 is row 3 and SpO2 53
        // is row 4.
        ClickCell(spo2 - 49, 2);
        ASSERT_NE(Editor(), nullptr);
        QTest::keyClicks(Editor(), text);
        Settle();
        ASSERT_TRUE(Grid().Editing());
    }

    test_support::TempDir dir_;
    std::shared_ptr<editor::frmCustomRcurve> window_;
    std::vector<std::string> prompts_;  // of the message boxes answered
};

TEST_F(MainWindowRenderTest, TypingIntoTheRValueGrid) {
    EXPECT_EQ(Table()->item(1, 2)->text(), "1.5");
    ClickCell(3, 2);
    ASSERT_TRUE(Grid().Editing());
    ASSERT_NE(Editor(), nullptr);
    // The 'x' is refused and the ',' is stored as '.', which gives "0.7".
    QTest::keyClicks(Editor(), "0x,7");
    QTest::keyClick(Editor(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(Grid().CellText(3, 2), "0.7");
    EXPECT_EQ(Table()->item(3, 2)->text(), "0.7");
    EXPECT_TRUE(SaveButton().Enabled());
    EXPECT_TRUE(Widget(SaveButton())->isEnabled());
    // Enter went on to the next row, whose text is untouched.
    EXPECT_TRUE(Grid().Editing());
    EXPECT_EQ(Grid().EditRow(), 4);
    // The next row still shows the make's own value "1.47".
    EXPECT_EQ(Table()->item(4, 2)->text(), "1.47");
    QTest::keyClick(Editor(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(Grid().Editing());
}

TEST_F(MainWindowRenderTest, AfterAnEmptyRValueTheKeysGoToTheOpenedCell) {
    // Row 17, the R value for SpO2 66, is emptied and Save is enabled by code, so the click below
    // reaches the save with an empty value.
    Grid().SetCellText(17, 2, "");
    window_->Controls().FindAs<plat::ui::CommandButton>("cmdSave")->SetEnabled(true);
    Settle();
    int messages = 0;
    When([] { return BoxShown() != nullptr; },
         [&] {
             ++messages;
             QTest::mouseClick(BoxShown()->button(QMessageBox::Ok), Qt::LeftButton);
         },
         RejectBox);
    QTest::mouseClick(Widget<QPushButton>(SaveButton()), Qt::LeftButton);
    Settle();
    // The save shows exactly one message and then opens the edit on the empty cell.
    ASSERT_EQ(messages, 1);
    ASSERT_TRUE(Grid().Editing());
    // The window active again, as after any message box.
    QLineEdit* editor = Editor();
    Table()->window()->activateWindow();
    // The keys typed next go to the focused widget, so this checks that the focus landed in that
    // cell's editor and not somewhere else.
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == editor; })) << "the cell's editor has no focus";
    QTest::keyClicks(Focused(), "0.9");
    QTest::keyClick(Focused(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(Grid().CellText(17, 2), "0.9");
    EXPECT_EQ(Grid().EditRow(), 18);
    // Entering the value and moving on to row 18 brings up no second message.
    EXPECT_EQ(messages, 1);
}

TEST_F(MainWindowRenderTest, TheHeaderRowStaysInViewWhenTheGridScrolls) {
    QTableWidget* table = Table();
    // x lies 5 pixels inside column 2. The point at frameWidth + 2 falls on the header row, and
    // the point at viewport y + 2 falls on the first data row drawn below it.
    const int x = table->viewport()->x() + table->columnViewportPosition(2) + 5;
    auto headerInView = [&] { return RowSeenAt(QPoint(x, table->frameWidth() + 2)) == 0; };
    auto firstRowInView = [&] { return RowSeenAt(QPoint(x, table->viewport()->y() + 2)); };
    EXPECT_TRUE(headerInView());
    EXPECT_EQ(firstRowInView(), 1);
    // Enter in the last row in view goes on below it.
    ClickCell(table->rowAt(table->viewport()->height() - 2), 2);
    QTest::keyClick(Editor(), Qt::Key_Return);
    Settle();
    ASSERT_GT(Grid().TopRow(), 1);
    EXPECT_TRUE(headerInView());
    EXPECT_EQ(firstRowInView(), Grid().TopRow());
    QTest::keyClick(Editor(), Qt::Key_Escape);
    // A turn of the wheel over the rows, then over the header row.
    for (QPoint point : {table->viewport()->geometry().center(), QPoint(x, table->frameWidth() + 2)}) {
        const int topRow = Grid().TopRow();
        QWidget* under = table->childAt(point);
        const QPointF at(under->mapFrom(table, point));
        // An angleDelta of {0, -120} is one notch of the wheel turned towards the user. It is sent
        // once over the data rows and once over the header row.
        QWheelEvent wheel(at, under->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &wheel);
        Settle();
        EXPECT_TRUE(headerInView());
        EXPECT_EQ(firstRowInView(), Grid().TopRow());
        EXPECT_NE(Grid().TopRow(), topRow);  // the rows moved
    }
}

TEST_F(MainWindowRenderTest, PickingAMakeShowsIt) {
    auto* picker = Widget<QComboBox>(*window_->Controls().Find("cmbCustomRcurve"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText(), "Alpha");
    // Down on the closed picker selects the next make, Beta. Save stays disabled because nothing
    // in Beta has been changed.
    QTest::keyClick(picker, Qt::Key_Down);
    Settle();
    EXPECT_EQ(window_->CurrentMake()->Name(), "Beta");
    EXPECT_EQ(Widget<QLineEdit>(*window_->Controls().Find("txtRDC"))->text(), "2000");
    EXPECT_EQ(Table()->item(1, 2)->text(), "2");
    EXPECT_FALSE(Widget(SaveButton())->isEnabled());
}

TEST_F(MainWindowRenderTest, AnotherMakeShowsFromItsFirstRowAndKeysMoveHighlightAndFocusTogether) {
    QTableWidget* table = Table();
    // The row drawn highlighted and the row of the focus frame (the table's current cell).
    auto seen = [&] { return std::pair{HighlightedRow(*table, 2), table->currentIndex().row()}; };
    EXPECT_EQ(seen(), std::pair(1, 1));
    // Opening row 45 scrolls the table well down, which lets the next check show that the scroll
    // goes back to the top when the make changes.
    ClickCell(45, 2);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    Settle();
    ASSERT_GT(table->verticalScrollBar()->value(), 20);
    QTest::keyClick(Widget<QComboBox>(*window_->Controls().Find("cmbCustomRcurve")), Qt::Key_Down);
    Settle();
    ASSERT_EQ(window_->CurrentMake()->Name(), "Beta");
    EXPECT_EQ(table->verticalScrollBar()->value(), 0);
    EXPECT_EQ(seen(), std::pair(1, 1));
    // Esc in a cell, then the page keys: the highlight goes where the focus frame goes, in view.
    ClickCell(3, 2);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    Settle();
    // After each key, Grid().Row(), the highlighted row and the table's current row must be the
    // same, and the current cell must lie inside the viewport. Ending with Home brings the row
    // back to 1.
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home}) {
        QTest::keyClick(Focused(), key);
        Settle();
        const int row = Grid().Row();
        EXPECT_EQ(seen(), std::pair(row, row)) << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->currentIndex())));
    }
    EXPECT_EQ(Grid().Row(), 1);
}

TEST_F(MainWindowRenderTest, AccessKeysEndTheCellEditBeforeSaveAndSend) {
    // Alt+S: Save writes the value typed into the open cell, a single key is enough.
    TypeIntoCell(52, "2");
    // The save asks once to overwrite (Yes) and then reports that the make was saved (Ok).
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
    QTest::keyClick(Editor(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(PumpUntil([&] { return prompts_.size() == 2 && !BoxShown(); })) << "answered: " << prompts_.size();
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(StoredRValue("alpha.txt", 52), "2");
    EXPECT_TRUE(Asked({"overwrite", "saved"}));

    // Alt+N: the typed value is stored, then sent.
    std::shared_ptr<SlowVTIControl> vti;
    // The factory stores each control it makes in vti, so the checks below see the control the
    // window used. It is unregistered again once the send is done.
    plat::RegisterClass(drv::kXVTIControlProgId, [&] { return vti = std::make_shared<SlowVTIControl>(); });
    prompts_.clear();
    Table()->window()->activateWindow();  // active again, as after any message box
    TypeIntoCell(53, "0.6");
    // The four answers, in order: the make is not saved yet, overwrite, saved, and successfully
    // sent. The slot dialog is accepted separately, on the screen.
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ok});
    AcceptSlotDialog();
    QTest::keyClick(Editor(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(PumpUntil([&] { return prompts_.size() == 4 && !BoxShown(); })) << "answered: " << prompts_.size();
    plat::UnregisterClass(drv::kXVTIControlProgId);
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(StoredRValue("alpha.txt", 53), "0.6");
    ASSERT_NE(vti, nullptr);
    EXPECT_EQ(vti->uploads, 1);
    // The uploaded curve holds the value just typed, so the send used the stored make and not the
    // old one.
    EXPECT_NE(std::find(vti->curve.begin(), vti->curve.end(), "0.6"), vti->curve.end());
    EXPECT_TRUE(Asked({"not saved", "overwrite", "saved", "successfully sent"}));
}

TEST_F(MainWindowRenderTest, APickInThePickersListEndsTheCellEditFirst) {
    // The typed value is still in the open edit when the pick is made, so the window must first
    // ask whether to save it.
    TypeIntoCell(52, "0.7");
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok});
    // Picked in the opened list, with the keys of the list.
    auto* picker = Widget<QComboBox>(*window_->Controls().Find("cmbCustomRcurve"));
    picker->showPopup();
    Settle();
    QTest::keyClick(picker->view(), Qt::Key_Down);
    QTest::keyClick(picker->view(), Qt::Key_Return);
    EXPECT_TRUE(PumpUntil([&] { return prompts_.size() == 3 && !BoxShown(); })) << "answered: " << prompts_.size();
    EXPECT_TRUE(Asked({"Do you want to save the changes?", "overwrite", "saved"}));
    EXPECT_EQ(StoredRValue("alpha.txt", 52), "0.7");
    EXPECT_EQ(window_->CurrentMake()->Name(), "Beta");
    // Row 3, SpO2 52, now shows Beta's value.
    EXPECT_EQ(Table()->item(3, 2)->text(), "1.98");
}

TEST_F(MainWindowRenderTest, ThePictureOfTheWindow) {
    const std::string path = dir_.File("main.png");
    ASSERT_TRUE(renderer.SavePicture(*window_, path));
    // A file larger than 1000 bytes shows that the picture was actually drawn.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace

namespace {

TEST_F(MainWindowRenderTest, SendingShowsTheProgressBarUntilTheUploadEnds) {
    std::shared_ptr<SlowVTIControl> vti;
    plat::RegisterClass(drv::kXVTIControlProgId, [&] {
        vti = std::make_shared<SlowVTIControl>();
        // Settle runs inside the upload, so the window paints its sending state before these
        // checks look at it and before the picture is saved.
        vti->during = [&] {
            Settle();
            auto* bar = Widget<QProgressBar>(*window_->Controls().Find("xtgUploading"));
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(bar->isVisible());
            EXPECT_TRUE(Widget<QLabel>(*window_->Controls().Find("lblUploading"))->isVisible());
            EXPECT_EQ(Widget<QLabel>(*window_->Controls().Find("lblUploading"))->text().toStdString(), "Sending...");
            auto* close = Widget<QPushButton>(*window_->Controls().Find("cmdClose"));
            EXPECT_EQ(close->text().toStdString(), "&Cancel");
            EXPECT_TRUE(close->isEnabled());
            EXPECT_FALSE(Widget(*window_->Controls().Find("cmdUpload"))->isEnabled());
            EXPECT_FALSE(Table()->isEnabled());
            EXPECT_TRUE(renderer.SavePicture(*window_, dir_.File("sending.png")));
        };
        return vti;
    });
    // The slot dialog: its OK pressed on the screen; then the closing message answered.
    AcceptSlotDialog();
    std::string message;
    // The closing message's text is kept and its Ok is clicked. RejectBox ends the wait if the box
    // never shows.
    When([] { return BoxShown() != nullptr; },
         [&] {
             message = BoxShown()->text().toStdString();
             QTest::mouseClick(BoxShown()->button(QMessageBox::Ok), Qt::LeftButton);
         },
         RejectBox);
    QTest::mouseClick(Widget<QPushButton>(*window_->Controls().Find("cmdUpload")), Qt::LeftButton);
    Settle();
    plat::UnregisterClass(drv::kXVTIControlProgId);

    ASSERT_NE(vti, nullptr);
    EXPECT_EQ(vti->uploads, 1);
    EXPECT_EQ(message, "The oximeter details were successfully sent to Pelmo Q5.");
    // Once the upload returns, every control is back in its idle state: the bar is hidden, Close
    // is back and Send is enabled.
    EXPECT_FALSE(window_->Uploading());
    EXPECT_FALSE(Widget<QProgressBar>(*window_->Controls().Find("xtgUploading"))->isVisible());
    EXPECT_EQ(Widget<QPushButton>(*window_->Controls().Find("cmdClose"))->text().toStdString(), "&Close");
    EXPECT_TRUE(Widget(*window_->Controls().Find("cmdUpload"))->isEnabled());
    EXPECT_GT(std::filesystem::file_size(dir_.File("sending.png")), 1000u);
}

}  // namespace
