#include "interactions/RotateObject.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/view/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {

constexpr float kMaxDegreesPerFrame = 10;
constexpr double kFullTurn = 359.9;  // a turn ends here rather than at 360, for float sums

// Spherical interpolation the short way round. Only called with rotations more than the
// precision of Angle apart, so the sine below is never near zero.
Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    float cosTheta = Dot(from, to);
    if (cosTheta < 0) {
        to = {-to.x, -to.y, -to.z, -to.w};
        cosTheta = -cosTheta;
    }
    float theta = std::acos(std::min(cosTheta, 1.0f));
    float sinTheta = std::sin(theta);
    float a = std::sin((1 - t) * theta) / sinTheta;
    float b = std::sin(t * theta) / sinTheta;
    return {from.x * a + to.x * b, from.y * a + to.y * b, from.z * a + to.z * b, from.w * a + to.w * b};
}

// At most maxDegrees of the way from `from` to `to`.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float d = Angle(from, to);
    if (d == 0) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / d));
}

}  // namespace

void RotateObject::Describe(ComponentType::Builder<RotateObject>& type) {
    type.Field("speed", &RotateObject::speed)
        .Field("singleRotate", &RotateObject::singleRotate)
        .Operation("OnTouch", &RotateObject::OnTouch)
        .Operation("PlaySound", &RotateObject::PlaySound);
}

void RotateObject::OnStart() {
    platform = GetWorld().GetServices().platform->Current();
    startSingleRotate = false;
}

void RotateObject::Step() {
    if (!singleRotate) {
        GetTransform().Rotate({0, 0, 1}, speed * GetWorld().DeltaTime());
        return;
    }
    OnTouch();
    if (startSingleRotate) StepSingleTurn();
}

void RotateObject::StepSingleTurn() {
    angle += speed;
    // Absolute, not from the placed rotation: every turn runs from 0 round to 360.
    Quaternion target = Quaternion::AngleAxis(angle, {0, 0, 1});
    double turned = angle;
    if ((speed > 0 && turned >= kFullTurn) || (speed < 0 && turned <= -kFullTurn)) {
        angle = 0;
        startSingleRotate = false;
    }
    Transform& transform = GetTransform();
    transform.SetRotation(RotateTowards(transform.Rotation(), target, kMaxDegreesPerFrame));
}

std::optional<Vector2> RotateObject::NewTouchPoint() const {
    const Input& input = GetWorld().GetInput();
    switch (platform) {
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::Desktop:
        if (input.MouseButtonPressedThisFrame()) return input.MousePosition();
        break;
    case RuntimePlatform::Android:
    case RuntimePlatform::IPhone:
        if (input.TouchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Began) return input.GetTouch(0).position;
        break;
    }
    return std::nullopt;
}

void RotateObject::OnTouch() {
    std::optional<Vector2> screenPoint = NewTouchPoint();
    if (!screenPoint) return;
    Camera* camera = Camera::Main(GetWorld());
    if (!camera) return;
    Vector3 worldPoint = camera->ScreenToWorldPoint({screenPoint->x, screenPoint->y, 0});
    // A prop without a collider matches wherever no collider lies: both are empty.
    if (Physics2D::OverlapPoint(GetWorld(), worldPoint.XY()) != Object().GetComponent<Collider2D>()) return;
    startSingleRotate = true;
    PlaySound();
}

void RotateObject::PlaySound() {
    auto* sound = Object().GetComponent<SoundSource>();
    if (sound && !sound->IsPlaying()) sound->Play();
}

}  // namespace plimble
