/*
 * Reads the fixture folder's manifest and builds one entry per named file, pairing the file's raw
 * bytes with the values expected from them. The list is a function-local static, so the first
 * caller pays for the loading and later callers share the same entries. Lookup by name scans that
 * list and returns a reference into it, which stays valid because nothing changes the list once it
 * is built.
 */
#include "NrbfFixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/content/Json.h"

namespace plimble::testing {

namespace {

std::optional<std::string> OptionalText(const Json& j) {
    if (j.is_null()) return std::nullopt;
    return j.get<std::string>();
}

}  // namespace

const std::vector<NrbfFixture>& NrbfFixtures() {
    static const std::vector<NrbfFixture> fixtures = [] {
        std::vector<uint8_t> text = ReadFileBytes(kNrbfFixtureDir + "/fixtures.json");
        Json manifest = Json::parse(text.begin(), text.end());
        std::vector<NrbfFixture> all;
        for (auto it = manifest.begin(); it != manifest.end(); ++it) {
            const Json& e = it.value()["expect"];
            NrbfFixture f;
            f.file = it.key();
            f.bytes = ReadFileBytes(kNrbfFixtureDir + "/" + f.file);
            f.manifestSize = it.value()["size"].get<size_t>();
            f.expect.timesPlayed = e["timesPlayed"].get<int32_t>();
            f.expect.isRateUs = e["isRateUs"].get<bool>();
            f.expect.isRateUsNever = e["isRateUsNever"].get<bool>();
            f.expect.isChildLockOff = e["isChildLockOff"].get<bool>();
            f.expect.inHouseAdNumber = e["inHouseAdNumber"].get<int32_t>();
            f.inHouseFileId = OptionalText(e["inHouseFileId"]);
            f.inHouseAdURL = OptionalText(e["inHouseAdURL"]);
            // The record holds plain strings, so a null and an empty text both become "" here; the
            // optionals keep the difference.
            f.expect.inHouseFileId = f.inHouseFileId.value_or("");
            f.expect.inHouseAdURL = f.inHouseAdURL.value_or("");
            f.expect.isInHouseAdClicked = e["isInHouseAdClicked"].get<bool>();
            f.missing = it.value()["missing"].get<std::vector<std::string>>();
            all.push_back(std::move(f));
        }
        return all;
    }();
    return fixtures;
}

const NrbfFixture& NrbfFixtureNamed(const std::string& file) {
    for (const NrbfFixture& f : NrbfFixtures())
        if (f.file == file) return f;
    // Throwing names the absent fixture at once, since a reference cannot stand for "not found".
    throw std::runtime_error("no fixture " + file);
}

}  // namespace plimble::testing
