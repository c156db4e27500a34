#pragma once
// A picture in memory with SDL's software renderer drawing into it: screenshots of headless
// runs, tests and benchmarks. It needs no display and no video subsystem.

#include <SDL.h>

#include <memory>
#include <string>

namespace plimble {

class SoftwareTarget {
public:
    // Width and height in pixels. Check IsReady: a failure leaves Error() set.
    SoftwareTarget(int width, int height);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    [[nodiscard]] bool IsReady() const { return renderer_ != nullptr; }
    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }
    // ARGB8888, rows from the top.
    [[nodiscard]] SDL_Surface* Surface() const { return surface_; }
    // The pixel's colour as 0xAARRGGBB; 0 outside the picture.
    [[nodiscard]] Uint32 PixelAt(int x, int y) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

}  // namespace plimble
