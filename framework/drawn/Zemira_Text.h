#pragma once

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "framework/objects/Zemira_GameObject.h"
#include "render/scene/Engine_Text.h"

namespace Zemira
{
// A string drawn with a bitmap font at the object's position, in the
// object's modulation colour and opacity (copied to the node at the end of
// every internal update, so a change shows in the same frame).
class Text : public GameObject
{
public:
    // The class registry's text: empty, with the font of an empty path.
    Text();
    // The font comes from the application's font cache, which loads the
    // path's image and glyph table on first use; a path without font files
    // gives a font without glyphs, which draws nothing.
    Text(const Core::String& text, const Core::String& fontPath);
    // The game object copy with a clone of the node.
    Text(const Text& source);

    void PushToLua(lua_State* state) override;
    Core::Object* Clone() const override;
    // The text, the font's name (its folder and files are found under the
    // game's fonts folder again) and the HUD flag follow the game object's
    // part.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::Text"; }
    uint32_t GetSize() const override { return sizeof(Text); }
    void ApplyAppearance(float dt) override;
    // The network records add the text (and, to updates, the HUD flag).
    void NetworkSave(Core::File& file) override;
    void NetworkLoad(Core::File& file) override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;

    void SetText(const Core::String& value);
    const Core::String& GetText() const;
    // Drawn over the scene of the level's last viewport, never culled.
    void SetHUDObject(bool flag);
    bool IsHUDObject() const;
    Engine::Text* GetNode() const { return node.Get(); }

private:
    Core::Pointer<Engine::Text> node;
};
} // namespace Zemira
