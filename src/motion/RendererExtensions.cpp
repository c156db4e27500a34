/*
 * Answers visibility by handing the renderer's world bounds to the camera's own test.
 */
#include "motion/RendererExtensions.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace plimble {

bool RendererExtensions::IsVisibleFrom(const SpriteRenderer& renderer, const Camera& camera) {
    return camera.IsVisible(renderer.WorldBounds());
}

}  // namespace plimble
