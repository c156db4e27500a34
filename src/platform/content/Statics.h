#pragma once
// Class-wide values that the state dump lists under "statics" ("GameManager.level"), in the
// order they were added. Added by the game's registry, read only by the dump.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Json.h"

namespace plimble {

class StaticsRegistry {
public:
    static StaticsRegistry& Global();
    void Add(std::string name, std::function<Json()> read) { entries_.emplace_back(std::move(name), std::move(read)); }
    [[nodiscard]] const std::vector<std::pair<std::string, std::function<Json()>>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::function<Json()>>> entries_;
};

}  // namespace plimble
