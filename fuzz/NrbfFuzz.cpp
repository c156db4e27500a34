// Fuzzes the saved-record reader: any bytes are either refused with an NrbfError or give a
// record, and a record read from them must be one the game can store: its texts are
// well-formed UTF-8 (the state dump and the log need that), and it writes and reads back
// as itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/nrbf/GameDataNrbf.h"
#include "core/nrbf/NrbfError.h"
#include "platform/core/Text.h"

namespace {

// A broken promise of the reader, made a crash so that the fuzzer keeps the input.
void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    GameData record;
    try {
        record = GameDataNrbf::Read(std::span<const uint8_t>(data, size));
    } catch (const NrbfError&) {
        return 0;
    }
    Require(ValidUtf8(record.inHouseFileId) == record.inHouseFileId);
    Require(ValidUtf8(record.inHouseAdURL) == record.inHouseAdURL);
    try {
        Require(GameDataNrbf::Read(GameDataNrbf::Write(record, kGameRecordLibrary)) == record);
    } catch (const NrbfError&) {
        Require(false);
    }
    return 0;
}
