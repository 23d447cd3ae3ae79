/*
 * Builds the paths of skins, overlays, fonts and cursors below the executable's directory. Bare
 * names pass through one check in Join, which answers a refused name with an empty string. Paths
 * from saved data take a separate route that keeps them only if they lie below that directory.
 */
#include "gui/Gui_ResourcePaths.h"

#include "foundation/pal/PAL_FileSystem.h"

namespace GUI
{
namespace
{
Core::String ResourceFolder()
{
    return Core::String(PAL::GetExecutableDirectory()) + "\\" + GetResourceFolderName();
}

// folder\name, or "" for a name that is not plain (or an empty folder).
Core::String Join(const Core::String& folder, const Core::String& name)
{
    // The folder is empty when an inner Join refused the name, so nested calls pass the refusal
    // on.
    if (folder.empty() || !IsPlainResourceName(name))
        return Core::String();
    return folder + "\\" + name;
}
} // namespace

bool IsPlainResourceName(const Core::String& name)
{
    if (name.empty() || name.find("..") != Core::String::npos)
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

Core::String ResolveSavedResourcePath(const Core::String& stored,
                                      Core::String (*folderFile)(const Core::String& name))
{
    if (stored.empty())
        return stored;
    const Core::String directory(PAL::GetExecutableDirectory());
    // The size test makes the index valid, and the separator test stops C:\Game from matching
    // C:\Game2\a. The comparison is case-sensitive.
    bool inside = !directory.empty() && stored.size() > directory.size() &&
                  stored.compare(0, directory.size(), directory) == 0 &&
                  (stored[directory.size()] == '\\' || stored[directory.size()] == '/');
    // No component may climb out again, and a zero byte would cut the path short.
    size_t start = 0;
    // Visits each component between slashes of either kind. In C:\Game\..\x the third component is
    // "..", which ends the loop; a name such as a..b passes, since only a whole component counts.
    while (inside && start <= stored.size())
    {
        size_t end = stored.find_first_of("\\/", start);
        if (end == Core::String::npos)
            end = stored.size();
        if (stored.compare(start, end - start, "..") == 0)
            inside = false;
        start = end + 1;
    }
    if (inside && stored.find('\0') == Core::String::npos)
        return stored;
    // Drops the stored folders and lets the caller's function place the file name in its own
    // folder.
    return folderFile(Core::GetFileName(stored));
}

Core::String GetResourceFolderName()
{
    return "Resources";
}

Core::String GetSkinFolder()
{
    return ResourceFolder() + "\\Skins";
}

Core::String GetOverlayFolder()
{
    return GetSkinFolder() + "\\Overlays";
}

Core::String GetFontFolder()
{
    return ResourceFolder() + "\\Fonts";
}

Core::String GetCursorFolder()
{
    return ResourceFolder() + "\\Cursors";
}

Core::String GetFontPath(const Core::String& name)
{
    // The name serves as both folder and file: Plain becomes Fonts\Plain\Plain.
    return Join(Join(GetFontFolder(), name), name);
}

Core::String GetSkinPath(const Core::String& name)
{
    return Join(Join(GetSkinFolder(), name), name);
}

Core::String GetSkinFile(const Core::String& name)
{
    // Unlike GetSkinPath, this looks directly in the skin folder, without a subfolder per skin.
    return Join(GetSkinFolder(), name);
}

Core::String GetOverlayFile(const Core::String& name)
{
    return Join(GetOverlayFolder(), name);
}

Core::String GetCursorFile(const Core::String& name)
{
    return Join(GetCursorFolder(), name);
}
} // namespace GUI
