#include "platform/qt/display_check.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat::qt {

namespace {

constexpr const char* kAdvice = "run it in a desktop session, or over ssh -X";

// Why a display cannot be used: "the X display :97 does not answer" and its
// likely cause; an empty subject when it answers.
struct Refusal {
    std::string subject;
    std::string cause;
    std::string advice = kAdvice;
    std::string Text() const { return subject + " (" + cause + ")"; }
};

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string UserName() {
    const passwd* user = ::getpwuid(::geteuid());
    return user && user->pw_name ? user->pw_name : "of uid " + std::to_string(::geteuid());
}

Refusal Refused(const std::string& display, const std::string& why) {
    return {"the " + display + " refuses the user " + UserName(), "this user may not use it; " + why,
            "run it as the user of that desktop, or over ssh -X"};
}

// Text libxcb wrote (a server's reason), on one line.
std::string OneLine(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::replace_if(text.begin(), text.end(), [](unsigned char c) { return std::iscntrl(c); }, ' ');
    return text;
}

std::string WaylandName() {
    const std::string name = Env("WAYLAND_DISPLAY");
    return name.empty() ? "wayland-0" : name;
}

// As libwayland finds the socket: an absolute name, else one in the runtime folder.
Refusal WaylandRefusal() {
    if (!Env("WAYLAND_SOCKET").empty()) return {};  // a connection handed over by the compositor
    const std::string name = WaylandName(), display = "Wayland display " + name;
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty()) return {"the " + display + " cannot be found", "XDG_RUNTIME_DIR is not set"};
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return {"the " + display + " cannot be found", "its path is too long"};
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Not waiting: a compositor whose queue of new clients is full is there all the same.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return {};
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    if (rc == 0 || error == EAGAIN) return {};
    if (error == EACCES || error == EPERM) return Refused(display, std::strerror(error));
    return {"the " + display + " does not answer", "no Wayland server runs there"};
}

struct XcbConnection;
using XcbConnect = XcbConnection* (*)(const char*, int*);
using XcbHasError = int (*)(XcbConnection*);
using XcbParseDisplay = int (*)(const char*, char**, int*, int*);
constexpr int kXcbError = 1;          // XCB_CONN_ERROR: no connection made
constexpr int kXcbParseError = 5;     // XCB_CONN_CLOSED_PARSE_ERR
constexpr int kXcbInvalidScreen = 6;  // XCB_CONN_CLOSED_INVALID_SCREEN

// The host a display name reaches over the network ("" for a local socket).
std::string NetworkHost(const std::string& name, XcbParseDisplay parse) {
    char* host = nullptr;
    int number = 0, screen = 0;
    if (!parse || !parse(name.c_str(), &host, &number, &screen)) return {};
    std::string result = host ? host : "";
    std::free(host);
    if (result == "unix" || name.starts_with("unix/") || name.front() == '/') return {};
    return result;
}

// How xcb_connect to the display ended, and what libxcb wrote on stderr
// meanwhile (a server's reason for a refusal).
struct XOutcome {
    bool inTime = false;
    char error = 0;   // xcb's code
    char lookup = 0;  // getaddrinfo's, when the display's host was looked up in vain
    std::string said;
};
const XOutcome kAnswered{true, 0, 0, ""}, kSilent{false, 0, 0, ""};

// libxcb waits without end for a server that takes the connection and never
// answers (a stopped one, one behind a lost link), as the name lookup may for
// a name server that does not: the connection is tried in a child process,
// ended when it has not told its outcome within the bound.
XOutcome ConnectWithin(const std::string& name, std::chrono::milliseconds bound, XcbConnect connect,
                       XcbHasError hasError, XcbParseDisplay parse) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return kAnswered;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], STDERR_FILENO);
        int screen = 0;
        const char error = static_cast<char>(hasError(connect(name.c_str(), &screen)));
        char lookup = 0;  // getaddrinfo's code for the host, when it failed
        if (error == kXcbError) {
            const std::string host = NetworkHost(name, parse);
            addrinfo hints{};
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            if (!host.empty()) lookup = static_cast<char>(::getaddrinfo(host.c_str(), nullptr, &hints, &found));
            if (found) ::freeaddrinfo(found);
        }
        const char outcome[] = {'\0', error, lookup};
        (void)!::write(STDERR_FILENO, outcome, sizeof outcome);
        ::_exit(0);
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        return kAnswered;
    }
    std::string told;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{pipe[0], POLLIN, 0};
        const int rc = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        told.append(buffer, n);
    }
    ::close(pipe[0]);
    if (!ended) ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!ended) return kSilent;
    // A child that ended without its outcome (it crashed) leaves the display to Qt.
    if (told.size() < 3 || told[told.size() - 3] != '\0') return kAnswered;
    return {true, told[told.size() - 2], told.back(), OneLine(told.substr(0, told.size() - 3))};
}

