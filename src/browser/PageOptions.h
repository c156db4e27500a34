#pragma once
// The page's address stands for the command line: "?scene=RhymesTwinkle&seed=3" gives
// --scene RhymesTwinkle --seed 3. Only the options that make sense in a page are taken
// (scene, seed, offline, and settings=ADDRESS, whose file the page has fetched into
// kWebPageSettingsFile); the others are reported and ignored. A malformed value (a scene the
// catalogue lacks, an empty settings address, a seed out of range) drops the whole address
// with one warning line, so that a mistyped address still starts the game at its home screen.

#include <string>

#include "runner/CommandLine.h"

namespace plimble {

// `query` is the address's query string, with or without its "?"; problems go to standard error.
[[nodiscard]] Options OptionsFromQuery(const std::string& query);

}  // namespace plimble
