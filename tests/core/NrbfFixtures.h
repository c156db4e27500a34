#pragma once
// The saved-record files written by an independent MS-NRBF implementation, and the values
// their manifest says each loads to; and small file helpers for the record's tests.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "testing/FileBytes.h"

namespace plimble::testing {

inline const std::string kNrbfFixtureDir = PLIMBLE_TEST_FIXTURES "/nrbf";
// The library name the fixtures were written under, where they are byte-exact.
inline const std::string kFixtureLibrary = "GameRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct NrbfFixture {
    std::string file;
    std::vector<uint8_t> bytes;
    size_t manifestSize = 0;
    GameData expect;
    // The string members as the manifest gives them: null and "" told apart.
    std::optional<std::string> inHouseFileId;
    std::optional<std::string> inHouseAdURL;
    std::vector<std::string> missing;
};

// Every file named in fixtures.json, in its order.
const std::vector<NrbfFixture>& NrbfFixtures();
const NrbfFixture& NrbfFixtureNamed(const std::string& file);

}  // namespace plimble::testing