std::string Duration(std::chrono::milliseconds bound) {
    return bound.count() % 1000 == 0 ? std::to_string(bound.count() / 1000) + " s" : std::to_string(bound.count()) + " ms";
}

// The file libXau reads the display's cookie from, when there is none: a
// display's own user started without it is refused for that.
std::string MissingCookieFile() {
    if (!Env("XAUTHORITY").empty() || Env("HOME").empty()) return {};
    const std::string path = Env("HOME") + "/.Xauthority";
    return ::access(path.c_str(), F_OK) != 0 && errno == ENOENT ? path : "";
}

Refusal XRefusal(bool waylandAsked, std::chrono::milliseconds bound) {
    const std::string name = Env("DISPLAY");
    if (name.empty()) {
        std::string why = "DISPLAY is not set";
        if (!waylandAsked && !Env("WAYLAND_DISPLAY").empty()) {
            const Refusal wayland = WaylandRefusal();
            why += wayland.subject.empty() ? "; Qt takes the Wayland display " + WaylandName() +
                                                 " only in a Wayland session (XDG_SESSION_TYPE=wayland)"
                                           : ", and " + wayland.subject + ": " + wayland.cause;
        }
        return {"no display to open its window on", why};
    }
    // Qt's X11 platform needs libxcb too: without it, it is Qt's to tell.
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return {};
    const auto connect = reinterpret_cast<XcbConnect>(::dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<XcbHasError>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto parse = reinterpret_cast<XcbParseDisplay>(::dlsym(xcb, "xcb_parse_display"));
    const XOutcome outcome = connect && hasError ? ConnectWithin(name, bound, connect, hasError, parse) : kAnswered;
    const std::string host = NetworkHost(name, parse);
    ::dlclose(xcb);
    const std::string display = "X display " + name;
    if (!outcome.inTime)
        return {"the " + display + " did not answer in time",
                "no answer within " + Duration(bound) + ": its server may be stopped, or the way to it lost"};
    if (outcome.error == 0) return {};
    // libxcb writes the reason a server gives when it turns the connection down.
    if (!outcome.said.empty()) {
        const std::string said = "the server says \"" + outcome.said + "\"";
        if (const std::string cookie = MissingCookieFile(); !cookie.empty())
            return {"the " + display + " refuses the user " + UserName(),
                    "likely for want of its cookie file: XAUTHORITY is not set and " + cookie + " does not exist; " + said,
                    "set XAUTHORITY to the desktop's cookie file, or run it over ssh -X"};
        return Refused(display, said);
    }
    if (outcome.lookup == EAI_NONAME) return {"the " + display + " cannot be found", "the host " + host + " is not known"};
    if (outcome.lookup != 0)
        return {"the " + display + " cannot be found",
                "the host " + host + " cannot be looked up: " + ::gai_strerror(outcome.lookup)};
    if (outcome.error == kXcbParseError) return {"DISPLAY=" + name + " names no X display", "a display is named [host]:number[.screen]"};
    if (outcome.error == kXcbInvalidScreen) return {"the " + display + " has no such screen", "its server has fewer screens"};
    return {"the " + display + " does not answer", "no X server runs there"};
}

// The platforms Qt tries, in its order, without their options.
std::vector<std::string> Platforms() {
    std::string chosen = Env("QT_QPA_PLATFORM");
    if (chosen.empty()) {
        const std::string desktops = Lower(Env("XDG_CURRENT_DESKTOP") + ":" + Env("XDG_SESSION_DESKTOP"));
        const bool wayland = Lower(Env("XDG_SESSION_TYPE")).find("wayland") != std::string::npos &&
                             desktops.find("gnome") == std::string::npos;
        chosen = wayland ? "wayland;xcb" : "xcb";
    }
    std::vector<std::string> platforms;
    for (size_t at = 0; at <= chosen.size();) {
        size_t end = chosen.find(';', at);
        if (end == std::string::npos) end = chosen.size();
        const std::string entry = chosen.substr(at, end - at);
        if (!entry.empty()) platforms.push_back(entry.substr(0, entry.find(':')));
        at = end + 1;
    }
    return platforms;
}

}  // namespace

std::string DisplayCheck::Problem(std::string_view program, std::chrono::milliseconds bound) {
    const std::vector<std::string> platforms = Platforms();
    const bool waylandAsked = std::any_of(platforms.begin(), platforms.end(),
                                          [](const std::string& p) { return p.starts_with("wayland"); });
    Refusal first;
    for (const std::string& platform : platforms) {
        Refusal refusal;
        if (platform == "xcb") refusal = XRefusal(waylandAsked, bound);
        else if (platform.starts_with("wayland")) refusal = WaylandRefusal();
        if (refusal.subject.empty()) return {};
        if (first.subject.empty()) first = refusal;
    }
    if (first.subject.empty()) return {};
    return std::string(program) + ": " + first.Text() + ": " + first.advice;
}

}  // namespace plat::qt
