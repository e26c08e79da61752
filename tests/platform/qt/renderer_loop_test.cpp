// Our message loop stays the master with windows open: modal windows and
// message boxes run in the core's own modal loop, Qt's loops of its own keep
// our work running, and nothing of Qt runs under the virtual clock.
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "platform/qt/qt_message_box.h"
#include "tests/platform/qt/qt_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace plat::ui;

// A modal dialog whose OK button is the default, so Enter reaches it. Each click is counted and
// hides the form, which ends the modal Show.
class FDialog : public Form {
public:
    FDialog() : Form("frmDialog") {
        SetCaption("Dialog");
        cmdOK.Move(120, 120, 1200, 400);
        cmdOK.SetDefault(true);
        cmdOK.OnClick = [this] {
            ++okClicks;
            // Hiding the form ends the modal loop that Show(ShowMode::Modal) runs.
            Hide();
        };
    }
    CommandButton& cmdOK = Add<CommandButton>("cmdOK");
    int okClicks = 0;
};

class FMain : public Form {
public:
    // `cmdClose` unloads the form from inside its own click handler. Two tests check that the
    // window goes afterwards and that a later Show builds a new one.
    FMain() : Form("frmMain") {
        cmdGo.Move(120, 120, 1200, 400);
        cmdGo.OnClick = [this] { ++goClicks; };
        cmdClose.Move(120, 600, 1200, 400);
        cmdClose.OnClick = [this] { Unload(); };
    }
    CommandButton& cmdGo = Add<CommandButton>("cmdGo");
    CommandButton& cmdClose = Add<CommandButton>("cmdClose");
    int goClicks = 0;
};

class LoopTest : public qt_test::RendererFixture {
protected:
    // The task runs in our message loop after `ms` milliseconds, and not in a loop of Qt's.
    void After(plat::Millis ms, std::function<void()> task) {
        plat::MessageLoop::Current().PostDelayed(ms, std::move(task));
    }
    // Once the modal window of `form` shows; hidden again, should it never show.
    void WhenShown(Form& form, std::function<void()> act) {
        // The condition needs both a window and its visibility, because the renderer can hold the
        // window before it shows. The helper must be armed before Show(ShowMode::Modal), since
        // that call blocks until the form hides.
        When([this, &form] { return renderer.WindowOf(form) && renderer.WindowOf(form)->isVisible(); },
             std::move(act), [&form] { form.Hide(); });
    }
    // Once a message box shows; rejected, should its wait never end.
    void WhenBoxShown(std::function<void(QMessageBox&)> act) {
        // The box is fetched again when `act` runs, so `act` gets the box that is visible at that
        // moment.
        When([] { return Box() != nullptr; }, [act = std::move(act)] { act(*Box()); },
             [] {
                 if (Box()) Box()->reject();
             });
    }
    // Only a visible box counts, so a box that is still being built or is already closing is
    // ignored.
    static QMessageBox* Box() {
        QMessageBox* box = plat::qt::QtMessageBoxService::Current();
        return box && box->isVisible() ? box : nullptr;
    }
};

TEST_F(LoopTest, AModalDialogRunsInTheCoresModalLoopUntilItsButtonHidesIt) {
    FDialog dlg;
    bool sawWindow = false;
    WhenShown(dlg, [&] {
        QWidget* ok = renderer.WidgetOf(dlg.cmdOK);
        // The check runs inside the modal loop. It needs the button visible and the dialog window
        // application-modal.
        sawWindow = ok && ok->isVisible() && renderer.WindowOf(dlg)->windowModality() == Qt::ApplicationModal;
        if (ok) QTest::mouseClick(ok, Qt::LeftButton);
    });
    // Returns only after the OK handler has hidden the form.
    dlg.Show(ShowMode::Modal);
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(dlg.okClicks, 1);
    Settle();
    EXPECT_FALSE(Window(dlg)->isVisible());
}

