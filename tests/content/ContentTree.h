#pragma once
// Shared helpers of the content tests: where the generated tree is, and readers
// for its files.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ContentTest
{
inline std::string TreePath(const std::string& relative)
{
    return std::string(CONTENT_TREE_DIR) + "/" + relative;
}

inline std::string SourcePath(const std::string& relative)
{
    return std::string(CONTENT_SOURCE_DIR) + "/" + relative;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

inline uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
} // namespace ContentTest
