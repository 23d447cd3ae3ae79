#pragma once

#include "foundation/core/Core_String.h"

namespace GUI
{
// Paths of the GUI's resource folders under the executable's directory D
// (no trailing separator), in the engine's '\' form; the platform layer maps
// them at the file boundary. Each call builds a new string.
//
// A name joined into a path must be a plain file or folder name: one holding
// '/', '\', "..", or a zero byte (and so any absolute path) would reach
// outside its folder, and gives an empty path instead, which names no
// resource (textures then fall back to their placeholder, fonts to the
// default font, skins stay empty). An empty name also gives an empty path.

// "Resources".
Core::String GetResourceFolderName();
// D\Resources\Skins, its \Overlays, D\Resources\Fonts and D\Resources\Cursors.
Core::String GetSkinFolder();
Core::String GetOverlayFolder();
Core::String GetFontFolder();
Core::String GetCursorFolder();

// font folder\name\name (the font adds ".png" and ".fbf").
Core::String GetFontPath(const Core::String& name);
// skin folder\name\name (the skin adds ".gui" and ".png").
Core::String GetSkinPath(const Core::String& name);
// skin folder\name, overlay folder\name, cursor folder\name.
Core::String GetSkinFile(const Core::String& name);
Core::String GetOverlayFile(const Core::String& name);
Core::String GetCursorFile(const Core::String& name);

// Whether the name may be joined into a resource path (see above).
bool IsPlainResourceName(const Core::String& name);

// A resource path read from a saved state, made safe to open. It is kept
// when it lies inside the executable's directory with no ".." component;
// otherwise it is rebuilt from its last component by the folder function
// (GetCursorFile, GetSkinPath, GetOverlayFile ...), which refuses names that
// are not plain. So a save game cannot make the GUI open files elsewhere,
// and one written by an installation in another directory still finds its
// files in this one. An empty path stays empty.
Core::String ResolveSavedResourcePath(const Core::String& stored,
                                      Core::String (*folderFile)(const Core::String& name));
} // namespace GUI
