// Fuzz target: the HUD's part of a save game (forms, controls, buttons,
// radio buttons, skins, cursors and the drawing context) read into a HUD
// over a memory stream. Checks, beyond the sanitizers (leaks included):
// - a failed load leaves the HUD empty;
// - a HUD that loads writes back, loads again and writes the same bytes;
// - a loaded GUI survives frames of updates (every tree walk, hover, focus,
//   destroys) and a clear;
// - what those frames leave (controls in their removal lists among it)
//   writes only live objects and loads again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "gui/Gui_HUD.h"
#include "render/scene/Engine_FontCache.h"

namespace
{
std::vector<uint8_t> Write(GUI::HUD& hud)
{
    Core::MemoryFile out;
    hud.Save(out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize());
}

bool IsEmpty(const GUI::HUD& hud)
{
    return hud.GetForms().empty() && hud.GetRegisteredControls().empty() &&
           hud.GetPendingDestroys().empty() && hud.GetPendingFormRemovals().empty() && !hud.GetActiveForm() &&
           !hud.GetFocusedControl() && !hud.GetCapturedControl() && !hud.GetModalForm();
}

// Every input starts from the same empty HUD.
void Reset(GUI::HUD& hud)
{
    hud.Clear();
    hud.SetCursorVisible(true);
    GUI::HUD::SetDepthCounter(0.0f);
}

// What the HUD wrote loads again into an empty HUD, whole.
void Reload(GUI::HUD& hud, const std::vector<uint8_t>& written)
{
    Reset(hud);
    Core::MemoryFile file(written.data(), static_cast<uint32_t>(written.size()));
    hud.Load(file);
    if (file.HasFailed() || file.GetRemaining() != 0)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    // As in the game: one font cache, one HUD.
    static Engine::FontCache* fonts = []
    {
        auto* cache = new Engine::FontCache();
        Engine::FontCache::SetInstance(cache);
        return cache;
    }();
    static GUI::HUD* hud = new GUI::HUD();
    (void)fonts;
    Reset(*hud);
    {
        Core::MemoryFile file(data, static_cast<uint32_t>(size));
        hud->Load(file);
        if (hud->IsLoading())
            __builtin_trap();
        if (file.HasFailed())
        {
            if (!IsEmpty(*hud))
                __builtin_trap();
            return 0;
        }
    }
    const std::vector<uint8_t> first = Write(*hud);
    Reload(*hud, first);
    if (Write(*hud) != first)
        __builtin_trap();
    for (int frame = 0; frame < 3; ++frame)
    {
        hud->Update(1.0f / 60.0f);
        hud->Render();
    }
    Reload(*hud, Write(*hud));
    Reset(*hud);
    return 0;
}
