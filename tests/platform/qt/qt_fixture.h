#pragma once
// A renderer installed on a fresh real-clock loop, and waits for what a test
// needs (the picture settled, a widget made, a window open): each waits for
// its event, never for a time, under a limit far beyond what a loaded machine
// takes, so that a miss fails the test with a message instead of hanging it
// or crashing it.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <string>

#include "platform/loop/message_loop.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_renderer.h"
#include "platform/ui/form.h"
#include "platform/ui/ui.h"

namespace qt_test {

class RendererFixture : public ::testing::Test {
public:
    // Ends a test at a failure already reported with its place (gtest names
    // the exception too), so a fixture settles in TearDown, never in its
    // destructor. Not a runtime_error: a test expecting one never takes it.
    class WaitFailed : public std::exception {
    public:
        explicit WaitFailed(std::string what) : what_(std::move(what)) {}
        const char* what() const noexcept override { return what_.c_str(); }

    private:
        std::string what_;
    };

protected:
    using Where = std::source_location;
    // How long any wait may take before the test fails: a machine busy with
    // builds and other test runs was seen taking 15 s for a test of 0.1 s.
    static constexpr plat::Millis kLimitMs = 30000;

    RendererFixture() {
        plat::MessageLoop::Reset();
        renderer.Install();
    }
    ~RendererFixture() override { plat::MessageLoop::Reset(); }

    // Pumps our loop until `done` or `limitMs` of real time; false on the limit.
    bool PumpUntil(const std::function<bool()>& done, plat::Millis limitMs = kLimitMs) {
        auto& loop = plat::MessageLoop::Current();
        auto late = std::make_shared<bool>(false);
        struct Cancel {
            plat::MessageLoop& loop;
            uint64_t id;
            ~Cancel() { loop.Cancel(id); }  // also when a handler's error ends the pump
        } guard{loop, loop.PostDelayed(limitMs, [late] { *late = true; })};
        loop.RunUntil([&] { return done() || *late; });
        return done();
    }

    // Pumps until the picture has settled: our loop ran out of due work and
    // slept in Qt's dispatcher (the renderer flushes first), and Qt delivered
    // every event posted until then. Twice, so that what those events made
    // the core change shows as well.
    void Settle(Where where = Where::current()) {
        for (int round = 0; round < 2; ++round)
            if (!PumpUntil(Delivered(PostMarker())))
                Fail(where, "the windows did not settle" + Waited());
    }
    // The widget with the keyboard focus, waited for.
    QWidget* Focused(Where where = Where::current()) {
        if (!QApplication::focusWidget()) PumpUntil([] { return QApplication::focusWidget() != nullptr; });
        if (!QApplication::focusWidget()) Fail(where, "no widget has the focus" + Waited());
        return QApplication::focusWidget();
    }

    // Runs `act` from our loop once `ready` holds and Qt delivered what was
    // posted until then, as a person acts once a window shows (a modal one
    // too: our loop runs inside its wait). Should `ready` not come within the
    // limit, the test fails and `giveUp` ends what waits. Once what it
    // watches is over, the caller may end the watch with Stop (its own
    // variables may go; nothing of it runs later).
    class Watch {
    public:
        explicit Watch(std::shared_ptr<bool> stopped) : stopped_(std::move(stopped)) {}
        void Stop() const { *stopped_ = true; }

    private:
        std::shared_ptr<bool> stopped_;
    };
    Watch When(std::function<bool()> ready, std::function<void()> act, std::function<void()> giveUp = {},
               Where where = Where::current()) {
        auto& loop = plat::MessageLoop::Current();
        auto awaited = std::make_shared<Awaited>(
            Awaited{std::move(ready), std::move(act), std::move(giveUp), where, loop.Now() + kLimitMs});
        Watch watch(awaited->stopped);
        Look(std::move(awaited));
        return watch;
    }

