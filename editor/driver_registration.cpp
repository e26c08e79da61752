/*
 * Registers the driver library in the program's folder under the driver control's ProgID when
 * needed. At start, any problem with that is reported as one line on the given stream.
 */
#include "editor/driver_registration.h"

#include <ostream>

#include "driver/vti_interface.h"
#include "platform/com/fs.h"

namespace editor {

plat::ServerRegistration EnsureDriverRegistered(const std::string& folder) {
    return plat::EnsureServerRegistered(drv::kXVTIControlProgId, plat::fs::Join(folder, kDriverLibrary));
}

bool RegisterDriverAtStart(const std::string& folder, std::ostream& err) {
    const plat::ServerRegistration registration = EnsureDriverRegistered(folder);
    if (registration.problem.empty()) return true;
    err << "Tamblin: " << registration.problem << '.';
    if (registration.heldHere) err << " The driver beside the program is used for this start only.";
    err << '\n';
    // Only an unreadable registry file stops the start; any other problem is told and then passed
    // over.
    return !registration.unreadable;
}

}  // namespace editor
