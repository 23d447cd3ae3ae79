#pragma once

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

// Image files the tests write themselves, in a private temporary folder.
namespace TestImages
{
struct Pixel
{
    uint8_t r, g, b, a;
};

// A fresh folder under /tmp, removed with its files when the object dies.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};

// An RGBA32 SDL surface from rows given top row first; the caller frees it.
SDL_Surface* MakeSdlSurface(int width, int height, const std::vector<Pixel>& topRowFirst);

// A white puff of size x size texels: opaque at its centre, its alpha
// falling linearly to 0 at the rim of the inscribed circle (a particle image).
std::vector<Pixel> SoftPuff(int size);

bool WritePng(const std::string& path, int width, int height, const std::vector<Pixel>& topRowFirst);
bool WriteBmp(const std::string& path, int width, int height, const std::vector<Pixel>& topRowFirst);
bool WriteJpg(const std::string& path, int width, int height, const std::vector<Pixel>& topRowFirst);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Raw surface file: header fields, then the given pixel bytes.
std::vector<uint8_t> RawSurfaceBytes(int32_t format, int32_t width, int32_t height, int32_t pitch,
                                     const std::vector<uint8_t>& pixelBytes);
} // namespace TestImages
