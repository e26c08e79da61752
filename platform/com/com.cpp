/*
 * Creates objects by ProgID. CreateObject tries factories registered in this process first, then
 * registrations held for this process alone, then the unnamed value of "<ProgID>\InprocServer32"
 * in the registry file; the library it names is loaded once and asked through its
 * DllGetClassObject. All lookup tables live in one process-wide Classes, guarded by its mutex.
 * EnsureServerRegistered runs a library's DllRegisterServer with tRefusedWrite set.
 * RecordServerProgIds, called back from inside that library, then turns a refused registry write
 * into a held registration instead of a failure. The Server* functions are the bodies of a
 * library's exports and turn every exception into a result code.
 */
#include "platform/com/com.h"

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/com/fs.h"
#include "platform/com/registry.h"
#include "platform/values/pass_over.h"
#include "platform/values/text.h"

namespace plat {
namespace {

// The text is only wrapped in double quotes for messages, with no escaping.
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Every access takes `mutex`, and calls into libraries or factories are made after it is released.
// std::mutex is not recursive, so a library calling back into these functions while the lock is
// held would block forever.
struct Classes {
    std::mutex mutex;
    std::map<std::string, ClassFactory> factories;  // by lower-case ProgID
    std::map<std::string, void*> libraries;         // by path as registered; never unloaded
    // Registered for this process alone, the registry file refusing them: by
    // lower-case ProgID, the ProgID as its server gave it and the library's path.
    std::map<std::string, std::pair<std::string, std::string>> held;
};

Classes& TheClasses() {
    // As a function-local static, it is built on first call, whatever the order in which the
    // program's and the libraries' static objects are initialised.
    static Classes classes;
    return classes;
}

// Set while EnsureServerRegistered has a server register itself: a registry
// write that fails then holds the ProgIDs for this process and leaves its
// reason here, instead of failing the server's registration without one.
thread_local std::string* tRefusedWrite = nullptr;

// The registration held for this process: {ProgID as given, path}, or empty ones.
std::pair<std::string, std::string> HeldServer(std::string_view progId) {
    Classes& classes = TheClasses();
    std::lock_guard lock(classes.mutex);
    // Lookups go by the lower-case ProgID, so "Foo.Bar" and "foo.bar" find the same entry.
    auto it = classes.held.find(ToLower(progId));
    return it == classes.held.end() ? std::pair<std::string, std::string>() : it->second;
}

// Example: "Foo.Bar" gives the key "Foo.Bar\InprocServer32", whose unnamed value holds the library
// path.
std::string InprocKey(std::string_view progId) { return std::string(progId) + "\\InprocServer32"; }

// A path that is already loaded returns its stored handle without a new dlopen. The map's key is
// the path string exactly as given.
void* LoadLibrary(const std::string& path, std::string_view forWhat) {
    Classes& classes = TheClasses();
    {
        std::lock_guard lock(classes.mutex);
        auto it = classes.libraries.find(path);
        if (it != classes.libraries.end()) return it->second;
    }
    ::dlerror();
    // A path without "/" would be searched for on the library path; a registered server is always a file.
    std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here with
    // dlerror's reason rather than at some later call.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        throw ComError("The library " + Quoted(path) + std::string(forWhat) + " cannot be loaded: " +
                       (why ? why : "unknown reason"));
    }
    // The lock was released during dlopen. emplace leaves an entry stored by another thread in the
    // meantime as it is.
    std::lock_guard lock(classes.mutex);
    classes.libraries.emplace(path, handle);
    return handle;
}

// The library's own export: dlsym on a handle also searches the libraries it
// depends on, and one of those may be a server too.
void* OwnExport(void* handle, const char* name) {
    ::dlerror();
    // dlerror was cleared just before this call, so a null result comes from this lookup alone.
    void* sym = ::dlsym(handle, name);
    if (!sym) return nullptr;
    link_map* map = nullptr;
    Dl_info info{};
    // When the link map or the owner of the symbol cannot be found, the symbol is accepted as it
    // is.
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || ::dladdr(sym, &info) == 0) return sym;
    // A symbol whose defining file differs from the handle's own file comes from a dependency.
    // Without this check, a server linked against another server would answer with that other
    // server's DllGetClassObject.
    if (info.dli_fname && map->l_name && std::string(info.dli_fname) != map->l_name) return nullptr;
    return sym;
}

