#pragma once
// Loading scenes by build number. The catalogue (assets/scenes/catalogue.json) lists the
// scene names in build order; scene N is read from assets/scenes/<name N>.json.
//
// A background load advances one stage a frame, in the scene-loading phase: it reads and
// parses the file (progress 0.45), builds every object (0.9), then activates: every object
// not marked to survive is destroyed, the new objects go live (creation, enabling), the
// engine logs "[engine] scene N Name active", and only then is the change notified. Progress
// is 1 from activation on. A background load asked for while one is under way is ignored
// with the line "[engine] scene N Name ignored: scene M Other is loading": a scene changes
// once however many controls ask for it in the same moment.
//
// Sounds and pictures are made ready before a scene goes live. Once the objects are built,
// what they may play and show (inactive ones included) is handed over ahead, each once: the
// clip of every sound source to the audio output's Prepare, and to the picture preparer's
// the sprites of every sprite renderer, UI image and particle burst and those keyed in the
// clips of every animator's controller and every timeline player. A background load
// activates only when both report all of theirs prepared: it waits frame by frame, progress
// staying at 0.9 (the loading overlay shows meanwhile), for at most PreparationBound() of wall
// time, and then activates anyway with the line "[engine] warning: scene N Name goes live
// with its sounds not ready after S s" ("pictures", or "sounds and pictures", for what is
// late), so an output that never gets ready never holds the game. Loads that activate at
// once (LoadNow) prepare too, without waiting. Without a picture preparer (headless runs,
// tests) no sprite is collected.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plimble {

class SceneObject;
class World;
struct AudioClip;
struct Sprite;
struct SceneFileData;

struct SceneInfo {
    int index = -1;  // the build number; -1 for a file outside the catalogue, or none
    std::string name;
};

class SceneLoad {
public:
    [[nodiscard]] float Progress() const { return progress_; }
    [[nodiscard]] bool IsDone() const { return done_; }
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    friend class SceneManager;
    SceneInfo target_;
    std::string path_;
    std::shared_ptr<const SceneFileData> data_;
    std::vector<SceneObject*> built_;
    std::vector<std::shared_ptr<const AudioClip>> sounds_;  // what the built objects may play
    std::vector<std::shared_ptr<const Sprite>> pictures_;   // and show
    std::chrono::steady_clock::time_point builtAt_;
    int stage_ = 0;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
};

// A listener registration that ends itself when destroyed, unless released.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}  // NOLINT
    Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        Cancel();
        cancel_ = std::move(o.cancel_);
        o.cancel_ = nullptr;
        return *this;
    }
    ~Subscription() { Cancel(); }
    void Cancel() {
        if (cancel_) cancel_();
        cancel_ = nullptr;
    }
    // Keeps the listener registered for good.
    void Release() { cancel_ = nullptr; }

private:
    std::function<void()> cancel_;
};

class SceneManager {
public:
    using ChangeListener = std::function<void(const SceneInfo& previous, const SceneInfo& active)>;
    static constexpr std::chrono::milliseconds kDefaultPreparationBound{2000};

    explicit SceneManager(World& world);
    ~SceneManager();

    // Reads the catalogue; throws SceneError when it is missing or malformed.
    void LoadCatalogue();
    void SetCatalogue(std::vector<std::string> names) { catalogue_ = std::move(names); }
    [[nodiscard]] const std::vector<std::string>& Catalogue() const { return catalogue_; }
    [[nodiscard]] int IndexOf(const std::string& name) const;
    [[nodiscard]] std::string FileOf(int index) const;

    // Loads and activates at once (start-up, tests). Throws SceneError.
    void LoadNow(int index);
    void LoadFileNow(const std::string& path);
    // Background loads; an error is reported to the World and the load never completes. An
    // ignored load never completes either; its Error() says why.
    std::shared_ptr<SceneLoad> LoadAsync(int index);
    std::shared_ptr<SceneLoad> LoadFileAsync(const std::string& path);
    // A background load is under way: asked for and not yet active, nor failed.
    [[nodiscard]] bool IsLoading() const { return UnderWay() != nullptr; }

    [[nodiscard]] const SceneInfo& Active() const { return active_; }
    Subscription OnActiveSceneChanged(ChangeListener listener);

    // The longest a background load waits for its sounds and pictures, in wall time.
    [[nodiscard]] std::chrono::milliseconds PreparationBound() const { return preparationBound_; }
    void SetPreparationBound(std::chrono::milliseconds bound) { preparationBound_ = bound; }
    // The wall clock the bound is measured on; tests step one of their own.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // The scene-loading phase of a frame.
    void Tick();

private:
    std::shared_ptr<SceneLoad> Queue(SceneInfo target, std::string path);
    [[nodiscard]] const SceneLoad* UnderWay() const;
    void Advance(SceneLoad& load);
    void Prepare(SceneLoad& load);
    // The built scene's sounds and pictures are prepared, or it has waited for them long enough.
    [[nodiscard]] bool IsReadyToActivate(const SceneLoad& load);
    void ActivateLoaded(SceneLoad& load);
    void Fail(SceneLoad& load, const std::string& what);

    World& world_;
    std::vector<std::string> catalogue_;
    std::vector<std::shared_ptr<SceneLoad>> queue_;
    SceneInfo active_;
    std::chrono::milliseconds preparationBound_ = kDefaultPreparationBound;
    Clock clock_ = [] { return std::chrono::steady_clock::now(); };
    struct Listener {
        int id;
        ChangeListener fn;
    };
    std::shared_ptr<std::vector<Listener>> listeners_ = std::make_shared<std::vector<Listener>>();
    int nextListenerId_ = 1;
};

}  // namespace plimble
