#include "platform/ui/Slider.h"
#include "platform/content/FieldRegistration.h"

#include <algorithm>
#include <cmath>

namespace plimble {

void Slider::Describe(ComponentType::Builder<Slider>& type) {
    type.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("fillRect", &Slider::fillRect);
}

void Slider::SetValue(float newValue) {
    // A range authored backwards still has a low and a high end; a NaN keeps the old value.
    if (!std::isnan(newValue)) value = std::clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (UIRect* fill = fillRect.Get()) fill->anchorMax.x = NormalizedValue();
}

float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    if (range == 0 || !std::isfinite(range)) return 0;
    return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

}  // namespace plimble
