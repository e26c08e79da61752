#pragma once
// The instrument driver's control must be creatable on a fresh machine without
// a manual step: at start the program registers the driver library that lies
// beside it unless the control's ProgID names that library already
// (plat::EnsureServerRegistered).

#include <iosfwd>
#include <string>

#include "platform/com/com.h"

namespace editor {

// The driver library's file name.
inline constexpr const char* kDriverLibrary = "liborvikPelmo2VTI.so";

// Registers `folder` + kDriverLibrary when needed. Never throws (a stall of
// the loop aside).
plat::ServerRegistration EnsureDriverRegistered(const std::string& folder);

// EnsureDriverRegistered at the program's start: a registry file that cannot
// take the registration (the driver is then used for this start only) or
// cannot be read is told on `err` in one line. False when it cannot be read:
// the program ends.
bool RegisterDriverAtStart(const std::string& folder, std::ostream& err);

}  // namespace editor
