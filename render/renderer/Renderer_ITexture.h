#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"

namespace Renderer
{
// A texture the renderer can bind.
class ITexture : public Core::Object
{
public:
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetFormat() const = 0;
    // 1: a two-dimensional texture; anything else is bound as one-dimensional.
    virtual int32_t GetType() const = 0;
    // The OpenGL texture name.
    virtual uint32_t GetHandle() const = 0;
    virtual void Reload() = 0;
    // Deletes the OpenGL texture.
    virtual void ReleaseTexture() = 0;
    virtual bool HasMipmaps() const = 0;
    virtual const Core::String& GetFileName() const = 0;
};
} // namespace Renderer
