#pragma once
// Fades an object's pictures and words in each time it is shown: the Images and Texts on it
// and below it go from clear to their own colour's opacity over `seconds`, slowly at first,
// so that something shown only for an instant barely shows.

#include <utility>
#include <vector>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace plimble {

class FadeIn : public Component {
public:
    static void Describe(ComponentType::Builder<FadeIn>& type);

    float seconds = 0.5f;

    // The share of the full opacity after `elapsed` of `seconds`: 0 at the start, 1 at the end.
    [[nodiscard]] static float Opacity(float elapsed, float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Fade();
    void Show(float opacity);

    std::vector<std::pair<Ref<Image>, float>> images_;  // with their own opacity
    std::vector<std::pair<Ref<Text>, float>> texts_;
};

}  // namespace plimble
