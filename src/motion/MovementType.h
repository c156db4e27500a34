#pragma once
// How a FollowPath approaches its point: at a constant speed, or easing in by a fraction of
// the remaining distance each frame.

#include <array>
#include <utility>

#include "platform/content/FieldNames.h"

namespace plimble {

enum class MovementType { MoveTowards = 0, LerpTowards = 1 };

template <>
struct EnumNames<MovementType> {
    static constexpr std::array<std::pair<const char*, MovementType>, 2> values{
        {{"MoveTowards", MovementType::MoveTowards}, {"LerpTowards", MovementType::LerpTowards}}};
};

}  // namespace plimble
