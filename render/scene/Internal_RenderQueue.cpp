/*
 * Items added to the queue are filed into an opaque, a transparent or an overlay list, and for
 * each one a sort key goes into a matching array. Flush draws the backgrounds, then has the sorter
 * turn each key array into an index order, which DrawItems follows through the list. That order
 * array is shared, so every sort must be followed by its own DrawItems before the next sort. Add,
 * Flush and Clear each ask whether this is the last viewport, so all three must run while the
 * scene graph holds the same viewport index. Screen objects take a separate path with their own
 * sort and whole-window setup.
 */
#include "render/scene/Internal_RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "render/renderer/Renderer_IRenderer.h"
#include "render/renderer/Renderer_ParticleEffect.h"
#include "render/renderer/Renderer_ScissorState.h"
#include "render/renderer/Renderer_States.h"
#include "render/scene/Engine_Camera.h"
#include "render/scene/Engine_SceneGraph.h"

namespace Engine
{
namespace
{
RenderQueue* queueInstance = nullptr;

float WorldZ(const Math::Matrix4& world)
{
    // Depth is the world z of the item's own origin. The camera plays no part, so smallest first
    // is back to front only for a view looking towards negative z, and a large item is placed by
    // its origin, not by its nearest vertex.
    return (world * Math::Vector3D(0.0f, 0.0f, 0.0f)).z;
}

// The texture environment mode that multiplies by the current colour.
constexpr int32_t kModulate = 2;

// Technique 0 and its pass 0, when the effect has them.
struct Drawing
{
    Core::Pointer<Renderer::Technique> technique;
    Core::Pointer<Renderer::Pass> pass;
};

// Either member may come back null: both for a null effect, the pass alone for a technique without
// passes. Callers test them before use.
Drawing DrawingOf(const Core::Pointer<Renderer::Effect>& effect)
{
    Drawing drawing;
    if (!effect)
        return drawing;
    drawing.technique = effect->GetTechnique(0);
    if (drawing.technique && drawing.technique->GetPassCount() > 0)
        drawing.pass = drawing.technique->GetPass(0);
    return drawing;
}

// Whether a pass draws nothing at all for a current colour whose alpha is 0:
// it blends by the source alpha (over, or added), writes no depth and no
// stencil, and the alpha reaching the blend is the colour's (no lighting, and
// a texture that modulates rather than replaces).
bool FadesOutAtZeroAlpha(const Renderer::Pass& pass)
{
    // These start false, so a pass that lacks a blending, depth or lighting state is never taken
    // to fade out, and its item is drawn. If a kind occurs twice, the later state decides. Stencil
    // and texture states work the other way: they only rule the pass out when present and enabled.
    bool blendsByAlpha = false;
    bool keepsDepth = false;
    bool unlit = false;
    for (int32_t i = 0; i < pass.GetStateCount(); ++i)
    {
        const Renderer::State* state = pass.GetState(i).Get();
        switch (state->GetKind())
        {
        case Renderer::StateKind::AlphaBlending:
        {
            // With a source alpha of 0, blending over gives colour * 0 + old * (1 - 0) and adding
            // gives colour * 0 + old * 1, so both leave the old pixel.
            const auto& blending = static_cast<const Renderer::AlphaBlendingState&>(*state);
            blendsByAlpha = blending.enabled && blending.sourceFactor == 6 &&
                            (blending.destinationFactor == 7 || blending.destinationFactor == 1);
            break;
        }
        case Renderer::StateKind::DepthBuffer:
            keepsDepth = !static_cast<const Renderer::DepthBufferState&>(*state).writeEnabled;
            break;
        case Renderer::StateKind::Lighting:
            unlit = !static_cast<const Renderer::LightingState&>(*state).enabled;
            break;
        case Renderer::StateKind::StencilBuffer:
            if (static_cast<const Renderer::StencilBufferState&>(*state).enabled)
                return false;
            break;
        case Renderer::StateKind::TextureUnit0:
        {
            const auto& unit = static_cast<const Renderer::TexturingState&>(*state);
            if (unit.enabled && unit.environmentMode != kModulate)
                return false;
            break;
        }
        default:
            break;
        }
    }
    return blendsByAlpha && keepsDepth && unlit;
}

// How many draws ahead items are fetched. With 20 items, draws 0 to 3 fetch the items of draws 16
// to 19, and the first 16 are read without a fetch.
constexpr size_t kPrefetchDistance = 16;

void Prefetch(const RenderItem& item)
{
    const char* bytes = reinterpret_cast<const char*>(&item);
    for (size_t offset = 0; offset < sizeof(RenderItem); offset += 64)
        __builtin_prefetch(bytes + offset);
    // An item need not start on a 64-byte boundary, so its tail may reach one line more than the
    // loop touches. For example, 144 bytes starting 56 into a line are touched at 56, 120 and 184,
    // but end at 199, in the fourth line.
    __builtin_prefetch(bytes + sizeof(RenderItem) - 1);
}

// By ascending depth, with NaN after every number: NaN compares with
// nothing, and a sort by < alone would then have no order at all.
bool DrawnBefore(float depth, float other)
{
    // Two NaN depths are each not before the other, so they count as equal and the stable sort
    // keeps their order. Against a number the answer is one-sided: (1, NaN) is true and (NaN, 1)
    // is false, as std::stable_sort needs.
    return !std::isnan(depth) && (std::isnan(other) || depth < other);
}

// The texture matrix is not reset here; the callers do that once, after their last draw.
void SwitchArraysOff(Renderer::IRenderer& renderer)
{
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetNormalArray(nullptr);
    renderer.SetVertexArray(nullptr);
    renderer.SetIndexArray16(nullptr);
    renderer.SetTextureCoordinateArray(0, nullptr);
}
} // namespace

RenderQueue::RenderQueue()
{
    queueInstance = this;
    lineEffect = Renderer::Effect::CreateLines();
    pointEffect = Renderer::Effect::CreatePoints();
    spriteEffect = Renderer::Effect::CreateColorTextureBlend();
    backgroundEffect = Renderer::Effect::CreateTextureReplace();
    particleEffect = Renderer::Effect::CreateParticle();

    unitQuad = new (__FILE__, __LINE__) Mesh();
    // The quad's one range, so a sprite item passes HasRange only with range 0.
    unitQuad->AddRange({0, 5, -1, true});
    // Two triangles with the same winding, around the origin and with sides of length 1, so the
    // scale in a sprite's world matrix is its size. The shared corners are repeated, which lets
    // the indices simply run from 0 to 5.
    const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                 {0.5f, 0.5f},   {-0.5f, 0.5f}, {-0.5f, -0.5f}};
    for (const auto& corner : corners)
        unitQuad->AddVertex(Math::Vector3D(corner[0], corner[1], 0.0f));
    for (uint32_t i = 0; i < 6; ++i)
        unitQuad->AddIndex(i);
    // Moves the corners from -0.5..0.5 to 0..1, so the whole image covers the quad.
    for (const auto& corner : corners)
        unitQuad->AddTextureCoordinate(corner[0] + 0.5f, corner[1] + 0.5f);
}

