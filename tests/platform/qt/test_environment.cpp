// What every renderer test process and drawing program needs before Qt
// starts: its own runtime folder (never a fixed global one; a test program's
// main keeps the same one), and the sanitizer told about memory that
// fontconfig keeps for the life of the process.
#include "tests/support/private_runtime_folder.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

const test_support::PrivateRuntimeFolder kRuntimeFolder;

}  // namespace
