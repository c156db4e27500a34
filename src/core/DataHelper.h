#pragma once
// Stores the saved record in the persistent data folder as "savedGame.dat", one MS-NRBF
// stream holding one GameData. Never throws: a record that cannot be read gives a fresh one,
// a save that cannot be made leaves the old file and says so in the log.
//
// A damaged record is never lost. Load moves it to the first free name of
// "savedGame.dat.bad", ".bad1" ... ".bad9", never replacing a kept copy. When it cannot be
// moved (the folder refuses, or ten copies are kept already, so that the folder cannot
// fill without bound), it stays as "savedGame.dat" and no save replaces it while the game
// runs: the game plays on a fresh record and says so in the log.

#include <string>

#include "core/GameData.h"

namespace plimble {

class DataHelper {
public:
    DataHelper() = delete;

    // A fresh record, or the one stored in the current World's data folder. A file that
    // cannot be read is logged and set aside as above. Removes what saves cut short left.
    [[nodiscard]] static GameData Load();
    // Replaces the stored record as a whole: the file holds the old record or the new one,
    // never a mix, even if the process stops mid-save. The file is written by the World's
    // writer (DurableWriter) on its own thread; the next Load waits for it. One log line when
    // the save fails: at once while there is no data folder or a damaged record that Load
    // could not set aside is in the way, otherwise at the first frame after the write failed.
    static void Save(const GameData& data);
    // The data folder + "/savedGame.dat".
    [[nodiscard]] static std::string FilePath();
    // The current World's data folder, or "" when it has none (a tool, a test that sets none).
    [[nodiscard]] static std::string FolderPath();
};

}  // namespace plimble
