#pragma once
// The sorting layers, back to front. Within a layer, higher sorting orders draw on top.

#include <string_view>

namespace plimble {

inline constexpr std::string_view kSortingLayers[] = {"Background", "Default", "Foreground", "UI"};

// The layer's place back to front, or -1 for an unknown name.
constexpr int SortingLayerIndex(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kSortingLayers)); ++i)
        if (kSortingLayers[i] == name) return i;
    return -1;
}

}  // namespace plimble
