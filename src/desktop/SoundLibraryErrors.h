#pragma once
// ALSA's library prints its own errors on standard error, eight lines on a machine without a
// sound card, before SDL tells the game the device did not open. SDL opens the library at
// run time, so it is opened here first (the same copy SDL gets later) and its error printing
// set to nothing; the game's one warning about the sound device remains. Without the library
// there is nothing to silence.

namespace plimble {

void SilenceSoundLibraryErrors();

}  // namespace plimble