    // The window of a shown form, waited for.
    QWidget* Window(const plat::ui::Form& form, Where where = Where::current()) {
        QWidget* window = renderer.WindowOf(form);
        if (!window) PumpUntil([&] { return (window = renderer.WindowOf(form)) != nullptr; });
        if (!window) Fail(where, form.Name() + " has no window" + Waited());
        return window;
    }
    // The widget of a shown control as the widget type it must be, waited for.
    template <class W = QWidget>
    W* Widget(const plat::ui::Control& control, Where where = Where::current()) {
        QWidget* widget = renderer.WidgetOf(control);
        if (!widget) PumpUntil([&] { return (widget = renderer.WidgetOf(control)) != nullptr; });
        if (!widget) Fail(where, control.Name() + " has no widget" + Waited());
        W* typed = qobject_cast<W*>(widget);
        if (!typed)
            Fail(where, control.Name() + "'s widget is a " + widget->metaObject()->className() + ", not a " +
                            W::staticMetaObject.className());
        return typed;
    }
    // The first child of that type inside `parent` (a grid's cell editor), waited for.
    template <class W>
    W* Child(QWidget* parent, Where where = Where::current()) {
        if (!parent) Fail(where, "no widget to look into");
        W* child = parent->findChild<W*>();
        if (!child) PumpUntil([&] { return (child = parent->findChild<W*>()) != nullptr; });
        if (!child) Fail(where, std::string("no ") + W::staticMetaObject.className() + " inside the widget" + Waited());
        return child;
    }

    // Pixels of a length in twips, in the renderer's design units.
    static int Px(int32_t twips) { return plat::qt::ToPixelsX(twips); }
    // The data row a grid's table draws in the highlight colour in that column (-1 for none).
    static int HighlightedRow(const QTableWidget& table, int col) {
        const QColor highlight = table.palette().color(QPalette::Highlight);
        for (int row = 1; row < table.rowCount(); ++row)
            if (table.item(row, col) && table.item(row, col)->background().color() == highlight) return row;
        return -1;
    }

    plat::qt::QtRenderer renderer;

private:
    struct Awaited {
        std::function<bool()> ready;
        std::function<void()> act;
        std::function<void()> giveUp;
        Where where;
        plat::Millis end;
        int marker = 0;
        std::shared_ptr<bool> stopped = std::make_shared<bool>(false);
    };
    // One look, then the next a few ms later: only the posted task holds the state.
    void Look(std::shared_ptr<Awaited> awaited) {
        auto& loop = plat::MessageLoop::Current();
        if (*awaited->stopped) return;
        if (awaited->marker == 0 && awaited->ready()) awaited->marker = PostMarker();
        if (awaited->marker != 0 && marker_.delivered >= awaited->marker) {
            awaited->act();
        } else if (loop.Now() > awaited->end) {
            ADD_FAILURE_AT(awaited->where.file_name(), static_cast<int>(awaited->where.line()))
                << "what the test waited for did not come" << Waited()
                << (awaited->marker ? " (it came, but Qt did not deliver what was posted)" : "");
            if (awaited->giveUp) awaited->giveUp();
        } else {
            loop.PostDelayed(5, [this, awaited] { Look(awaited); });
        }
    }

    // Counts the deliveries of its posted events.
    class Marker : public QObject {
    public:
        int posted = 0;
        int delivered = 0;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            ++delivered;
            return true;
        }
    };
    // Posted behind everything of Qt's queue, repaints included; the number to wait for.
    int PostMarker() {
        QCoreApplication::postEvent(&marker_, new QEvent(QEvent::User), Qt::LowEventPriority);
        return ++marker_.posted;
    }
    std::function<bool()> Delivered(int marker) const {
        return [this, marker] { return marker_.delivered >= marker; };
    }
    static std::string Waited() { return " within " + std::to_string(kLimitMs / 1000) + " s"; }
    [[noreturn]] static void Fail(const Where& where, const std::string& what) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what;
        throw WaitFailed(what);
    }

    Marker marker_;
};

}  // namespace qt_test
