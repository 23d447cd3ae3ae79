/*
 * Shares fonts through the process's cache when one exists; without it, each call builds a
 * separate font.
 */
#include "gui/Gui_Fonts.h"

#include "render/scene/Engine_FontCache.h"

namespace GUI
{
Core::Pointer<Engine::BitmapFont> LoadFont(const Core::String& fontPath)
{
    if (Engine::FontCache* cache = Engine::FontCache::GetInstance())
        return cache->GetFont(fontPath);
    return new (__FILE__, __LINE__) Engine::BitmapFont(fontPath);
}
} // namespace GUI
