#pragma once
// How a MovementPath runs past its last point: back again (linear) or on to the first (loop).

#include <array>
#include <utility>

#include "platform/content/FieldNames.h"

namespace plimble {

enum class PathTypes { linear = 0, loop = 1 };

template <>
struct EnumNames<PathTypes> {
    static constexpr std::array<std::pair<const char*, PathTypes>, 2> values{
        {{"linear", PathTypes::linear}, {"loop", PathTypes::loop}}};
};

}  // namespace plimble