RenderQueue::~RenderQueue()
{
    // A queue made later has already replaced the pointer, and destroying an older one must not
    // clear it.
    if (queueInstance == this)
        queueInstance = nullptr;
}

RenderQueue* RenderQueue::GetInstance()
{
    return queueInstance;
}

void RenderQueue::SetCamera(const Core::Pointer<Camera>& newCamera)
{
    camera = newCamera;
}

bool RenderQueue::IsLastViewport()
{
    // False without a current scene graph or without viewports, in which case overlay items are
    // dropped and no overlay is drawn. With 3 viewports only index 2 is the last.
    const SceneGraph* sceneGraph = SceneGraph::GetCurrent();
    return sceneGraph && sceneGraph->viewportCount > 0 &&
           sceneGraph->viewportIndex == sceneGraph->viewportCount - 1;
}

namespace
{
// A range the mesh does not have would be read out of bounds when drawn.
bool HasRange(const RenderItem& item)
{
    // Reads the mesh, so callers make sure it is not null first.
    return item.range >= 0 && static_cast<size_t>(item.range) < item.mesh->GetRangeCount();
}
} // namespace

void RenderQueue::Add(RenderItem& item)
{
    if (item.spriteQuad)
    {
        item.effect = spriteEffect;
        item.mesh = unitQuad;
        if (!HasRange(item))
            return;
        if (!item.overlay)
            AddByDepth(transparent, transparentDepths, item);
        else if (IsLastViewport())
            AddByDepth(overlay, overlayDepths, item);
        return;
    }
    if (item.overlay)
    {
        // Overlay items are refused in earlier viewports, so a scene queued once per viewport
        // still draws its overlay once.
        if (!IsLastViewport())
            return;
        if (item.particle)
            item.effect = particleEffect;
        if (item.mesh && !HasRange(item))
            return;
        // An overlay item without a mesh is kept whatever its primitive type, unlike the items
        // without a mesh at the end of this method.
        AddByDepth(overlay, overlayDepths, item);
        return;
    }
    // Read before a particle's effect is replaced below, so the effect the item came with,
    // together with the mesh range, decides between the opaque and the transparent list.
    const bool effectTransparent = item.effect && item.effect->transparent;
    if (item.mesh)
    {
        if (!HasRange(item))
            return;
        if (item.particle)
            item.effect = particleEffect;
        const MeshRange& range = item.mesh->GetRange(item.range);
        if (!range.transparent && !effectTransparent)
            AddOpaque(item);
        else
            AddByDepth(transparent, transparentDepths, item);
        return;
    }
    // Without a mesh only types 1 and 0 are kept, the two for which DrawItem supplies an effect of
    // the queue's own. They go to the transparent list whatever their colour.
    if (item.primitiveType == 1 || item.primitiveType == 0)
        AddByDepth(transparent, transparentDepths, item);
}

