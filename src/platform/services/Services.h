#pragma once
// The outside world as the engine offers it to components. Each service is an interface
// with a headless implementation (records instead of touching the system) and a test double
// that tests can script; the desktop front end swaps in real ones. Web requests fail until a
// front end sets a real client; `ads` stays empty unless the runner sets one; `pictures` stays
// empty unless a front end that draws lends its own.

#include <memory>
#include <string>

namespace plimble {

class Assets;
class Settings;
class DataFolder;
class WebClient;
class Reachability;
class UrlOpener;
class ShareSheet;
class PlatformIdentity;
class AppQuit;
class AdSdk;
class AudioOutput;
class AudioMix;
class PicturePreparer;
class DurableWriter;

struct Services {
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    std::shared_ptr<Assets> assets;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<DataFolder> dataFolder;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<Reachability> reachability;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<ShareSheet> share;
    std::unique_ptr<PlatformIdentity> platform;
    std::unique_ptr<AppQuit> quit;
    std::unique_ptr<AdSdk> ads;
    std::unique_ptr<AudioOutput> audio;
    std::unique_ptr<AudioMix> mix;  // the player's music and sound-effects switches
    // Replaces the data folder's files off the main thread; its outcomes are reported at Poll.
    std::unique_ptr<DurableWriter> writer;
    // The renderer's, lent while it draws this World: it lives and dies with the window.
    PicturePreparer* pictures = nullptr;

    // Once per frame, first thing: completes finished web requests, advances simulated ads,
    // reports finished file writes.
    void Poll();
};

}  // namespace plimble
