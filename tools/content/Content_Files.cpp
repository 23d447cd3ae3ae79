/*
 * Turns canvases, sound samples and text into complete file images in memory, then writes each to
 * disk in one go. The encoders only build byte vectors, so all disk access, folder creation and
 * write checks sit in WriteBytes, which the other writers end in. WAV and icon fields go through
 * small helpers that put the low byte first, whatever the byte order of the host. The icon writer
 * reuses the PNG encoder for its entries.
 */
#include "tools/content/Content_Files.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace Content
{
namespace
{
// Low byte first: 0x1234 is appended as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads exactly four characters, so shorter tags must be padded, as "fmt " is with its space.
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}
} // namespace

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    // An empty vector may hand out a null pointer, so fwrite is skipped and the count of 0 still
    // matches the size below.
    size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    // fclose stands first so that it runs even after a short write. Its result counts because
    // buffered bytes may fail only when they are flushed.
    bool ok = std::fclose(f) == 0 && written == bytes.size();
    if (!ok)
        throw std::runtime_error("short write to " + path);
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> EncodePng(const Canvas& canvas)
{
    std::vector<uint8_t> rgba = canvas.ToRgba8();
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
    {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png: out of memory");
    }
    // libpng reports errors by jumping back here, so the structs are freed and the failure becomes
    // an exception.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png: encoding failed");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length)
        {
            auto* sink = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            sink->insert(sink->end(), data, data + length);
        },
        nullptr);
    // A light compression level keeps the whole tree quick to write.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.Width()),
                 static_cast<png_uint_32>(canvas.Height()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed at four bytes per pixel: with a width of 10, row 2 starts at byte 80.
    for (int y = 0; y < canvas.Height(); ++y)
        png_write_row(png, rgba.data() + static_cast<size_t>(y) * canvas.Width() * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void WritePng(const std::string& path, const Canvas& canvas)
{
    WriteBytes(path, EncodePng(canvas));
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate)
{
    const uint16_t channels = 1, bits = 16;
    const uint16_t blockAlign = channels * bits / 8;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * blockAlign);
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data.
    // 1000 samples give 2036.
    Put32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, dataSize);
    for (float s : samples)
    {
        // Clamping before scaling keeps the result within -32767 to 32767, so the 16-bit cast
        // cannot wrap.
        float c = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

void WriteWav(const std::string& path, const std::vector<float>& samples, int rate)
{
    WriteBytes(path, EncodeWav(samples, rate));
}

void WriteIcon(const std::string& path, const std::vector<Canvas>& images)
{
    std::vector<std::vector<uint8_t>> pngs;
    for (const Canvas& c : images)
        pngs.push_back(EncodePng(c));
    std::vector<uint8_t> out;
    Put16(out, 0); // reserved
    Put16(out, 1); // icon
    Put16(out, static_cast<uint16_t>(images.size()));
    // Image data starts after the 6-byte header and 16 bytes per entry: with three images, at 54.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i)
    {
        out.push_back(static_cast<uint8_t>(images[i].Width() & 0xFF)); // 256 is stored as 0
        out.push_back(static_cast<uint8_t>(images[i].Height() & 0xFF));
        out.push_back(0); // no palette
        out.push_back(0); // reserved
        Put16(out, 1);    // colour planes
        Put16(out, 32);   // bits per pixel
        Put32(out, static_cast<uint32_t>(pngs[i].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(pngs[i].size());
    }
    // Must append in the order in which the offsets were handed out above.
    for (const auto& png : pngs)
        for (uint8_t b : png)
            out.push_back(b);
    WriteBytes(path, out);
}
} // namespace Content
