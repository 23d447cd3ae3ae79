// A text's part of a save game.
#include "foundation/core/Core_File.h"
#include "framework/drawn/Zemira_Text.h"
#include "gui/Gui_ResourcePaths.h"
#include "render/scene/Engine_FontCache.h"

namespace Zemira
{
void Text::Save(Core::File& file)
{
    GameObject::Save(file);
    Core::WriteCoreString(file, node->GetText());
    const Engine::BitmapFont* font = node->GetFont().Get();
    Core::WriteCoreString(file, font ? Core::GetFileName(font->GetName()) : Core::String());
    file.WriteBool(node->screenSpace);
}

void Text::Load(Core::File& file)
{
    GameObject::Load(file);
    Core::String text = node->GetText();
    Core::ReadCoreString(file, text);
    Core::String fontName;
    Core::ReadCoreString(file, fontName);
    const bool hud = file.ReadBool();
    // The name is joined into a path: it must stay inside the fonts folder.
    if (!fontName.empty() && !GUI::IsPlainResourceName(fontName))
        file.SetFailed();
    if (file.HasFailed())
        return;
    node->SetText(text);
    // An empty name is the default font.
    if (Engine::FontCache* fonts = Engine::FontCache::GetInstance())
        node->SetFont(fonts->GetFont(fontName.empty() ? fontName : GUI::GetFontPath(fontName)));
    SetVisible(GetVisible());
    node->screenSpace = hud;
}
} // namespace Zemira
