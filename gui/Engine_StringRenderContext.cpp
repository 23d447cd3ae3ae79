/*
 * Puts a used text run back to its freshly built state, with identity matrices, so it can be
 * filled again.
 */
#include "gui/Engine_StringRenderContext.h"

namespace Engine
{
void StringRenderContext::Reset()
{
    indices.clear();
    effect = nullptr;
    texture = nullptr;
    depth = 0.0f;
    worldMatrix.SetIdentity();
    textureMatrix.SetIdentity();
    vertices.clear();
    textureCoordinates.clear();
    color = Math::Vector4D(0, 0, 0, 1);
    visible = true;
}
} // namespace Engine