// The symbol is cast to the caller's function type with nothing to check it, so `Fn` must match
// the export's real signature.
template <class Fn>
Fn RequireExport(void* handle, const std::string& path, const char* name) {
    void* sym = OwnExport(handle, name);
    if (!sym) throw ComError("The library " + Quoted(path) + " does not export " + name);
    return reinterpret_cast<Fn>(sym);
}

// The ProgID as its server recorded it, so the server sees its own spelling.
std::string RecordedProgId(std::string_view progId) {
    try {
        // Scans the top-level keys of ClassesRoot and matches them without regard to case,
        // returning the first spelling that matches.
        for (const auto& name : Registry::Instance().SubKeys(Hive::ClassesRoot, "")) {
            if (EqualsNoCase(name, progId)) return name;
        }
    } catch (const RegistryError&) {
        // The path was just read; a file damaged since then leaves the caller's spelling.
    }
    return std::string(progId);
}

// The library is loaded (or found already loaded) through LoadLibrary, so it stays loaded after
// registering.
void CallRegistration(const std::string& libraryPath, const char* exportName) {
    void* handle = LoadLibrary(libraryPath, "");
    auto fn = RequireExport<int32_t (*)()>(handle, libraryPath, exportName);
    int32_t rc;
    try {
        rc = fn();
    } catch (const ComError&) {
        throw;
    } catch (const std::exception& e) {
        throw ComError(std::string(exportName) + " of the library " + Quoted(libraryPath) + " failed: " + e.what());
    }
    // Any non-zero code, for example kServerRegistrationFailed, is reported as a number.
    if (rc != 0)
        throw ComError(std::string(exportName) + " of the library " + Quoted(libraryPath) + " failed with code " +
                       std::to_string(rc));
}

}  // namespace

ObjectPtr CreateObject(std::string_view progId) {
    if (progId.empty()) throw ComError("No class name was given to create an object");
    ClassFactory factory;
    {
        Classes& classes = TheClasses();
        std::lock_guard lock(classes.mutex);
        auto it = classes.factories.find(ToLower(progId));
        if (it != classes.factories.end()) factory = it->second;
    }
    // The factory is called outside the lock, so a factory that itself creates objects can come
    // back into CreateObject.
    if (factory) {
        ObjectPtr obj = factory();
        if (!obj) throw ComError("The class " + Quoted(progId) + " could not create its object");
        return obj;
    }

    // A held registration carries the ProgID as its server gave it, so neither the registry file
    // nor RecordedProgId is consulted for it.
    auto [asRecorded, path] = HeldServer(progId);
    if (path.empty()) {
        try {
            path = Registry::Instance().ReadValue(Hive::ClassesRoot, InprocKey(progId), "");
        } catch (const RegistryError& e) {
            throw ComError("The class " + Quoted(progId) + " cannot be looked up: " + e.what());
        }
        // An absent key and an empty unnamed value are both reported as not registered.
        if (path.empty()) throw ComError("The class " + Quoted(progId) + " is not registered");
    }

    void* handle = LoadLibrary(path, " of the class " + Quoted(progId));
    auto getClassObject = RequireExport<int32_t (*)(const char*, ObjectPtr*)>(handle, path, "DllGetClassObject");
    if (asRecorded.empty()) asRecorded = RecordedProgId(progId);
    ObjectPtr obj;
    int32_t rc;
    try {
        rc = getClassObject(asRecorded.c_str(), &obj);
    } catch (const std::exception& e) {
        throw ComError("The library " + Quoted(path) + " failed to create " + Quoted(progId) + ": " + e.what());
    }
    // A non-zero code and a zero code with no object are both reported as not serving the class.
    if (rc != 0 || !obj)
        throw ComError("The library " + Quoted(path) + " does not serve the class " + Quoted(progId));
    return obj;
}

