#pragma once
// plimble --check-assets: reads every scene of the catalogue and of scenes/showcase/, every
// template and every animation, sound, song words and art file (the words checked against
// their songs' notes), and builds each scene and template
// without running it, then runs the components' own checks of what they would refuse.

#include <string>

namespace plimble {

// Prints one line per broken file to standard error; returns the number of broken files.
int CheckAssets(const std::string& assetsDir, const std::string& extraSceneFile);

}  // namespace plimble
