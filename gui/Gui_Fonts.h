#pragma once

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "render/scene/Engine_BitmapFont.h"

namespace GUI
{
// The font of a font path (GetFontPath) from the process's font cache, or a
// font of its own when there is no cache. An empty path gives the default font.
Core::Pointer<Engine::BitmapFont> LoadFont(const Core::String& fontPath);
} // namespace GUI
