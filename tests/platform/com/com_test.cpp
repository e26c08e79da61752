/*
 * Exercises the object layer end to end against a test server library. Registering a server writes
 * InprocServer32 entries into a registry file. Creating by ProgID matches names ignoring case,
 * loads the recorded library and asks it for the class. Failures surface as ComError with readable
 * messages. The fixture points the process-wide Registry singleton at a fresh temporary file for
 * each test, the served namespace drives the server-side export helpers directly, and a global
 * environment gives the whole program a private default registry path.
 */
#include "platform/com/com.h"

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/com/fs.h"
#include "platform/com/registry.h"
#include "tests/platform/com/server/test_server.h"
#include "tests/support/temp_dir.h"

using comtest::ITestControl;
using plat::ComError;

namespace {

// An empty Object subclass that is no ITestControl: a cast to ITestControl fails on it, and
// dynamic_pointer_cast<Local> picks out objects made by in-process factories.
class Local : public plat::Object {};

// Resolves links and relative parts so a path can be compared with what registration records. If
// realpath fails, for example on a missing file, the input comes back unchanged, and free on a
// null result does nothing.
std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    std::string out = real ? real : path;
    ::free(real);
    return out;
}

// Each test registers into its own registry file.
class ComTest : public ::testing::Test {
protected:
    // Each test gets registry.reg in its own TempDir, so entries written by one test never reach
    // the next.
    void SetUp() override { plat::Registry::UseFile(dir_.File("registry.reg")); }
    // Points the singleton at a name no test writes, so this test's file stops being the process
    // registry once the test ends.
    void TearDown() override { plat::Registry::UseFile(dir_.File("gone.reg")); }

    // Always the singleton, which the free functions under test also read and write.
    plat::Registry& Reg() { return plat::Registry::Instance(); }

    // Runs fn and returns the message of the ComError it throws. If nothing is thrown, the test is
    // marked failed and an empty string comes back, so find() checks on the result fail too. Other
    // exception types are not caught.
    template <class Fn>
    std::string ErrorOf(Fn fn) {
        try {
            fn();
        } catch (const ComError& e) {
            return e.what();
        }
        ADD_FAILURE() << "no ComError";
        return {};
    }

    test_support::TempDir dir_;
};

TEST_F(ComTest, RegisteredServerIsLoadedAndCreatesItsClassByProgIdInAnyCase) {
    plat::RegisterServer(ORVIK_COM_TEST_SERVER);

    // Registration stores the library's resolved path as the unnamed value of the ProgID's
    // InprocServer32 key.
    EXPECT_EQ(Reg().ReadValue(plat::Hive::ClassesRoot, "OrvikComTest.TestControl\\InprocServer32", ""),
              RealPath(ORVIK_COM_TEST_SERVER));
    std::string file;
    ASSERT_TRUE(plat::fs::ReadFile(Reg().FilePath(), file));
    // In the raw file, the key's section header is followed by @=, the form an unnamed value
    // takes.
    EXPECT_NE(file.find("[HKEY_CLASSES_ROOT\\OrvikComTest.TestControl\\InprocServer32]\n@=\""), std::string::npos);

    // The server compares names exactly; it is handed the spelling it recorded.
    auto control = plat::CreateObjectAs<ITestControl>("orvikcomtest.TESTCONTROL");
    // Creation by an all-different spelling still succeeded, so the lookup ignored case before
    // handing a name to the server.
    ASSERT_TRUE(control);
    EXPECT_EQ(control->FiredCount(), 0);
    // Comparing a second creation with control checks that it does not hand back the same
    // instance.
    EXPECT_NE(plat::CreateObject(comtest::kControlProgId), control) << "each creation gives a new object";

    // The server yields an ITestControl, so asking for Local fails the cast and throws rather than
    // returning null.
    EXPECT_THROW(plat::CreateObjectAs<Local>(comtest::kControlProgId), ComError);
}

