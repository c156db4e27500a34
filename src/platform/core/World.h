#pragma once
// The engine instance: the object tree, the lifecycle, the frame loop, the clock, the random
// source, the log, input and the services of the outside world. One World is current at a
// time (tests make a fresh one in their fixture); components reach it through their object.
// The systems above the core that it owns are known here by name only: the World's making,
// frame and end, which run them, are in platform/scene/WorldAssembly.cpp.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

namespace plimble {

class Input;
class PointerEventSystem;
class SceneManager;
struct Services;
struct Template;

class World {
public:
    explicit World(uint32_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The World most recently made and not yet destroyed.
    static World* Current();

    // --- objects -----------------------------------------------------------------------
    // A new, active, empty object that lives at once (a root unless a parent is given).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

    // Destroys the object and its descendants at the end of this frame, or after `delay`
    // seconds (at the end of the first frame at or after that time).
    void Destroy(SceneObject& object, float delay = 0);
    // Destroys now: the hierarchy leaves the tree and every Ref to it reads as empty at
    // once; its memory is released at the end of the frame.
    void DestroyNow(SceneObject& object);
    // The object's root survives scene changes.
    void MarkSurvive(SceneObject& object);

    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& Roots() const;
    [[nodiscard]] SceneObject* FindWithTag(std::string_view tag) const;  // active objects only
    // A path of names from a root, joined with "/"; inactive objects are found too.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;
    // Every object in tree order (roots in order, each followed by its descendants).
    void ForEachObject(const std::function<void(SceneObject&)>& visit) const;
    template <class T> [[nodiscard]] std::vector<T*> FindComponents(bool includeInactive = false) const;

    // --- the frame ---------------------------------------------------------------------
    // Runs one frame at game time `time`, `deltaTime` seconds after the previous one.
    void RunFrame(double time, float deltaTime);
    [[nodiscard]] double Time() const { return time_; }
    [[nodiscard]] float DeltaTime() const { return deltaTime_; }

    // --- engine services ---------------------------------------------------------------
    [[nodiscard]] RoutineScheduler& Scheduler() { return scheduler_; }
    [[nodiscard]] Random& GetRandom() { return random_; }
    [[nodiscard]] Log& GetLog() { return log_; }
    [[nodiscard]] Input& GetInput() { return *input_; }
    [[nodiscard]] PointerEventSystem& Pointer() { return *pointer_; }
    [[nodiscard]] SceneManager& Scenes() { return *scenes_; }
    [[nodiscard]] Services& GetServices() { return *services_; }

    // Destroys every root not marked to survive, at once (a scene activation).
    void DestroyNonSurviving();

    // An error the game cannot recover from by itself (a broken scene file met at run time):
    // logged as "[engine] error: <what>"; the runner ends the run with a non-zero exit.
    void ReportError(const std::string& what);
    [[nodiscard]] const std::string& FirstError() const { return firstError_; }

private:
    friend class SceneObject;
    friend class Component;
    // The loaders: they build objects that are not yet live and then hand them over.
    friend class SceneBuilder;
    friend class SceneManager;
    friend SceneObject& Instantiate(const Template& tmpl, SceneObject* parent);
    friend SceneObject& Instantiate(const Template& tmpl, Vector3 worldPosition, Quaternion worldRotation,
                                    SceneObject* parent);

    // An object that is built but not yet live: components added to it wait for Activate,
    // so that a loader can fill every field and resolve every reference first.
    SceneObject& BuildObject(std::string name, SceneObject* parent);
    // Hands a built hierarchy to the lifecycle: creation and enabling, parents first.
    void Activate(SceneObject& root);

    void ActivateHierarchy(SceneObject& object);
    void DeactivateHierarchy(SceneObject& object);
    void GoLive(Component& c);
    void GoDormant(Component& c);
    void RunStarts();
    void RunSteps();
    void RunLateSteps();
    void ProcessDestroys();
    void TearDown(SceneObject& object);
    void TearDownComponents(SceneObject& object);
    // Takes the object out of the list that owns it. A root leaves a gap in its list, closed
    // by the next reader (or at the end of the frame), so that removing many roots is linear.
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    static void Append(std::vector<std::unique_ptr<SceneObject>>& list, std::unique_ptr<SceneObject> object);
    static void CloseGaps(std::vector<std::unique_ptr<SceneObject>>& list, size_t& gaps);
    void AddToStepList(Component& c);
    void RemoveFromStepList(Component& c);
    void SweepStepLists();
    void SetLive(SceneObject& object);

    mutable std::vector<std::unique_ptr<SceneObject>> roots_;
    mutable size_t rootGaps_ = 0;
    // Live, started components; a removed one leaves a null slot. The slots are swept out
    // after a phase once they are a quarter of the list, so that objects switching on and off
    // every frame do not cost a pass over every component each frame.
    std::vector<Component*> stepList_;
    std::vector<Component*> lateList_;
    size_t stepHoles_ = 0;
    size_t lateHoles_ = 0;
    std::vector<std::unique_ptr<SceneObject>> staged_;  // built, not yet activated roots
    size_t stagedGaps_ = 0;
    std::vector<Ref<Component>> startQueue_;
    struct PendingDestroy {
        Ref<SceneObject> object;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;

    double time_ = 0;
    float deltaTime_ = 0;
    long long frame_ = -1;
    std::string firstError_;

    RoutineScheduler scheduler_;
    Random random_;
    Log log_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PointerEventSystem> pointer_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Services> services_;
    World* previous_ = nullptr;
    static World* current_;  // the World most recently made and not yet destroyed
};

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
    std::vector<const SceneObject*> pending;
    for (auto it = Roots().rbegin(); it != Roots().rend(); ++it) pending.push_back(it->get());
    std::vector<T*> out;
    SceneObject::Collect<T>(std::move(pending), out, includeInactive, false);
    return out;
}

}  // namespace plimble
