/*
 * Runs web requests on the browser's fetch and answers file addresses from the data folder. Get
 * only queues work: a web address becomes a transfer, anything else a local answer. The fetch
 * callbacks just set flags on their transfer, and Poll later turns flags, deadlines and local
 * answers into completed requests. The client holds requests weakly, so a caller that drops its
 * pointer gives the request up.
 */
#include "browser/FetchWebClient.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "sdl/ImageDecoder.h"
#include "platform/services/WebRules.h"

namespace plimble {

namespace {

// Text passes straight through. A picture is decoded here, before the body is moved away, and the
// request receives the raw bytes along with the picture and the decoder's error text.
void Complete(WebRequest& request, long status, std::string body) {
    if (request.Kind() == WebRequestKind::Text) {
        request.CompleteWithResponse(status, std::move(body));
        return;
    }
    DecodedImage image = DecodeImage(body, request.Url());
    request.CompleteWithResponse(status, std::move(body), std::move(image.picture), std::move(image.error));
}

}  // namespace

FetchWebClient::FetchWebClient(std::string dataFolder, std::chrono::milliseconds totalTimeout)
    : dataFolder_(std::move(dataFolder)), totalTimeout_(totalTimeout) {}

// Closing a fetch that is still running calls its onerror, which writes into the Transfer; here
// the transfers still exist, as members are destroyed only after this body.
FetchWebClient::~FetchWebClient() {
    for (const auto& transfer : transfers_)
        if (transfer->fetch) emscripten_fetch_close(transfer->fetch);
}

std::shared_ptr<WebRequest> FetchWebClient::Get(const std::string& url, WebRequestKind kind) {
    auto request = std::make_shared<WebRequest>(url, kind);
    // SDL_image sets itself up on its first use; the texture cache's thread may decode too.
    if (kind == WebRequestKind::Picture) PrepareImageDecoding();
    switch (WebRules::SchemeOf(url)) {
    case WebRules::Scheme::Web: {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = request;
        transfer->limit = WebRules::LimitFor(kind);
        // Deadlines are absolute: with the default 30,000 ms, a request made at 5,000 on the
        // browser's clock ends at the first poll from 35,000 on.
        transfer->deadline = emscripten_get_now() + static_cast<double>(totalTimeout_.count());
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.userData = transfer.get();
        attr.onsuccess = OnDone;
        attr.onerror = OnDone;
        attr.onprogress = OnProgress;
        transfer->fetch = emscripten_fetch(&attr, url.c_str());
        if (!transfer->fetch) {
            // The transfer was never stored, so it is freed on leaving this case; every entry of
            // transfers_ therefore starts with a fetch, which Finish relies on.
            localAnswers_.push_back({request, {}, "cannot be fetched: the browser refused the request"});
            break;
        }
        transfers_.push_back(std::move(transfer));
        break;
    }
    case WebRules::Scheme::File:
        localAnswers_.push_back({request, url.substr(std::string_view("file://").size()), {}});
        break;
    case WebRules::Scheme::Other:
        localAnswers_.push_back({request, {}, WebRules::OtherRefusal(url)});
        break;
    }
    return request;
}

// Serves both success and failure; Finish tells them apart by the status.
void FetchWebClient::OnDone(emscripten_fetch_t* fetch) { static_cast<Transfer*>(fetch->userData)->isDone = true; }

// The size the server announces, or the bytes so far, may already pass the cap.
void FetchWebClient::OnProgress(emscripten_fetch_t* fetch) {
    auto& transfer = *static_cast<Transfer*>(fetch->userData);
    // Both tests are strict, so a body of exactly the limit is still accepted.
    if (fetch->totalBytes > transfer.limit || fetch->dataOffset + fetch->numBytes > transfer.limit) transfer.isTooLarge = true;
}

void FetchWebClient::Poll() {
    // The list is emptied before the loop, so an answer queued while it runs waits for the next
    // poll and does not disturb the iteration.
    for (const LocalAnswer& answer : std::exchange(localAnswers_, {}))
        if (auto request = answer.request.lock()) Answer(*request, answer);

    const double now = emscripten_get_now();
    std::erase_if(transfers_, [&](const std::unique_ptr<Transfer>& transfer) {
        // An expired request also ends its transfer, so an unwanted download does not run on until
        // its deadline.
        const bool isOver = transfer->isDone || transfer->isTooLarge || now >= transfer->deadline || transfer->request.expired();
        if (isOver) Finish(*transfer);
        return isOver;
    });
}

// Completes the request (unless nobody waits for it any more) and lets go of the fetch.
void FetchWebClient::Finish(Transfer& transfer) {
    // Clearing the pointer keeps the destructor from closing the same fetch again.
    emscripten_fetch_t* fetch = std::exchange(transfer.fetch, nullptr);
    if (auto request = transfer.request.lock()) {
        const size_t bytes = static_cast<size_t>(fetch->numBytes);
        // Size is judged first, so an oversized body is refused even if it finished in the
        // meantime. The second test catches one that completed without a progress report passing
        // the limit.
        if (transfer.isTooLarge || (transfer.isDone && bytes > transfer.limit)) {
            WebRules::Refuse(*request, "is larger than " + WebRules::SizeText(transfer.limit));
        } else if (!transfer.isDone) {
            // With size ruled out and the request still held, an unfinished transfer can only have
            // reached its deadline.
            WebRules::Refuse(*request, "timed out after " + WebRules::SecondsText(totalTimeout_) + " s");
        } else if (fetch->status == 0) {
            // The browser says no more than this of a failed request (no connection, refused
            // by CORS, a name that does not resolve).
            WebRules::Fail(*request, request->Url() + " could not be reached", "failed: could not be reached");
        } else {
            // Any other status counts as a response, so a 404 arrives with its body. The bytes are
            // copied because closing the fetch below frees them.
            Complete(*request, fetch->status, fetch->data ? std::string(fetch->data, bytes) : std::string());
        }
    }
    emscripten_fetch_close(fetch);
}

void FetchWebClient::Answer(WebRequest& request, const LocalAnswer& answer) const {
    if (!answer.refusal.empty()) {
        WebRules::Refuse(request, answer.refusal);
        return;
    }
    if (answer.file.empty() || !IsInsideDataFolder(answer.file)) {
        WebRules::Refuse(request, "is refused: file addresses are read only inside the data folder");
        return;
    }
    std::string body;
    if (auto whyNot = WebRules::ReadSmallFile(answer.file, WebRules::LimitFor(request.Kind()), body)) {
        WebRules::Refuse(request, *whyNot);
        return;
    }
    // A file read stands for a successful response.
    constexpr long kStatusOk = 200;
    Complete(request, kStatusOk, std::move(body));
}

bool FetchWebClient::IsInsideDataFolder(const std::string& file) const { return WebRules::IsInside(dataFolder_, file); }

}  // namespace plimble