TEST_F(ComTest, EventReachesTheSinkAndTheControlOutlivesAHandlerThatReleasesIt) {
    plat::RegisterServer(ORVIK_COM_TEST_SERVER);
    auto control = plat::CreateObjectAs<ITestControl>(comtest::kControlProgId);
    // The weak_ptr shows whether any strong reference remains after the handler drops control. raw
    // keeps a way to call the object without owning it.
    std::weak_ptr<ITestControl> watch = control;
    ITestControl* raw = control.get();

    std::vector<std::string> seen;
    // The sink gets the event name and a mutable parameter list. Here the list holds two entries
    // and the sink removes one.
    control->SetEventSink([&](const std::string& name, std::vector<plat::Variant>& params) {
        seen.push_back(name);
        EXPECT_EQ(params.size(), 2u);
        params.pop_back();  // by-reference arguments come back to the control
    });
    // Fire returns the list as the sink left it: 2 entries in, 1 popped, so 1 comes back.
    EXPECT_EQ(control->Fire("Ping").size(), 1u);
    EXPECT_EQ(control->FiredCount(), 1);

    // The handler drops the last outside reference and replaces the sink it runs in.
    auto releasingSink = [&](const std::string& name, std::vector<plat::Variant>&) {
        seen.push_back(name);
        // This drops the test's only strong reference while the event is still running, so the
        // firing path must hold its own reference until it returns, or the object would die under
        // the handler.
        control.reset();
        EXPECT_FALSE(watch.expired()) << "kept alive while its event runs";
        // Replacing the sink from inside itself must not destroy the lambda that is executing. The
        // push_back that follows proves the handler ran on to its end.
        raw->SetEventSink(nullptr);
        seen.push_back("still running");
    };
    control->SetEventSink(releasingSink);
    // Called through raw because the handler resets control during the call.
    raw->Fire("CommunicationError");
    EXPECT_TRUE(watch.expired()) << "released once the event is over";
    EXPECT_EQ(seen, (std::vector<std::string>{"Ping", "CommunicationError", "still running"}));

    // A member that goes on after its event holds the control itself.
    control = plat::CreateObjectAs<ITestControl>(comtest::kControlProgId);
    watch = control;
    raw = control.get();
    control->SetEventSink(releasingSink);
    raw->FireThenCount("Done");
    // The object is gone only after FireThenCount returned, so its work after the event ran on a
    // reference it held itself.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(seen.back(), "still running");

    // A control not held by a shared_ptr still delivers its events.
    struct Bare : ITestControl {
        std::vector<plat::Variant> Fire(const std::string& n) override { return RaiseEvent(n, {}); }
        void FireThenCount(const std::string&) override {}
        int FiredCount() const override { return 0; }
    } bare;
    bare.SetEventSink([&](const std::string& name, std::vector<plat::Variant>&) { seen.push_back(name); });
    bare.Fire("Bare");
    EXPECT_EQ(seen.back(), "Bare");
}

TEST_F(ComTest, ClassRegisteredInProcessComesBeforeTheServerUntilUnregistered) {
    plat::RegisterServer(ORVIK_COM_TEST_SERVER);
    // The factory is registered under another case spelling. Creating by kControlProgId finds it
    // and prefers it to the library registered just before.
    plat::RegisterClass("ORVIKCOMTEST.TestControl", [] { return std::make_shared<Local>(); });
    EXPECT_TRUE(std::dynamic_pointer_cast<Local>(plat::CreateObject(comtest::kControlProgId)));
    // A third spelling removes it, after which creation falls back to the server library.
    plat::UnregisterClass("orvikcomtest.testcontrol");
    EXPECT_TRUE(plat::CreateObjectAs<ITestControl>(comtest::kControlProgId));

    // A factory that returns null is an error whose message names the ProgID in quotes, not a null
    // result.
    plat::RegisterClass("Test.Null", [] { return plat::ObjectPtr(); });
    EXPECT_NE(ErrorOf([] { plat::CreateObject("Test.Null"); }).find("\"Test.Null\""), std::string::npos);
    plat::UnregisterClass("Test.Null");
    // A null factory is refused when it is registered.
    EXPECT_THROW(plat::RegisterClass("Test.NoFactory", nullptr), ComError);
}