TEST_F(LoopTest, AModalDialogWithNoPlaceOfItsOwnOpensOverTheActiveWindow) {
    FMain main;
    main.Move(1500, 1500, 9000, 7500);
    main.Show();
    Settle();
    QWidget* owner = Window(main);
    owner->activateWindow();
    // activateWindow takes effect later, so the test pumps until the window reports itself active.
    EXPECT_TRUE(PumpUntil([&] { return owner->isActiveWindow(); })) << "the window never became active";
    FDialog dlg;
    std::optional<QPoint> centre;
    WhenShown(dlg, [&] {
        centre = renderer.WindowOf(dlg)->geometry().center();
        dlg.Hide();
    });
    dlg.Show(ShowMode::Modal);
    ASSERT_TRUE(centre);
    // The dialog was never moved, so its centre is compared with the active owner's. 10 pixels
    // Manhattan leaves room for the frames.
    EXPECT_LE((*centre - owner->geometry().center()).manhattanLength(), 10);  // frames aside
}

TEST_F(LoopTest, EnterOnAModalDialogActsOnce) {
    FDialog dlg;
    WhenShown(dlg, [&] { QTest::keyClick(renderer.WindowOf(dlg), Qt::Key_Return); });
    dlg.Show(ShowMode::Modal);
    Settle();
    // Exactly one click: Enter must not reach OK through both Qt's default button and the core.
    EXPECT_EQ(dlg.okClicks, 1);
}

TEST_F(LoopTest, AWindowBehindAModalOneRefusesClicks) {
    FMain main;
    main.Show();
    FDialog dlg;
    bool clicked = false;
    WhenShown(dlg, [&] {
        // The click is sent while the dialog is modal; `clicked` only shows that it was attempted.
        if (QWidget* go = renderer.WidgetOf(main.cmdGo)) {
            QTest::mouseClick(go, Qt::LeftButton);
            clicked = true;
        }
        dlg.Hide();
    });
    dlg.Show(ShowMode::Modal);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(main.goClicks, 0);
    // Once the dialog has hidden, the same click counts.
    QTest::mouseClick(Widget(main.cmdGo), Qt::LeftButton);
    EXPECT_EQ(main.goClicks, 1);
}

TEST_F(LoopTest, AMessageBoxIsAnsweredThroughTheCoresCall) {
    std::string title;
    WhenBoxShown([&](QMessageBox& box) {
        title = box.windowTitle().toStdString();
        QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
    });
    // The answer comes back as MsgBox's return value, No for the clicked No button. The third
    // argument becomes the window title.
    EXPECT_EQ(MsgBox("Save the make?", vbYesNoCancel | vbQuestion, "Tamblin"), vbNo);
    EXPECT_EQ(title, "Tamblin");
    // Once MsgBox returns, the service no longer reports a current box.
    EXPECT_EQ(plat::qt::QtMessageBoxService::Current(), nullptr);
}

