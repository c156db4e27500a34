/*
 * Failure prefixes are tried in the order they were added, and the first match wins.
 */
#include "testing/FakeUrlOpener.h"

namespace plimble {

OpenResult FakeUrlOpener::Open(const std::string& address) {
    opened.push_back(address);
    for (const auto& f : failures_)
        if (address.rfind(f.prefix, 0) == 0) return {false, f.error};
    return {};
}

}  // namespace plimble
