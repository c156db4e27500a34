/*
 * Fetches web addresses with libcurl on one worker thread and hands every result back on the
 * thread that polls. Get queues a job or a local answer and returns at once; Work starts the jobs,
 * drives curl and puts outcomes in a list that Poll empties to complete the requests. The mutex
 * guards the jobs, dropped ids, outcomes and stop flag that both threads touch, while the waiting
 * map and local answers belong to the calling thread and the transfers to the worker. Requests are
 * held weakly, so a caller that lets go of one gives up its answer.
 */
#include "desktop/CurlWebClient.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <thread>
#include <string_view>
#include <system_error>
#include <utility>

#include "sdl/ImageDecoder.h"
#include "platform/core/Log.h"
#include "platform/services/WebRules.h"

namespace plimble {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUserAgent = "Plimble";
// Used for the first address and for redirects alike, so an http address that redirects to ftp
// ends in an error.
constexpr const char* kWebProtocols = "http,https";

}  // namespace

// One curl transfer, on the client's thread. It lives at a fixed address (curl holds pointers
// into it) until it is finished or dropped, and takes its handle out of the multi handle.
struct CurlWebClient::Transfer {
    Transfer(CURLM* multiHandle, const Job& job)
        : id(job.id), url(job.url), kind(job.kind), limit(WebRules::LimitFor(kind)), multi(multiHandle) {}
    // A handle must leave the multi handle before it is freed, so a Transfer has to be destroyed
    // while the multi handle still exists. One that was configured but never added is only freed.
    ~Transfer() {
        if (!easy) return;
        if (isAdded) curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Catches bodies that declare no length or a wrong one. The body never grows past the limit,
    // so the subtraction cannot wrap: with a limit of 100 and 90 bytes held, a piece of 10 still
    // fits and one of 11 ends the transfer. Nothing of the refused piece is kept.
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
        // The pointers to this object let WriteBody find its Transfer and let Work get back from a
        // finished curl handle to the Transfer that owns it.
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

    uint64_t id;
    std::string url;
    // Must stay declared before limit: the constructor computes limit from this member, and
    // members are initialised in order of declaration.
    WebRequestKind kind;
    size_t limit;  // bytes
    std::string body;
    bool isTooLarge = false;
    // Set only once curl_multi_add_handle has succeeded; tells the destructor whether there is
    // anything to remove.
    bool isAdded = false;
    bool isFinished = false;
    char errorText[CURL_ERROR_SIZE] = {};
    CURLM* multi;
    CURL* easy = nullptr;
};

CurlWebClient::CurlWebClient(std::string dataFolder, std::chrono::milliseconds connectTimeout,
                             std::chrono::milliseconds totalTimeout, Completion completion)
    : connectTimeout_(connectTimeout), totalTimeout_(totalTimeout), completion_(completion) {
    if (!dataFolder.empty()) {
        std::error_code ec;
        // Made absolute once, so a later change of working directory does not move the folder.
        dataFolder_ = fs::absolute(dataFolder, ec);
        if (ec) dataFolder_.clear();
    }
    isCurlStarted_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (isCurlStarted_) multi_ = curl_multi_init();
    if (!multi_) {
        LogLine("[web] libcurl did not start; every web request will fail");
        return;
    }
    // Started last, because the worker uses the multi handle from its first round.
    worker_ = std::thread([this] { Work(); });
}

CurlWebClient::~CurlWebClient() {
    {
        // The lock must be released before the join: the worker takes the same mutex to see the
        // flag, and would otherwise never end.
        std::lock_guard lock(mutex_);
        isStopping_ = true;
    }
    if (worker_.joinable()) {
        curl_multi_wakeup(multi_);
        worker_.join();  // it ends every transfer first
    }
    // Only after the join, since the worker's transfers take their handles out of the multi handle
    // as they end.
    if (multi_) curl_multi_cleanup(multi_);
    if (isCurlStarted_) curl_global_cleanup();
}

// The request comes back unanswered, even for a refused address; its answer arrives in a later
// Poll. The caller must keep the pointer, as only weak references stay here.
std::shared_ptr<WebRequest> CurlWebClient::Get(const std::string& url, WebRequestKind kind) {
    auto request = std::make_shared<WebRequest>(url, kind);
    // Here, on the main thread, before the picture can reach the decoder on the worker.
    if (kind == WebRequestKind::Picture) PrepareImageDecoding();
    switch (WebRules::SchemeOf(url)) {
    case WebRules::Scheme::Web:
        if (!multi_) {
            localAnswers_.push_back({request, {}, "cannot be fetched: libcurl refused the request"});
            break;
        }
        // The map entry and the job share one id, and the number moves on in the next line: with
        // nextId_ at 7, both carry 7 and the next request gets 8.
        waiting_[nextId_] = request;
        Send({nextId_++, url, kind, {}});
        break;
    case WebRules::Scheme::File:
        localAnswers_.push_back({request, fs::path(url.substr(std::string_view("file://").size())), {}});
        break;
    case WebRules::Scheme::Other:
        localAnswers_.push_back({request, {}, WebRules::OtherRefusal(url)});
        break;
    }
    return request;
}

void CurlWebClient::Send(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    // Wakes the worker from its poll so that the job need not wait out the interval. This is the
    // one curl_multi call that may come from another thread.
    curl_multi_wakeup(multi_);
}

void CurlWebClient::Poll() {
    // The list is emptied before it is walked, so an answer added meanwhile goes to the next Poll
    // instead of changing the list under the loop.
    for (const LocalAnswer& answer : std::exchange(localAnswers_, {}))
        if (auto request = answer.request.lock()) Answer(request, answer);

    // Comes after the local answers because a picture file among them becomes a worker job, which
    // is then awaited in this same Poll.
    if (completion_ == Completion::AtNextPoll) AwaitOutcomes();
    std::vector<Outcome> outcomes;
    {
        std::lock_guard lock(mutex_);
        outcomes = std::exchange(outcomes_, {});
    }
    // Requests are completed outside the lock, so the worker can go on delivering. An outcome
    // whose id is no longer waiting belongs to a dropped request and is passed over.
    for (Outcome& outcome : outcomes) {
        const auto it = waiting_.find(outcome.id);
        if (it == waiting_.end()) continue;
        const std::shared_ptr<WebRequest> request = it->second.lock();
        waiting_.erase(it);
        if (!request) continue;
        if (outcome.isNetworkError) WebRules::Fail(*request, std::move(outcome.error), outcome.logDetail);
        else request->CompleteWithResponse(outcome.status, std::move(outcome.body), std::move(outcome.picture),
                                           std::move(outcome.error));
    }

    std::vector<uint64_t> dropped;
    std::erase_if(waiting_, [&](const auto& entry) {
        if (!entry.second.expired()) return false;
        dropped.push_back(entry.first);
        return true;
    });
    if (dropped.empty()) return;
    {
        std::lock_guard lock(mutex_);
        dropped_.insert(dropped_.end(), dropped.begin(), dropped.end());
    }
    curl_multi_wakeup(multi_);
}

// Blocks until each live request has an outcome in the list. With ids 4 and 6 awaited and only 6
// delivered, it sleeps on until 4 arrives. Only Poll takes outcomes out, on this same thread, so
// none can vanish during the wait.
void CurlWebClient::AwaitOutcomes() {
    std::vector<uint64_t> awaited;
    for (const auto& [id, request] : waiting_)
        if (!request.expired()) awaited.push_back(id);
    if (awaited.empty()) return;
    std::unique_lock lock(mutex_);
    // The client's thread ends every job it is given, at the latest by the time-outs.
    outcomeDelivered_.wait(lock, [&] {
        return std::ranges::all_of(awaited, [&](uint64_t id) {
            return std::ranges::any_of(outcomes_, [id](const Outcome& outcome) { return outcome.id == id; });
        });
    });
}

// A request whose outcome is delivered but not yet polled still counts, because its map entry
// stays until Poll.
size_t CurlWebClient::PendingCount() const {
    auto held = [](const auto& request) { return !request.expired(); };
    size_t count = 0;
    for (const LocalAnswer& answer : localAnswers_) count += held(answer.request);
    for (const auto& entry : waiting_) count += held(entry.second);
    return count;
}

void CurlWebClient::Answer(const std::shared_ptr<WebRequest>& request, const LocalAnswer& answer) {
    if (!answer.refusal.empty()) {
        WebRules::Refuse(*request, answer.refusal);
        return;
    }
    if (answer.file.empty() || !IsInsideDataFolder(answer.file)) {
        WebRules::Refuse(*request, "is refused: file addresses are read only inside the data folder");
        return;
    }
    // Picture files go to the worker under a new id, so that reading and decoding do not hold up
    // this thread. Without a multi handle there is no worker, and the picture is decoded below
    // instead.
    if (request->Kind() == WebRequestKind::Picture && multi_) {
        waiting_[nextId_] = request;
        Send({nextId_++, request->Url(), request->Kind(), answer.file});
        return;
    }
    std::string body;
    if (auto whyNot = WebRules::ReadSmallFile(answer.file, WebRules::LimitFor(request->Kind()), body)) {
        WebRules::Refuse(*request, *whyNot);
        return;
    }
    // A file read stands for a successful response.
    constexpr long kStatusOk = 200;
    if (request->Kind() == WebRequestKind::Text) {
        request->CompleteWithResponse(kStatusOk, std::move(body));
        return;
    }
    DecodedImage image = DecodeImage(body, request->Url());
    request->CompleteWithResponse(kStatusOk, std::move(body), std::move(image.picture), std::move(image.error));
}

void CurlWebClient::Work() {
    constexpr int kWaitMilliseconds = 100;  // curl wakes sooner for its own time-outs
    for (;;) {
        std::vector<Job> jobs;
        std::vector<uint64_t> dropped;
        {
            std::lock_guard lock(mutex_);
            if (isStopping_) break;
            jobs = std::exchange(jobs_, {});
            dropped = std::exchange(dropped_, {});
        }
        std::erase_if(transfers_, [&](const std::unique_ptr<Transfer>& t) {
            return std::find(dropped.begin(), dropped.end(), t->id) != dropped.end();
        });
        for (const Job& job : jobs) Start(job);
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        // Finished transfers are only marked here and erased after the loop, because removing a
        // handle invalidates the message that curl returned for it.
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (!transfer) continue;
            Deliver(Finish(*transfer, message->data.result));
            transfer->isFinished = true;
        }
        std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->isFinished; });
        // Returns early on socket activity or a wakeup. A wakeup sent before this call also
        // counts, so a job queued during the round is not left waiting.
        curl_multi_poll(multi_, nullptr, 0, kWaitMilliseconds, nullptr);
    }
    // Done on this thread before the join returns, while the multi handle still exists. Requests
    // still unfinished get no outcome.
    transfers_.clear();
    EndImageDecodingThread();
}

