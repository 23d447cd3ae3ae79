#pragma once

#include <map>
#include <string>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "render/scene/Engine_BitmapFont.h"

namespace Engine
{
// One font per name, shared by every user; fonts stay until the cache is emptied.
class FontCache
{
public:
    // The cached font of the name, made on the first request.
    Core::Pointer<BitmapFont> GetFont(const Core::String& name);
    void Clear() { fonts.clear(); }
    size_t GetCount() const { return fonts.size(); }

    // The process-wide cache (the rendering application's); null when none.
    static FontCache* GetInstance();
    static void SetInstance(FontCache* cache);

private:
    std::map<std::string, Core::Pointer<BitmapFont>> fonts;
};
} // namespace Engine
