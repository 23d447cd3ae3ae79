#pragma once

#include "render/renderer/Renderer_TexturingState.h"

namespace Renderer
{
// The state of texture unit N; each unit is a class of its own, so a pass
// holds at most one per unit and a technique restores each unit it changes.
template <int32_t N> class TextureUnitState : public TexturingState
{
    static_assert(N >= 0 && N < 8, "eight texture-unit states");

public:
    static constexpr int32_t kUnit = N;

    TextureUnitState() = default;
    TextureUnitState(const TextureUnitState& other) = default;
    TextureUnitState& operator=(const TextureUnitState& other)
    {
        TexturingState::operator=(other);
        return *this;
    }
    // Values of any unit may be copied in.
    using TexturingState::operator=;

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    StateKind GetKind() const override
    {
        return static_cast<StateKind>(static_cast<int32_t>(StateKind::TextureUnit0) + N);
    }
};

using TextureUnit0State = TextureUnitState<0>;
using TextureUnit1State = TextureUnitState<1>;
using TextureUnit2State = TextureUnitState<2>;
using TextureUnit3State = TextureUnitState<3>;
using TextureUnit4State = TextureUnitState<4>;
using TextureUnit5State = TextureUnitState<5>;
using TextureUnit6State = TextureUnitState<6>;
using TextureUnit7State = TextureUnitState<7>;

extern template class TextureUnitState<0>;
extern template class TextureUnitState<1>;
extern template class TextureUnitState<2>;
extern template class TextureUnitState<3>;
extern template class TextureUnitState<4>;
extern template class TextureUnitState<5>;
extern template class TextureUnitState<6>;
extern template class TextureUnitState<7>;
} // namespace Renderer