// Either adds a transfer or delivers an outcome at once. The failure paths must deliver too, or
// AwaitOutcomes would wait forever for that id.
void CurlWebClient::Start(const Job& job) {
    if (!job.file.empty()) {
        Outcome outcome;
        outcome.id = job.id;
        constexpr long kStatusOk = 200;  // a file read stands for a successful response
        if (auto whyNot = WebRules::ReadSmallFile(job.file, WebRules::LimitFor(job.kind), outcome.body)) {
            outcome.isNetworkError = true;
            outcome.error = job.url + " " + *whyNot;
            outcome.logDetail = *whyNot;
        } else {
            outcome.status = kStatusOk;
            DecodedImage image = DecodeImage(outcome.body, job.url);
            outcome.picture = std::move(image.picture);
            outcome.error = std::move(image.error);
        }
        Deliver(std::move(outcome));
        return;
    }
    auto transfer = std::make_unique<Transfer>(multi_, job);
    if (!transfer->Configure(connectTimeout_, totalTimeout_) || curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
        Outcome outcome;
        outcome.id = job.id;
        outcome.isNetworkError = true;
        outcome.logDetail = "cannot be fetched: libcurl refused the request";
        outcome.error = job.url + " " + outcome.logDetail;
        Deliver(std::move(outcome));
        return;
    }
    transfer->isAdded = true;
    transfers_.push_back(std::move(transfer));
}

