/*
 * Registers the plug-in library beside this program in a scratch registry file, then creates and
 * initialises its plug-in object. Destruction drops the object before unregistering the library.
 */
#include "bench/render/shipped_plug_in.h"

#include "platform/com/com.h"
#include "platform/com/registry.h"

namespace {
const char kAnchor = 0;
}  // namespace

ShippedPlugIn::ShippedPlugIn()
    : library_(std::filesystem::path(plat::ModulePath(&kAnchor)).parent_path() / "liborvikPelmo2.so") {
    plat::Registry::UseFile(scratch_.File("registry.reg"));
    plat::RegisterServer(library_.string());
    plugIn_ = plat::CreateObjectAs<host::IPlugIn>("OrvikPelmo2.CPelmo2Plugin");
    plugIn_->Initialize(nullptr);
}

ShippedPlugIn::~ShippedPlugIn() {
    plugIn_.reset();
    // A failed unregistration is swallowed, since an exception leaving a destructor would end the
    // program.
    try {
        plat::UnregisterServer(library_.string());
    } catch (...) {
    }
}
