#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/Core_PoolAllocator.h"

namespace Core
{
class File;

using StringBase = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

// The engine's string: a standard string on the pool allocator.
class String : public StringBase
{
public:
    using StringBase::StringBase;
    String() = default;
    String(const StringBase& other) : StringBase(other) {}
    String(StringBase&& other) : StringBase(std::move(other)) {}
    String(const std::string& other) : StringBase(other.data(), other.size()) {}

    // Unchanged when the range does not fit.
    void Erase(uint32_t index, int32_t count);
    String SubStringFrom(uint32_t index) const;
    String SubString(uint32_t index, uint32_t count) const;
    std::u16string ToWideString() const;

    std::string ToStdString() const { return std::string(data(), size()); }
};

// The longest string a stream reader accepts.
constexpr uint32_t kMaxStoredStringLength = 1u << 20;

// File form: u32 length, then the characters without terminator.
File& WriteCoreString(File& file, const String& text);
// Length 0 leaves the target unchanged. A length beyond what the stream holds
// (or above kMaxStoredStringLength) marks the stream failed.
File& ReadCoreString(File& file, String& text);

String IntToString(int value);
// The text after the last '\' or '/'; the whole path when it has neither.
String GetFileName(const String& path);
} // namespace Core
