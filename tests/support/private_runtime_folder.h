#pragma once
// A runtime folder ($XDG_RUNTIME_DIR) of the process's own, made 0700 as Qt
// wants it and removed with the object: nothing a test starts meets the
// user's (a trace viewer's socket, Qt's, a one-copy lock). A process that
// inherits one from the process that made it (a death test run anew) uses it
// and leaves it to its maker, so a child that dies leaves nothing behind.
// Without $ORVIK_REGISTRY_FILE (a test program run by hand, not by ctest's
// preset) the registry stand-in is a file of that folder, not the user's.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() {
        const char* made = ::getenv(kMadeVariable);
        const char* runtime = ::getenv("XDG_RUNTIME_DIR");
        if (made && runtime && std::string(made) == runtime) return;
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / "orvik-runtime-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        path_ = pattern;
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
        ::setenv(kMadeVariable, path_.c_str(), 1);
        ::setenv("ORVIK_REGISTRY_FILE", (path_ + "/registry.reg").c_str(), 0);
    }
    ~PrivateRuntimeFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    static constexpr const char* kMadeVariable = "ORVIK_TEST_RUNTIME_DIR";
    std::string path_;
};

}  // namespace test_support