// The alpha test is a negated <=, so an item with a NaN alpha is kept.
bool RenderQueue::LeavesNoMark(const RenderItem& item) const
{
    // Drawn, an alpha below 0 counts as 0. Particles colour each vertex,
    // and so may a mesh: the item's colour does not decide for them.
    if (!skipsItemsLeavingNoMark || !(item.color.w <= 0.0f) || item.particle ||
        (item.mesh && !item.mesh->colors.empty()))
        return false;
    // This choice must stay the same as the one in DrawItem; otherwise the item would be judged by
    // a pass it is not drawn with.
    const Core::Pointer<Renderer::Effect>& drawnWith =
        item.primitiveType == 1 ? lineEffect : (item.primitiveType == 0 ? pointEffect : item.effect);
    const Drawing drawing = DrawingOf(drawnWith);
    return drawing.pass && FadesOutAtZeroAlpha(*drawing.pass);
}

void RenderQueue::AddOpaque(const RenderItem& item)
{
    if (LeavesNoMark(item))
        return;
    // Item and key are added together or not at all: the sorter returns positions in the key
    // array, and DrawItems uses them as positions in the item list.
    opaque.push_back(item);
    // No effect (or mesh) sorts first: serials start at 1.
    opaqueKeys.push_back(
        {item.effect ? item.effect->GetSerial() : 0, item.mesh ? item.mesh->GetSerial() : 0, item.range});
}

void RenderQueue::AddByDepth(std::vector<RenderItem>& items, std::vector<float>& depths,
                             const RenderItem& item)
{
    if (LeavesNoMark(item))
        return;
    items.push_back(item);
    // The depth is written to the stored copy, not to the caller's item, and the same value
    // becomes the sort key.
    items.back().depth = WorldZ(item.worldMatrix);
    depths.push_back(items.back().depth);
}

void RenderQueue::AddBackground(TextRenderContext& context)
{
    if (!context.texture)
        return;
    // Set before the copy is made, so that the stored context carries the effect DrawBackgrounds
    // will ask it for.
    context.effect = backgroundEffect;
    backgrounds.push_back(context);
}

void RenderQueue::Flush()
{
    // Nothing is emptied here, nor at the end: the lists stay until Clear, and a second Flush
    // would draw them again.
    if (!renderer)
        return;
    DrawBackgrounds();
    sorter.ByGroup(opaqueKeys, order);
    DrawItems(opaque);
    sorter.ByDepth(transparentDepths, order);
    DrawItems(transparent);
    if (IsLastViewport())
        DrawOverlay();
}

void RenderQueue::Clear()
{
    opaque.clear();
    opaqueKeys.clear();
    transparent.clear();
    transparentDepths.clear();
    // If the scene graph had already moved on from the last viewport, the overlay would survive
    // this call and be drawn again with the next frame's items.
    if (IsLastViewport())
    {
        overlay.clear();
        overlayDepths.clear();
    }
    backgrounds.clear();
}

