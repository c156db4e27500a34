#pragma once
// A line of text in a UI rectangle (the UIRect on the same object). Text does not take the
// pointer unless raycastTarget is set, so a label on a button lets taps through to it.

#include <array>
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/content/ComponentType.h"

namespace plimble {

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<const char*, TextAlignment>, 3> values{
        {{"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}}};
};

class Text : public Component {
public:
    static void Describe(ComponentType::Builder<Text>& type);

    std::string text;
    float fontSize = 32;  // reference pixels
    Color color{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::Left;
    bool raycastTarget = false;
};

}  // namespace plimble