TEST_F(ComTest, BadRegistrationsGiveClearErrors) {
    EXPECT_EQ(ErrorOf([] { plat::CreateObject("Nobody.Here"); }), "The class \"Nobody.Here\" is not registered");

    // A registry entry that points at a file which is no library.
    std::string notLib = dir_.File("notalib.so");
    ASSERT_TRUE(plat::fs::WriteFileAtomic(notLib, "plain text\n"));
    // The entry is written straight into the registry without RegisterServer, so creation tries to
    // load a text file as a library.
    Reg().WriteValue(plat::Hive::ClassesRoot, "Test.Text\\InprocServer32", "", notLib);
    std::string err = ErrorOf([] { plat::CreateObject("Test.Text"); });
    EXPECT_NE(err.find("\"" + notLib + "\""), std::string::npos) << err;
    EXPECT_NE(err.find("cannot be loaded: "), std::string::npos) << err;
    // find and rfind differ only if the name occurs twice: once in the quoted path and once in the
    // loader's own reason.
    EXPECT_NE(err.find("notalib.so"), err.rfind("notalib.so")) << "includes the loader's reason: " << err;

    // This library registers, but creating from it fails on the missing DllGetClassObject.
    // Unregistering it also throws, with a message naming DllUnregisterServer.
    plat::RegisterServer(ORVIK_COM_TEST_NOEXPORT);
    err = ErrorOf([] { plat::CreateObject("OrvikComTest.NoExport"); });
    EXPECT_NE(err.find("does not export DllGetClassObject"), std::string::npos) << err;
    EXPECT_NE(ErrorOf([] { plat::UnregisterServer(ORVIK_COM_TEST_NOEXPORT); }).find("DllUnregisterServer"),
              std::string::npos);

    plat::RegisterServer(ORVIK_COM_TEST_SERVER);
    // The library loads, but it does not list this ProgID among its classes.
    err = ErrorOf([] { plat::CreateObject(comtest::kUnservedProgId); });
    EXPECT_NE(err.find("does not serve the class \"OrvikComTest.Unserved\""), std::string::npos) << err;

    // Registering a file that does not exist throws, and the message names the file.
    err = ErrorOf([this] { plat::RegisterServer(dir_.File("missing.so")); });
    EXPECT_NE(err.find("missing.so"), std::string::npos) << err;
}

TEST_F(ComTest, EachServerRecordsItsOwnPathWhateverWasLoadedBefore) {
    // Both servers hand in "&DllRegisterServer": each must resolve to its own,
    // and neither server's exports may reach the process's global scope.
    plat::RegisterServer(ORVIK_COM_TEST_NOEXPORT);
    plat::RegisterServer(ORVIK_COM_TEST_SERVER);
    // Registering NoExport again after the test server checks that each symbol lookup resolves in
    // the library just opened, not in one loaded earlier that has a symbol of the same name.
    plat::RegisterServer(ORVIK_COM_TEST_NOEXPORT);
    EXPECT_EQ(Reg().ReadValue(plat::Hive::ClassesRoot, "OrvikComTest.NoExport\\InprocServer32", ""),
              RealPath(ORVIK_COM_TEST_NOEXPORT));
    EXPECT_EQ(Reg().ReadValue(plat::Hive::ClassesRoot, "OrvikComTest.TestControl\\InprocServer32", ""),
              RealPath(ORVIK_COM_TEST_SERVER));
    EXPECT_TRUE(plat::CreateObjectAs<ITestControl>(comtest::kControlProgId));
    // RTLD_DEFAULT searches the global scope, so null results show that neither server's symbols
    // were made global.
    EXPECT_EQ(::dlsym(RTLD_DEFAULT, "DllRegisterServer"), nullptr) << "servers are loaded RTLD_LOCAL";
    EXPECT_EQ(::dlsym(RTLD_DEFAULT, "DllGetClassObject"), nullptr);
}

// The shared bodies of the four exports, called as a server's exports call them.
namespace served {
// The count Live reports to ServerCanUnloadNow. A negative value makes Live throw instead.
int64_t live = 0;
// When set, Classes throws, so the failure paths of registering and unregistering can be driven.
bool failList = false;
// Three classes: one creates Local, one's factory yields null and one's factory throws.
plat::ServedClasses Classes() {
    if (failList) throw std::runtime_error("list failed");
    return {{"Srv.Plain", [] { return plat::ObjectPtr(std::make_shared<Local>()); }},
            {"Srv.Null", [] { return plat::ObjectPtr(); }},
            {"Srv.Throws", []() -> plat::ObjectPtr { throw std::runtime_error("no"); }}};
}
// The tests below set live to 0, 2 and -1.
int64_t Live() {
    if (live < 0) throw std::runtime_error("count failed");
    return live;
}
}  // namespace served

