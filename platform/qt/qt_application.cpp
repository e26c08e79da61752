#include "platform/qt/qt_application.h"

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <errno.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window_identity.h"

namespace plat::qt {

namespace {

thread_local int tDepth = 0;
thread_local std::exception_ptr tPending;

// Names the application as the program asked, whenever that changed.
void ApplyIdentity() {
    static plat::ui::WindowIdentity applied;
    const plat::ui::WindowIdentity& wanted = plat::ui::WindowIdentity::Current();
    if (applied == wanted) return;
    applied = wanted;
    QCoreApplication::setApplicationName(QString::fromStdString(wanted.windowClass));
    QGuiApplication::setDesktopFileName(QString::fromStdString(wanted.desktopFileName));
}

// Qt's messages while the application object is made are held back: when no
// platform starts, Qt's warnings and its page give way to one line of ours.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage>& HeldMessages() {
    static std::vector<HeldMessage> held;
    return held;
}

// Said on every start without XDG_RUNTIME_DIR (su, a root shell), where Qt
// goes on with a folder of its own: nothing to tell the user, nor a reason.
bool IsNoise(const QString& text) { return text.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set"); }

QtMessageHandler gPassedOn = nullptr;

void PassOnAllButNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!IsNoise(text)) gPassedOn(type, context, text);
}

std::string DisplayNamed() {
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value) return std::string(variable) + "=" + value;
    return "no display named";
}

// Qt's complaints while it started, on one line; else `fatal`'s first line
// (past Qt's own complaints comes only its page that advises reinstalling).
QString Reason(const QString& fatal) {
    QStringList complaints;
    for (const HeldMessage& held : HeldMessages()) {
        QString text = held.text.simplified();  // one line
        if (held.type == QtDebugMsg || held.type == QtInfoMsg || IsNoise(text) || text.isEmpty()) continue;
        if (text.endsWith('.')) text.chop(1);
        complaints << text;
    }
    return complaints.isEmpty() ? fatal.section('\n', 0, 0).simplified() : complaints.join("; ");
}

// The one line instead of Qt's page and abort; no core: there is nothing to debug.
[[noreturn]] void CannotStart(const QString& fatal) {
    std::cerr << program_invocation_short_name << ": no window system to open its window on (" << DisplayNamed()
              << "; Qt says: " << Reason(fatal).toStdString() << ")" << std::endl;
    ::_exit(1);
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) CannotStart(text);
    HeldMessages().push_back({type, context.category ? context.category : "", text});
}

// Counts events in delivery, so that deferred deletes wait for the outermost one to end.
class CountingApplication final : public QApplication {
public:
    CountingApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override {
        ++tDepth;
        struct Leave {
            ~Leave() { --tDepth; }
        } leave;
        return QApplication::notify(receiver, event);
    }
};

}  // namespace

QApplication& QtApplication::Ensure() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ApplyIdentity();
        return *app;
    }
    static int argc = 1;
    // X11 takes the window's instance name from argv[0], its class from the application name.
    static std::string name = plat::ui::WindowIdentity::Current().windowClass;
    static char* argv[] = {name.data(), nullptr};
    gPassedOn = qInstallMessageHandler(HoldStartMessage);
    // Lives for the process: Qt's own statics outlive main() and expect it gone last.
    static auto* app = new CountingApplication(argc, argv);
    {
        // Some platforms start without a screen (linuxfb without a frame
        // buffer) or take no window of ours (vkkhrdisplay): Qt would abort at
        // the first window, or show none.
        QWindow probe;
        probe.create();
        if (!probe.handle()) CannotStart("it cannot make a window");
    }
    qInstallMessageHandler(PassOnAllButNoise);
    for (const HeldMessage& held : std::exchange(HeldMessages(), {}))
        PassOnAllButNoise(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.c_str()), held.text);
    ApplyIdentity();
    QApplication::setQuitOnLastWindowClosed(false);
    return *app;
}

int QtApplication::DeliveryDepth() { return tDepth; }

void QtApplication::RunDeferredDeletes() {
    if (tDepth != 0 || !QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace plat::qt

namespace plat::qt {

void QtApplication::KeepPending() {
    if (!tPending) tPending = std::current_exception();
}

void QtApplication::RethrowPending() {
    if (!tPending) return;
    auto error = std::exchange(tPending, nullptr);
    std::rethrow_exception(error);
}

}  // namespace plat::qt
