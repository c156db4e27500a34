#pragma once
// Names that come from outside (an ad id in the server's list file, the last segment of a
// picture's address) and become file names in the data folder. A name that could reach
// outside the image cache, or hide in a log line, is refused.

#include <string>
#include <string_view>

namespace plimble {

// Why `name` cannot name a file of the image cache, or "" when it can: it is empty, "." or
// "..", holds a "/" or "\", a control character or a NUL, or is the saved record's name (or
// one of its side files), which a download must never replace.
[[nodiscard]] std::string PictureNameProblem(std::string_view name);

// Everything after the last "/" of `address`.
[[nodiscard]] std::string_view LastSegment(std::string_view address);

}  // namespace plimble