// Any factory already registered under the same ProgID, in any case, is replaced.
void RegisterClass(std::string_view progId, ClassFactory factory) {
    if (progId.empty() || !factory) throw ComError("A class needs a name and a factory to be registered");
    Classes& classes = TheClasses();
    std::lock_guard lock(classes.mutex);
    classes.factories[ToLower(progId)] = std::move(factory);
}

void UnregisterClass(std::string_view progId) {
    Classes& classes = TheClasses();
    std::lock_guard lock(classes.mutex);
    classes.factories.erase(ToLower(progId));
}

void RegisterServer(const std::string& libraryPath) { CallRegistration(libraryPath, "DllRegisterServer"); }

void UnregisterServer(const std::string& libraryPath) { CallRegistration(libraryPath, "DllUnregisterServer"); }

ServerRegistration EnsureServerRegistered(std::string_view progId, const std::string& libraryPath) {
    ServerRegistration out;
    // `registered` reads the file afresh on each call, so the second call below sees what the
    // server wrote.
    auto registered = [&] { return Registry::Instance().ReadValue(Hive::ClassesRoot, InprocKey(progId), ""); };
    std::string current;
    try {
        // An unreadable file stops everything before any registration, with `found` left false.
        current = registered();
    } catch (const RegistryError& e) {
        out.unreadable = true;
        out.problem = e.what();
        return out;
    }
    // `usable` means the path names an existing file. `same` also compares real paths, so a link
    // or a "./" spelling of the library still counts as that very file.
    auto usable = [](const std::string& path) { return !path.empty() && fs::FileExists(path); };
    auto same = [&](const std::string& path) { return usable(path) && fs::RealPath(path) == fs::RealPath(libraryPath); };
    const std::string held = HeldServer(progId).second;
    // Without the library beside the program nothing is registered. `found` then only says whether
    // an existing registration, held or in the file, still names an existing file.
    if (!fs::FileExists(libraryPath)) {
        out.found = usable(held) || usable(current);
        return out;
    }
    if (same(current) || same(held)) {  // a held one was told of when it was held
        out.found = true;
        return out;
    }
    std::string refused;
    {
        // Watch points tRefusedWrite at `refused` for this thread only and clears it on every
        // exit, exceptions included. Registrations from other threads, or outside this call, keep
        // failing in the usual way.
        struct Watch {
            explicit Watch(std::string& to) { tRefusedWrite = &to; }
            ~Watch() { tRefusedWrite = nullptr; }
        } watch(refused);
        PassOver([&] { RegisterServer(libraryPath); });
    }
    // A refused write left its reason, so the ProgIDs are now held. `found` checks that the held
    // path names a file.
    if (!refused.empty()) {
        out.heldHere = true;
        out.problem = refused;
        out.found = usable(HeldServer(progId).second);
        return out;
    }
    out.found = usable(PassOver(registered, std::string()));
    return out;
}

bool ServersHeldHere() {
    Classes& classes = TheClasses();
    std::lock_guard lock(classes.mutex);
    return !classes.held.empty();
}

void ForgetServersHeldHere() {
    Classes& classes = TheClasses();
    std::lock_guard lock(classes.mutex);
    classes.held.clear();
}

// The path comes from an address inside the calling library, so it names the file that was
// actually loaded, not a guess from the folder.
void RecordServerProgIds(const std::vector<std::string>& progIds, const void* addressInLibrary) {
    std::string path = ModulePath(addressInLibrary);
    if (path.empty()) throw ComError("The library to be registered cannot be found on disk");
    try {
        for (const auto& progId : progIds) {
            // Each ProgID is written by its own WriteValue. A failure part way through leaves the
            // earlier ones in the file, and the held entries below then cover every ProgID of the
            // list.
            Registry::Instance().WriteValue(Hive::ClassesRoot, InprocKey(progId), "", path);
        }
    } catch (const RegistryError& e) {
        // Outside EnsureServerRegistered the failure is reported. Inside it, the reason is handed
        // back, and each ProgID is held with the spelling it was given, replacing any earlier held
        // entry.
        if (!tRefusedWrite) throw ComError("The library " + Quoted(path) + " cannot be registered: " + e.what());
        *tRefusedWrite = e.what();
        Classes& classes = TheClasses();
        std::lock_guard lock(classes.mutex);
        for (const auto& progId : progIds) classes.held[ToLower(progId)] = {progId, path};
    }
}

