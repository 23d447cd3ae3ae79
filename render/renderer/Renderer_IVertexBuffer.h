#pragma once

#include "foundation/core/Core_Object.h"

namespace Renderer
{
// A vertex buffer the renderer binds to a stream; the engine has none of its own.
class IVertexBuffer : public Core::Object
{
public:
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
};

// An index buffer; its data address (or offset into a bound buffer object)
// is where indexed draws read from.
class IIndexBuffer : public Core::Object
{
public:
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    // True for 32-bit indices, false for 16-bit ones.
    virtual bool Is32Bit() const = 0;
    virtual const void* GetIndexData() const = 0;
};
} // namespace Renderer
