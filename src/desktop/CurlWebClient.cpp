#include "desktop/CurlWebClient.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "desktop/ImageDecoder.h"
#include "platform/core/Log.h"

namespace plimble {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUserAgent = "Plimble";
constexpr const char* kWebProtocols = "http,https";

enum class Scheme { Web, File, Other };

// Schemes compare without case, as curl compares them.
Scheme SchemeOf(std::string_view url) {
    auto startsWith = [url](std::string_view prefix) {
        return url.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char p, char u) {
                   return p == std::tolower(static_cast<unsigned char>(u));
               });
    };
    if (startsWith("http://") || startsWith("https://")) return Scheme::Web;
    if (startsWith("file://")) return Scheme::File;
    return Scheme::Other;
}

size_t LimitFor(WebRequestKind kind) {
    return kind == WebRequestKind::Picture ? CurlWebClient::kPictureLimit : CurlWebClient::kTextLimit;
}

std::string SizeText(size_t bytes) {
    constexpr size_t kKiB = 1024;
    constexpr size_t kMiB = 1024 * kKiB;
    if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string SecondsText(std::chrono::milliseconds duration) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::chrono::duration<double>(duration).count());
    return text;
}

// Ends a request that got no response, and says so in the log.
void FailRequest(WebRequest& request, std::string error, const std::string& logDetail) {
    LogLine("[web] GET " + request.Url() + " " + logDetail);
    request.CompleteWithNetworkError(std::move(error));
}

// Our own failures read the same in the log and in the request: "<url> <detail>".
void Refuse(WebRequest& request, const std::string& detail) {
    FailRequest(request, request.Url() + " " + detail, detail);
}

// Reads a whole regular file of at most `limit` bytes into `body`, or says why not in words
// that follow the address: "cannot be read: no such file", "is larger than 64 KiB".
std::optional<std::string> ReadSmallFile(const fs::path& file, size_t limit, std::string& body) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return "cannot be read: no such file";
    if (ec) return "cannot be read: " + ec.message();
    if (!fs::is_regular_file(status)) return "cannot be read: not a file";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read: it does not open";
    body.resize(limit + 1);  // one byte more tells a file over the cap
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    if (in.bad()) return "cannot be read: read error";
    body.resize(static_cast<size_t>(in.gcount()));
    if (body.size() > limit) return "is larger than " + SizeText(limit);
    return std::nullopt;
}

}  // namespace

// One curl transfer. It lives at a fixed address (curl holds pointers into it) until the
// poll that sees it finished or abandoned, and takes its handle out of the multi handle.
struct CurlWebClient::Transfer {
    Transfer(CURLM* multiHandle, const std::shared_ptr<WebRequest>& owner)
        : request(owner), url(owner->Url()), kind(owner->Kind()), limit(LimitFor(kind)), multi(multiHandle) {}
    ~Transfer() {
        if (!easy) return;
        if (isAdded) curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    static size_t WriteBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (bytes > transfer.limit - transfer.body.size()) {
            transfer.isTooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        transfer.body.append(data, bytes);
        return bytes;
    }

    // Every option that keeps the transfer safe must take, or the transfer is not started.
    bool Configure(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds totalTimeout) {
        easy = curl_easy_init();
        if (!easy) return false;
        const CURLcode results[] = {
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str()),
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebProtocols),
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols),
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L),
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects),
            // The defaults already verify; saying so keeps a changed default from weakening it.
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L),
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L),
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count())),
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout.count())),
            // No signals: time-outs must not rely on SIGALRM in a program with other threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L),
            // Refuses a declared length over the cap before any of the body arrives.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit)),
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::WriteBody),
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, this),
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText),
            curl_easy_setopt(easy, CURLOPT_PRIVATE, this),
            curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent),
        };
        return std::all_of(std::begin(results), std::end(results), [](CURLcode r) { return r == CURLE_OK; });
    }

    std::weak_ptr<WebRequest> request;
    std::string url;
    WebRequestKind kind;
    size_t limit;  // bytes
    std::string body;
    bool isTooLarge = false;
    bool isAdded = false;
    bool isFinished = false;
    char errorText[CURL_ERROR_SIZE] = {};
    CURLM* multi;
    CURL* easy = nullptr;
};

CurlWebClient::CurlWebClient(std::string dataFolder, std::chrono::milliseconds connectTimeout,
                             std::chrono::milliseconds totalTimeout)
    : connectTimeout_(connectTimeout), totalTimeout_(totalTimeout) {
    if (!dataFolder.empty()) {
        std::error_code ec;
        dataFolder_ = fs::absolute(dataFolder, ec);
        if (ec) dataFolder_.clear();
    }
    isCurlStarted_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (isCurlStarted_) multi_ = curl_multi_init();
    if (!multi_) LogLine("[web] libcurl did not start; every web request will fail");
}

CurlWebClient::~CurlWebClient() {
    decodings_.clear();  // waits for the pictures still being decoded
    transfers_.clear();  // each takes its handle out of the multi handle first
    if (multi_) curl_multi_cleanup(multi_);
    if (isCurlStarted_) curl_global_cleanup();
}

std::shared_ptr<WebRequest> CurlWebClient::Get(const std::string& url, WebRequestKind kind) {
    auto request = std::make_shared<WebRequest>(url, kind);
    switch (SchemeOf(url)) {
    case Scheme::Web:
        StartTransfer(request);
        break;
    case Scheme::File:
        localAnswers_.push_back({request, fs::path(url.substr(std::string_view("file://").size())), {}});
        break;
    case Scheme::Other:
        localAnswers_.push_back({request, {}, "is refused: only http and https addresses are fetched"});
        break;
    }
    return request;
}

