/*
 * Copies and resets the textured quad context; Reset assigns a default-constructed context over
 * this one, so a field added to the class must also be added to the assignment operator, or it
 * would be lost in assignments and keep its old value through a Reset.
 */
#include "render/scene/Engine_TextRenderContext.h"

#include <algorithm>

namespace Engine
{
TextRenderContext& TextRenderContext::operator=(const TextRenderContext& other)
{
    if (this == &other)
        return *this;
    effect = other.effect;
    texture = other.texture;
    worldMatrix = other.worldMatrix;
    textureMatrix = other.textureMatrix;
    std::copy(std::begin(other.vertices), std::end(other.vertices), vertices);
    std::copy(std::begin(other.textureCoordinates), std::end(other.textureCoordinates), textureCoordinates);
    color = other.color;
    std::copy(std::begin(other.indices), std::end(other.indices), indices);
    depth = other.depth;
    enabled = other.enabled;
    primitiveType = other.primitiveType;
    return *this;
}

Core::Object* TextRenderContext::Clone() const
{
    return new (__FILE__, __LINE__) TextRenderContext(*this);
}

void TextRenderContext::Reset()
{
    *this = TextRenderContext();
}
} // namespace Engine
