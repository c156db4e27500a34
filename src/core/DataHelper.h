#pragma once
// Stores the saved record in the persistent data folder as "savedGame.dat", one MS-NRBF
// stream holding one GameData. Never throws: a record that cannot be read gives a fresh one,
// a save that cannot be made leaves the old file and reports false.

#include <string>

#include "core/GameData.h"

namespace plimble {

class DataHelper {
public:
    DataHelper() = delete;

    // A fresh record, or the one stored in the current World's data folder. A file that
    // cannot be read is logged and moved aside as "savedGame.dat.bad".
    [[nodiscard]] static GameData Load();
    // Replaces the stored record as a whole: the file holds the old record or the new one,
    // never a mix, even if the process stops mid-save. False (and one log line) on failure.
    static bool Save(const GameData& data);
    // The data folder + "/savedGame.dat".
    [[nodiscard]] static std::string FilePath();
};

}  // namespace plimble