void CurlWebClient::StartTransfer(const std::shared_ptr<WebRequest>& request) {
    auto transfer = std::make_unique<Transfer>(multi_, request);
    if (!multi_ || !transfer->Configure(connectTimeout_, totalTimeout_) ||
        curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
        localAnswers_.push_back({request, {}, "cannot be fetched: libcurl refused the request"});
        return;
    }
    transfer->isAdded = true;
    transfers_.push_back(std::move(transfer));
}

void CurlWebClient::Poll() {
    for (const LocalAnswer& answer : std::exchange(localAnswers_, {}))
        if (auto request = answer.request.lock()) Answer(request, answer);
    CompleteDecoded();

    if (!multi_) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (!transfer) continue;
        Finish(*transfer, message->data.result);
        transfer->isFinished = true;
    }
    std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->isFinished || t->request.expired(); });
}

size_t CurlWebClient::PendingCount() const {
    auto held = [](const auto& entry) { return !entry.request.expired(); };
    return static_cast<size_t>(std::count_if(localAnswers_.begin(), localAnswers_.end(), held)) +
           static_cast<size_t>(std::count_if(decodings_.begin(), decodings_.end(), held)) +
           static_cast<size_t>(std::count_if(transfers_.begin(), transfers_.end(),
                                             [&](const std::unique_ptr<Transfer>& t) { return held(*t); }));
}

void CurlWebClient::Answer(const std::shared_ptr<WebRequest>& request, const LocalAnswer& answer) {
    if (!answer.refusal.empty()) {
        Refuse(*request, answer.refusal);
        return;
    }
    if (answer.file.empty() || !IsInsideDataFolder(answer.file)) {
        Refuse(*request, "is refused: file addresses are read only inside the data folder");
        return;
    }
    // A file read stands for a successful response.
    constexpr long kStatusOk = 200;
    if (request->Kind() == WebRequestKind::Picture) {
        CompleteWithBody(request, kStatusOk, {}, answer.file);
        return;
    }
    std::string body;
    if (auto whyNot = ReadSmallFile(answer.file, LimitFor(request->Kind()), body)) {
        Refuse(*request, *whyNot);
        return;
    }
    CompleteWithBody(request, kStatusOk, std::move(body));
}

void CurlWebClient::Finish(Transfer& transfer, CURLcode result) {
    auto request = transfer.request.lock();
    if (!request) return;
    if (transfer.isTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        Refuse(*request, "is larger than " + SizeText(transfer.limit));
        return;
    }
    if (result != CURLE_OK) {
        std::string error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
        if (result == CURLE_OPERATION_TIMEDOUT) {
            // Until the connection stood (TLS included) the connect limit applied, then the total.
            curl_off_t connectedAfter = 0;  // microseconds
            curl_easy_getinfo(transfer.easy, CURLINFO_PRETRANSFER_TIME_T, &connectedAfter);
            const auto limit = connectedAfter > 0 ? totalTimeout_ : connectTimeout_;
            FailRequest(*request, std::move(error), "timed out after " + SecondsText(limit) + " s");
        } else {
            FailRequest(*request, error, "failed: " + error);
        }
        return;
    }
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    CompleteWithBody(request, status, std::move(transfer.body));
}

void CurlWebClient::CompleteWithBody(const std::shared_ptr<WebRequest>& request, long status, std::string body,
                                     fs::path file) {
    if (request->Kind() == WebRequestKind::Text) {
        request->CompleteWithResponse(status, std::move(body));
        return;
    }
    auto decode = [body = std::move(body), file = std::move(file), url = request->Url()]() mutable {
        Decoding::Result result;
        if (!file.empty())
            if (auto whyNot = ReadSmallFile(file, kPictureLimit, body)) {
                result.refusal = std::move(*whyNot);
                return result;
            }
        DecodedImage image = DecodeImage(body, url);
        result.body = std::move(body);
        result.picture = std::move(image.picture);
        result.error = std::move(image.error);
        return result;
    };
    decodings_.push_back({request, status, std::async(std::launch::async, std::move(decode))});
}

void CurlWebClient::CompleteDecoded() {
    // A picture nobody waits for any more is let go once decoded: dropping it sooner would
    // wait for the decoding here.
    std::erase_if(decodings_, [](Decoding& decoding) {
        if (decoding.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        Decoding::Result result = decoding.result.get();
        if (auto request = decoding.request.lock()) {
            if (!result.refusal.empty()) Refuse(*request, result.refusal);
            else
                request->CompleteWithResponse(decoding.status, std::move(result.body), std::move(result.picture),
                                              std::move(result.error));
        }
        return true;
    });
}

bool CurlWebClient::IsInsideDataFolder(const fs::path& file) const {
    if (dataFolder_.empty()) return false;
    // Canonical forms resolve "..", "." and symbolic links, so neither can lead out.
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(dataFolder_, ec);
    if (ec) return false;
    if (folder.filename().empty()) folder = folder.parent_path();
    fs::path absolute = fs::absolute(file, ec);
    if (ec) return false;
    fs::path target = fs::weakly_canonical(absolute, ec);
    if (ec) return false;
    auto [inFolder, inTarget] = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
    return inFolder == folder.end() && inTarget != target.end();
}

}  // namespace plimble
