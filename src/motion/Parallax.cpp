/*
 * Keeps a strip of sprites drifting past the camera by moving pieces from one end to the other.
 * OnStart gathers the children's renderers in order of x; Step shifts the parent object, which
 * carries the pieces with it, then lets MoveRight or MoveLeft recycle at most one piece. Both take
 * the deque's front and back for the leftmost and rightmost piece, so a piece moved in the scene
 * must move in the deque as well.
 */
#include "motion/Parallax.h"

#include <algorithm>
#include <string>

#include "motion/RendererExtensions.h"
#include "platform/render/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {

float XOf(const SpriteRenderer& piece) { return piece.GetTransform().Position().x; }

float WidthOf(const SpriteRenderer& piece) {
    Bounds box = piece.WorldBounds();
    return box.max.x - box.min.x;
}

bool IsLeftOf(const Ref<SpriteRenderer>& a, const Ref<SpriteRenderer>& b) { return XOf(*a) < XOf(*b); }

void PlaceAtX(SpriteRenderer& piece, float x) {
    Transform& t = piece.GetTransform();
    Vector3 p = t.Position();
    t.SetPosition({x, p.y, p.z});
}

}  // namespace

void Parallax::Describe(ComponentType::Builder<Parallax>& type) {
    type.Field("speed", &Parallax::speed)
        .Field("direction", &Parallax::direction)
        .Field("checkChildNo", &Parallax::checkChildNo)
        .Property("backgroundPart",
                  [](const Parallax& p) {
                      Json paths = Json::array();
                      for (const Ref<SpriteRenderer>& piece : p.backgroundPart)
                          paths.push_back(piece ? Json(piece->Object().Path()) : Json(nullptr));
                      return paths;
                  })
        .Property("moveDirection", [](const Parallax& p) { return FloatToJson(p.moveDirection); });
}

void Parallax::OnStart() {
    SceneObject& strip = Object();
    for (size_t i = 0; i < strip.ChildCount(); ++i)
        if (auto* renderer = strip.Child(i)->GetComponent<SpriteRenderer>()) backgroundPart.emplace_back(renderer);
    moveDirection = direction.x;
    std::stable_sort(backgroundPart.begin(), backgroundPart.end(), IsLeftOf);
    int count = static_cast<int>(backgroundPart.size());
    // Rightward drift tests the back piece and ignores checkChildNo, so a number out of range
    // matters for leftward drift alone.
    if (moveDirection < 0 && count > 0 && (checkChildNo < 0 || checkChildNo >= count))
        LogError("Parallax on " + strip.Path() + ": checkChildNo " + std::to_string(checkChildNo) +
                     " names no piece of the strip (it has " + std::to_string(count) +
                     "); give a number from 0 to " + std::to_string(count - 1) + ". The strip will not recycle.",
                 &strip);
}

void Parallax::Step() {
    Vector3 velocity{speed.x * direction.x, speed.y * direction.y, 0};
    GetTransform().Translate(velocity * GetWorld().DeltaTime(), Space::Self);
    if (moveDirection < 0) {
        MoveRight();
    } else {
        MoveLeft();
    }
}

void Parallax::MoveRight() {
    if (backgroundPart.empty()) return;
    if (checkChildNo < 0 || checkChildNo >= static_cast<int>(backgroundPart.size())) return;
    const Ref<SpriteRenderer>& probe = backgroundPart[static_cast<size_t>(checkChildNo)];
    // A destroyed piece elsewhere in the strip goes unnoticed until it comes to one of these
    // places. Dropping it uses up this frame's turn and shifts the places behind it.
    if (!backgroundPart.front() || !probe || !backgroundPart.back()) {
        DropDestroyedPieces();
        return;
    }
    Camera* camera = Camera::Main(GetWorld());
    if (!camera || !IsGoneFromView(*probe, *camera, /*towardsLeft=*/true)) return;
    Ref<SpriteRenderer> first = backgroundPart.front();
    const SpriteRenderer& last = *backgroundPart.back();
    // With the last piece at x 30 and 10 wide, the first lands at 40. That leaves no gap when both
    // pivots lie equally far from their pieces' left edges.
    PlaceAtX(*first, XOf(last) + WidthOf(last));
    backgroundPart.pop_front();
    backgroundPart.push_back(std::move(first));
}

void Parallax::MoveLeft() {
    if (backgroundPart.empty()) return;
    if (!backgroundPart.front() || !backgroundPart.back()) {
        DropDestroyedPieces();
        return;
    }
    Camera* camera = Camera::Main(GetWorld());
    if (!camera || !IsGoneFromView(*backgroundPart.back(), *camera, /*towardsLeft=*/false)) return;
    Ref<SpriteRenderer> last = backgroundPart.back();
    const SpriteRenderer& first = *backgroundPart.front();
    PlaceAtX(*last, XOf(first) - WidthOf(first));
    backgroundPart.pop_back();
    // The strip is in order, so a piece landing left of the first one simply becomes the
    // first; only one that does not (a piece without width) needs the whole strip sorted.
    if (backgroundPart.empty() || XOf(*last) < XOf(*backgroundPart.front())) {
        backgroundPart.push_front(std::move(last));
        return;
    }
    backgroundPart.push_back(std::move(last));
    // Pieces in the middle have not been tested here, and IsLeftOf dereferences both its
    // arguments, so the drop must come before the sort.
    DropDestroyedPieces();
    std::stable_sort(backgroundPart.begin(), backgroundPart.end(), IsLeftOf);
}

bool Parallax::IsGoneFromView(const SpriteRenderer& piece, const Camera& camera, bool towardsLeft) const {
    float pieceX = XOf(piece);
    float cameraX = camera.GetTransform().Position().x;
    // Being out of view is not enough, since a piece yet to enter is unseen too. With the camera
    // at x 0 and a leftward drift, an unseen piece at 25 stays put and one at -25 counts as gone.
    bool isPastCamera = towardsLeft ? pieceX < cameraX : pieceX > cameraX;
    return isPastCamera && !RendererExtensions::IsVisibleFrom(piece, camera);
}

void Parallax::DropDestroyedPieces() {
    std::erase_if(backgroundPart, [](const Ref<SpriteRenderer>& piece) { return !piece; });
}

}  // namespace plimble
