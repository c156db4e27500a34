/*
 * Gives a World its default services and, once a frame, lets the web client, ad SDK and writer
 * hand over what they have. World::RunFrame calls Poll before pointer input, starts and steps, so
 * ad callbacks run ahead of that frame's game code.
 */
#include "platform/services/Services.h"

#include "platform/content/Assets.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AppQuit.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioOutput.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/PlatformIdentity.h"
#include "platform/services/Reachability.h"
#include "platform/services/Settings.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UnavailableWebClient.h"
#include "platform/services/UrlOpener.h"

namespace plimble {

Services::Services()
    : settings(std::make_unique<Settings>()),
      dataFolder(std::make_unique<DataFolder>()),
      web(std::make_unique<UnavailableWebClient>()),
      reachability(std::make_unique<FixedReachability>()),
      urls(std::make_unique<LoggingUrlOpener>()),
      share(std::make_unique<LoggingShareSheet>()),
      platform(std::make_unique<PlatformIdentity>()),
      quit(std::make_unique<AppQuit>()),
      audio(std::make_unique<SilentAudioOutput>()),
      mix(std::make_unique<AudioMix>()),
      writer(std::make_unique<DurableWriter>()) {}

// Defined here, where the included headers complete the service types, as unique_ptr needs in
// order to delete them.
Services::~Services() = default;

void Services::Poll() {
    if (web) web->Poll();
    // The constructor makes no ad SDK, so without one this step is skipped.
    if (ads) ads->Poll();
    if (writer) writer->Report();
}

}  // namespace plimble
