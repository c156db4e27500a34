#pragma once
// Where scene loading says ahead which pictures the new scene may show: the desktop renderer
// decodes them off the main thread, tests and headless runs prepare nothing. Like the audio
// output's Prepare (AudioOutput.h), it keeps a first drawing from stalling a frame: a load
// hands over the sprites of its scene (Prepare) and waits a bounded time until they are
// ready (IsPrepared). A sprite drawn unprepared is still drawn; it is made ready then.

namespace plimble {

struct Sprite;

class PicturePreparer {
public:
    virtual ~PicturePreparer() = default;
    // Starts getting `sprite`'s picture ready to draw without waiting for it; the preparer
    // keeps what it needs, so `sprite` may go away at once. Asking again does nothing.
    virtual void Prepare(const Sprite& /*sprite*/) {}
    // True when drawing `sprite` now would not have to decode its picture.
    [[nodiscard]] virtual bool IsPrepared(const Sprite& /*sprite*/) const { return true; }
};

}  // namespace plimble
