/*
 * Makes balloons on a repeating timer, each from a template and with random looks and motion,
 * until an optional stop routine ends the timer. Each balloon is fitted out in one call: the body
 * first, then its face, then the colour and burst its BalloonTouch will use when tapped. The
 * member `balloon` carries the body from one step to the next, and the static layerOrder carries
 * the next free sorting order, so the order of the steps matters.
 */
#include "games/BalloonGameDefault.h"

#include "games/BalloonTouch.h"
#include "motion/HalfTurn.h"
#include "motion/MoveObject.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"

namespace plimble {

int BalloonGameDefault::layerOrder = 1;

namespace {
constexpr int kLayerOrderEnd = 13;  // orders 1 to 12 are in use

// The upper bound is left out, so the result fits the list: 11 pictures give 0 to 10. An empty
// list has no valid index, so callers test for that before they use one.
template <class T>
int RandomIndex(Random& random, const std::vector<T>& list) {
    return random.Range(0, static_cast<int>(list.size()));
}
}  // namespace

void BalloonGameDefault::Describe(ComponentType::Builder<BalloonGameDefault>& type) {
    type.Field("balloonPrefab", &BalloonGameDefault::balloonPrefab, kRequired)
        .Field("balloonSprites", &BalloonGameDefault::balloonSprites, kRequired)
        .Field("blastPrefabs", &BalloonGameDefault::blastPrefabs, kRequired)
        .Field("balloonFaces", &BalloonGameDefault::balloonFaces, kRequired)
        .Field("repeatRate", &BalloonGameDefault::repeatRate)
        .Field("selfStopTimer", &BalloonGameDefault::selfStopTimer)
        .Check([](const BalloonGameDefault& b) {
            // A picture's index doubles as its burst colour, and BalloonTouch's table has 11
            // colours.
            if (b.balloonSprites.empty() || b.balloonSprites.size() > kMaxBalloonSprites)
                return "balloonSprites must hold 1 to 11 pictures, one per burst colour";
            if (b.blastPrefabs.empty()) return "blastPrefabs must name at least one burst";
            if (b.balloonFaces.empty()) return "balloonFaces must hold at least one face";
            // Written as "not more than 0" so that a NaN is turned down as well.
            if (!(b.repeatRate > 0)) return "repeatRate must be more than 0 seconds";
            return "";
        });
}

void BalloonGameDefault::OnStart() {
    layerOrder = 1;
    StartRepeating("GenerateRandomBalloon", 0.01f, repeatRate, [this] { GenerateRandomBalloon(); });
    if (selfStopTimer > 0) StartRoutine("SelfStop", SelfStop());
}

// Only the making of new balloons stops; those already in the air keep their own removal timers.
Routine BalloonGameDefault::SelfStop() {
    co_await Wait(selfStopTimer);
    CancelAllRepeating();
}

void BalloonGameDefault::GenerateRandomBalloon() {
    if (!balloonPrefab) return;
    Random& random = GetWorld().GetRandom();
    const float x = random.Range(-7.5f, 7.6f);
    SceneObject& root = Instantiate(*balloonPrefab, {x, -7.5f, 0}, Quaternion::Identity(), &Object());
    root.GetTransform().SetLocalScale(balloonSize);
    // Set before the body is looked for, so a root without a child 0 is removed in time too.
    GetWorld().Destroy(root, destroyTime);
    balloon = root.Child(0);
    if (!balloon) return;

    const int a = RandomIndex(random, balloonSprites);
    if (auto* body = balloon->GetComponent<SpriteRenderer>()) {
        if (!balloonSprites.empty()) body->sprite = balloonSprites[static_cast<size_t>(a)];
        body->sortingOrder = layerOrder;
    }
    layerOrder += 1;
    // The sway, target and speed are drawn outside the component tests, so a body lacking an
    // Animator or MoveObject uses up the same random numbers here.
    const int sway = random.Range(0, 4);
    if (auto* animator = balloon->GetComponent<Animator>()) animator->SetInteger("index", sway);
    const Vector3 target{random.Range(-6.0f, 6.1f), 9, 0};
    const float speed = random.Range(1.8f, 4.3f);
    if (auto* mover = balloon->GetComponent<MoveObject>()) {
        mover->newPosition = target;
        mover->speed = speed;
    }
    CreateFaceBalloon();
    // The body took one order and the face the next. After a body at 1 and a face at 2 the next
    // body gets 3; after 11 and 12, 12 + 1 reaches 13 and the count returns to 1.
    layerOrder = layerOrder + 1 >= kLayerOrderEnd ? 1 : layerOrder + 1;
    if (auto* touch = balloon->GetComponent<BalloonTouch>()) {
        touch->balloonIndex = a;
        if (!blastPrefabs.empty()) touch->blastPrefab = blastPrefabs[static_cast<size_t>(RandomIndex(random, blastPrefabs))];
    }
}

void BalloonGameDefault::CreateFaceBalloon() {
    if (!balloon) return;
    Random& random = GetWorld().GetRandom();
    const int f = RandomIndex(random, balloonFaces);
    SceneObject* face = balloon->Child(0);
    if (face) {
        if (auto* drawing = face->GetComponent<SpriteRenderer>()) {
            if (!balloonFaces.empty()) drawing->sprite = balloonFaces[static_cast<size_t>(f)];
            // Uses the order already stepped past the body's, which puts the face in front of its
            // own balloon.
            drawing->sortingOrder = layerOrder;
        }
    }
    // One face in two looks the other way.
    if (random.Range(0, 2) == 0 && face) {
        Transform& t = face->GetTransform();
        HalfTurn(t, t.Position(), t.Up());
    }
}

}  // namespace plimble
