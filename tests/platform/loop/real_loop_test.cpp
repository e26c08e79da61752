// The loop under the real clock: waits block instead of spinning and wake for
// timers, descriptors and posted tasks. Short times only.
#include "platform/loop/message_loop.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace plat {
namespace {

using Steady = std::chrono::steady_clock;

// Truncates to whole milliseconds, so a 29.9 ms wait reads as 29.
long ElapsedMs(Steady::time_point since) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - since).count());
}

// A wall-clock upper bound is asked of the fastest of a few tries: a loaded
// machine may hold up one, a wait for the wrong deadline shows on each.
template <class Try>
long Fastest(long bound, Try once) {
    // Up to five tries, stopping at the first that comes in under `bound`; the result is the
    // smallest seen.
    long best = once();
    for (int tries = 1; best >= bound && tries < 5; ++tries) best = std::min(best, once());
    return best;
}

// User plus system CPU time of the whole process, in seconds.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class RealLoop : public ::testing::Test {
protected:
    void SetUp() override { MessageLoop::Reset(); }
    void TearDown() override { MessageLoop::Reset(); }
};

TEST_F(RealLoop, TimerFiresAfterItsIntervalWithoutSpinning) {
    MessageLoop& loop = MessageLoop::Current();
    ASSERT_EQ(loop.Virtual(), nullptr);
    EXPECT_LT(Fastest(500, [&] {
        Timer t;
        // The tick sets the interval to 0, and that value is the flag that ends the pump loop
        // below.
        t.OnTick = [&] { t.SetInterval(0); };
        const auto start = Steady::now();
        const double cpu0 = CpuSeconds();
        t.SetInterval(30);
        t.SetEnabled(true);
        int pumps = 0;
        while (t.Interval() != 0) {
            loop.DoEvents();
            ++pumps;
        }
        const long elapsed = ElapsedMs(start);
        EXPECT_GE(elapsed, 29);  // whole milliseconds on both sides
        EXPECT_LE(pumps, 3) << "an idle pump blocks until the deadline";
        // Under 20 ms of CPU for a 30 ms wait shows the pump blocked instead of spinning.
        EXPECT_LT(CpuSeconds() - cpu0, 0.02);
        return elapsed;
    }), 500);
}

TEST_F(RealLoop, IdlePumpWithoutDeadlineBlocksAtMostTheCap) {
    MessageLoop& loop = MessageLoop::Current();
    EXPECT_LT(Fastest(1000, [&] {
        const auto start = Steady::now();
        EXPECT_FALSE(loop.DoEvents());
        const long elapsed = ElapsedMs(start);
        // With no deadline, the idle pump blocks for about kMaxIdleBlockMs; one ms is allowed for
        // truncation.
        EXPECT_GE(elapsed, MessageLoop::kMaxIdleBlockMs - 1);
        return elapsed;
    }), 1000);
}

TEST_F(RealLoop, PostedTaskRunsWithoutBlocking) {
    MessageLoop& loop = MessageLoop::Current();
    // Gives the loop a deadline 2 s away, so a posted task that did not wake the loop would wait
    // that long.
    loop.PostDelayed(2000, [] {});
    EXPECT_LT(Fastest(20, [&] {
        bool ran = false;
        loop.Post([&] { ran = true; });
        const auto start = Steady::now();
        EXPECT_TRUE(loop.DoEvents());
        EXPECT_TRUE(ran);
        return ElapsedMs(start);
    }), 20);
}

TEST_F(RealLoop, DescriptorWakesAnIdlePumpBeforeTheNextDeadline) {
    MessageLoop& loop = MessageLoop::Current();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string got;
    const uint64_t watch = loop.WatchFd(fds[0], [&] {
        char buf[8];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<size_t>(n));
    });
    loop.PostDelayed(2000, [] {});  // the only deadline is far away
    EXPECT_LT(Fastest(500, [&] {
        got.clear();
        const auto start = Steady::now();  // before the child starts its 30 ms
        // The forked child writes "ok" after 30 ms; only the pipe, not the far deadline, can wake
        // the parent's pump. The 1500 ms check ends the loop even if nothing comes.
        const pid_t child = fork();
        if (child == 0) {
            usleep(30 * 1000);
            _exit(write(fds[1], "ok", 2) == 2 ? 0 : 1);
        }
        EXPECT_GE(child, 0);
        while (child > 0 && got.size() < 2 && ElapsedMs(start) < 1500) loop.DoEvents();
        const long elapsed = ElapsedMs(start);
        int status = 0;
        if (child > 0) waitpid(child, &status, 0);
        EXPECT_EQ(got, "ok");
        EXPECT_GE(elapsed, 29);
        return elapsed;
    }), 500);
    loop.Unwatch(watch);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(RealLoop, HungUpDescriptorIsReportedAndClosedOneIsDropped) {
    MessageLoop& loop = MessageLoop::Current();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int hangups = 0;
    uint64_t watch = 0;
    watch = loop.WatchFd(fds[0], [&] {
        char c;
        // A read of 0 bytes means the write end was closed; the handler unwatches itself from
        // inside its own call.
        if (read(fds[0], &c, 1) == 0) {
            ++hangups;
            loop.Unwatch(watch);
        }
    });
    close(fds[1]);
    EXPECT_TRUE(loop.DoEvents());
    EXPECT_EQ(hangups, 1);
    close(fds[0]);

    int other[2];
    ASSERT_EQ(pipe(other), 0);
    const int readEnd = other[0];
    close(other[1]);
    int calls = 0;
    loop.WatchFd(readEnd, [&] { ++calls; });
    // Closed without Unwatch: the handler runs once, then the loop drops the descriptor, and the
    // next pump blocks for the cap and returns false.
    close(readEnd);  // closed without Unwatch
    EXPECT_TRUE(loop.DoEvents());
    EXPECT_EQ(calls, 1);
    const auto start = Steady::now();
    EXPECT_FALSE(loop.DoEvents()) << "the dead descriptor no longer wakes the loop";
    EXPECT_EQ(calls, 1);
    EXPECT_GE(ElapsedMs(start), MessageLoop::kMaxIdleBlockMs - 1);
}

}  // namespace
}  // namespace plat
