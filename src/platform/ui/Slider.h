#pragma once
// A bar that shows a value between minValue and maxValue. The fill rectangle's anchorMax.x
// follows the normalised value, so a fill stretched from anchorMin.x 0 grows with the value.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/content/ComponentType.h"
#include "platform/ui/UIRect.h"

namespace plimble {

class Slider : public Component {
public:
    static void Describe(ComponentType::Builder<Slider>& type);

    float minValue = 0;
    float maxValue = 1;
    // Read it freely; set it with SetValue, which keeps it in range and moves the fill.
    float value = 0;
    Ref<UIRect> fillRect;

    // Clamps to [minValue, maxValue] and moves the fill.
    void SetValue(float newValue);
    // Where the value lies between minValue (0) and maxValue (1); 0 for an empty range.
    [[nodiscard]] float NormalizedValue() const;

protected:
    // Applies a value given by a scene file, or set while the slider was inactive.
    void OnEnable() override { SetValue(value); }
};

}  // namespace plimble
