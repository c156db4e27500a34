/*
 * Runs GET requests through the browser's fetch API and answers file addresses from the data
 * folder, both at the pace of one poll. Get starts a transfer or queues a local answer and hands
 * the request back unfinished; its result comes from a later Poll. The fetch callbacks only set
 * flags on the Transfer they find in userData, and Poll weighs these flags, the deadline and
 * dropped requests to decide when Finish runs. Requests are held weakly, so one that its caller
 * lets go of is closed or skipped without an answer.
 */
#include "web/FetchWebClient.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "desktop/ImageDecoder.h"
#include "platform/core/Log.h"

namespace plimble {

namespace fs = std::filesystem;

namespace {

enum class Scheme { Web, File, Other };

// Schemes compare without case.
Scheme SchemeOf(std::string_view url) {
    // Only the address is lowered, so a prefix must be given in lower case. The size test comes
    // first because the comparison reads as many characters of the address as the prefix has.
    auto startsWith = [url](std::string_view prefix) {
        return url.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char p, char u) {
                   return p == std::tolower(static_cast<unsigned char>(u));
               });
    };
    if (startsWith("http://") || startsWith("https://")) return Scheme::Web;
    if (startsWith("file://")) return Scheme::File;
    return Scheme::Other;
}

size_t LimitFor(WebRequestKind kind) {
    return kind == WebRequestKind::Picture ? FetchWebClient::kPictureLimit : FetchWebClient::kTextLimit;
}

// Picks the largest unit that divides the size without a remainder, so the text is exact: 2048
// gives "2 KiB", 1536 gives "1536 bytes".
std::string SizeText(size_t bytes) {
    constexpr size_t kKiB = 1024;
    constexpr size_t kMiB = 1024 * kKiB;
    if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// The log line puts the address in front itself, so logDetail comes without it while error has to
// carry it.
void FailRequest(WebRequest& request, std::string error, const std::string& logDetail) {
    LogLine("[web] GET " + request.Url() + " " + logDetail);
    request.CompleteWithNetworkError(std::move(error));
}

// Our own failures read the same in the log and in the request: "<url> <detail>".
void Refuse(WebRequest& request, const std::string& detail) { FailRequest(request, request.Url() + " " + detail, detail); }

// A picture is decoded whatever the status is, and the request gets the raw body as well as the
// picture or the decoder's error. The body may be moved only after the decoder has read it.
void Complete(WebRequest& request, long status, std::string body) {
    if (request.Kind() == WebRequestKind::Text) {
        request.CompleteWithResponse(status, std::move(body));
        return;
    }
    DecodedImage image = DecodeImage(body, request.Url());
    request.CompleteWithResponse(status, std::move(body), std::move(image.picture), std::move(image.error));
}

std::optional<std::string> ReadSmallFile(const fs::path& file, size_t limit, std::string& body) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, since a missing file may set that too and would then be reported in the
    // system's words.
    if (status.type() == fs::file_type::not_found) return "cannot be read: no such file";
    if (ec) return "cannot be read: " + ec.message();
    if (!fs::is_regular_file(status)) return "cannot be read: not a file";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read: it does not open";
    body.resize(limit + 1);  // one byte more tells a file over the cap
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    // A file shorter than the buffer ends the read with the fail and end bits set, which is the
    // normal case here. Only the bad bit means a read error, and gcount gives the true length.
    if (in.bad()) return "cannot be read: read error";
    body.resize(static_cast<size_t>(in.gcount()));
    if (body.size() > limit) return "is larger than " + SizeText(limit);
    return std::nullopt;
}

}  // namespace

FetchWebClient::FetchWebClient(std::string dataFolder, std::chrono::milliseconds totalTimeout)
    : dataFolder_(std::move(dataFolder)), totalTimeout_(totalTimeout) {}

// The Transfer objects still exist while this body runs, as userData of the open fetches points at
// them. Requests still under way are not completed.
FetchWebClient::~FetchWebClient() {
    for (const auto& transfer : transfers_)
        if (transfer->fetch) emscripten_fetch_close(transfer->fetch);
}

std::shared_ptr<WebRequest> FetchWebClient::Get(const std::string& url, WebRequestKind kind) {
    auto request = std::make_shared<WebRequest>(url, kind);
    // SDL_image sets itself up on its first use; the texture cache's thread may decode too.
    if (kind == WebRequestKind::Picture) PrepareImageDecoding();
    switch (SchemeOf(url)) {
    case Scheme::Web: {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = request;
        transfer->limit = LimitFor(kind);
        // Milliseconds, like the browser's clock; the time counts from here and covers the whole
        // transfer.
        transfer->deadline = emscripten_get_now() + static_cast<double>(totalTimeout_.count());
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        // The plain pointer stays good when the unique_ptr moves into transfers_ or its neighbours
        // are erased, because the Transfer itself stays in place on the heap.
        attr.userData = transfer.get();
        attr.onsuccess = OnDone;
        // Failure ends in the same callback as success; Finish tells them apart by the status.
        attr.onerror = OnDone;
        attr.onprogress = OnProgress;
        transfer->fetch = emscripten_fetch(&attr, url.c_str());
        if (!transfer->fetch) {
            // Queued like the other local answers, so that the caller holds the request before it
            // completes.
            localAnswers_.push_back({request, {}, "cannot be fetched: the browser refused the request"});
            break;
        }
        transfers_.push_back(std::move(transfer));
        break;
    }
    case Scheme::File:
        localAnswers_.push_back({request, url.substr(std::string_view("file://").size()), {}});
        break;
    case Scheme::Other:
        localAnswers_.push_back({request, {}, "is refused: only http and https addresses are fetched"});
        break;
    }
    return request;
}