void RenderQueue::DrawBackgrounds()
{
    Renderer::IRenderer& r = *renderer;
    const Renderer::Viewport viewport = r.GetViewport();
    const Math::Matrix4 savedView = r.GetViewMatrix();
    // With an identity view and the projection below, background quads are placed in window
    // pixels: a viewport at x = 100 with width 200 shows x from 100 to 300.
    r.SetViewMatrix(Math::Matrix4());
    const Math::Matrix4 savedProjection = r.GetProjectionMatrix();
    // The far edges in 64 bits: a rectangle may reach past the 32-bit limits.
    r.SetProjectionMatrix(Math::Matrix4::Orthographic(
        static_cast<float>(viewport.x), static_cast<float>(int64_t{viewport.x} + viewport.width),
        static_cast<float>(viewport.y), static_cast<float>(int64_t{viewport.y} + viewport.height)));

    struct Binding
    {
        Core::Pointer<Renderer::ITexture> texture;
        Drawing drawing;
    };
    auto bindingOf = [](const TextRenderContext& quad) {
        return Binding{quad.GetTexture(), DrawingOf(quad.GetEffect())};
    };

    // Neighbouring quads are compared so that shared state is set once. Empty bindings stand
    // before the first quad and after the last, which forces the first setup and the final
    // release. With textures A, A, B and one shared technique, A is set at quad 0 and released
    // after quad 1, B is set and released at quad 2, and the technique begins and ends once.
    Binding previous;
    Binding current;
    if (!backgrounds.empty())
        current = bindingOf(backgrounds[0]);
    for (size_t i = 0; i < backgrounds.size(); ++i)
    {
        const TextRenderContext& quad = backgrounds[i];
        Binding next;
        if (i + 1 < backgrounds.size())
            next = bindingOf(backgrounds[i + 1]);

        if (current.texture && current.texture != previous.texture)
            r.SetTexture(0, current.texture);
        if (current.drawing.technique && current.drawing.technique != previous.drawing.technique)
            current.drawing.technique->Begin();
        if (current.drawing.pass && current.drawing.pass != previous.drawing.pass)
            current.drawing.pass->Apply();

        r.SetWorldMatrix(quad.GetWorldMatrix());
        r.SetTextureMatrix(0, quad.GetTextureMatrix());
        r.SetColorArray(nullptr);
        r.SetSecondaryColorArray(nullptr);
        r.SetNormalArray(nullptr);
        r.SetVertexArray(quad.GetVertices());
        r.SetIndexArray16(quad.GetIndices());
        r.SetTextureCoordinateArray(0, quad.GetTextureCoordinates());
        r.SetCurrentColor(quad.GetColor());
        r.SetPrimitiveType(4);
        // DrawRange takes the last index, not a count: 6 indices give 0 and 5, while an empty quad
        // would give -1 and is skipped.
        const int32_t count = quad.GetIndexCount();
        if (count != 0)
            r.DrawRange(0, count - 1);
        SwitchArraysOff(r);

        if (current.drawing.technique && current.drawing.technique != next.drawing.technique)
            current.drawing.technique->End();
        if (current.texture && current.texture != next.texture)
            r.SetTexture(0, nullptr);

        previous = current;
        current = next;
    }

    r.SetTextureMatrix(0, Math::Matrix4());
    r.SetProjectionMatrix(savedProjection);
    r.SetViewMatrix(savedView);
}

void RenderQueue::DrawItems(const std::vector<RenderItem>& items)
{
    const Math::Matrix4 savedView = renderer->GetViewMatrix();
    const size_t count = order.size();
    for (size_t i = 0; i < count; ++i)
    {
        // The order jumps about the list: fetch the items a few draws ahead
        // so that a large queue does not wait on memory for every item.
        if (i + kPrefetchDistance < count)
            Prefetch(items[order[i + kPrefetchDistance]]);
        const RenderItem& item = items[order[i]];
        // Under an identity view the item's world matrix places it relative to the eye, so it
        // ignores camera movement. The saved view is put back straight after, for the next item.
        if (item.viewIndependent)
            renderer->SetViewMatrix(Math::Matrix4());
        DrawItem(item);
        if (item.viewIndependent)
            renderer->SetViewMatrix(savedView);
    }
}

