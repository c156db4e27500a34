/*
 * Fills the component registry with the engine's types, pairing each C++ type with the name that
 * scene files use for it. A new engine component needs its header included here and its own Add
 * line in the list.
 */
#include "platform/scene/EngineComponents.h"

#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleBurst.h"
#include "platform/audio/SoundSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/content/ComponentType.h"
#include "platform/ui/FollowWorldObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClipRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

// The engine's own component types, in alphabetical order.
void RegisterEngineComponents(ComponentRegistry& registry) {
    // The names are plain strings, separate from the class names: a renamed class must keep its
    // string, or scene files with the old name stop matching.
    registry.Add<Animator>("Animator");
    // The base Collider2D is abstract, so only its concrete shapes are registered.
    registry.Add<BoxCollider2D>("BoxCollider2D");
    registry.Add<Button>("Button");
    registry.Add<Camera>("Camera");
    registry.Add<Canvas>("Canvas");
    registry.Add<CircleCollider2D>("CircleCollider2D");
    registry.Add<ClipRect>("ClipRect");
    registry.Add<FollowWorldObject>("FollowWorldObject");
    registry.Add<Image>("Image");
    registry.Add<ParticleBurst>("ParticleBurst");
    registry.Add<Slider>("Slider");
    registry.Add<SoundSource>("SoundSource");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<Text>("Text");
    registry.Add<TimelinePlayer>("TimelinePlayer");
    registry.Add<UIRect>("UIRect");
}

}  // namespace plimble
