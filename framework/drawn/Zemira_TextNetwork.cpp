#include "framework/drawn/Zemira_Text.h"
#include "framework/network/Zemira_NetworkFile.h"

// A text's network records: the game object's, then the text; updates also
// carry the HUD flag. Each part is read whole before it is applied.
namespace Zemira
{
void Text::NetworkSave(Core::File& file)
{
    GameObject::NetworkSave(file);
    NetworkFile::WriteString(file, GetText());
}

void Text::NetworkLoad(Core::File& file)
{
    GameObject::NetworkLoad(file);
    Core::String text = GetText();
    NetworkFile::ReadString(file, text);
    if (!file.HasFailed())
        SetText(text);
}

void Text::NetworkSyncSend(Core::File& file)
{
    GameObject::NetworkSyncSend(file);
    NetworkFile::WriteString(file, GetText());
    file.WriteByte(IsHUDObject() ? 1 : 0);
}

void Text::NetworkSyncReceive(Core::File& file)
{
    GameObject::NetworkSyncReceive(file);
    Core::String text = GetText();
    NetworkFile::ReadString(file, text);
    const uint8_t hud = file.ReadByte();
    if (file.HasFailed())
        return;
    SetText(text);
    SetHUDObject(hud != 0);
}
} // namespace Zemira
