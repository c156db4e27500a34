#pragma once
// Why a byte stream is not a readable MS-NRBF record: malformed, truncated, or beyond the
// reader's limits. The message says where ("at byte 17: ...").

#include <stdexcept>

namespace plimble {

class NrbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace plimble
