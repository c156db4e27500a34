/*
 * Pairs each member of the saved record with the name it is shown under; a member added to the
 * struct has to be added to this chain too, since nothing here finds it by itself.
 */
#include "core/GameData.h"

#include "platform/content/FieldCodec.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void GameData::Describe(RecordBuilder<GameData>& record) {
    record.Add("timesPlayed", &GameData::timesPlayed)
        .Add("isRateUs", &GameData::isRateUs)
        .Add("isRateUsNever", &GameData::isRateUsNever)
        .Add("isChildLockOff", &GameData::isChildLockOff)
        .Add("inHouseAdNumber", &GameData::inHouseAdNumber)
        .Add("inHouseFileId", &GameData::inHouseFileId)
        .Add("inHouseAdURL", &GameData::inHouseAdURL)
        .Add("isInHouseAdClicked", &GameData::isInHouseAdClicked);
}

}  // namespace plimble
