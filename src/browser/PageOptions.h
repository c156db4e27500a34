#pragma once
// The page's address stands for the command line: "?scene=RhymesTwinkle&seed=3" gives
// --scene RhymesTwinkle --seed 3. Only the options that make sense in a page are taken
// (scene, seed, offline, and settings=ADDRESS, whose file the page has fetched into
// kWebPageSettingsFile); the others are reported and ignored, and so is a malformed value,
// so that a mistyped address still starts the game.

#include <string>

#include "runner/CommandLine.h"

namespace plimble {

// `query` is the address's query string, with or without its "?"; problems go to standard error.
[[nodiscard]] Options OptionsFromQuery(const std::string& query);

}  // namespace plimble
