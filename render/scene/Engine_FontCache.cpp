#include "render/scene/Engine_FontCache.h"

#include <algorithm>

namespace Engine
{
namespace
{
FontCache* currentCache = nullptr;
}

Core::Pointer<BitmapFont> FontCache::GetFont(const Core::String& name)
{
    // Both separators name the same file, so they share one entry.
    std::string key(name.c_str(), name.size());
    std::replace(key.begin(), key.end(), '\\', '/');
    Core::Pointer<BitmapFont>& font = fonts[key];
    if (!font)
        font = new (__FILE__, __LINE__) BitmapFont(name);
    return font;
}

FontCache* FontCache::GetInstance()
{
    return currentCache;
}

void FontCache::SetInstance(FontCache* cache)
{
    currentCache = cache;
}
} // namespace Engine