void EraseServerProgIds(const std::vector<std::string>& progIds) {
    try {
        // DeleteKey removes the whole ProgID key with its subtree, not only InprocServer32.
        for (const auto& progId : progIds) Registry::Instance().DeleteKey(Hive::ClassesRoot, progId);
    } catch (const RegistryError& e) {
        throw ComError(std::string("The classes cannot be unregistered: ") + e.what());
    }
}

int32_t ServerRegister(ServedClasses (*classes)(), const void* addressInLibrary) noexcept {
    try {
        std::vector<std::string> progIds;
        // classes() is called inside the try, so a list that throws also becomes
        // kServerRegistrationFailed.
        for (const ServedClass& served : classes()) progIds.push_back(served.progId);
        RecordServerProgIds(progIds, addressInLibrary);
        return kServerOk;
    } catch (...) {
        return kServerRegistrationFailed;
    }
}

int32_t ServerUnregister(ServedClasses (*classes)()) noexcept {
    try {
        std::vector<std::string> progIds;
        for (const ServedClass& served : classes()) progIds.push_back(served.progId);
        EraseServerProgIds(progIds);
        return kServerOk;
    } catch (...) {
        return kServerRegistrationFailed;
    }
}

int32_t ServerGetClassObject(ServedClasses (*classes)(), const char* progId, ObjectPtr* result) noexcept {
    // Null arguments give class-not-available without calling classes().
    if (!progId || !result) return kServerClassNotAvailable;
    try {
        for (const ServedClass& served : classes()) {
            // The match ignores case, and entries without a factory are skipped. The first
            // matching entry that has a factory decides the result.
            if (!EqualsNoCase(served.progId, progId) || !served.factory) continue;
            ObjectPtr object = served.factory();
            // A factory that returns null is reported as not available rather than as a success
            // with no object.
            if (!object) return kServerClassNotAvailable;
            *result = std::move(object);
            return kServerOk;
        }
    } catch (...) {
    }
    return kServerClassNotAvailable;
}

int32_t ServerCanUnloadNow(int64_t (*liveObjects)()) noexcept {
    try {
        // Zero live objects gives kServerOk. A count that cannot be taken (an exception) counts as
        // not unloadable.
        return liveObjects() == 0 ? kServerOk : kServerFalse;
    } catch (...) {
        return kServerFalse;
    }
}

std::string ModulePath(const void* addressInLibrary) {
    Dl_info info{};
    link_map* map = nullptr;
    // With RTLD_DL_LINKMAP, dladdr1 also gives the link-map entry of the module that holds the
    // address. A result of 0 means no loaded module holds it, and the path is then empty.
    if (::dladdr1(addressInLibrary, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) return {};
    std::string file;
    if (map && map->l_name && map->l_name[0] != '\0') {
        file = map->l_name;
    } else if (map && map->l_prev == nullptr) {
        // The main program has an empty name in the link map.
        char buf[PATH_MAX];
        // readlink does not end the text with a terminator, so only the n bytes it reports are
        // used. /proc/self/exe already names the program's resolved path, so it is returned
        // without RealPath.
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0) return std::string(buf, static_cast<size_t>(n));
    } else if (info.dli_fname) {
        // The file name from dladdr is used when the link map gives no name.
        file = info.dli_fname;
    }
    if (file.empty()) return {};
    // Resolved to one spelling, so that paths taken from different addresses in the same library
    // compare equal.
    return fs::RealPath(file);
}

std::vector<Variant> ControlObject::RaiseEvent(const std::string& name, std::vector<Variant> params) {
    // Copies: the handler may drop the last other reference to this control or
    // replace its sink, and neither may pull the running handler away.
    ObjectPtr self = weak_from_this().lock();
    GenericEvent sink = sink_;
    if (sink) sink(name, params);
    // `params` travel by reference into the handler, so the values returned are the ones it left.
    return params;
}

}  // namespace plat
