#pragma once
// The browser's web client, on Emscripten's fetch (the browser's own requests). It keeps the
// desktop's WebRules; a request that has not finished within the time-out ends as a network
// error too. Everything that ends a request without a response is logged as
// "[web] GET <url> ...". The browser follows redirects itself and only to http and https.
//
// The browser answers between frames, on the main thread; Poll() completes what it answered.
// A page served cross-origin-isolated (the game's threads need it) reaches another origin only
// where that origin allows it (CORS).

#include <emscripten/fetch.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/WebClient.h"

namespace plimble {

class FetchWebClient final : public WebClient {
public:
    static constexpr std::chrono::milliseconds kTotalTimeout{30'000};

    // `dataFolder` is the persistent data folder, the one place file:// addresses may name.
    explicit FetchWebClient(std::string dataFolder, std::chrono::milliseconds totalTimeout = kTotalTimeout);
    ~FetchWebClient() override;
    FetchWebClient(const FetchWebClient&) = delete;
    FetchWebClient& operator=(const FetchWebClient&) = delete;

    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestKind kind = WebRequestKind::Text) override;
    void Poll() override;

private:
    // One request the browser is answering; the browser's callbacks write into it.
    struct Transfer {
        std::weak_ptr<WebRequest> request;
        size_t limit = 0;
        double deadline = 0;  // the browser's clock, in milliseconds
        emscripten_fetch_t* fetch = nullptr;
        bool isDone = false;
        bool isTooLarge = false;
    };
    // A request answered at the next poll without the network: a data-folder file, or a refusal.
    struct LocalAnswer {
        std::weak_ptr<WebRequest> request;
        std::string file;     // the file a file:// address names
        std::string refusal;  // or why the request is refused
    };

    static void OnDone(emscripten_fetch_t* fetch);
    static void OnProgress(emscripten_fetch_t* fetch);
    void Answer(WebRequest& request, const LocalAnswer& answer) const;
    void Finish(Transfer& transfer);
    [[nodiscard]] bool IsInsideDataFolder(const std::string& file) const;

    std::string dataFolder_;
    std::chrono::milliseconds totalTimeout_;
    std::vector<LocalAnswer> localAnswers_;
    std::vector<std::unique_ptr<Transfer>> transfers_;  // fixed addresses: the fetches point at them
};

}  // namespace plimble