TEST_F(ComTest, ServerExportsCreateByProgIdInAnyCaseAndTurnFailuresIntoCodes) {
    plat::ObjectPtr obj;
    // srv.PLAIN matches Srv.Plain, and the created object is written through the out pointer.
    EXPECT_EQ(plat::ServerGetClassObject(served::Classes, "srv.PLAIN", &obj), plat::kServerOk);
    EXPECT_TRUE(std::dynamic_pointer_cast<Local>(obj));
    // A null result, a throwing factory, an unknown name and an empty name all map to
    // kServerClassNotAvailable, and each leaves the output empty.
    for (const char* id : {"Srv.Null", "Srv.Throws", "Srv.Unknown", ""}) {
        plat::ObjectPtr none;
        EXPECT_EQ(plat::ServerGetClassObject(served::Classes, id, &none), plat::kServerClassNotAvailable) << id;
        EXPECT_FALSE(none) << id;
    }
    // A null ProgID and a null output pointer are refused with the same code.
    EXPECT_EQ(plat::ServerGetClassObject(served::Classes, nullptr, &obj), plat::kServerClassNotAvailable);
    EXPECT_EQ(plat::ServerGetClassObject(served::Classes, "Srv.Plain", nullptr), plat::kServerClassNotAvailable);

    // 0 live objects allow unloading, 2 do not, and -1 makes Live throw. A throw is reported as
    // kServerFalse, the same as objects still alive.
    served::live = 0;
    EXPECT_EQ(plat::ServerCanUnloadNow(served::Live), plat::kServerOk);
    served::live = 2;
    EXPECT_EQ(plat::ServerCanUnloadNow(served::Live), plat::kServerFalse);
    served::live = -1;
    EXPECT_EQ(plat::ServerCanUnloadNow(served::Live), plat::kServerFalse) << "a failed count never allows unloading";
}

TEST_F(ComTest, ServerExportsRegisterEveryClassWithTheModuleOfTheAnchor) {
    // The address of a static in this program names the module to record. The test binary holds
    // it, so each class's path must be the program's own executable.
    static const char anchor = 0;
    served::failList = false;
    ASSERT_EQ(plat::ServerRegister(served::Classes, &anchor), plat::kServerOk);
    for (const char* id : {"Srv.Plain", "Srv.Null", "Srv.Throws"})
        EXPECT_EQ(Reg().ReadValue(plat::Hive::ClassesRoot, std::string(id) + "\\InprocServer32", ""),
                  RealPath("/proc/self/exe"))
            << id;
    // With the class list throwing, both helpers return kServerRegistrationFailed instead of
    // letting the exception escape.
    served::failList = true;
    EXPECT_EQ(plat::ServerUnregister(served::Classes), plat::kServerRegistrationFailed);
    EXPECT_EQ(plat::ServerRegister(served::Classes, &anchor), plat::kServerRegistrationFailed);
    served::failList = false;
    EXPECT_EQ(plat::ServerUnregister(served::Classes), plat::kServerOk);
    // Unregistering removes the whole ProgID key, not just its InprocServer32 subkey.
    EXPECT_FALSE(Reg().KeyExists(plat::Hive::ClassesRoot, "Srv.Plain"));
}

TEST_F(ComTest, UnregisteringAServerRemovesItsClasses) {
    plat::RegisterServer(ORVIK_COM_TEST_SERVER);
    plat::UnregisterServer(ORVIK_COM_TEST_SERVER);
    // After unregistering, the ProgID key is gone and creation throws.
    EXPECT_FALSE(Reg().KeyExists(plat::Hive::ClassesRoot, comtest::kControlProgId));
    EXPECT_THROW(plat::CreateObject(comtest::kControlProgId), ComError);
}

