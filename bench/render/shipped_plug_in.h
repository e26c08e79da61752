#pragma once
// The real plug-in library beside the drawing program, registered in a
// scratch registry file (in a folder of its own, removed whole) and
// initialised with its shipped template, for as long as the object lives.

#include <filesystem>
#include <memory>
#include <string>

#include "host/test_element.h"
#include "tests/support/temp_dir.h"

class ShippedPlugIn {
public:
    // Throws (plat::ComError, host errors) when the library cannot be loaded.
    ShippedPlugIn();
    ~ShippedPlugIn();
    ShippedPlugIn(const ShippedPlugIn&) = delete;
    ShippedPlugIn& operator=(const ShippedPlugIn&) = delete;

    host::IPlugIn& operator*() const { return *plugIn_; }
    host::IPlugIn* operator->() const { return plugIn_.get(); }

private:
    test_support::TempDir scratch_;  // goes last, after the library is unregistered
    std::filesystem::path library_;
    std::shared_ptr<host::IPlugIn> plugIn_;
};
