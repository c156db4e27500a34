/*
 * Sorts addresses by scheme, words refusals, and guards the direct reading of local files. Refuse
 * passes through Fail, so a request that ends here is logged and completed in one step.
 * ReadSmallFile checks what a file is and how large, not where it lies, so IsInside has to be
 * asked first.
 */
#include "platform/services/WebRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Text.h"

namespace plimble {

namespace fs = std::filesystem;

WebRules::Scheme WebRules::SchemeOf(std::string_view url) {
    auto startsWith = [url](std::string_view prefix) {
        return url.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char p, char u) {
                   return p == std::tolower(static_cast<unsigned char>(u));
               });
    };
    if (DirectionControlIn(url)) return Scheme::Other;
    if (startsWith("http://") || startsWith("https://")) return Scheme::Web;
    if (startsWith("file://")) return Scheme::File;
    return Scheme::Other;
}

std::string WebRules::OtherRefusal(std::string_view url) {
    if (auto control = DirectionControlIn(url))
        return "is refused: it holds a direction control (" + CodePointName(*control) + ")";
    return "is refused: only http and https addresses are fetched";
}

size_t WebRules::LimitFor(WebRequestKind kind) { return kind == WebRequestKind::Picture ? kPictureLimit : kTextLimit; }

std::string WebRules::SizeText(size_t bytes) {
    constexpr size_t kKiB = 1024;
    constexpr size_t kMiB = 1024 * kKiB;
    // The largest unit that divides evenly is used, so nothing is rounded: 1572864 gives "1536
    // KiB", not "1.5 MiB".
    if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string WebRules::SecondsText(std::chrono::milliseconds duration) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::chrono::duration<double>(duration).count());
    return text;
}

void WebRules::Fail(WebRequest& request, std::string error, const std::string& logDetail) {
    LogLine("[web] GET " + request.Url() + " " + logDetail);
    request.CompleteWithNetworkError(std::move(error));
}

void WebRules::Refuse(WebRequest& request, const std::string& detail) { Fail(request, request.Url() + " " + detail, detail); }

bool WebRules::IsInside(const fs::path& folder, const fs::path& file) {
    if (folder.empty()) return false;
    std::error_code ec;
    fs::path canonicalFolder = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // A trailing slash can leave an empty last component that would match nothing in the target.
    if (canonicalFolder.filename().empty()) canonicalFolder = canonicalFolder.parent_path();
    // weakly_canonical can leave a path relative when its first part does not exist.
    const fs::path absolute = fs::absolute(file, ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(absolute, ec);
    if (ec) return false;
    // Compared by whole components, so "/data" does not hold "/database/x". The target must have a
    // component left over, which rules out the folder itself.
    auto [inFolder, inTarget] =
        std::mismatch(canonicalFolder.begin(), canonicalFolder.end(), target.begin(), target.end());
    return inFolder == canonicalFolder.end() && inTarget != target.end();
}

std::optional<std::string> WebRules::ReadSmallFile(const fs::path& file, size_t limit, std::string& body) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // A missing file may set ec as well, so this test comes first to give the plainer reason.
    if (status.type() == fs::file_type::not_found) return "cannot be read: no such file";
    if (ec) return "cannot be read: " + ec.message();
    if (!fs::is_regular_file(status)) return "cannot be read: not a file";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read: it does not open";
    body.resize(limit + 1);  // one byte more tells a file over the cap
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    // A file shorter than the buffer sets the fail bit at its end, which is the normal case; only
    // bad() means an error, and gcount gives the true length.
    if (in.bad()) return "cannot be read: read error";
    body.resize(static_cast<size_t>(in.gcount()));
    if (body.size() > limit) return "is larger than " + SizeText(limit);
    return std::nullopt;
}

}  // namespace plimble
