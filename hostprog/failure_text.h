#pragma once
// The text of the failure being handled, for a message to the operator, and
// the full stop every message ends with.

#include <string>

#include "host/error_service.h"

namespace hostprog {

using host::FailureText;

// The text ending as a sentence does: a full stop added unless it ends with
// one (or with "!" or "?"); trailing blanks dropped.
std::string FullStop(std::string text);

}  // namespace hostprog
