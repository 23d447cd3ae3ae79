// Glyph table reader on arbitrary bytes, then the font's measuring and cell
// corners on whatever it read: no read outside the bytes, no undefined
// arithmetic, no division by a zero page or cell.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "render/scene/Engine_BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::GlyphTable table;
    const bool complete = table.Read(data, size);
    if (complete && size < 3300)
        std::abort();

    // The page width comes from the last bytes, so small, zero and negative
    // widths are all reached.
    int32_t width = 256;
    if (size >= 2)
        width = static_cast<int16_t>(data[size - 1] | (data[size - 2] << 8));
    Engine::BitmapFont font("fuzz", table, width);

    static const char* const kTexts[] = {"", "Hello, world", "a\tb\r\nc d", "\x80\xff\x01 ~"};
    for (const char* text : kTexts)
    {
        Math::Vector2D extent = font.MeasureString(text);
        (void)extent;
    }
    for (int32_t code = -1; code <= 128; ++code)
    {
        const Engine::GlyphCorners& corners = font.GetGlyphTextureCoordinates(code);
        for (const Math::Vector2D& corner : corners)
        {
            if (std::isnan(corner.x) || std::isnan(corner.y))
                std::abort();
        }
    }
    return 0;
}
