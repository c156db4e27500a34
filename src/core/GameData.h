#pragma once
// The saved progress record: launch count, the rate-us answers, the parental-gate bypass
// and the state of the in-house ad. The app controller owns the one live record; DataHelper
// stores it as "savedGame.dat". An empty string stands for "no text" and is stored as a
// null reference.

#include <cstdint>
#include <string>

namespace plimble {

template <class T>
class RecordBuilder;

struct GameData {
    int32_t timesPlayed = 0;        // launches counted so far
    bool isRateUs = false;          // the user went to the store rating page
    bool isRateUsNever = false;     // the user asked never to be asked to rate
    bool isChildLockOff = false;    // the gate's exit button acts on a plain press
    int32_t inHouseAdNumber = 0;    // number of the in-house ad last taken from the list
    std::string inHouseFileId;      // file id of that ad's picture
    std::string inHouseAdURL;       // the address the ad opens
    bool isInHouseAdClicked = false;  // the user opened or dismissed the current ad

    bool operator==(const GameData&) const = default;
    // The eight members by name, for the state dump.
    static void Describe(RecordBuilder<GameData>&);
};

}  // namespace plimble
