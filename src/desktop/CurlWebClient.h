#pragma once
// The desktop's web client, on libcurl's multi interface. Poll() moves every transfer on
// without waiting and completes the finished ones, so the network never holds up a frame.
//
// Pictures are read (from a data-folder file) and decoded on a thread of their own, and their
// requests complete at the first poll after that is done: decoding a large picture takes
// longer than a frame.
//
// Only http and https reach the network, redirects included. A file:// address is read
// directly, and only when the file lies inside the persistent data folder (the image cache
// lives there): addresses arrive in downloaded files and must not make the game read any
// other file. Bodies are capped; a larger one ends the request as a network error.
// Everything that ends a request without a response is logged as "[web] GET <url> ...";
// responses, error statuses and undecodable pictures included, are the caller's to report.

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/WebClient.h"

namespace plimble {

class CurlWebClient final : public WebClient {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds kTotalTimeout{30'000};
    static constexpr size_t kTextLimit = 64 * 1024;           // bytes
    static constexpr size_t kPictureLimit = 8 * 1024 * 1024;  // bytes
    static constexpr long kMaxRedirects = 5;

    // `dataFolder` is the persistent data folder, the one place file:// addresses may name.
    // The time-outs bound connecting (TLS included) and the whole request.
    explicit CurlWebClient(std::string dataFolder, std::chrono::milliseconds connectTimeout = kConnectTimeout,
                           std::chrono::milliseconds totalTimeout = kTotalTimeout);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestKind kind = WebRequestKind::Text) override;
    void Poll() override;

    // Requests not yet completed and still held by someone.
    [[nodiscard]] size_t PendingCount() const;

private:
    struct Transfer;
    // A request answered at the next poll without curl: a data-folder file, or a refusal.
    struct LocalAnswer {
        std::weak_ptr<WebRequest> request;
        std::filesystem::path file;  // the file a file:// address names
        std::string refusal;         // or why the request is refused: "<url> <refusal>"
    };

    // A picture being read or decoded off the main thread.
    struct Decoding {
        std::weak_ptr<WebRequest> request;
        long status;
        struct Result {
            std::string refusal;  // why a file was not read: "<detail>", or ""
            std::string body;
            std::shared_ptr<const Texture> picture;
            std::string error;    // why the body did not decode
        };
        std::future<Result> result;
    };

    void StartTransfer(const std::shared_ptr<WebRequest>& request);
    void Answer(const std::shared_ptr<WebRequest>& request, const LocalAnswer& answer);
    void Finish(Transfer& transfer, CURLcode result);
    // Text completes at once; a picture once it is decoded. `file`, when given, is read first.
    void CompleteWithBody(const std::shared_ptr<WebRequest>& request, long status, std::string body,
                          std::filesystem::path file = {});
    void CompleteDecoded();
    [[nodiscard]] bool IsInsideDataFolder(const std::filesystem::path& file) const;

    std::filesystem::path dataFolder_;  // canonical; empty when there is none
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds totalTimeout_;
    bool isCurlStarted_ = false;  // curl_global_init succeeded, so the destructor pairs it
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<LocalAnswer> localAnswers_;
    std::vector<Decoding> decodings_;
};

}  // namespace plimble
