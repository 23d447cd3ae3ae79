// The save and load requests of the script words, and the listing of the
// saves folder.
#include <cctype>

#include "foundation/pal/PAL_FileSystem.h"
#include "framework/Zemira_Game.h"
#include "gui/Gui_ResourcePaths.h"

namespace Zemira
{
namespace
{
enum FileRequest : int32_t
{
    kSaveRequest = 1,
    kLoadRequest = 2,
};

Core::String SavesFolder()
{
    return Game::GetDirectory() + "\\Saves";
}

// Whether the upper-case form of the name ends with the suffix (given in
// upper case).
bool EndsWithInUpperCase(const Core::String& name, const char* suffix)
{
    const size_t length = std::char_traits<char>::length(suffix);
    // Also keeps the unsigned subtraction below from wrapping when the name is shorter than the
    // suffix.
    if (name.size() < length)
        return false;
    // The cast matters because toupper is undefined for negative char values, which non-ASCII
    // names can produce.
    for (size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(name[name.size() - length + i])) != suffix[i])
            return false;
    return true;
}

// The plain files of the saves folder.
std::vector<Core::String> SavedFiles()
{
    std::vector<Core::String> entries;
    const Core::String folder = SavesFolder();
    PAL::ListDirectory(folder.c_str(), entries);
    std::vector<Core::String> files;
    for (const Core::String& entry : entries)
    {
        // Entries are bare names, so the file checks need the folder put in front.
        const Core::String path = folder + "\\" + entry;
        if (entry != "." && entry != ".." && !PAL::IsDirectory(path.c_str()) &&
            !PAL::IsSystemFile(path.c_str()))
            files.push_back(entry);
    }
    return files;
}
} // namespace

// Only records the request. A name that is not plain, or a connected network game, is refused
// silently and leaves an earlier request in place.
void Game::RequestSave(const Core::String& name)
{
    if (!GUI::IsPlainResourceName(name) || (network && network->IsConnected()))
        return;
    fileRequest = kSaveRequest;
    savePath = SavesFolder() + "\\" + name;
}

void Game::RequestLoad(const Core::String& name)
{
    if (!GUI::IsPlainResourceName(name) || (network && network->IsConnected()))
        return;
    // Saving and loading share this one slot, so the later request wins: a save followed by a load
    // leaves just the load pending, though savePath keeps its value.
    fileRequest = kLoadRequest;
    loadPath = SavesFolder() + "\\" + name;
}

void Game::ReplayRecordingStart(const Core::String&) {}
void Game::ReplayRecordingStop() {}
void Game::ReplayStart(const Core::String&) {}
void Game::ReplayStop() {}

void Game::GetSavedGames(std::vector<Core::String>& names) const
{
    // Lists files with neither suffix, so companion files do not show up as games of their own.
    names.clear();
    for (const Core::String& file : SavedFiles())
        if (!EndsWithInUpperCase(file, "_GAMESAVED") && !EndsWithInUpperCase(file, "_REPLAYDATA"))
            names.push_back(file);
}

void Game::GetReplayFiles(std::vector<Core::String>& names) const
{
    names.clear();
    // The suffix matches in either case and is cut by length: "run1_replaydata" has 15 characters,
    // less 11 leaves "run1".
    for (const Core::String& file : SavedFiles())
        if (EndsWithInUpperCase(file, "_REPLAYDATA"))
            names.push_back(file.substr(0, file.size() - std::char_traits<char>::length("_REPLAYDATA")));
}
} // namespace Zemira
