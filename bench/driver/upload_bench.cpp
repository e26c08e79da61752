// Times one full R-curve upload (LoadMakeParameters) against a pseudo-terminal
// on the real clock: wall time of each step against the protocol's fixed
// delays, and the CPU time the waits cost. A responder on the master side,
// run from the same message loop, answers "[VER]".

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_args.h"
#include "driver/x_vti_control.h"
#include "platform/com/registry.h"
#include "platform/loop/message_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

// Converts a duration to fractional milliseconds; for example, 1500 microseconds gives 1.5.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Returns the user plus system CPU time of the whole process in milliseconds. For example, tv_sec
// 2 and tv_usec 500000 give 2500. The difference of two readings is what the waits in the upload
// cost.
double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// A command the responder saw, with the time it saw it; the step table measures the gaps between
// these times.
struct Received {
    Clock::time_point time;
    std::string command;
};

}  // namespace

constexpr const char* kUsage =
    "usage: bench_driver_upload\n"
    "Times one full R-curve upload against a pseudo-terminal.\n";

int main(int argc, char** argv) {
    (void)bench::Counts(argc, argv, kUsage, 0);
    int master = -1, slave = -1;
    char slaveName[256] = {0};
    if (openpty(&master, &slave, slaveName, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    // The master end is non-blocking, so the read loop in the watch callback stops once the bytes
    // are drained instead of stalling the message loop.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    // A registry of its own: port 1 is the pseudo-terminal, configured for "Pelmo2".
    std::string dir = (std::filesystem::temp_directory_path() / "orvik-bench-upload-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so dir then holds the name of the folder it created,
    // which remove_all deletes at the end.
    if (!::mkdtemp(dir.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    plat::Registry::UseFile(dir + "/registry.reg");
    auto& reg = plat::Registry::Instance();
    // COM1 names the slave end's path, so the driver opens the pseudo-terminal as if it were a
    // serial port.
    reg.WriteValue(plat::Hive::LocalMachine, "Software\\Velam\\Orvik\\SerialPorts", "COM1", slaveName);
    reg.WriteValue(plat::Hive::LocalMachine, "Software\\Velam\\Orvik\\InstrumentLink\\Pelmo2", "Port", "1");

    std::vector<Received> received;
    std::string pending;
    plat::MessageLoop& loop = plat::MessageLoop::Current();
    uint64_t watch = loop.WatchFd(master, [&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(master, buf, sizeof buf)) > 0) pending.append(buf, static_cast<size_t>(n));
        // Each ']' closes the command that starts at the nearest '[' before it. Text before that
        // '[' is dropped with it, and a ']' with no '[' only discards what precedes it. For
        // example, "xx[VER]yy" yields "[VER]" and leaves "yy". A command without its ']' stays in
        // pending until later reads complete it.
        for (size_t close; (close = pending.find(']')) != std::string::npos;) {
            size_t open = pending.rfind('[', close);
            if (open != std::string::npos) {
                std::string cmd = pending.substr(open, close - open + 1);
                received.push_back({Clock::now(), cmd});
                if (cmd == "[VER]") {
                    const char reply[] = "Pelmo Q5 Version 2.10\r\n";
                    // sizeof reply - 1 leaves out the terminating null.
                    if (write(master, reply, sizeof reply - 1) < 0) std::perror("write");
                }
            }
            pending.erase(0, close + 1);
        }
    });

    int errors = 0;
    auto control = std::make_shared<drv::XVTIControl>();
    // Every event counts as an error. -1 is printed when EventError finds no error in the
    // parameters.
    drv::ConnectControlEvents(control, [&](const std::string& name, std::vector<plat::Variant>& params) {
        auto e = drv::EventError(params);
        std::printf("event %s: %d\n", name.c_str(), e ? static_cast<int>(e->ErrorNumber()) : -1);
        ++errors;
    });
    control->InitVTI();
    control->SetUploadCancel(false);
    control->EndRemote();
    control->StartRemote();

    drv::KeyedCollection curve;
    // 51 R values, from 0.50 at i = 0 to 1.00 at i = 50 in steps of 0.01.
    for (int i = 0; i <= 50; ++i) (void)curve.Add(plat::Variant(0.5 + i * 0.01));

    // Only the upload call lies between these readings, so setup and teardown are not timed.
    const double cpu0 = CpuMs();
    const Clock::time_point t0 = Clock::now();
    control->LoadMakeParameters(1, "BENCH", 3000, 3500, 1000, &curve);
    const Clock::time_point t1 = Clock::now();
    const double cpu = CpuMs() - cpu0;

    control->ResetInstrument();
    control->EndRemote();
    loop.Unwatch(watch);
    close(master);
    close(slave);
    std::filesystem::remove_all(dir);

    const double wall = Ms(t1 - t0);
    std::printf("commands received:");
    // Commands are cut to 12 characters, so the long curve command prints as short as the others.
    for (const auto& r : received) std::printf(" %s", r.command.substr(0, 12).c_str());
    std::printf("\n");
    // The step table reads received[0] to received[3], so fewer than four commands must stop here.
    if (errors || received.size() < 4) {
        std::printf("upload failed (%d events, %zu commands)\n", errors, received.size());
        return 1;
    }
    // Steps between the writes seen by the responder, against their fixed delays.
    struct Step {
        const char* what;
        double measured, expected;
    };
    // Each expected value is the sum of the delays its label names; for example, RCURVE to [VER]
    // is 10000 + 3000 = 13000.
    const Step steps[] = {
        {"start -> [VER]          (3000 before)", Ms(received[0].time - t0), 3000},
        {"[VER] -> RCURVE         (3000 after + 3000 before)", Ms(received[1].time - received[0].time), 6000},
        {"RCURVE -> [VER]         (10000 after + 3000 before)", Ms(received[2].time - received[1].time), 13000},
        {"[VER] -> [IRAC]         (3000 after + 3000 before)", Ms(received[3].time - received[2].time), 6000},
        {"[IRAC] -> end           (3000 after)", Ms(t1 - received[3].time), 3000},
    };
    // The deviation is a percentage of the expected value; a measured 3030 against 3000 prints
    // +1.00 %.
    for (const Step& s : steps)
        std::printf("%-52s %9.1f ms  expected %7.0f  (%+.2f %%)\n", s.what, s.measured, s.expected,
                    100.0 * (s.measured - s.expected) / s.expected);
    // This is the sum of the expected column: 3000 + 6000 + 13000 + 6000 + 3000 = 31000.
    const double delays = 31000;
    std::printf("whole upload                                       %9.1f ms  delays     %5.0f  (%+.2f %%)\n", wall,
                delays, 100.0 * (wall - delays) / delays);
    // CPU time as a share of wall time; 31 ms over a 31000 ms upload prints 0.100 %.
    std::printf("CPU time                                           %9.1f ms  = %.3f %% of one core\n", cpu,
                100.0 * cpu / wall);
    return 0;
}
