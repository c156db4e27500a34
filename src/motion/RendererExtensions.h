#pragma once
// Visibility of a drawing from a camera.

namespace plimble {

class Camera;
class SpriteRenderer;

class RendererExtensions {
public:
    RendererExtensions() = delete;

    // True when the renderer's world box lies inside the camera's view volume or crosses it.
    [[nodiscard]] static bool IsVisibleFrom(const SpriteRenderer& renderer, const Camera& camera);
};

}  // namespace plimble
