#pragma once
// Log lines whose details vary from run to run (temporary names, the network's own error
// texts): a pattern stands as it is written, except that "*" stands for any text.

#include <regex>
#include <string>
#include <string_view>

namespace plimble::testing {

inline bool MatchesPattern(const std::string& line, const std::string& pattern) {
    std::string expression;
    for (char c : pattern) {
        if (c == '*') expression += ".+";
        else if (std::string_view("\\^$.|?+()[]{}").find(c) != std::string_view::npos) expression += std::string("\\") + c;
        else expression += c;
    }
    return std::regex_match(line, std::regex(expression));
}

}  // namespace plimble::testing
