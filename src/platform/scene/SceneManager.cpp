/*
 * Loads scenes and swaps the active one. A load moves through numbered stages: Advance parses the
 * file at stage 0 and builds the objects at stage 1, and ActivateLoaded then clears away the
 * objects that do not outlive a scene and activates the new ones. LoadAsync and LoadFileAsync put
 * a load in the queue, which Tick moves on one step per call, holding it back until its sounds and
 * pictures are prepared or a time limit passes. LoadNow and LoadFileNow run the same stages in one
 * call, without the queue or the wait.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Text.h"
#include "platform/core/World.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/PicturePreparer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"

namespace plimble {

namespace {
constexpr float kProgressParsed = 0.45f;
constexpr float kProgressBuilt = 0.9f;

// Cuts at the first dot of the last path part: "tmp/level.old.json" gives "level".
std::string StemOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// Skips null, so the loops that prepare and check the items can dereference them. Duplicates are
// told by pointer: two equal clips loaded apart both go in.
template <class T>
void AddOnce(std::vector<std::shared_ptr<const T>>& items, const std::shared_ptr<const T>& item) {
    if (item && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

void AddSpritesOf(const AnimationClip* clip, std::vector<std::shared_ptr<const Sprite>>& sprites) {
    if (!clip) return;
    for (const AnimationTrack& track : clip->tracks)
        for (const auto& key : track.sprite) AddOnce(sprites, key.value);
}

// What `root` and its descendants may show, whether they show it now or later.
void AddSpritesOf(const SceneObject& root, std::vector<std::shared_ptr<const Sprite>>& sprites) {
    for (const SpriteRenderer* r : root.GetComponentsInChildren<SpriteRenderer>(true)) AddOnce(sprites, r->sprite);
    for (const Image* image : root.GetComponentsInChildren<Image>(true)) AddOnce(sprites, image->sprite);
    for (const ParticleBurst* burst : root.GetComponentsInChildren<ParticleBurst>(true)) AddOnce(sprites, burst->sprite);
    for (const Animator* animator : root.GetComponentsInChildren<Animator>(true))
        if (animator->controller)
            for (const AnimatorState& state : animator->controller->states) AddSpritesOf(state.clip.get(), sprites);
    for (const TimelinePlayer* player : root.GetComponentsInChildren<TimelinePlayer>(true)) AddSpritesOf(player->clip.get(), sprites);
}

// Without a preparer there is nothing to wait for, so that counts as prepared, as does an empty
// list.
template <class Preparer, class T>
bool AllPrepared(const Preparer* preparer, const std::vector<std::shared_ptr<const T>>& items) {
    return !preparer || std::all_of(items.begin(), items.end(), [preparer](const auto& item) { return preparer->IsPrepared(*item); });
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

void SceneManager::LoadCatalogue() {
    Assets& assets = *world_.GetServices().assets;
    std::string file = assets.PathOf("scenes/catalogue.json");
    Json doc;
    try {
        doc = ParseJsonText(assets.ReadText("scenes/catalogue.json"), file);
    } catch (const std::exception& e) {
        throw SceneError(e.what());
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw SceneError(file + ": expected {\"scenes\": [names in build order]}");
    catalogue_.clear();
    for (const Json& n : doc["scenes"]) {
        if (!n.is_string()) throw SceneError(file + ": scene names must be strings");
        // The name becomes part of a path in FileOf, so it is checked before it gets into the
        // catalogue.
        if (std::string problem = Assets::NameProblem(n.get<std::string>()); !problem.empty())
            throw SceneError(file + ": scene " + Quoted(n.get<std::string>()) + ": " + problem);
        catalogue_.push_back(n.get<std::string>());
    }
}

int SceneManager::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < catalogue_.size(); ++i)
        if (catalogue_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::FileOf(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= catalogue_.size()) return {};
    return "scenes/" + catalogue_[static_cast<size_t>(index)] + ".json";
}

std::shared_ptr<SceneLoad> SceneManager::Queue(SceneInfo target, std::string path) {
    auto load = std::make_shared<SceneLoad>();
    load->target_ = std::move(target);
    load->path_ = std::move(path);
    // Keeps at most one unfailed load in the queue. A refused one is never queued; the caller gets
    // it back with error_ already set.
    if (const SceneLoad* loading = UnderWay()) {
        load->error_ = "scene " + std::to_string(load->target_.index) + " " + load->target_.name + " ignored: scene " +
                       std::to_string(loading->target_.index) + " " + loading->target_.name + " is loading";
        world_.GetLog().Write("[engine] " + load->error_);
        return load;
    }
    queue_.push_back(load);
    return load;
}

// A failed load may stay queued until Tick drops it, so it is passed over here and does not block
// a new request.
const SceneLoad* SceneManager::UnderWay() const {
    auto it = std::find_if(queue_.begin(), queue_.end(), [](const auto& load) { return load->error_.empty(); });
    return it == queue_.end() ? nullptr : it->get();
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(int index) {
    std::string file = FileOf(index);
    auto load = Queue({index, file.empty() ? std::string() : catalogue_[static_cast<size_t>(index)]},
                      file.empty() ? std::string() : world_.GetServices().assets->PathOf(file));
    // With an unknown index the load was queued with an empty path; failing it here, before a Tick
    // can advance it, keeps that path from being read. If Queue has refused it already, its first
    // error stands.
    if (file.empty() && load->error_.empty()) Fail(*load, "scene " + std::to_string(index) + " is not in the catalogue");
    return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadFileAsync(const std::string& path) {
    return Queue({-1, StemOf(path)}, path);
}

// A failed stage throws before ActivateLoaded is reached, so the current scene stays active.
void SceneManager::LoadNow(int index) {
    std::string file = FileOf(index);
    if (file.empty()) throw SceneError("scene " + std::to_string(index) + " is not in the catalogue");
    SceneLoad load;
    load.target_ = {index, catalogue_[static_cast<size_t>(index)]};
    load.path_ = world_.GetServices().assets->PathOf(file);
    while (load.stage_ < 2) {
        Advance(load);
        if (!load.error_.empty()) throw SceneError(load.error_);
    }
    ActivateLoaded(load);
}

void SceneManager::LoadFileNow(const std::string& path) {
    SceneLoad load;
    load.target_ = {-1, StemOf(path)};
    load.path_ = path;
    while (load.stage_ < 2) {
        Advance(load);
        if (!load.error_.empty()) throw SceneError(load.error_);
    }
    ActivateLoaded(load);
}

// Runs one stage. A SceneError leaves the stage number as it is and is kept in error_ for the
// caller to throw or report; other exceptions pass through.
void SceneManager::Advance(SceneLoad& load) {
    try {
        if (load.stage_ == 0) {
            AssetReader& reader = world_.GetServices().assets->Reader();
            auto text = reader.Read(load.path_);
            if (!text) throw SceneError(CannotBeRead(reader, load.path_));
            load.data_ = ParseSceneFile(*text, load.path_);
            load.progress_ = kProgressParsed;
        } else if (load.stage_ == 1) {
            load.built_ = BuildSceneObjects(world_, *world_.GetServices().assets, *load.data_, nullptr);
            Prepare(load);
            load.progress_ = kProgressBuilt;
        }
        ++load.stage_;
    } catch (const SceneError& e) {
        load.error_ = e.what();
    }
}

void SceneManager::Prepare(SceneLoad& load) {
    // The waiting limit in IsReadyToActivate counts from here.
    load.builtAt_ = clock_();
    AudioOutput* audio = world_.GetServices().audio.get();
    PicturePreparer* pictures = world_.GetServices().pictures;
    for (SceneObject* root : load.built_) {
        if (audio)
            for (const SoundSource* source : root->GetComponentsInChildren<SoundSource>(true)) AddOnce(load.sounds_, source->clip);
        if (pictures) AddSpritesOf(*root, load.pictures_);
    }
    // `audio` and `pictures` may be null, but then their lists were left empty above and these
    // loops do not run.
    for (const auto& clip : load.sounds_) audio->Prepare(*clip);
    for (const auto& sprite : load.pictures_) pictures->Prepare(*sprite);
}

bool SceneManager::IsReadyToActivate(const SceneLoad& load) {
    const bool soundsReady = AllPrepared(world_.GetServices().audio.get(), load.sounds_);
    const bool picturesReady = AllPrepared(world_.GetServices().pictures, load.pictures_);
    if (soundsReady && picturesReady) return true;
    const auto waited = clock_() - load.builtAt_;
    // A late picture or sound delays the scene but cannot stop it: with a limit of 2 s, a check at
    // 1.9 s waits and one at 2 s logs a warning and goes on.
    if (waited < preparationBound_) return false;
    const char* late = soundsReady ? "pictures" : picturesReady ? "sounds" : "sounds and pictures";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", std::chrono::duration<double>(preparationBound_).count());
    world_.GetLog().Write("[engine] warning: scene " + std::to_string(load.target_.index) + " " + load.target_.name +
                          " goes live with its " + late + " not ready after " + seconds + " s");
    return true;
}

void SceneManager::Fail(SceneLoad& load, const std::string& what) {
    load.error_ = what;
    world_.ReportError(what);
}

void SceneManager::ActivateLoaded(SceneLoad& load) {
    SceneInfo previous = active_;
    world_.DestroyNonSurviving();
    // Set before Activate, so that lifecycle code run by it finds the new scene as the active one;
    // `previous` was copied first for the listeners.
    active_ = load.target_;
    for (SceneObject* root : load.built_) world_.Activate(*root);
    load.built_.clear();
    load.sounds_.clear();
    load.pictures_.clear();
    load.progress_ = 1;
    load.done_ = true;
    world_.GetLog().Write("[engine] scene " + std::to_string(active_.index) + " " + active_.name + " active");
    // Listeners may add or cancel listeners while being told; tell the ones present now.
    auto listeners = *listeners_;
    for (const auto& l : listeners) l.fn(previous, active_);
}

Subscription SceneManager::OnActiveSceneChanged(ChangeListener listener) {
    int id = nextListenerId_++;
    listeners_->push_back({id, std::move(listener)});
    // The weak pointer lets a Subscription outlive the manager: cancelling then does nothing.
    // Removal goes by id, as positions shift when others cancel.
    std::weak_ptr<std::vector<Listener>> weak = listeners_;
    return Subscription([weak, id] {
        if (auto list = weak.lock())
            std::erase_if(*list, [id](const Listener& l) { return l.id == id; });
    });
}

// Runs at most one stage per call, so a load needs at least three Ticks: parse, build, activate.
// Failed loads at the front are dropped on the way and cost no Tick of their own.
void SceneManager::Tick() {
    while (!queue_.empty()) {
        SceneLoad& head = *queue_.front();
        if (!head.error_.empty()) {
            queue_.erase(queue_.begin());  // reported already; later loads go on
            continue;
        }
        if (head.stage_ < 2) {
            Advance(head);
            if (!head.error_.empty()) Fail(head, head.error_);
            return;
        }
        if (!IsReadyToActivate(head)) return;
        // `keep` holds the load once the queue lets go of it. It leaves the queue before
        // activation so that a listener can already ask for the next scene; otherwise Queue would
        // refuse that request.
        auto keep = queue_.front();
        queue_.erase(queue_.begin());
        ActivateLoaded(*keep);
        return;
    }
}

}  // namespace plimble
