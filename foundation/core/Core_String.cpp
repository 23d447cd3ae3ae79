/*
 * Adds range-checked editing, widening and stream storage to the pooled string. The range methods
 * test their arguments before calling the base class, and a range that overruns the end is refused
 * whole rather than clipped. In a stream, a string is its length followed by raw characters, and
 * the reader checks that length before it allocates.
 */
#include "foundation/core/Core_String.h"

#include <cstdio>
#include <vector>

#include "foundation/core/Core_File.h"

namespace Core
{
void String::Erase(uint32_t index, int32_t count)
{
    if (empty() || count <= 0 || index >= size() || uint64_t(index) + uint64_t(count) > size())
        return;
    erase(index, static_cast<size_type>(count));
}

String String::SubStringFrom(uint32_t index) const
{
    if (empty() || index >= size())
        return String();
    return String(substr(index));
}

String String::SubString(uint32_t index, uint32_t count) const
{
    // The sum is taken in 64 bits: in 32 bits, index 4 with count 0xFFFFFFFF would wrap to 3 and
    // pass.
    if (empty() || count == 0 || index >= size() || uint64_t(index) + uint64_t(count) > size())
        return String();
    return String(substr(index, count));
}

std::u16string String::ToWideString() const
{
    std::u16string wide;
    wide.reserve(size());
    // Going through unsigned char keeps byte 0xE9 as 0x00E9; a signed char would widen to 0xFFE9.
    for (char c : *this)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

File& WriteCoreString(File& file, const String& text)
{
    file.WriteUInt32(static_cast<uint32_t>(text.size()));
    if (!text.empty())
        file.Write(text.data(), static_cast<uint32_t>(text.size()));
    return file;
}

File& ReadCoreString(File& file, String& text)
{
    uint32_t length = file.ReadUInt32();
    if (length == 0 || file.HasFailed())
        return file;
    if (length > kMaxStoredStringLength || !file.CanRead(length))
    {
        file.SetFailed();
        return file;
    }
    // The extra zero byte ends the text when the stored characters contain none.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    file.Read(buffer.data(), length);
    if (file.HasFailed())
        return file;
    // The text ends at its first zero byte; all bytes are consumed.
    text.assign(buffer.data());
    return file;
}

String IntToString(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%i", value);
    return String(text);
}

String GetFileName(const String& path)
{
    std::size_t slash = path.find_last_of("\\/");
    if (slash == String::npos)
        return path;
    return String(path.substr(slash + 1));
}
} // namespace Core
