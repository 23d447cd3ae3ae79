/*
 * Lays a string out as glyph quads and submits them as a single render item. Each Draw that has
 * something to show calls Layout to refill the mesh from the current text and font, culls the
 * resulting box unless the text is in screen space, then queues the item. Every byte of the text
 * owns six vertices, visible or not, which keeps the mesh in step with a range computed from the
 * string length alone. Copies share font and effect but clone the mesh, since each layout
 * overwrites it.
 */
#include "render/scene/Engine_Text.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_ClassificationResult.h"
#include "render/scene/Engine_BoxCorners.h"
#include "render/scene/Engine_Group.h"
#include "render/scene/Engine_SceneGraph.h"
#include "render/scene/Internal_RenderQueue.h"

namespace Engine
{
namespace
{
// Adds two triangles of no area for a character that draws nothing. Skipping them would leave the
// mesh with fewer vertices than the range set in Layout covers.
void AppendEmptyCell(Mesh& mesh)
{
    for (int i = 0; i < 6; ++i)
    {
        mesh.AddVertex(Math::Vector3D(0.0f, 0.0f, 0.0f));
        mesh.AddTextureCoordinate(0.0f, 0.0f);
    }
}
} // namespace

Text::Text(const Core::String& text, bool nearestFiltering)
    : text(text), mesh(new (__FILE__, __LINE__) Mesh()), nearestFiltering(nearestFiltering),
      effect(EffectFor(nearestFiltering))
{
    mesh->AddEffect(effect);
    // The mesh has its one range from the start, before any layout.
    mesh->AddRange({0, 6 * static_cast<int32_t>(text.size()) - 1, -1, true});
}

Text::Text(const Text& other)
    : Node(other), color(other.color), opacity(other.opacity), anchor(other.anchor), text(other.text),
      mesh(static_cast<Mesh*>(other.mesh->Clone())), font(other.font),
      nearestFiltering(other.nearestFiltering), effect(other.effect)
{
    std::copy(std::begin(other.reserved), std::end(other.reserved), std::begin(reserved));
}

Core::Pointer<Renderer::Effect> Text::EffectFor(bool nearest)
{
    return nearest ? Renderer::Effect::CreateTextureBlendNearest() : Renderer::Effect::CreateTextureBlend();
}

Core::Object* Text::Clone() const
{
    return new (__FILE__, __LINE__) Text(*this);
}

void Text::Save(Core::File& file)
{
    Node::Save(file);
    Core::WriteCoreString(file, text);
    // A text without a font is read back with the default font.
    Core::WriteCoreString(file, font ? font->GetName() : Core::String());
    Math::WriteVector4D(file, color);
    file.WriteFloat(opacity);
    file.WriteFloat(anchor.x);
    file.WriteFloat(anchor.y);
    file.WriteBool(nearestFiltering);
    for (float value : reserved)
        file.WriteFloat(value);
}

void Text::Load(Core::File& file)
{
    Node::Load(file);
    Core::ReadCoreString(file, text);
    Core::String fontName;
    Core::ReadCoreString(file, fontName);
    Math::ReadVector4D(file, color);
    opacity = file.ReadFloat();
    anchor.x = file.ReadFloat();
    anchor.y = file.ReadFloat();
    nearestFiltering = file.ReadBool();
    for (float& value : reserved)
        value = file.ReadFloat();
    // A failed read keeps the previous font, effect and mesh, although the plain fields above may
    // already have changed.
    if (file.HasFailed())
        return;
    font = new (__FILE__, __LINE__) BitmapFont(fontName);
    effect = EffectFor(nearestFiltering);
    // The mesh still lists the effect for the previous filtering, so the list is emptied before
    // the new one goes in.
    mesh->effects.clear();
    mesh->AddEffect(effect);
}

void Text::Update(float dt)
{
    CallUpdateCallback(dt);
}

bool Text::Layout(float& minX, float& maxX, float& minY, float& maxY)
{
    const size_t length = text.size();
    mesh->Clear();
    // Clearing lets go of the effect too; the mesh keeps naming it.
    mesh->AddEffect(effect);
    // The second number is the last vertex index, inclusive: 3 characters give 6 * 3 - 1 = 17.
    mesh->AddRange({0, 6 * static_cast<int32_t>(length) - 1, -1, true});
    // Set on every layout, because SetFont only swaps the pointer and leaves the effect alone.
    effect->SetTexture(1, font->GetTexture());
    mesh->ReserveVertices(6 * length);
    mesh->ReserveTextureCoordinates(6 * length);

    const float cell = static_cast<float>(font->GetCellSize());
    const float spaceAdvance = static_cast<float>(font->GetGlyph(32).advance);
    bool anyQuad = false;
    float penX = 0.0f;
    float penY = 0.0f;
    for (char raw : text)
    {
        // Bytes above 127 are negative here and, like the control bytes
        // other than the four handled, draw the space glyph's cell.
        const int32_t code = static_cast<signed char>(raw);
        if (code == 10)
        {
            // Lines go towards smaller y: with a line height of 20 the third line sits at -40.
            penY -= font->GetLineHeight();
            penX = 0.0f;
            AppendEmptyCell(*mesh);
            continue;
        }
        if (code == 32 || code == 9)
        {
            // A tab is a fixed move, not a jump to a tab stop: with a space advance of 5 it adds
            // 20 wherever the pen is.
            penX += code == 32 ? spaceAdvance : 4.0f * spaceAdvance;
            AppendEmptyCell(*mesh);
            continue;
        }
        if (code == 13)
        {
            AppendEmptyCell(*mesh);
            continue;
        }
        const int32_t glyphCode = code < 32 || code > 127 ? 32 : code;
        const Glyph& glyph = font->GetGlyph(glyphCode);
        const GlyphCorners& corners = font->GetGlyphTextureCoordinates(glyphCode);
        float offset = glyph.xOffset;
        // Away from the line start the offset is rounded up to a whole unit and the spacing is
        // added before the glyph. With pen 10, offset 1.5, spacing 2 and advance 8, the quad
        // starts at 12 - 2 = 10 and the pen ends at 12 + 8 - 2 = 18.
        if (penX != 0.0f)
        {
            offset = std::ceil(glyph.xOffset);
            penX += static_cast<float>(glyph.spacing);
        }
        const float left = penX - offset;
        penX += static_cast<float>(glyph.advance);
        // This tests the pen after the advance, so the first glyph of a line gives up its spacing
        // too: with the same numbers it starts at -1.5 and leaves the pen at 6.
        if (penX != 0.0f)
            penX -= static_cast<float>(glyph.spacing);

        const Math::Vector3D p0(left, penY, 0.0f);
        const Math::Vector3D p1(left + cell, penY, 0.0f);
        const Math::Vector3D p2(left + cell, penY + cell, 0.0f);
        const Math::Vector3D p3(left, penY + cell, 0.0f);
        for (const Math::Vector3D* p : {&p0, &p1, &p2, &p2, &p3, &p0})
            mesh->AddVertex(*p);
        // The corner order repeats that of the positions above, so each texture corner lands on
        // its own vertex; change both together.
        for (int corner : {0, 1, 2, 2, 3, 0})
            mesh->AddTextureCoordinate(corners[static_cast<size_t>(corner)].x,
                                       corners[static_cast<size_t>(corner)].y);

        // The first quad seeds the extents. Otherwise the caller's zeros would stretch the box to
        // the origin, for instance when leading spaces start the quads at 40.
        if (!anyQuad)
        {
            minX = left;
            maxX = left + cell;
            minY = penY;
            maxY = penY + cell;
            anyQuad = true;
        }
        minX = std::min(minX, left);
        maxX = std::max(maxX, left + cell);
        minY = std::min(minY, penY);
        maxY = std::max(maxY, penY + cell);
    }
    return anyQuad;
}

void Text::Draw()
{
    if (!visible || text.empty() || nearestFiltering || !font)
        return;
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    // The result is not needed: a text of blanks alone leaves the extents at zero, and its item is
    // still queued unless culled.
    Layout(minX, maxX, minY, maxY);
    // Only the parent's stored world matrix places the text, so the parent must have been updated
    // before this draw.
    const Math::Matrix4 parentWorld = parent ? parent->worldMatrix : Math::Matrix4();
    // Screen-space text is never culled; it leaves the bounding volume as it was and is queued as
    // an overlay.
    if (!screenSpace)
    {
        boundingVolume.SetBox(BoxFromExtents(minX, maxX, minY, maxY, -1.0f, 0.0f));
        boundingVolume.Transform(parentWorld);
        const SceneGraph* sceneGraph = SceneGraph::GetCurrent();
        if (sceneGraph && sceneGraph->viewFrustum.Classify(boundingVolume.GetBox()) == Math::OUTSIDE)
            return;
    }
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue)
        return;
    RenderItem item;
    item.worldMatrix = parentWorld;
    // Opacity takes the place of the colour's own w, which has no effect here.
    item.color = Math::Vector4D(color.x, color.y, color.z, opacity);
    item.effect = effect;
    item.mesh = mesh;
    item.range = 0;
    item.primitiveType = 4;
    item.overlay = screenSpace;
    queue->Add(item);
}
} // namespace Engine
