// The main of every test program: GoogleTest's, in a runtime folder of the
// program's own, and a crash (SIGSEGV, SIGBUS, SIGABRT, SIGFPE) first writes
// the running test's name and a stack trace to stderr, so that a run lost to
// one can be traced. The process still ends by the signal. Under a sanitizer, whose handler is there
// first, only the name is added and its own report follows. A frame shown
// without a name (a test body in an anonymous namespace) is found with
// `addr2line -Cfe <program> <its +offset>`.
#include <execinfo.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/private_runtime_folder.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE};

// Written between tests, only read by the handler.
char gTestName[1024] = "";
volatile sig_atomic_t gInTest = 0;
struct sigaction gPrevious[NSIG];
// A stack overflow leaves no stack to report it on.
alignas(16) char gAltStack[64 * 1024];

void Say(const char* text) {
    for (size_t left = strlen(text); left > 0;) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGABRT: return "SIGABRT";
    default: return "SIGFPE";
    }
}

void OnCrash(int sig, siginfo_t* info, void* context) {
    Say("\n*** ");
    Say(SignalName(sig));
    if (gTestName[0] == '\0') {
        Say(" outside any test");
    } else {
        Say(gInTest ? " in test " : " after test ");
        Say(gTestName);
    }
    // A handler that was there first (a sanitizer's) reports the rest; should
    // it return, a fault that comes again goes to it directly.
    const struct sigaction& previous = gPrevious[sig];
    const bool siginfo = (previous.sa_flags & SA_SIGINFO) != 0;
    if (siginfo ? previous.sa_sigaction != nullptr : previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        Say("\n");
        ::sigaction(sig, &previous, nullptr);
        if (siginfo)
            previous.sa_sigaction(sig, info, context);
        else
            previous.sa_handler(sig);
        return;
    }
    Say("; stack:\n");
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames + 1, count - 1, STDERR_FILENO);  // from the signal on, not this handler
    // Blocked while this handler runs: delivered, with the default action, on return.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void InstallCrashHandlers() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ours{};
        ours.ss_sp = gAltStack;
        ours.ss_size = sizeof gAltStack;
        ::sigaltstack(&ours, nullptr);
    }
    // The first backtrace loads the unwinder: not in the handler.
    void* frame[1];
    ::backtrace(frame, 1);
    for (int sig : kSignals) {
        struct sigaction action{};
        action.sa_sigaction = OnCrash;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(sig, &action, &gPrevious[sig]);
    }
}

class TestNameKeeper final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        gInTest = 0;
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        const size_t length = std::min(name.size(), sizeof gTestName - 1);
        memcpy(gTestName, name.data(), length);
        gTestName[length] = '\0';
        gInTest = 1;
    }
    void OnTestEnd(const ::testing::TestInfo&) override { gInTest = 0; }
};

}  // namespace

int main(int argc, char** argv) {
    const test_support::PrivateRuntimeFolder runtime;
    ::testing::InitGoogleTest(&argc, argv);
    InstallCrashHandlers();
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestNameKeeper);
    return RUN_ALL_TESTS();
}
