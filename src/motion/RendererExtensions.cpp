#include "motion/RendererExtensions.h"

#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"

namespace plimble {

bool RendererExtensions::IsVisibleFrom(const SpriteRenderer& renderer, const Camera& camera) {
    return camera.IsVisible(renderer.WorldBounds());
}

}  // namespace plimble