TEST_F(LoopTest, EscapeOnAMessageBoxGivesItsCancelAnswer) {
    WhenBoxShown([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    // With vbOKCancel, Escape maps to the Cancel answer.
    EXPECT_EQ(MsgBox("Stop the test?", vbOKCancel), vbCancel);
}

TEST_F(LoopTest, OurTimersTasksAndDescriptorsRunWhileQtRunsALoopOfItsOwn) {
    auto& loop = plat::MessageLoop::Current();
    plat::Timer timer;
    int ticks = 0;
    timer.OnTick = [&] { ++ticks; };
    // Each tick is 20 ms; the Qt loop below waits for at least 5 of them.
    timer.SetInterval(20);
    timer.SetEnabled(true);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int reads = 0;
    // The returned id is needed for Unwatch. Each call reads one byte, so a single written "x"
    // gives `reads == 1`.
    const uint64_t watch = loop.WatchFd(fds[0], [&] {
        char c;
        if (read(fds[0], &c, 1) == 1) ++reads;
    });
    bool posted = false;
    bool over = false;
    // Qt's own loop (as a context menu or a drag runs one), from inside one of our handlers:
    // it ends once our work ran in it (a stall gives 0 or 1 tick), or at the limit.
    After(0, [&] {
        QEventLoop qtLoop;
        // The post and the pipe write start from a Qt timer inside Qt's loop, so our loop has to
        // serve them from within that nested loop.
        QTimer::singleShot(0, [&] {
            loop.Post([&] { posted = true; });
            if (write(fds[1], "x", 1) != 1) ADD_FAILURE() << "pipe write";
        });
        QTimer seen;
        // Polls every 5 ms and quits Qt's loop once all three kinds of work have run.
        seen.callOnTimeout([&] {
            if (ticks >= 5 && reads == 1 && posted) qtLoop.quit();
        });
        seen.start(5);
        QTimer::singleShot(kLimitMs, &qtLoop, &QEventLoop::quit);
        qtLoop.exec();
        over = true;
    });
    // Twice the inner limit, so the outer wait outlasts the Qt loop's own timeout.
    EXPECT_TRUE(PumpUntil([&] { return over; }, 2 * kLimitMs));
    // The watch is removed before its descriptors close.
    loop.Unwatch(watch);
    close(fds[0]);
    close(fds[1]);
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(posted);
}

TEST_F(LoopTest, AWatchedDescriptorWakesTheWaitInQtsDispatcher) {
    FMain main;
    main.Show();
    Settle();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int reads = 0;
    auto& loop = plat::MessageLoop::Current();
    const uint64_t watch = loop.WatchFd(fds[0], [&] {
        char c;
        if (read(fds[0], &c, 1) == 1) ++reads;
    });
    // The write comes from another thread, so only the descriptor's readiness can wake the loop.
    std::thread writer([&] {
        // Most likely while the loop waits already; earlier, the descriptor is ready when it begins.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (write(fds[1], "x", 1) != 1) ADD_FAILURE() << "pipe write";
    });
    // Nothing else is due: only the descriptor can end the wait before the limit.
    EXPECT_TRUE(PumpUntil([&] { return reads == 1; }));
    // The writer is joined before the pipe closes, so its write never meets a closed descriptor.
    writer.join();
    loop.Unwatch(watch);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(LoopTest, AnIdleWaitWithAWindowOpenDoesNotSpin) {
    FMain main;
    main.Show();
    Settle();
    int pumps = 0;
    bool over = false;
    plat::MessageLoop::Current().PostDelayed(300, [&] { over = true; });
    // The predicate runs once per pump. Fewer than 30 pumps in 300 ms means the loop slept between
    // wakes.
    plat::MessageLoop::Current().RunUntil([&] {
        ++pumps;
        return over;
    });
    EXPECT_LT(pumps, 30);
}

TEST_F(LoopTest, AFormUnloadedByItsOwnButtonLosesItsWindowSafely) {
    FMain main;
    main.Show();
    Settle();
    // QPointer turns null once Qt deletes the widget. This lets the test see the old window go
    // even though its deletion comes later than the click.
    QPointer<QWidget> window = Window(main);
    QTest::mouseClick(Widget(main.cmdClose), Qt::LeftButton);
    EXPECT_FALSE(main.Loaded());
    EXPECT_TRUE(PumpUntil([&] { return window.isNull(); })) << "the window stayed";
    // The form is unloaded here, so Show loads it again and builds a new window.
    main.Show();  // a fresh window
    Settle();
    EXPECT_TRUE(Window(main)->isVisible());
    QTest::mouseClick(Widget(main.cmdGo), Qt::LeftButton);
    EXPECT_EQ(main.goClicks, 1);
}

TEST_F(LoopTest, AFormDestroyedWhileShownTakesItsWindowAlong) {
    QPointer<QWidget> window;
    {
        FMain main;
        main.Show();
        Settle();
        // `main` is destroyed at the closing brace while still shown; the window is expected to be
        // deleted afterwards.
        window = Window(main);
    }
    EXPECT_TRUE(PumpUntil([&] { return window.isNull(); })) << "the window stayed";
}

TEST_F(LoopTest, AHandlersErrorSurfacesFromOurLoopNeverThroughQt) {
    FMain main;
    main.cmdGo.OnClick = [] { throw std::runtime_error("handler failed"); };
    main.Show();
    Settle();
    QWidget* go = Widget(main.cmdGo);
    const QPointF at(5, 5);
    // Delivered by Qt's dispatcher while our loop waits in it.
    QCoreApplication::postEvent(go, new QMouseEvent(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton,
                                                    Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(go, new QMouseEvent(QEvent::MouseButtonRelease, at, at, at, Qt::LeftButton,
                                                    Qt::NoButton, Qt::NoModifier));
    EXPECT_THROW(Settle(), std::runtime_error);
    // Both loops go on.
    main.cmdGo.OnClick = [&main] { ++main.goClicks; };
    QTest::mouseClick(go, Qt::LeftButton);
    Settle();
    EXPECT_EQ(main.goClicks, 1);
}

TEST_F(LoopTest, AWindowMadeWhereADestroyedOneLayShowsOnlyItsOwnControls) {
    std::optional<FMain> main;  // the same storage, so the same address, for both windows
    main.emplace();
    main->Show();
    Settle();
    QPointer<QWidget> old = Window(*main);
    // Unload and destruction follow each other with no pump between, so the old window can still
    // exist when the new form takes the same address.
    main->Unload();
    main.reset();  // no pump in between
    main.emplace();
    main->cmdGo.SetCaption("Again");
    main->Show();
    Settle();
    QWidget* window = Window(*main);
    EXPECT_TRUE(PumpUntil([&] { return old.isNull(); })) << "the old window stayed";
    // Only cmdGo and cmdClose: none of the old window's buttons may be counted in the new one.
    EXPECT_EQ(window->findChildren<QPushButton*>().size(), 2);
    QTest::mouseClick(Widget(main->cmdGo), Qt::LeftButton);
    EXPECT_EQ(main->goClicks, 1);
}

TEST_F(LoopTest, UnderTheVirtualClockNothingOfQtRuns) {
    // While this scope lives, the clock is virtual. DoEvents jumps it straight to the 60000 ms
    // delayed task.
    plat::VirtualTimeScope time;
    FMain main;
    main.Show();
    main.cmdGo.SetCaption("Go");
    plat::MessageLoop::Current().PostDelayed(60000, [] {});
    plat::MessageLoop::Current().DoEvents();
    EXPECT_EQ(time.Clock().Now(), 60000);
    // Nothing is built under the virtual clock, neither this form's window nor any top-level
    // widget.
    EXPECT_EQ(renderer.WindowOf(main), nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    // With vbYesNo and vbDefaultButton2 the default is No, which answers without a window.
    EXPECT_EQ(MsgBox("Headless", vbYesNo | vbDefaultButton2), vbNo);  // the default button answers
}

TEST_F(LoopTest, AnyLoadedFormDrawsIntoAPictureFile) {
    test_support::TempDir dir;
    FMain main;
    main.SetInnerSize(4500, 3000);
    main.Load();  // never shown
    const std::string path = dir.File("main.png");
    // The form is loaded but never shown. The picture still has its inner size in pixels, and its
    // window stays hidden.
    ASSERT_TRUE(renderer.SavePicture(main, path));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    const QImage picture(QString::fromStdString(path));
    EXPECT_EQ(picture.size(), QSize(Px(4500), Px(3000)));
    EXPECT_FALSE(Window(main)->isVisible());
    FMain never;
    // `never` was never loaded, and the last path's folder does not exist; both saves report
    // failure.
    EXPECT_FALSE(renderer.SavePicture(never, dir.File("never.png")));
    EXPECT_FALSE(renderer.SavePicture(main, dir.File("no/such/folder/x.png")));
}

}  // namespace
