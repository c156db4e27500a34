#pragma once
// The rules every web client keeps, whatever carries its requests (curl on the desktop, the
// browser's fetch on the web): only http and https reach the network; a file:// address is
// read directly, and only inside the persistent data folder, since addresses arrive in
// downloaded files and must not make the game read any other file; bodies are capped; and a
// request that ends without a response reads "[web] GET <url> <detail>" in the log.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/WebClient.h"

namespace plimble {

class WebRules {
public:
    WebRules() = delete;

    static constexpr size_t kTextLimit = 64 * 1024;           // bytes
    static constexpr size_t kPictureLimit = 8 * 1024 * 1024;  // bytes

    enum class Scheme { Web, File, Other };
    // Schemes compare without case, as curl and browsers compare them. An address holding a
    // direction control (see DirectionControlIn) is Other whatever its scheme: the log would
    // show it as another address.
    [[nodiscard]] static Scheme SchemeOf(std::string_view url);
    // Why a client refuses an address of scheme Other, in words that follow the address.
    [[nodiscard]] static std::string OtherRefusal(std::string_view url);
    [[nodiscard]] static size_t LimitFor(WebRequestKind kind);
    // "64 KiB", "8 MiB", "1000 bytes".
    [[nodiscard]] static std::string SizeText(size_t bytes);
    // "1.5" for 1500 ms.
    [[nodiscard]] static std::string SecondsText(std::chrono::milliseconds duration);

    // Ends a request that got no response, and says so in the log. On the main thread only.
    static void Fail(WebRequest& request, std::string error, const std::string& logDetail);
    // Our own failures read the same in the log and in the request: "<url> <detail>".
    static void Refuse(WebRequest& request, const std::string& detail);

    // Whether `file` lies strictly inside `folder`: canonical forms resolve "..", "." and
    // symbolic links, so neither can lead out. An empty folder holds nothing.
    [[nodiscard]] static bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& file);
    // Reads a whole regular file of at most `limit` bytes into `body`, or says why not in
    // words that follow the address: "cannot be read: no such file", "is larger than 64 KiB".
    [[nodiscard]] static std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, size_t limit,
                                                                  std::string& body);
};

}  // namespace plimble