void RenderQueue::DrawItem(const RenderItem& item)
{
    Renderer::IRenderer& r = *renderer;
    // Sprites share one effect and particles another, so each item puts its own texture into slot
    // 1 just before its draw. This has to come before the slot is read back below, or the item
    // would show the texture of the one before it.
    if ((item.spriteQuad || item.particle) && item.effect)
        item.effect->SetTexture(1, item.texture);

    const Core::Pointer<Renderer::Effect>& chosen =
        item.primitiveType == 1 ? lineEffect : (item.primitiveType == 0 ? pointEffect : item.effect);
    const Drawing drawing = DrawingOf(chosen);
    const Core::Pointer<Renderer::ITexture> slotTexture = chosen ? chosen->GetTexture(1) : nullptr;

    r.SetPrimitiveType(item.primitiveType);
    r.SetTexture(0, slotTexture);
    if (!drawing.technique || !drawing.pass)
    {
        // Nothing says how to draw it.
        r.SetTexture(0, nullptr);
        return;
    }
    if (item.particle)
    {
        // Only a particle effect carries a blend pair.
        if (auto* particle = dynamic_cast<Renderer::ParticleEffect*>(chosen.Get()))
        {
            // The effect is shared by the particle items, so each writes its own blend pair, and
            // does so before the pass is applied.
            particle->blendSource = item.blendSource;
            particle->blendDestination = item.blendDestination;
            particle->UpdateParameters();
        }
    }
    drawing.technique->Begin();
    drawing.pass->Apply();
    if (item.mesh)
    {
        item.mesh->BindArrays(r);
        r.SetCurrentColor(item.color);
        r.SetWorldMatrix(item.worldMatrix);
        r.SetTextureMatrix(0, item.textureMatrix);
        item.mesh->DrawRange(r, item.range);
        item.mesh->UnbindArrays(r);
    }
    else
    {
        r.SetWorldMatrix(item.worldMatrix);
        r.SetVertexArray(item.vertices);
        r.SetCurrentColor(item.color);
        r.Draw(item.vertexCount);
        r.SetVertexArray(nullptr);
        r.SetColorArray(nullptr);
    }
    drawing.technique->End();
    r.SetTexture(0, nullptr);
}

void RenderQueue::DrawOverlay()
{
    Renderer::IRenderer& r = *renderer;
    const Renderer::DisplaySettings settings = r.GetDisplaySettings();
    const int32_t width = settings.width;
    const int32_t height = settings.height;

    Renderer::ScissorState savedScissor;
    r.GetScissor(savedScissor);
    // The overlay covers the whole window, whatever rectangle the last viewport had; scissor,
    // viewport and both matrices are restored at the end.
    r.SetScissor(Renderer::ScissorState(0, 0, width, height, false));
    const Renderer::Viewport savedViewport = r.GetViewport();
    r.SetViewport({0, 0, width, height, 0.0f, 1.0f});

    sorter.ByDepth(overlayDepths, order);

    const Math::Matrix4 savedView = r.GetViewMatrix();
    const Math::Matrix4 savedProjection = r.GetProjectionMatrix();
    // The view is 45 degrees high, so the distance below uses half of that, 22.5. For a height of
    // 600 it is 600 / (2 * 0.4142), about 724, where 300 units fit above the centre and 300 below.
    // The near and far planes then leave z from about -9276 to 723 visible.
    r.SetProjectionMatrix(Math::Matrix4::Perspective(
        45.0f, static_cast<float>(width) / static_cast<float>(height), 1.0f, 10000.0f));
    // At this distance the plane z = 0 shows one unit per pixel.
    const float distance = static_cast<float>(height) / (2.0f * std::tan(22.5f * 3.14159265358979f / 180.0f));
    r.SetViewMatrix(Math::Matrix4::Translation(0.0f, 0.0f, -distance));

    DrawItems(overlay);

    r.SetViewMatrix(savedView);
    r.SetProjectionMatrix(savedProjection);
    r.SetViewport(savedViewport);
    r.SetScissor(savedScissor);
}

void RenderQueue::AddScreenObject(const Core::Pointer<ScreenObject>& object)
{
    // Validity is checked only here, not again when the object is drawn.
    if (object && object->IsValid())
        screenObjects.push_back(object);
}

