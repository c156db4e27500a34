#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {

constexpr const char* kMainCameraTag = "MainCamera";

// Every enabled camera on an active object, of every World, in the order they went live.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// The camera's own axes in world space. A camera is placed by position and rotation only:
// its object's scale does not stretch the view.
struct CameraAxes {
    Vector3 origin, right, up, forward;
};

CameraAxes AxesOf(const Transform& t) { return {t.Position(), t.Right(), t.Up(), t.Forward()}; }

// Pixels; a window minimised to nothing still gives a usable, square view.
Vector2 ScreenSize(World& world) {
    const Input& input = world.GetInput();
    return {static_cast<float>(std::max(input.ScreenWidth(), 1)), static_cast<float>(std::max(input.ScreenHeight(), 1))};
}

// The plane through `point` whose normal points into the view volume.
Plane PlaneThrough(Vector3 normal, Vector3 point) { return {normal, -Dot(normal, point)}; }

}  // namespace

void Camera::Describe(ComponentType::Builder<Camera>& type) {
    type.Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
}

void Camera::OnEnable() { LiveCameras().push_back(this); }

void Camera::OnDisable() { std::erase(LiveCameras(), this); }

Camera* Camera::Main(World& world) {
    // Almost always one camera qualifies, and the list says which without walking the tree.
    // With several, "first" means first in tree order, which only the walk tells.
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    int taggedCount = 0, count = 0;
    for (Camera* c : LiveCameras()) {
        if (&c->GetWorld() != &world) continue;
        ++count;
        any = c;
        if (c->Object().CompareTag(kMainCameraTag)) {
            ++taggedCount;
            tagged = c;
        }
    }
    if (taggedCount == 1) return tagged;
    if (count <= 1 && taggedCount == 0) return any;
    std::vector<Camera*> cameras = world.FindComponents<Camera>();
    Camera* firstEnabled = nullptr;
    for (Camera* c : cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->Object().CompareTag(kMainCameraTag)) return c;
        if (!firstEnabled) firstEnabled = c;
    }
    return firstEnabled;
}

Vector2 Camera::HalfExtents() const {
    Vector2 screen = ScreenSize(GetWorld());
    return {orthographicSize * screen.x / screen.y, orthographicSize};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 size = ScreenSize(GetWorld());
    Vector2 half = HalfExtents();
    // -1 at the left and bottom edges of the screen, +1 at the right and top.
    float nx = screen.x / size.x * 2 - 1;
    float ny = screen.y / size.y * 2 - 1;
    CameraAxes a = AxesOf(GetTransform());
    return a.origin + a.right * (nx * half.x) + a.up * (ny * half.y) + a.forward * screen.z;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 size = ScreenSize(GetWorld());
    Vector2 half = HalfExtents();
    CameraAxes a = AxesOf(GetTransform());
    Vector3 d = world - a.origin;
    float nx = half.x == 0 ? 0 : Dot(d, a.right) / half.x;
    float ny = half.y == 0 ? 0 : Dot(d, a.up) / half.y;
    return {(nx + 1) / 2 * size.x, (ny + 1) / 2 * size.y, Dot(d, a.forward)};
}

std::array<Plane, 6> Camera::FrustumPlanes() const {
    Vector2 half = HalfExtents();
    CameraAxes a = AxesOf(GetTransform());
    return {PlaneThrough(a.right, a.origin - a.right * half.x),
            PlaneThrough(-a.right, a.origin + a.right * half.x),
            PlaneThrough(a.up, a.origin - a.up * half.y),
            PlaneThrough(-a.up, a.origin + a.up * half.y),
            PlaneThrough(a.forward, a.origin + a.forward * nearClipPlane),
            PlaneThrough(-a.forward, a.origin + a.forward * farClipPlane)};
}

FrustumTest Camera::Classify(const Bounds& box) const {
    FrustumTest result = FrustumTest::Inside;
    for (const Plane& p : FrustumPlanes()) {
        // The corner furthest along the normal (positive vertex) and the one furthest against it.
        Vector3 positive{p.normal.x >= 0 ? box.max.x : box.min.x, p.normal.y >= 0 ? box.max.y : box.min.y,
                         p.normal.z >= 0 ? box.max.z : box.min.z};
        Vector3 negative{p.normal.x >= 0 ? box.min.x : box.max.x, p.normal.y >= 0 ? box.min.y : box.max.y,
                         p.normal.z >= 0 ? box.min.z : box.max.z};
        if (Dot(p.normal, positive) + p.distance < 0) return FrustumTest::Outside;
        if (Dot(p.normal, negative) + p.distance < 0) result = FrustumTest::Crossing;
    }
    return result;
}

}  // namespace plimble
