#pragma once
// The saved record as an MS-NRBF stream: one class "GameData" of its eight members, in
// declaration order, as the published layout of the record gives it. An empty string is
// written as a null reference; both read back as empty.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/GameData.h"

namespace plimble {

// The code library the game names in its own files.
inline constexpr std::string_view kGameRecordLibrary = "Plimble, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

class GameDataNrbf {
public:
    GameDataNrbf() = delete;

    [[nodiscard]] static std::vector<uint8_t> Write(const GameData& data, std::string_view libraryName);
    // Members are matched by name, wherever they stand; members of other names are read past,
    // and a member the stream lacks keeps its fresh value. Throws NrbfError when the stream
    // is not readable, its root is not a GameData, or a known member holds another type.
    [[nodiscard]] static GameData Read(std::span<const uint8_t> bytes);
};

}  // namespace plimble
