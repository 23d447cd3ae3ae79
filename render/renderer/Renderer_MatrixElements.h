#pragma once

#include "render/renderer/Renderer_MathStandIn.h"

namespace Renderer
{
// The 16 elements of a matrix in OpenGL's column order, as the renderer keeps them.
struct MatrixElements
{
    float e[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

MatrixElements ToElements(const Math::Matrix4& matrix);
Math::Matrix4 FromElements(const MatrixElements& elements);
// a x b, column-major: element 4c + r = sum over k of a[4k + r] * b[4c + k].
MatrixElements Multiply(const MatrixElements& a, const MatrixElements& b);
} // namespace Renderer
