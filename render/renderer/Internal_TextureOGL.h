#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "render/renderer/Renderer_ITexture.h"

namespace Renderer
{
class Surface;
class TextureOGL;

// The texture cache: every live texture in the order it was made, and the
// texture of each file name. Neither holds a reference, so the cache never
// keeps a texture alive. One exists while the OpenGL renderer exists.
class TextureRegistry
{
public:
    static void CreateInstance();
    // Empties the cache. Textures still alive are detached: their
    // destructors then touch neither the cache nor OpenGL.
    static void DestroyInstance();
    static TextureRegistry* GetInstance();

    // The key a file name is cached under: separators unified, case kept.
    static std::string KeyOf(const Core::String& fileName);

    TextureOGL* Find(const Core::String& fileName) const;
    size_t GetLiveCount() const { return live.size(); }

private:
    friend class TextureOGL;
    std::list<TextureOGL*> live;
    std::map<std::string, TextureOGL*> byName;
};

// An OpenGL 2D texture made from an image file, shared by file name.
class TextureOGL : public ITexture
{
public:
    // The cached texture of the file name (a reference added), or a new one
    // loaded from the file. A second load keeps the first one's mipmap choice.
    // Never null: an unreadable file gives the placeholder pattern.
    static Core::Pointer<TextureOGL> Load(const Core::String& fileName, bool mipmaps);

    ~TextureOGL() override;

    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }
    int32_t GetFormat() const override { return format; }
    int32_t GetType() const override { return 1; }
    uint32_t GetHandle() const override { return name; }
    // Uploads the file again into a fresh OpenGL name (the old one is not deleted).
    void Reload() override;
    void ReleaseTexture() override;
    bool HasMipmaps() const override { return hasMipmaps; }
    const Core::String& GetFileName() const override { return fileName; }

    void LoadFromFile(const Core::String& file, bool mipmaps);
    // Uploads one surface as level 0, or its whole mipmap chain; rescales to
    // powers of two where the driver lacks non-power-of-two textures, and to
    // the largest texture size.
    void CreateFromSurface(const Core::Pointer<Surface>& surface, bool mipmaps);
    // One texture with level i taken from surface i. The caller sets the size.
    void CreateFromSurfaces(std::vector<Core::Pointer<Surface>>& surfaces);

private:
    TextureOGL(const Core::String& fileName, bool mipmaps);
    friend class TextureRegistry;

    int32_t width = 0;
    int32_t height = 0;
    uint32_t name = 0;
    int32_t format = 0;
    Core::String fileName;
    bool mipmapsRequested = false;
    bool hasMipmaps = false;
    // Set when the cache went first; the texture then leaves OpenGL alone.
    bool detached = false;
};
} // namespace Renderer
