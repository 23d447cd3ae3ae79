#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace Renderer
{
// The bytes of a decoded picture, used as a byte vector is. A decoder can also
// grow them as the picture's rows arrive, without clearing what it adds and,
// for a large block, without copying it (the C heap remaps it in place of a
// copy), so a picture costs only the rows that came. Every block is reported
// to the engine's allocation observer.
class PixelBytes
{
public:
    PixelBytes() noexcept = default;
    PixelBytes(std::initializer_list<uint8_t> values);
    PixelBytes(const PixelBytes& other);
    PixelBytes(PixelBytes&& other) noexcept;
    PixelBytes& operator=(const PixelBytes& other);
    PixelBytes& operator=(PixelBytes&& other) noexcept;
    PixelBytes& operator=(std::initializer_list<uint8_t> values);
    ~PixelBytes();

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    size_t capacity() const { return room; }
    uint8_t* data() { return bytes; }
    const uint8_t* data() const { return bytes; }
    uint8_t& operator[](size_t i) { return bytes[i]; }
    const uint8_t& operator[](size_t i) const { return bytes[i]; }
    uint8_t* begin() { return bytes; }
    uint8_t* end() { return bytes + count; }
    const uint8_t* begin() const { return bytes; }
    const uint8_t* end() const { return bytes + count; }

    // n bytes, those past the old size set to 0.
    void resize(size_t n);
    // n bytes, each the value.
    void assign(size_t n, uint8_t value);
    // n bytes, those past the old size left as they are: for bytes the
    // caller writes in full before reading them.
    void resize_for_overwrite(size_t n);
    // Room for n bytes at least, the bytes kept.
    void reserve(size_t n);
    // No bytes, and no block.
    void clear() noexcept;

    bool operator==(const PixelBytes& other) const;

private:
    uint8_t* bytes = nullptr;
    size_t count = 0;
    size_t room = 0;
};
} // namespace Renderer
