// The World put together: the systems above the core that it owns (input, the pointer, the
// scene manager, the services) are made, run in the frame and ended here, so that the core
// underneath knows them only by name.

#include "platform/core/World.h"

#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/view/PointerEventSystem.h"

namespace plimble {

World::World(uint32_t seed)
    : random_(seed),
      input_(std::make_unique<Input>()),
      services_(std::make_unique<Services>()),
      previous_(current_) {
    current_ = this;
    pointer_ = std::make_unique<PointerEventSystem>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    std::vector<SceneObject*> roots;
    for (const auto& r : Roots()) roots.push_back(r.get());
    for (SceneObject* root : roots) DestroyNow(*root);
    staged_.clear();
    graveyard_.clear();
    scenes_.reset();
    pointer_.reset();
    current_ = previous_;
}

void World::RunFrame(double time, float deltaTime) {
    ++frame_;
    time_ = time;
    deltaTime_ = deltaTime;
    scheduler_.SetClock(time, frame_);
    log_.SetClock(time);
    services_->Poll();
    pointer_->Process();
    RunStarts();
    RunSteps();
    scheduler_.Tick();
    RunLateSteps();
    scenes_->Tick();
    ProcessDestroys();
}

}  // namespace plimble
