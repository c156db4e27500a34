/*
 * Turns a GameData into the bytes of the stored record and back. Write hands the members to an
 * NrbfWriter one after another; Read gets an optional value for each name in kMemberNames and
 * passes it to the Take for its type, which fills the field, leaves its default or throws. A new
 * member needs an entry in the enum and the name table and a line in both Write and Read.
 */
#include "core/nrbf/GameDataNrbf.h"

#include <array>
#include <optional>
#include <string>

#include "core/nrbf/NrbfError.h"
#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "platform/core/Text.h"

namespace plimble {

namespace {

constexpr std::string_view kClassName = "GameData";
constexpr size_t kMaxNameInMessage = 64;  // bytes of a foreign class name quoted in an error

// Each value is an index into both kMemberNames and `root.members`, so the two orders must agree:
// kInHouseAdNumber is 4, and kMemberNames[4] is "inHouseAdNumber".
enum Member : size_t {
    kTimesPlayed,
    kIsRateUs,
    kIsRateUsNever,
    kIsChildLockOff,
    kInHouseAdNumber,
    kInHouseFileId,
    kInHouseAdURL,
    kIsInHouseAdClicked,
};

// The spelling is part of the stored format: after a rename, the value in an existing file counts
// as absent and the default is used.
constexpr std::array<std::string_view, 8> kMemberNames = {
    "timesPlayed",     "isRateUs",      "isRateUsNever", "isChildLockOff",
    "inHouseAdNumber", "inHouseFileId", "inHouseAdURL",  "isInHouseAdClicked",
};

// The view points into `text`, which must outlive it; in Write, `data` lasts until Bytes() has
// run.
std::optional<std::string_view> TextOrNull(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

std::string Describe(const NrbfValue& v) {
    switch (v.kind) {
        case NrbfValue::Kind::Int32: return "an Int32";
        case NrbfValue::Kind::Boolean: return "a Boolean";
        case NrbfValue::Kind::String: return "a string";
        case NrbfValue::Kind::Null: return "null";
        case NrbfValue::Kind::Other: break;
    }
    return v.what;
}

// Since this never returns, a Take can read the value right after its type check. A sample
// message: "the member timesPlayed holds a string, not an Int32".
[[noreturn]] void FailMember(size_t member, const NrbfValue& v, const char* expected) {
    throw NrbfError("the member " + std::string(kMemberNames[member]) + " holds " + Describe(v) + ", not " + expected);
}

void Take(const std::optional<NrbfValue>& v, size_t member, int32_t& out) {
    if (!v) return;
    if (v->kind != NrbfValue::Kind::Int32) FailMember(member, *v, "an Int32");
    out = v->int32;
}

void Take(const std::optional<NrbfValue>& v, size_t member, bool& out) {
    if (!v) return;
    if (v->kind != NrbfValue::Kind::Boolean) FailMember(member, *v, "a Boolean");
    out = v->boolean;
}

// Not const like the other two, because the text is moved out of the value. Null is accepted
// because TextOrNull stores empty text that way.
void Take(std::optional<NrbfValue>& v, size_t member, std::string& out) {
    if (!v) return;
    if (v->kind == NrbfValue::Kind::Null) {
        out.clear();
        return;
    }
    if (v->kind != NrbfValue::Kind::String) FailMember(member, *v, "a string");
    out = std::move(v->text);
}

}  // namespace

std::vector<uint8_t> GameDataNrbf::Write(const GameData& data, std::string_view libraryName) {
    return NrbfWriter(libraryName, kClassName)
        .AddInt32(kMemberNames[kTimesPlayed], data.timesPlayed)
        .AddBoolean(kMemberNames[kIsRateUs], data.isRateUs)
        .AddBoolean(kMemberNames[kIsRateUsNever], data.isRateUsNever)
        .AddBoolean(kMemberNames[kIsChildLockOff], data.isChildLockOff)
        .AddInt32(kMemberNames[kInHouseAdNumber], data.inHouseAdNumber)
        .AddString(kMemberNames[kInHouseFileId], TextOrNull(data.inHouseFileId))
        .AddString(kMemberNames[kInHouseAdURL], TextOrNull(data.inHouseAdURL))
        .AddBoolean(kMemberNames[kIsInHouseAdClicked], data.isInHouseAdClicked)
        .Bytes();
}

GameData GameDataNrbf::Read(std::span<const uint8_t> bytes) {
    NrbfRoot root = NrbfReader::ReadRoot(bytes, kMemberNames);
    // Checked before a member is taken, so that another class with a member of the same name is
    // not read as a record.
    if (root.className != kClassName) throw NrbfError("the root object is a " + Quoted(root.className, kMaxNameInMessage) + ", not a GameData");
    GameData data;
    Take(root.members[kTimesPlayed], kTimesPlayed, data.timesPlayed);
    Take(root.members[kIsRateUs], kIsRateUs, data.isRateUs);
    Take(root.members[kIsRateUsNever], kIsRateUsNever, data.isRateUsNever);
    Take(root.members[kIsChildLockOff], kIsChildLockOff, data.isChildLockOff);
    Take(root.members[kInHouseAdNumber], kInHouseAdNumber, data.inHouseAdNumber);
    Take(root.members[kInHouseFileId], kInHouseFileId, data.inHouseFileId);
    Take(root.members[kInHouseAdURL], kInHouseAdURL, data.inHouseAdURL);
    Take(root.members[kIsInHouseAdClicked], kIsInHouseAdClicked, data.isInHouseAdClicked);
    return data;
}

}  // namespace plimble
