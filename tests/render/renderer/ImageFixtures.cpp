/*
 * Builds small test images in memory and writes them to disk as PNG, BMP, JPG or raw bytes. Pixel
 * lists run row by row from the top, and the three image writers turn them into an SDL surface
 * through MakeSdlSurface before encoding. Failures come back as null or false rather than as
 * exceptions.
 */
#include "tests/render/renderer/ImageFixtures.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace TestImages
{
TempFolder::TempFolder()
{
    char pattern[] = "/tmp/render-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    // If mkdtemp fails, the shared /tmp itself is used, and the destructor must recognise that
    // value.
    folder = made ? made : "/tmp";
}

TempFolder::~TempFolder()
{
    // Deleting recursively here without this check would wipe the whole of /tmp after a failed
    // mkdtemp.
    if (folder != "/tmp")
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

// The caller owns the result and must free it. The list needs at least width * height entries,
// since it is indexed unchecked.
SDL_Surface* MakeSdlSurface(int width, int height, const std::vector<Pixel>& topRowFirst)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y)
    {
        // Step by pitch, because SDL may pad rows beyond width * 4 bytes.
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x)
        {
            const Pixel& p = topRowFirst[static_cast<size_t>(y) * width + x];
            row[x * 4 + 0] = p.r;
            row[x * 4 + 1] = p.g;
            row[x * 4 + 2] = p.b;
            row[x * 4 + 3] = p.a;
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

std::vector<Pixel> SoftPuff(int size)
{
    std::vector<Pixel> pixels;
    const float half = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Sampling at pixel centres keeps the puff symmetric: for size 2, dx and dy are all
            // ±0.5, so each alpha is 74.
            const float dx = (x + 0.5f - half) / half;
            const float dy = (y + 0.5f - half) / half;
            const float falloff = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            pixels.push_back({255, 255, 255, static_cast<uint8_t>(255.0f * falloff)});
        }
    return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<Pixel>& topRowFirst)
{
    SDL_Surface* surface = MakeSdlSurface(width, height, topRowFirst);
    const bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    // SDL_FreeSurface accepts null, so the failure path needs no branch.
    SDL_FreeSurface(surface);
    return ok;
}

bool WriteBmp(const std::string& path, int width, int height, const std::vector<Pixel>& topRowFirst)
{
    SDL_Surface* surface = MakeSdlSurface(width, height, topRowFirst);
    // Converting to 24 bits drops alpha, so the BMP holds colour only.
    SDL_Surface* rgb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_BGR24, 0) : nullptr;
    const bool ok = rgb && SDL_SaveBMP(rgb, path.c_str()) == 0;
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(surface);
    return ok;
}

bool WriteJpg(const std::string& path, int width, int height, const std::vector<Pixel>& topRowFirst)
{
    SDL_Surface* surface = MakeSdlSurface(width, height, topRowFirst);
    const bool ok = surface && IMG_SaveJPG(surface, path.c_str(), 100) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so the file is closed even after a short write, and it also reports
    // errors from flushing buffered data.
    return std::fclose(file) == 0 && ok;
}

std::vector<uint8_t> RawSurfaceBytes(int32_t format, int32_t width, int32_t height, int32_t pitch,
                                     const std::vector<uint8_t>& pixelBytes)
{
    std::vector<uint8_t> bytes;
    // Header fields go out low byte first whatever the host's byte order: a width of 258 becomes
    // 2, 1, 0, 0.
    for (int32_t field : {format, width, height, pitch})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(field) >> shift));
    bytes.insert(bytes.end(), pixelBytes.begin(), pixelBytes.end());
    return bytes;
}
} // namespace TestImages
