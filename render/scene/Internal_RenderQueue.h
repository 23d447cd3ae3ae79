#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "render/renderer/Renderer_Effect.h"
#include "render/scene/Engine_Mesh.h"
#include "render/scene/Engine_RenderItem.h"
#include "render/scene/Engine_ScreenObject.h"
#include "render/scene/Engine_TextRenderContext.h"
#include "render/scene/Internal_RenderOrder.h"

namespace Renderer
{
class IRenderer;
}

namespace Engine
{
class Camera;

// Collects the render items of one viewport and draws them in a fixed order:
// background quads, opaque items grouped by effect, mesh and range,
// transparent items back to front by world z, and, in the last viewport of a
// frame, the head-up overlay through a full-window camera. It also keeps the
// screen objects the GUI draws over the whole window after every viewport.
// In every list sorted by depth, items whose depth is NaN come last, in the
// order they were added.
class RenderQueue
{
public:
    RenderQueue();
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // The most recently made queue (cleared when it dies).
    static RenderQueue* GetInstance();

    void SetRenderer(Renderer::IRenderer* renderer) { this->renderer = renderer; }
    Renderer::IRenderer* GetRenderer() const { return renderer; }
    void SetCamera(const Core::Pointer<Camera>& camera);

    // Classifies the item and keeps a copy, or drops it (among others an
    // item that would leave every pixel as it was: its colour's alpha is 0
    // or below and its effect blends by it). The sprite and particle
    // replacements are made on the caller's item.
    void Add(RenderItem& item);
    // Queues a viewport background; one without a texture is ignored. The
    // context's effect becomes the queue's background effect.
    void AddBackground(TextRenderContext& context);
    void Flush();
    // Empties the lists of the viewport (the overlay only in the last one);
    // the screen objects stay.
    void Clear();

    // Whether the items that would leave no mark are left out (they are
    // unless this is turned off; tests draw a frame both ways).
    void SetSkipsItemsLeavingNoMark(bool skip) { skipsItemsLeavingNoMark = skip; }

    void AddScreenObject(const Core::Pointer<ScreenObject>& object);
    void DrawScreenObjects();
    void ClearScreenObjects();

    const std::vector<RenderItem>& GetOpaqueItems() const { return opaque; }
    const std::vector<RenderItem>& GetTransparentItems() const { return transparent; }
    const std::vector<RenderItem>& GetOverlayItems() const { return overlay; }
    const std::vector<TextRenderContext>& GetBackgrounds() const { return backgrounds; }
    size_t GetScreenObjectCount() const { return screenObjects.size(); }

    const Core::Pointer<Renderer::Effect>& GetLineEffect() const { return lineEffect; }
    const Core::Pointer<Renderer::Effect>& GetPointEffect() const { return pointEffect; }
    const Core::Pointer<Renderer::Effect>& GetSpriteEffect() const { return spriteEffect; }
    const Core::Pointer<Renderer::Effect>& GetBackgroundEffect() const { return backgroundEffect; }
    const Core::Pointer<Renderer::Effect>& GetParticleEffect() const { return particleEffect; }
    const Core::Pointer<Mesh>& GetUnitQuad() const { return unitQuad; }

    // Whether the viewport being drawn is the last of the frame, by the
    // current scene graph's count and index.
    static bool IsLastViewport();

private:
    void DrawBackgrounds();
    bool LeavesNoMark(const RenderItem& item) const;
    void AddOpaque(const RenderItem& item);
    void AddByDepth(std::vector<RenderItem>& items, std::vector<float>& depths, const RenderItem& item);
    void DrawItems(const std::vector<RenderItem>& items);
    void DrawItem(const RenderItem& item);
    void DrawOverlay();
    void DrawScreenObject(ScreenObject& object);

    Renderer::IRenderer* renderer = nullptr;
    Core::Pointer<Camera> camera;
    bool skipsItemsLeavingNoMark = true;
    std::vector<RenderItem> opaque;
    std::vector<RenderItem> transparent;
    std::vector<RenderItem> overlay;
    std::vector<TextRenderContext> backgrounds;
    std::vector<Core::Pointer<ScreenObject>> screenObjects;
    // The sort keys of the lists, taken as items are added, so that ordering
    // a long list does not walk the items again. Items are drawn through an
    // index order; every array keeps its capacity from frame to frame.
    std::vector<RenderOrder::GroupKey> opaqueKeys;
    std::vector<float> transparentDepths;
    std::vector<float> overlayDepths;
    RenderOrder sorter;
    std::vector<uint32_t> order;

    Core::Pointer<Renderer::Effect> lineEffect;
    Core::Pointer<Renderer::Effect> pointEffect;
    Core::Pointer<Renderer::Effect> spriteEffect;
    Core::Pointer<Renderer::Effect> backgroundEffect;
    Core::Pointer<Renderer::Effect> particleEffect;
    Core::Pointer<Mesh> unitQuad;
};
} // namespace Engine
