#pragma once
// A file's whole content as bytes, and a file written from bytes; both throw
// std::runtime_error naming the path when the file cannot be read or written.

#include <cstdint>
#include <string>
#include <vector>

namespace plimble::testing {

std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace plimble::testing
