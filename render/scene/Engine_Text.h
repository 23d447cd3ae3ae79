#pragma once

#include <cstdint>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector4D.h"
#include "render/renderer/Renderer_Effect.h"
#include "render/scene/Engine_BitmapFont.h"
#include "render/scene/Engine_Mesh.h"
#include "render/scene/Engine_Node.h"

namespace Engine
{
// A string drawn with a bitmap font: every drawing lays it out again into a
// mesh of two triangles per character, in text units of one font texel.
// Lines go downwards from the first, whose glyphs span y 0 to the cell size.
class Text : public Node
{
public:
    explicit Text(const Core::String& text = Core::String(), bool nearestFiltering = false);
    // A clone of the mesh; the same font and effect.
    Text(const Text& other);

    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    // The font is made anew from the name read, outside the font cache.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::Text"; }
    uint32_t GetSize() const override { return sizeof(Text); }

    // Only the update callback.
    void Update(float dt) override;
    void Render(const Math::Frustum&) override { Draw(); }
    void RenderTree() override { Draw(); }
    // Nothing without a font, for an empty string, or with nearest filtering.
    void Draw() override;

    void SetText(const Core::String& value) { text = value; }
    const Core::String& GetText() const { return text; }
    void SetFont(const Core::Pointer<BitmapFont>& value) { font = value; }
    const Core::Pointer<BitmapFont>& GetFont() const { return font; }
    const Core::Pointer<Mesh>& GetMesh() const { return mesh; }
    const Core::Pointer<Renderer::Effect>& GetEffect() const { return effect; }
    bool GetNearestFiltering() const { return nearestFiltering; }

    // Refills the mesh with the glyph quads of the text and returns false
    // when no quad was laid out; the extents of the quads go to the box
    // arguments. Needs a font.
    bool Layout(float& minX, float& maxX, float& minY, float& maxY);

    Math::Vector4D color{1, 1, 1, 1};
    float opacity = 1.0f;
    // Stored, copied and saved only.
    Math::Point2D anchor;
    float reserved[4] = {0.0f, 0.0f, 1.0f, 0.0f};

private:
    static Core::Pointer<Renderer::Effect> EffectFor(bool nearestFiltering);

    Core::String text;
    Core::Pointer<Mesh> mesh;
    Core::Pointer<BitmapFont> font;
    bool nearestFiltering = false;
    Core::Pointer<Renderer::Effect> effect;
};
} // namespace Engine
