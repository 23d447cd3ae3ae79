/*
 * Turns image files into OpenGL 2D textures and shares them by file name. Load asks the registry
 * first; on a miss the constructor uploads the image and joins the live list, and Load then files
 * the texture under its name. Uploading takes prepared levels where the file can be decoded that
 * way, and otherwise a single surface. The destructor withdraws both entries and deletes the
 * OpenGL name, unless the registry ended first and detached the texture. Uploads and deletions
 * need the OpenGL context to be current.
 */
#include "render/renderer/Internal_TextureOGL.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cstdio>

#include "render/renderer/Internal_OGLRenderer.h"
#include "render/renderer/Renderer_ImageDecoding.h"
#include "render/renderer/Renderer_PowerOfTwo.h"
#include "render/renderer/Renderer_Surface.h"

namespace Renderer
{
namespace
{
TextureRegistry* registry = nullptr;
constexpr const char* kNonPowerOfTwo = "GL_ARB_texture_non_power_of_two";

int32_t MaxTextureSize()
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // If the query leaves 0, the result is 1, so the limits built on it stay positive.
    return size > 0 ? size : 1;
}

// Sets the unpack alignment to 1 for as long as it lives.
class UnpackAlignment
{
public:
    // Pixel rows are packed without padding. A row of 3 RGBA pixels has 12 bytes, which an
    // alignment of 8 would read as 16, skewing the rows that follow.
    UnpackAlignment()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~UnpackAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved); }

private:
    GLint saved = 4;
};
} // namespace

// A second call keeps the existing registry and its entries.
void TextureRegistry::CreateInstance()
{
    if (!registry)
        registry = new (__FILE__, __LINE__) TextureRegistry();
}

void TextureRegistry::DestroyInstance()
{
    if (!registry)
        return;
    for (TextureOGL* texture : registry->live)
    {
#ifndef NDEBUG
        std::fprintf(stderr, "texture still alive when the renderer ends: %s\n", texture->fileName.c_str());
#endif
        texture->detached = true;
    }
    delete registry;
    registry = nullptr;
}

TextureRegistry* TextureRegistry::GetInstance()
{
    return registry;
}

