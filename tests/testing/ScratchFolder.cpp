/*
 * Ties a folder on disk to an object's lifetime.
 */
#include "testing/ScratchFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace plimble::testing {

ScratchFolder::ScratchFolder(const std::filesystem::path& parent) {
    std::string pattern = (parent / "plimble-test-XXXXXX").string();
    // mkdtemp writes the unique name into pattern itself, so the members are set only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + parent.string());
    folder_ = pattern;
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // With an error_code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace plimble::testing