CurlWebClient::Outcome CurlWebClient::Finish(Transfer& transfer, CURLcode result) const {
    Outcome outcome;
    outcome.id = transfer.id;
    // Tested first, because a body cut off by WriteBody reaches here as a plain write error and
    // would be reported as a general failure.
    if (transfer.isTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        outcome.isNetworkError = true;
        outcome.logDetail = "is larger than " + WebRules::SizeText(transfer.limit);
        outcome.error = transfer.url + " " + outcome.logDetail;
        return outcome;
    }
    if (result != CURLE_OK) {
        outcome.isNetworkError = true;
        outcome.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
        if (result == CURLE_OPERATION_TIMEDOUT) {
            // Until the connection stood (TLS included) the connect limit applied, then the total.
            curl_off_t connectedAfter = 0;  // microseconds
            curl_easy_getinfo(transfer.easy, CURLINFO_PRETRANSFER_TIME_T, &connectedAfter);
            // With limits of 5 s to connect and 30 s in all, a time of 0 reports 5 s and any later
            // time reports 30 s.
            const auto limit = connectedAfter > 0 ? totalTimeout_ : connectTimeout_;
            outcome.logDetail = "timed out after " + WebRules::SecondsText(limit) + " s";
        } else {
            outcome.logDetail = "failed: " + outcome.error;
        }
        return outcome;
    }
    // An HTTP error status is still a response: a 404 comes through here with its status and body,
    // not as a network error.
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &outcome.status);
    outcome.body = std::move(transfer.body);
    if (transfer.kind == WebRequestKind::Picture) {
        DecodedImage image = DecodeImage(outcome.body, transfer.url);
        outcome.picture = std::move(image.picture);
        outcome.error = std::move(image.error);
    }
    return outcome;
}

void CurlWebClient::Deliver(Outcome outcome) {
    {
        std::lock_guard lock(mutex_);
        // Added under the mutex that AwaitOutcomes waits with, so an outcome cannot slip in
        // between its check and its sleep.
        outcomes_.push_back(std::move(outcome));
    }
    outcomeDelivered_.notify_one();
}

bool CurlWebClient::IsInsideDataFolder(const fs::path& file) const { return WebRules::IsInside(dataFolder_, file); }

}  // namespace plimble