// A registry file that cannot be written (read-only, full disk) leaves the
// server registered for this process alone, and said so once.
TEST_F(ComTest, AServerTheRegistryCannotTakeIsHeldForThisProcess) {
    // Writing an unrelated value first makes sure the file exists with content, so its bytes can
    // be compared afterwards.
    Reg().WriteValue(plat::Hive::LocalMachine, "Other", "", "kept");
    ASSERT_TRUE(plat::fs::SetReadOnly(Reg().FilePath(), true));
    std::string before, after;
    plat::fs::ReadFile(Reg().FilePath(), before);
    // With the file read-only, the server is kept in process memory. found and heldHere are true,
    // and problem carries the write error.
    auto first = plat::EnsureServerRegistered(comtest::kControlProgId, ORVIK_COM_TEST_SERVER);
    EXPECT_TRUE(first.found && first.heldHere && !first.unreadable);
    EXPECT_EQ(first.problem, "The registry file \"" + Reg().FilePath() + "\" cannot be written: Permission denied");
    EXPECT_TRUE(plat::ServersHeldHere());
    // Creation is served from the in-process entry.
    EXPECT_NE(plat::CreateObjectAs<ITestControl>(comtest::kControlProgId), nullptr);
    // The second call finds the held entry and reports no problem, so the write error is reported
    // only on the first call.
    auto again = plat::EnsureServerRegistered(comtest::kControlProgId, ORVIK_COM_TEST_SERVER);
    EXPECT_TRUE(again.found && again.problem.empty());
    plat::fs::ReadFile(Reg().FilePath(), after);
    // The file is byte-for-byte what it was before either call.
    EXPECT_EQ(after, before);
    plat::ForgetServersHeldHere();
    EXPECT_FALSE(plat::ServersHeldHere());
    // Once the held entries are forgotten, creation fails, because the file never received the
    // class.
    EXPECT_THROW(plat::CreateObject(comtest::kControlProgId), ComError);

    ASSERT_EQ(::unlink(Reg().FilePath().c_str()), 0);
    // With a FIFO at the registry path, the call reports the file as unreadable, neither finds nor
    // holds the server, and returns rather than waiting on the FIFO.
    ASSERT_EQ(::mkfifo(Reg().FilePath().c_str(), 0600), 0);
    auto fifo = plat::EnsureServerRegistered(comtest::kControlProgId, ORVIK_COM_TEST_SERVER);
    EXPECT_TRUE(!fifo.found && fifo.unreadable && !plat::ServersHeldHere());
    EXPECT_EQ(fifo.problem, "The registry file \"" + Reg().FilePath() + "\" is not a regular file (a FIFO)");
}

TEST_F(ComTest, CorruptRegistryIsReportedAsComErrorOnCreation) {
    // Overwriting the file outside Registry leaves unparsable content. The parse error reaches
    // CreateObject's caller as a ComError that mentions the line.
    std::ofstream(Reg().FilePath()) << "not a registry\n";
    EXPECT_NE(ErrorOf([] { plat::CreateObject("Any.Thing"); }).find("line 1"), std::string::npos);
}

TEST(ModulePath, NamesTheProgramForItsOwnCode) {
    static const int anchor = 0;
    // ModulePath maps an address to the file of the module containing it, so a static in this
    // program maps to the program itself.
    EXPECT_EQ(plat::ModulePath(&anchor), RealPath("/proc/self/exe"));
}

}  // namespace

namespace {
// No test of this program may reach the user's own registry file.
struct PrivateRegistry : ::testing::Environment {
    // Runs once before any test. mkdtemp replaces the XXXXXX in the buffer it is given, which is
    // why dir.data() is passed and dir then holds the real name. If mkdtemp fails, the variable is
    // left as it was.
    void SetUp() override {
        std::string dir = (std::filesystem::temp_directory_path() / "orvik-com-env-XXXXXX").string();
        if (::mkdtemp(dir.data())) ::setenv("ORVIK_REGISTRY_FILE", (dir + "/registry.reg").c_str(), 1);
        // Re-points the singleton at DefaultFilePath, which now reads the variable set above.
        plat::Registry::UseFile(plat::Registry::DefaultFilePath());
        dir_ = dir;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing at exit.
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
};
// gtest takes ownership of the environment. The pointer is kept only so that registration runs
// during static initialisation, before main.
[[maybe_unused]] auto* const kPrivateRegistry = ::testing::AddGlobalTestEnvironment(new PrivateRegistry);
}  // namespace
