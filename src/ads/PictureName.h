#pragma once
// Names that come from outside (an ad id in the server's list file, the last segment of a
// picture's address) and become file names in the data folder. A name that could reach
// outside the image cache, or hide in a log line, is refused.

#include <string>
#include <string_view>

namespace plimble {

// Why `name` cannot name a file of the image cache, or "" when it can: it is empty, "." or
// "..", holds a "/" or "\", is not well-formed UTF-8, holds a control character (C0, DEL or
// C1, NUL included) or a direction control (see DirectionControlIn), or is the name of the
// saved record or of the preferences file (or of one of their side files), which a download
// must never replace.
[[nodiscard]] std::string PictureNameProblem(std::string_view name);

// The cache's file for the picture `name` (one PictureNameProblem accepts): the name itself,
// or, when it leaves no room for a temporary file's suffix, its start and a hash of all of
// it, so that the same name always maps to the same file.
[[nodiscard]] std::string CacheFileName(std::string_view name);

// Everything after the last "/" of `address`.
[[nodiscard]] std::string_view LastSegment(std::string_view address);

}  // namespace plimble
