/*
 * Routes each texture unit's state to the renderer call for that unit, chosen at compile time from
 * N. Apply hands the object over as the source of the values, while Capture passes it to be filled
 * in. The member bodies live here rather than in the header, so the explicit instantiations at the
 * end supply them to the rest of the program.
 */
#include "render/renderer/Renderer_TextureUnitState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
template <int32_t N> Core::Object* TextureUnitState<N>::Clone() const
{
    return new (__FILE__, __LINE__) TextureUnitState<N>(*this);
}

template <int32_t N> void TextureUnitState<N>::Apply(IRenderer& renderer) const
{
    // Only the branch matching N is instantiated; the final else stands for unit 7, since the
    // class's static_assert limits N to 0..7.
    if constexpr (N == 0)
        renderer.SetTextureUnit0(*this);
    else if constexpr (N == 1)
        renderer.SetTextureUnit1(*this);
    else if constexpr (N == 2)
        renderer.SetTextureUnit2(*this);
    else if constexpr (N == 3)
        renderer.SetTextureUnit3(*this);
    else if constexpr (N == 4)
        renderer.SetTextureUnit4(*this);
    else if constexpr (N == 5)
        renderer.SetTextureUnit5(*this);
    else if constexpr (N == 6)
        renderer.SetTextureUnit6(*this);
    else
        renderer.SetTextureUnit7(*this);
}

template <int32_t N> void TextureUnitState<N>::Capture(IRenderer& renderer)
{
    if constexpr (N == 0)
        renderer.GetTextureUnit0(*this);
    else if constexpr (N == 1)
        renderer.GetTextureUnit1(*this);
    else if constexpr (N == 2)
        renderer.GetTextureUnit2(*this);
    else if constexpr (N == 3)
        renderer.GetTextureUnit3(*this);
    else if constexpr (N == 4)
        renderer.GetTextureUnit4(*this);
    else if constexpr (N == 5)
        renderer.GetTextureUnit5(*this);
    else if constexpr (N == 6)
        renderer.GetTextureUnit6(*this);
    else
        renderer.GetTextureUnit7(*this);
}

// These match the header's extern template declarations; dropping one would leave users of that
// unit without its definitions when linking.
template class TextureUnitState<0>;
template class TextureUnitState<1>;
template class TextureUnitState<2>;
template class TextureUnitState<3>;
template class TextureUnitState<4>;
template class TextureUnitState<5>;
template class TextureUnitState<6>;
template class TextureUnitState<7>;
} // namespace Renderer