// "art\wall.png" and "art/wall.png" share one key, while "Art/wall.png" has another.
std::string TextureRegistry::KeyOf(const Core::String& fileName)
{
    std::string key(fileName.c_str(), fileName.size());
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

TextureOGL* TextureRegistry::Find(const Core::String& fileName) const
{
    auto found = byName.find(KeyOf(fileName));
    return found == byName.end() ? nullptr : found->second;
}

Core::Pointer<TextureOGL> TextureOGL::Load(const Core::String& fileName, bool mipmaps)
{
    if (registry)
    {
        if (TextureOGL* cached = registry->Find(fileName))
            return Core::Pointer<TextureOGL>(cached);
    }
    // The constructor adds the texture to the live list but not to byName, so the name is entered
    // below, once loading is done.
    Core::Pointer<TextureOGL> texture(new (__FILE__, __LINE__) TextureOGL(fileName, mipmaps));
    if (registry)
        registry->byName[TextureRegistry::KeyOf(fileName)] = texture.Get();
    return texture;
}

TextureOGL::TextureOGL(const Core::String& file, bool mipmaps) : fileName(file)
{
    LoadFromFile(fileName, mipmaps);
    // A texture made without a registry counts as detached from the start, and its destructor
    // returns at once.
    if (registry)
        registry->live.push_back(this);
    else
        detached = true;
}

TextureOGL::~TextureOGL()
{
    if (detached)
        return;
    if (registry)
    {
        registry->live.remove(this);
        auto entry = registry->byName.find(TextureRegistry::KeyOf(fileName));
        // The entry is erased only if it points to this texture, so another texture filed under
        // the same key stays findable.
        if (entry != registry->byName.end() && entry->second == this)
            registry->byName.erase(entry);
    }
    ReleaseTexture();
}

void TextureOGL::Reload()
{
    // Repeats the mipmap choice last given to LoadFromFile; hasMipmaps may differ after a direct
    // CreateFromSurface call.
    LoadFromFile(fileName, mipmapsRequested);
}

void TextureOGL::ReleaseTexture()
{
    if (!detached && name != 0)
        glDeleteTextures(1, &name);
}

void TextureOGL::LoadFromFile(const Core::String& file, bool mipmaps)
{
    const int32_t maxSize = MaxTextureSize();
    const bool nonPowerOfTwo = OGLRenderer::GlobalHasExtension(kNonPowerOfTwo);
    mipmapsRequested = mipmaps;
    hasMipmaps = mipmaps;

    // Image files are decoded and scaled level by level here; anything else
    // (raw surfaces, the placeholder) goes through a surface.
    std::vector<Core::Pointer<Surface>> levels;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    if (LoadImageLevels(file, mipmaps, nonPowerOfTwo, maxSize, imageWidth, imageHeight, levels) &&
        !levels.empty())
    {
        // The size is set here because CreateFromSurfaces leaves width and height alone.
        width = imageWidth;
        height = imageHeight;
        format = 0;
        CreateFromSurfaces(levels);
        return;
    }
    Core::Pointer<Surface> surface(new (__FILE__, __LINE__) Surface(file));
    CreateFromSurface(surface, mipmaps);
}

void TextureOGL::CreateFromSurface(const Core::Pointer<Surface>& surface, bool mipmaps)
{
    width = surface->GetWidth();
    height = surface->GetHeight();
    format = 0;
    name = 0;
    // Restores the previous alignment on each of the three ways out.
    UnpackAlignment alignment;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    if (mipmaps)
    {
        hasMipmaps = true;
        // GLU scales the image to a size the driver takes and builds the levels itself, so this
        // path needs no size check.
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                          surface->GetPixels());
        return;
    }
    hasMipmaps = false;
    const int32_t maxSize = MaxTextureSize();
    const bool nonPowerOfTwo = OGLRenderer::GlobalHasExtension(kNonPowerOfTwo);
    // Without the extension, 256 x 128 is uploaded as it is and 300 x 200 is scaled. With it, only
    // a side above the limit leads to scaling. Width and height keep the surface's size even when
    // the upload is scaled.
    if (width <= maxSize && height <= maxSize &&
        (nonPowerOfTwo || (IsPowerOfTwo(width) && IsPowerOfTwo(height))))
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     surface->GetPixels());
        return;
    }
    const int32_t scaledWidth = std::min(NearestPowerOfTwo(width), maxSize);
    const int32_t scaledHeight = std::min(NearestPowerOfTwo(height), maxSize);
    // The casts come before the multiplication because 32768 x 32768 x 4 would overflow 32 bits.
    std::vector<uint8_t> scaled(static_cast<size_t>(scaledWidth) * static_cast<size_t>(scaledHeight) * 4);
    gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, surface->GetPixels(), scaledWidth, scaledHeight,
                  GL_UNSIGNED_BYTE, scaled.data());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, scaledWidth, scaledHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 scaled.data());
}

void TextureOGL::CreateFromSurfaces(std::vector<Core::Pointer<Surface>>& surfaces)
{
    name = 0;
    {
        UnpackAlignment alignment;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // If hasMipmaps is set, the surfaces must form the whole chain down to 1 x 1, such as 8 x
        // 4, 4 x 2, 2 x 1, 1 x 1; mipmap filtering treats a shorter one as incomplete.
        for (size_t level = 0; level < surfaces.size(); ++level)
        {
            const Surface& surface = *surfaces[level];
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA, surface.GetWidth(),
                         surface.GetHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE, surface.GetPixels());
        }
    }
    // OpenGL has copied the pixels by now, so the caller's list is emptied and its references
    // dropped.
    surfaces.clear();
}
} // namespace Renderer