void RenderQueue::ClearScreenObjects()
{
    screenObjects.clear();
}

void RenderQueue::DrawScreenObjects()
{
    if (!renderer)
    {
        // Emptied even though nothing is drawn, so that objects do not pile up and stay referenced
        // while there is no renderer.
        screenObjects.clear();
        return;
    }
    Renderer::IRenderer& r = *renderer;
    // Depths are read before any object's Prepare has run, so a depth changed there does not
    // affect this order.
    std::stable_sort(screenObjects.begin(), screenObjects.end(),
                     [](const Core::Pointer<ScreenObject>& a, const Core::Pointer<ScreenObject>& b)
                     { return DrawnBefore(a->GetDepth(), b->GetDepth()); });

    const Renderer::DisplaySettings settings = r.GetDisplaySettings();
    const int32_t width = settings.width;
    const int32_t height = settings.height;
    Renderer::ScissorState savedScissor;
    r.GetScissor(savedScissor);
    r.SetScissor(Renderer::ScissorState(0, 0, width, height, false));
    const Renderer::Viewport savedViewport = r.GetViewport();
    r.SetViewport({0, 0, width, height, 0.0f, 1.0f});
    const Math::Matrix4 savedView = r.GetViewMatrix();
    r.SetViewMatrix(Math::Matrix4());
    const Math::Matrix4 savedProjection = r.GetProjectionMatrix();
    r.SetProjectionMatrix(
        Math::Matrix4::Orthographic(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));

    for (size_t i = 0; i < screenObjects.size(); ++i)
    {
        // The copied pointer keeps the object alive, and the index stays usable, should Prepare
        // alter the list. An object added during the loop is drawn in the same pass, after the
        // sorted ones.
        Core::Pointer<ScreenObject> object = screenObjects[i];
        DrawScreenObject(*object);
    }

    r.SetTextureMatrix(0, Math::Matrix4());
    r.SetProjectionMatrix(savedProjection);
    r.SetViewMatrix(savedView);
    r.SetViewport(savedViewport);
    r.SetScissor(savedScissor);
    // Screen objects last for one drawing and must be added again for the next.
    screenObjects.clear();
}

void RenderQueue::DrawScreenObject(ScreenObject& object)
{
    Renderer::IRenderer& r = *renderer;
    // Effect, texture, technique, pass and world matrix are taken before
    // Prepare; everything else after it.
    const Drawing drawing = DrawingOf(object.GetEffect());
    const Core::Pointer<Renderer::ITexture> texture = object.GetTexture();
    const Math::Matrix4 world = object.GetWorldMatrix();
    // Runs even when the effect has no technique or pass and the object is then not drawn.
    object.Prepare();
    if (!drawing.technique || !drawing.pass)
        return;

    if (texture)
        r.SetTexture(0, texture);
    drawing.technique->Begin();
    drawing.pass->Apply();
    r.SetWorldMatrix(world);
    r.SetTextureMatrix(0, object.GetTextureMatrix());
    r.SetColorArray(nullptr);
    r.SetSecondaryColorArray(nullptr);
    r.SetNormalArray(nullptr);
    r.SetVertexArray(object.GetVertices());
    r.SetIndexArray16(object.GetIndices());
    r.SetTextureCoordinateArray(0, object.GetTextureCoordinates());
    r.SetCurrentColor(object.GetColor());
    r.SetPrimitiveType(object.GetPrimitiveType());
    const int32_t count = object.GetIndexCount();
    // Kind 2 is drawn dashed.
    const bool stipple = object.GetKind() == 2;
    if (stipple)
    {
        // 0xAAAA is 1010... in binary, so with a factor of 1 every other pixel of the line is
        // drawn. Only the stipple switch is turned off afterwards; pattern and factor stay set.
        r.SetLineStipplePattern(0xAAAA);
        r.SetLineStippleFactor(1);
        r.SetLineStipple(true);
    }
    if (count != 0)
        r.DrawRange(0, count - 1);
    if (stipple)
        r.SetLineStipple(false);
    SwitchArraysOff(r);
    drawing.technique->End();
    if (texture)
        r.SetTexture(0, nullptr);
}
} // namespace Engine