// The fetch stays open until Poll, because Finish still reads its status and data.
void FetchWebClient::OnDone(emscripten_fetch_t* fetch) { static_cast<Transfer*>(fetch->userData)->isDone = true; }

// The size the server announces, or the bytes so far, may already pass the cap.
void FetchWebClient::OnProgress(emscripten_fetch_t* fetch) {
    auto& transfer = *static_cast<Transfer*>(fetch->userData);
    // totalBytes is 0 when the server announces no size; then only the second test, on the bytes
    // received, can stop the transfer early.
    if (fetch->totalBytes > transfer.limit || fetch->dataOffset + fetch->numBytes > transfer.limit) transfer.isTooLarge = true;
}

void FetchWebClient::Poll() {
    // The queue is emptied before the first answer is given, so an answer queued meanwhile waits
    // for the next Poll and does not change the list being walked.
    for (const LocalAnswer& answer : std::exchange(localAnswers_, {}))
        if (auto request = answer.request.lock()) Answer(*request, answer);

    const double now = emscripten_get_now();
    // erase_if calls the predicate once for each element, so a transfer is finished once and
    // removed in the same pass.
    std::erase_if(transfers_, [&](const std::unique_ptr<Transfer>& transfer) {
        const bool isOver = transfer->isDone || transfer->isTooLarge || now >= transfer->deadline || transfer->request.expired();
        if (isOver) Finish(*transfer);
        return isOver;
    });
}

// Completes the request (unless nobody waits for it any more) and lets go of the fetch.
void FetchWebClient::Finish(Transfer& transfer) {
    // Cleared so that the destructor cannot close the same fetch again.
    emscripten_fetch_t* fetch = std::exchange(transfer.fetch, nullptr);
    if (auto request = transfer.request.lock()) {
        const size_t bytes = static_cast<size_t>(fetch->numBytes);
        // The order decides the message: size goes before time, and a finished body is measured
        // again in case no progress call saw it pass the cap. A transfer that is neither too large
        // nor done got here by its deadline.
        if (transfer.isTooLarge || (transfer.isDone && bytes > transfer.limit)) {
            Refuse(*request, "is larger than " + SizeText(transfer.limit));
        } else if (!transfer.isDone) {
            char seconds[32];
            // %g drops needless zeros: 30000 ms reads "30", 1500 ms reads "1.5".
            std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(totalTimeout_.count()) / 1000);
            Refuse(*request, std::string("timed out after ") + seconds + " s");
        } else if (fetch->status == 0) {
            // The browser says no more than this of a failed request (no connection, refused
            // by CORS, a name that does not resolve).
            FailRequest(*request, request->Url() + " could not be reached", "failed: could not be reached");
        } else {
            // Any status other than 0 is a response, so a 404 comes through here with its body.
            // The bytes are copied because closing the fetch frees them.
            Complete(*request, fetch->status, fetch->data ? std::string(fetch->data, bytes) : std::string());
        }
    }
    emscripten_fetch_close(fetch);
}

void FetchWebClient::Answer(WebRequest& request, const LocalAnswer& answer) const {
    if (!answer.refusal.empty()) {
        Refuse(request, answer.refusal);
        return;
    }
    // The folder is checked before the file is touched, so a path outside gets the same refusal
    // whether or not it exists.
    if (answer.file.empty() || !IsInsideDataFolder(answer.file)) {
        Refuse(request, "is refused: file addresses are read only inside the data folder");
        return;
    }
    std::string body;
    if (auto whyNot = ReadSmallFile(answer.file, LimitFor(request.Kind()), body)) {
        Refuse(request, *whyNot);
        return;
    }
    // A file read stands for a successful response.
    constexpr long kStatusOk = 200;
    Complete(request, kStatusOk, std::move(body));
}

bool FetchWebClient::IsInsideDataFolder(const std::string& file) const {
    if (dataFolder_.empty()) return false;
    // Canonical forms resolve "..", "." and symbolic links, so neither can lead out.
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(dataFolder_, ec);
    if (ec) return false;
    // A trailing slash leaves an empty last element, which would match nothing in the target:
    // "/data/" has to become "/data".
    if (folder.filename().empty()) folder = folder.parent_path();
    const fs::path target = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec) return false;
    // Compares whole path elements, not text, so "/data2/x" does not count as inside "/data". The
    // folder itself is turned down too, as the target must have at least one element more.
    auto [inFolder, inTarget] = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
    return inFolder == folder.end() && inTarget != target.end();
}

}  // namespace plimble
