/*
 * Builds a texture and a draw item from an image name, on construction and again after a load, for
 * Draw to queue at the mouse.
 */
#include "gui/Gui_Cursor.h"

#include <limits>

#include "foundation/core/Core_File.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_RecordReading.h"
#include "gui/Gui_ResourcePaths.h"
#include "render/renderer/Internal_TextureOGL.h"

namespace GUI
{
Cursor::Cursor(const Core::String& name) : imageName(name)
{
    LoadImage();
}

void Cursor::LoadImage()
{
    // Cleared first, so reloading with an empty name drops the old image.
    texture = nullptr;
    if (!imageName.empty())
        texture = Renderer::TextureOGL::Load(imageName, true);
    item = new (__FILE__, __LINE__) Engine::TextRenderContext();
}

void Cursor::Save(Core::File& file)
{
    hotSpot.Write(file);
    Core::WriteCoreString(file, imageName);
}

void Cursor::Load(Core::File& file)
{
    hotSpot.Read(file);
    ReadStringField(file, imageName);
    // After a failed read the earlier texture and item stay in place.
    if (file.HasFailed())
        return;
    imageName = ResolveSavedResourcePath(imageName, &GetCursorFile);
    LoadImage();
}

Cursor::~Cursor() = default;

void Cursor::Draw(const Math::Point2D& position, float)
{
    Graphics* graphics = GetGraphics();
    if (!graphics || !texture)
        return;
    graphics->Reset();
    // Over every other screen item.
    graphics->SetDepth(std::numeric_limits<float>::max());
    // Mouse (100, 80) with hot spot (4, 28) puts the rectangle's corner at (96, 52).
    const TRectangle rectangle(position.x - hotSpot.x, position.y - hotSpot.y, kSize, kSize);
    graphics->DrawImage(item, rectangle, texture);
    graphics->SubmitImage(item);
}
} // namespace GUI
