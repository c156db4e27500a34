#pragma once
// The orthographic camera. It looks along its object's forward axis (+z when unrotated) and
// shows `orthographicSize` world units above and below its centre; the width follows the
// screen's aspect ratio. The main camera is the first enabled camera on an active object
// tagged "MainCamera" (or, failing that, the first enabled camera at all).

#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class World;

struct Plane {
    Vector3 normal;  // points into the view volume
    float distance;  // normal . p + distance >= 0 for points on the inner side
};

enum class FrustumTest { Inside, Crossing, Outside };

class Camera : public Component {
public:
    static void Describe(ComponentType::Builder<Camera>& type);

    float orthographicSize = 5;   // world units from the centre to the top edge
    float nearClipPlane = 0.3f;   // world units in front of the camera
    float farClipPlane = 1000;
    Color backgroundColor{0.53f, 0.81f, 0.92f, 1};

    [[nodiscard]] static Camera* Main(World& world);

    // Screen pixels (origin bottom left; z: world units in front of the camera) to a world
    // point, and back (z of the result: distance in front of the camera).
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    // Half the width and half the height of the view, in world units.
    [[nodiscard]] Vector2 HalfExtents() const;
    // Left, right, bottom, top, near, far.
    [[nodiscard]] std::array<Plane, 6> FrustumPlanes() const;
    [[nodiscard]] FrustumTest Classify(const Bounds& box) const;
    // Inside or crossing.
    [[nodiscard]] bool IsVisible(const Bounds& box) const { return Classify(box) != FrustumTest::Outside; }

protected:
    // Live cameras are listed, so that Main is cheap enough to ask every frame.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace plimble
