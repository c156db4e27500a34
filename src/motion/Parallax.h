#pragma once
// Drifts a strip of background pieces endlessly: the component's object moves at a constant
// velocity, and whenever the piece at the trailing end has left the camera's view it is
// carried over to the leading end. A piece is a direct child with a sprite renderer; its x is
// its pivot's world x and its width the x extent of its renderer's world box.
//
// Each frame costs one move and one visibility test of one piece, whatever the length of the
// strip: the pieces are kept ordered by x, so carrying one over never needs a search.

#include <deque>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class Camera;
class SpriteRenderer;

class Parallax : public Component {
public:
    static void Describe(ComponentType::Builder<Parallax>& type);

    Vector2 speed{10, 10};      // world units per second along each axis
    Vector2 direction{-1, 0};   // factor along each axis; the default drifts left
    // Leftward drift only: the piece, by its place in the strip, whose leaving the view lets the
    // leftmost piece be carried over; less than the number of pieces.
    int checkChildNo = 0;

protected:
    void OnStart() override;
    void Step() override;

private:
    // Leftward drift: the leftmost piece goes to the right end once the probe piece is gone.
    void MoveRight();
    // Rightward drift (or none): the rightmost piece goes to the left end once it is gone.
    void MoveLeft();
    [[nodiscard]] bool IsGoneFromView(const SpriteRenderer& piece, const Camera& camera, bool towardsLeft) const;
    void DropDestroyedPieces();

    std::deque<Ref<SpriteRenderer>> backgroundPart;  // the pieces by world x, leftmost first
    float moveDirection = 0;  // direction.x before the first frame: it picks the recycling rule for good
};

}  // namespace plimble
