/*
 * Puts the members that several directors hold in common on the builder of one concrete director,
 * so that each Describe has only its own left to add. Both functions are member templates,
 * instantiated by every Describe that calls them.
 */
#pragma once
// The fields the rhyme directors share, for the directors' Describe: kept out of their
// headers because describing fields brings in the JSON library.

#include <memory>

#include "platform/content/FieldRegistration.h"
#include "platform/content/SceneFile.h"
#include "rhymes/RhymeDirector.h"
#include "rhymes/WalkingDirector.h"

namespace plimble {

// D is the director being described, so pointers such as &D::moveScene are taken through that
// class. `facing` is the name under which isFacingRight appears: Mary's director passes
// "isMaryFacingRight", the boat's "isBoatFacingRight".
template <class D>
void RhymeDirector::DescribeWalking(ComponentType::Builder<D>& type, const char* facing) {
    type.template Field<Ref<MoveScene>>("moveScene", &D::moveScene, kRequired)
        .template Field<Ref<Swipe>>("swipe", &D::swipe, kRequired)
        .template Field<float>("timeMoveAfterSwipe", &D::timeMoveAfterSwipe)
        .template Field<Ref<SceneObject>>("nextPanel", &D::nextPanel, kRequired)
        .template Field<std::shared_ptr<const Template>>("showSwipePrefab", &D::showSwipePrefab, kRequired)
        .template Field<SceneIndex>("nextsceneNo", &D::nextsceneNo, kRequired)
        .template Field<Ref<SceneObject>>("swipePrefabObject", &D::swipePrefabObject, kDumpOnly)
        .template Field<bool>(facing, &D::isFacingRight, kDumpOnly)
        .template Field<bool>("isCharacterMoving", &D::isCharacterMoving, kDumpOnly)
        .template Field<float>("tempTimeMoveAfterSwipe", &D::tempTimeMoveAfterSwipe, kDumpOnly)
        .Operation("MoveLeft", &D::MoveLeft)
        .Operation("MoveRight", &D::MoveRight);
}

// Adds just these two; a walking director calls DescribeWalking as well.
template <class D>
void WalkingDirector::DescribeCharacter(ComponentType::Builder<D>& type) {
    type.template Field<Ref<SceneObject>>("character", &D::character, kRequired)
        .template Field<std::shared_ptr<const Template>>("fallPrefab", &D::fallPrefab);
}

}  // namespace plimble
