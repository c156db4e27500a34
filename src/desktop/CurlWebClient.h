#pragma once
// The desktop's web client, on libcurl's multi interface. Every transfer runs on a thread of
// the client's own, and so does the decoding of pictures (downloaded or read from a
// data-folder file): connecting, TLS (which loads the system's certificates) and decoding a
// large picture each take longer than a frame. Poll(), on the main thread, only completes
// the requests that thread has finished, so the network never holds up a frame.
//
// It keeps WebRules (only http and https reach the network, redirects included; file://
// only inside the data folder, where the image cache lives; bodies capped), and logs
// everything that ends a request without a response as "[web] GET <url> ..."; responses,
// error statuses and undecodable pictures included, are the caller's to report.
//
// A headless run steps simulated time as fast as it can, so a request would end in whichever
// frame the network happened to finish it: there every request sent is completed at the
// next poll, which waits for it (bounded by the time-outs), and two runs log the same lines
// at the same game times.

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/WebClient.h"
#include "platform/services/WebRules.h"

namespace plimble {

class CurlWebClient final : public WebClient {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds kTotalTimeout{30'000};
    static constexpr size_t kTextLimit = WebRules::kTextLimit;
    static constexpr size_t kPictureLimit = WebRules::kPictureLimit;
    static constexpr long kMaxRedirects = 5;

    enum class Completion {
        WhenReady,   // a poll completes what the network has finished (a window, real time)
        AtNextPoll,  // a poll waits for everything sent before it (headless, simulated time)
    };

    // `dataFolder` is the persistent data folder, the one place file:// addresses may name.
    // The time-outs bound connecting (TLS included) and the whole request.
    explicit CurlWebClient(std::string dataFolder, std::chrono::milliseconds connectTimeout = kConnectTimeout,
                           std::chrono::milliseconds totalTimeout = kTotalTimeout,
                           Completion completion = Completion::WhenReady);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestKind kind = WebRequestKind::Text) override;
    void Poll() override;

    // Requests not yet completed and still held by someone.
    [[nodiscard]] size_t PendingCount() const;

private:
    struct Transfer;
    // A request answered at the next poll without the network: a data-folder file, or a refusal.
    struct LocalAnswer {
        std::weak_ptr<WebRequest> request;
        std::filesystem::path file;  // the file a file:// address names
        std::string refusal;         // or why the request is refused: "<url> <refusal>"
    };
    // Work for the client's thread: a transfer, or a picture file to read and decode.
    struct Job {
        uint64_t id;
        std::string url;
        WebRequestKind kind;
        std::filesystem::path file;  // empty for a transfer
    };
    // What the client's thread made of a job, for the main thread to complete it with.
    struct Outcome {
        uint64_t id = 0;
        bool isNetworkError = false;
        std::string error;      // the request's error: why no response, or why no picture
        std::string logDetail;  // after "[web] GET <url> " for a network error
        long status = 0;
        std::string body;
        std::shared_ptr<const Texture> picture;
    };

    void Answer(const std::shared_ptr<WebRequest>& request, const LocalAnswer& answer);
    void Send(Job job);
    void AwaitOutcomes();
    [[nodiscard]] bool IsInsideDataFolder(const std::filesystem::path& file) const;

    // --- the client's thread ---
    void Work();
    void Start(const Job& job);
    [[nodiscard]] Outcome Finish(Transfer& transfer, CURLcode result) const;
    void Deliver(Outcome outcome);

    std::filesystem::path dataFolder_;  // canonical; empty when there is none
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds totalTimeout_;
    Completion completion_;
    bool isCurlStarted_ = false;  // curl_global_init succeeded, so the destructor pairs it
    CURLM* multi_ = nullptr;

    // The main thread's.
    std::vector<LocalAnswer> localAnswers_;
    std::map<uint64_t, std::weak_ptr<WebRequest>> waiting_;  // sent to the client's thread
    uint64_t nextId_ = 1;

    // Shared with the client's thread.
    std::mutex mutex_;
    std::vector<Job> jobs_;
    std::vector<uint64_t> dropped_;  // jobs nobody waits for any more
    std::vector<Outcome> outcomes_;
    std::condition_variable outcomeDelivered_;
    bool isStopping_ = false;

    std::vector<std::unique_ptr<Transfer>> transfers_;  // the client's thread's
    std::thread worker_;
};

}  // namespace plimble
