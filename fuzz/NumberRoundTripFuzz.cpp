// Fuzzes the numbers of the state dump and of scene files. Eight bytes are a float and an
// int32: each is written as the dump writes it and read back through the check every scene
// file's number goes through, and must come back equal (-0 as 0). Any other input is JSON
// text: a number the check accepts must come out finite for a float, and for an int32 be
// the whole number the text holds.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/Json.h"

namespace {

using namespace plimble;
using fuzz::Require;

void RoundTrip(float value, int32_t whole) {
    std::string problem;
    const Json floatText = FloatToJson(value);
    if (!std::isfinite(value)) {
        Require(floatText.is_null());
    } else {
        const std::optional<float> read = FloatFromJson(ParseJsonText(FieldCodec<float>::Write(value).dump(), "dump.json"), problem);
        Require(read.has_value() && *read == value);
    }
    const std::optional<int> read = IntFromJson(ParseJsonText(FieldCodec<int>::Write(whole).dump(), "dump.json"), problem);
    Require(read.has_value() && *read == whole);
}

void ReadText(std::string_view text) {
    Json value;
    try {
        value = ParseJsonText(text, "fuzz.json");
    } catch (const JsonSyntaxError&) {
        return;
    }
    std::string problem;
    if (const std::optional<float> f = FloatFromJson(value, problem)) {
        Require(value.is_number() && std::isfinite(*f));
    } else {
        Require(!problem.empty());
    }
    problem.clear();
    if (const std::optional<int> i = IntFromJson(value, problem)) {
        Require(value.is_number() && static_cast<double>(*i) == value.get<double>());
    } else {
        Require(!problem.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == sizeof(float) + sizeof(int32_t)) {
        float value = 0;
        int32_t whole = 0;
        std::memcpy(&value, data, sizeof value);
        std::memcpy(&whole, data + sizeof value, sizeof whole);
        RoundTrip(value, whole);
        return 0;
    }
    ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
