/*
 * Assembles the fixed set of render states for GUI drawing into a single pass and technique when
 * the effect is constructed. The texture-unit state is also kept in a member, so a later filter
 * change edits that same object instead of building a new pass.
 */
#include "gui/Gui_ImageEffect.h"

#include "render/renderer/Renderer_States.h"

namespace GUI
{
ImageEffect::ImageEffect(int32_t mode) : filterMode(mode)
{
    textureUnit = new (__FILE__, __LINE__) Renderer::TextureUnit0State();
    textureUnit->enabled = true;
    textureUnit->oneDimensional = false;
    textureUnit->generateCoordinates = false;
    textureUnit->environmentMode = 2; // modulate
    textureUnit->filter = filterMode;
    textureUnit->wrapS = 2; // clamp to edge
    textureUnit->wrapT = 2;

    Core::Pointer<Renderer::DepthBufferState> depth = new (__FILE__, __LINE__) Renderer::DepthBufferState();
    depth->function = 1; // less
    depth->testEnabled = true;
    // Depth stays unwritten because the quads are blended: a see-through texel that wrote depth
    // would hide whatever is drawn behind it afterwards.
    depth->writeEnabled = false;

    Core::Pointer<Renderer::AlphaBlendingState> blending =
        new (__FILE__, __LINE__) Renderer::AlphaBlendingState();
    // A source alpha of 0.25 gives a quarter of the new colour plus three quarters of what is
    // already there.
    blending->sourceFactor = 6;      // source alpha
    blending->destinationFactor = 7; // one minus source alpha
    blending->enabled = true;

    Core::Pointer<Renderer::AlphaTestingState> alphaTest =
        new (__FILE__, __LINE__) Renderer::AlphaTestingState();
    alphaTest->function = 6; // not equal
    alphaTest->reference = 0.0f;
    alphaTest->enabled = true;

    Core::Pointer<Renderer::LightingState> lighting = new (__FILE__, __LINE__) Renderer::LightingState();
    lighting->enabled = false;
    lighting->localViewer = true;
    lighting->ambient = Math::Vector4D(0.2f, 0.2f, 0.2f, 1.0f);

    Core::Pointer<Renderer::Pass> pass = new (__FILE__, __LINE__) Renderer::Pass();
    pass->AddState(textureUnit);
    pass->AddState(depth);
    pass->AddState(blending);
    pass->AddState(alphaTest);
    pass->AddState(lighting);
    Core::Pointer<Renderer::Technique> technique = new (__FILE__, __LINE__) Renderer::Technique();
    technique->AddPass(pass);
    technique->UpdateRestoreStates();
    AddTechnique(technique);
}

void ImageEffect::ApplyFilterMode()
{
    // Assigning filterMode alone changes nothing in the pass; this copy has to follow.
    textureUnit->filter = filterMode;
}
} // namespace GUI
