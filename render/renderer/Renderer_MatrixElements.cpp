/*
 * Converts matrices to and from the renderer's element array by copying the floats in the order
 * they stand, and multiplies two such arrays.
 */
#include "render/renderer/Renderer_MatrixElements.h"

#include <cstring>

namespace Renderer
{
MatrixElements ToElements(const Math::Matrix4& matrix)
{
    MatrixElements elements;
    std::memcpy(elements.e, matrix.m, sizeof elements.e);
    return elements;
}

Math::Matrix4 FromElements(const MatrixElements& elements)
{
    Math::Matrix4 matrix;
    std::memcpy(matrix.m, elements.e, sizeof elements.e);
    return matrix;
}

MatrixElements Multiply(const MatrixElements& a, const MatrixElements& b)
{
    // Built apart from the inputs, so a caller may assign the result to either; element 12 is
    // a[0]*b[12] + a[4]*b[13] + a[8]*b[14] + a[12]*b[15].
    MatrixElements product;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.e[4 * k + r] * b.e[4 * c + k];
            product.e[4 * c + r] = sum;
        }
    return product;
}
} // namespace Renderer
