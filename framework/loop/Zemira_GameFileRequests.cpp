// Save games and replays: requests are queued and carried out at the head of
// the next update. Every file lives in the game's "Saves" folder.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "foundation/core/Core_DiskFile.h"
#include "foundation/core/Core_Random.h"
#include "foundation/core/Core_Time.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "framework/loop/Zemira_Game.h"
#include "gui/Gui_ResourcePaths.h"

namespace Zemira
{
namespace
{
// The game has one fileRequest slot, so these codes exclude each other: a request made before the
// last one was carried out replaces it. A RequestLoad right after a RequestSave drops the save,
// although savePath stays filled.
constexpr int32_t kNoRequest = 0;
constexpr int32_t kSaveRequest = 1;
constexpr int32_t kLoadRequest = 2;
constexpr int32_t kWriteReplayRequest = 3;
constexpr int32_t kStartReplayRequest = 4;
const char* const kInterruptedGame = "gameSaved_OnReplayStart";
// A recording has two files that share its name: for "run" they are "run_gameSaved", the game at
// the start, and "run_replayData", the input frames. ReplayStart needs both, and the listings
// below tell them from ordinary saves by these endings.
const char* const kGameSavedSuffix = "_gameSaved";
const char* const kReplayDataSuffix = "_replayData";

Core::String SavesFolder()
{
    return Game::GetDirectory() + "\\Saves";
}

// Names are joined to the saves folder: they may name a file in it only.
bool IsSaveName(const Core::String& name)
{
    if (GUI::IsPlainResourceName(name))
        return true;
    std::fprintf(stderr, "save game: \"%s\" is not a plain file name; refused\n", name.c_str());
    return false;
}

// Nothing is checked here: the name must have passed IsSaveName first, as it does in the request
// and replay methods.
Core::String SavePath(const Core::String& name)
{
    return SavesFolder() + "\\" + name;
}

Core::String UpperCase(Core::String text)
{
    // toupper is undefined for negative values, which a plain char above 127 can be; hence the
    // unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool EndsWith(const Core::String& text, const Core::String& suffix)
{
    // The size test must come first: for a text of 1 character and a suffix of 10, the unsigned
    // subtraction would wrap to a huge position.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The files of the saves folder, without folders.
std::vector<Core::String> SavedFiles()
{
    std::vector<Core::String> entries;
    const Core::String folder = SavesFolder();
    PAL::ListDirectory(folder.c_str(), entries);
    std::vector<Core::String> files;
    for (const Core::String& entry : entries)
    {
        const Core::String path = folder + "\\" + entry;
        if (!PAL::IsDirectory(path.c_str()) && !PAL::IsSystemFile(path.c_str()))
            files.push_back(entry);
    }
    return files;
}

// Writes through a temporary file that replaces the old one only once it is
// complete on the disk: a failed write leaves the previous file as it was.
template <class Writer> bool WriteWhole(const Core::String& path, Writer write)
{
    PAL::MakeDirectory(SavesFolder().c_str());
    const Core::String temporary = path + ".tmp";
    bool written = false;
    {
        Core::DiskFile file(temporary.c_str(), Core::DiskFile::kWrite);
        if (!file.HasFailed())
        {
            write(file);
            // The writer returns nothing, so success is judged by Flush here and Close below.
            written = file.Flush();
        }
        // Close stands on the left so that it runs even when written is already false. The file
        // must be closed before it is renamed or removed below.
        written = file.Close() && written;
    }
    if (written && PAL::ReplaceFile(temporary.c_str(), path.c_str()))
        return true;
    PAL::RemoveFile(temporary.c_str());
    std::fprintf(stderr, "save game: \"%s\" could not be written; the previous file is kept\n", path.c_str());
    return false;
}
} // namespace

// Only notes the request; ProcessFileRequests writes the file later. The save and load paths are
// separate fields, which lets ReplayStart fill both and carry them out as one request.
bool Game::RequestSave(const Core::String& name)
{
    if (network->IsConnected() || !IsSaveName(name))
        return false;
    fileRequest = kSaveRequest;
    savePath = SavePath(name);
    return true;
}

bool Game::RequestLoad(const Core::String& name)
{
    if (network->IsConnected() || !IsSaveName(name))
        return false;
    fileRequest = kLoadRequest;
    loadPath = SavePath(name);
    return true;
}

bool Game::SaveToFile(const Core::String& path)
{
    return WriteWhole(path, [this](Core::File& file) { Save(file); });
}

bool Game::LoadFromFile(const Core::String& path)
{
    Core::DiskFile file(path.c_str(), Core::DiskFile::kRead);
    if (file.HasFailed())
    {
        std::fprintf(stderr, "save game: \"%s\" cannot be opened\n", path.c_str());
        return false;
    }
    if (!LoadSaveGame(file, SaveEnd::AtTheEndOfTheFile))
        return false;
    // The time spent loading must not count in the next update's dt. A failed load leaves lastTime
    // alone.
    lastTime = Core::GetTime();
    return true;
}

// A replay waiting to be written falls to the default case, as WriteReplayFile tests for that code
// itself. When OpenReplayFile has rejected a replay, the code is kNoRequest and nothing is saved
// or loaded here.
void Game::ProcessFileRequests()
{
    switch (fileRequest)
    {
    case kSaveRequest:
        SaveToFile(savePath);
        savePath.clear();
        break;
    case kLoadRequest:
        LoadFromFile(loadPath);
        loadPath.clear();
        break;
    case kStartReplayRequest:
        // Without the game it interrupts safely on the disk, a replay does
        // not start: its end would lose the player's game.
        if (!SaveToFile(savePath) || !LoadFromFile(loadPath))
            CancelReplay();
        else
            recording = 0;
        savePath.clear();
        break;
    default:
        break;
    }
}

// Leaves playback without asking for the interrupted game. That is enough when the replay never
// started; once it runs, the caller must also request kInterruptedGame, as ReplayStop does.
void Game::CancelReplay()
{
    playing = 0;
    replayFrames.clear();
    playbackIndex = 0;
}

void Game::ReplayRecordingStart(const Core::String& name)
{
    if (playing || !IsSaveName(name))
        return;
    recording = 1;
    replayFrames.clear();
    // Noted again at the head of the first recorded update.
    replayOrigin = ReplayOrigin{true, Core::GetRandomState()};
    replayName = name;
    RequestSave(name + kGameSavedSuffix);
}

void Game::RecordInput(float dt)
{
    ReplayFrame frame;
    frame.keyboardChanged = GetKeyboard()->GetChanges(frame.keyIndices, frame.keyRecords);
    // Without a change the lists are emptied, so the frame carries nothing GetChanges may have
    // left in them.
    if (!frame.keyboardChanged)
    {
        frame.keyIndices.clear();
        frame.keyRecords.clear();
    }
    frame.mouseChanged = GetMouse()->GetChanges(frame.mouse, frame.buttonIndices, frame.buttonRecords);
    if (!frame.mouseChanged)
    {
        frame.buttonIndices.clear();
        frame.buttonRecords.clear();
    }
    frame.dt = dt;
    // HoldReplayClock holds this reading again when the frame is played back.
    frame.clock = GameClock::Read();
    replayFrames.push_back(std::move(frame));
}

void Game::ReplayRecordingStop()
{
    if (!recording || playing)
        return;
    recording = 0;
    const Core::String path = SavePath(replayName + kReplayDataSuffix);
    if (network->IsConnected())
        return;
    fileRequest = kWriteReplayRequest;
    // From here replayName is a full path and no longer the bare name given at the start;
    // WriteReplayFile uses it as it is. The frames must stay in replayFrames until then.
    replayName = path;
}

void Game::WriteReplayFile()
{
    if (fileRequest != kWriteReplayRequest)
        return;
    WriteWhole(replayName,
               [this](Core::File& file) { ReplayData::Write(file, replayFrames, replayOrigin.randomState); });
}

void Game::ReplayStart(const Core::String& name)
{
    if (network->IsConnected() || !IsSaveName(name))
        return;
    playing = 1;
    ReplayRecordingStop();
    replayFrames.clear();
    RequestSave(kInterruptedGame);
    RequestLoad(name + kGameSavedSuffix);
    // Must come after both requests, since each sets its own code. The last assignment turns the
    // two paths into one step: save the current game, then load the replay's start.
    fileRequest = kStartReplayRequest;
    replayName = SavePath(name + kReplayDataSuffix);
    playbackIndex = 0;
}

void Game::OpenReplayFile()
{
    if (fileRequest != kStartReplayRequest)
        return;
    Core::DiskFile file(replayName.c_str(), Core::DiskFile::kRead);
    if (file.HasFailed() || !ReplayData::Read(file, replayFrames, replayOrigin))
    {
        std::fprintf(stderr, "replay: \"%s\" is missing or damaged; the replay does not start\n",
                     replayName.c_str());
        // Clearing the request keeps ProcessFileRequests from saving and loading, so the player
        // simply stays in the current game.
        fileRequest = kNoRequest;
        CancelReplay();
    }
}

void Game::HoldReplayClock()
{
    if (playing)
    {
        // A replay of the first form has no clocks: the live ones run.
        if (replayOrigin.timed && playbackIndex < replayFrames.size())
            GameClock::Hold(replayFrames[playbackIndex].clock);
    }
    else if (recording)
    {
        GameClock::Hold(GameClock::ReadLive());
    }
}

// While recording, the origin follows the random state until RecordInput adds the first frame,
// then stays fixed. In playback the state is set only at index 0, before PlayBackInput moves on.
void Game::SyncReplayOrigin()
{
    if (playing)
    {
        // Only in the update that loaded the replay's start.
        if (playbackIndex == 0 && !replayFrames.empty() && replayOrigin.timed)
            Core::SetRandomState(replayOrigin.randomState);
    }
    else if (recording && replayFrames.empty())
    {
        replayOrigin = ReplayOrigin{true, Core::GetRandomState()};
    }
}

void Game::PlayBackInput(float& dt)
{
    Input::Keyboard* keyboard = GetKeyboard();
    // Tested before ApplyChanges puts the recorded keys into the same keyboard.
    if (keyboard->IsTriggered(keyboard->GetBreakKey()))
    {
        CancelReplay();
        RequestLoad(kInterruptedGame);
        keyboard->Clear();
        keyboard->Resume();
        return;
    }
    if (replayFrames.empty())
    {
        ReplayStop();
        return;
    }
    // This reference points into replayFrames, which ReplayStop empties. It must not be used after
    // the last step, so dt is copied out before it.
    const ReplayFrame& frame = replayFrames[playbackIndex];
    if (frame.keyboardChanged)
        keyboard->ApplyChanges(frame.keyIndices, frame.keyRecords);
    else
    {
        keyboard->Clear();
        keyboard->Resume();
    }
    GetMouse()->ApplyChanges(frame.mouse, frame.buttonIndices, frame.buttonRecords);
    dt = frame.dt;
    // With 3 frames, indices 0, 1 and 2 are played; the third call raises the index to 3 and stops
    // the replay at once. The index is therefore within the list when the next call reads it.
    if (++playbackIndex == replayFrames.size())
        ReplayStop();
}

void Game::ReplayStop()
{
    // Without this test, a stop with no replay running would load an old interrupted game over the
    // current one.
    if (!playing)
        return;
    CancelReplay();
    RequestLoad(kInterruptedGame);
}

void Game::GetSavedGames(std::vector<Core::String>& names)
{
    names.clear();
    for (const Core::String& file : SavedFiles())
    {
        const Core::String upper = UpperCase(file);
        if (!EndsWith(upper, UpperCase(kGameSavedSuffix)) && !EndsWith(upper, UpperCase(kReplayDataSuffix)))
            names.push_back(file);
    }
}

void Game::GetReplayFiles(std::vector<Core::String>& names)
{
    names.clear();
    const Core::String suffix = UpperCase(kReplayDataSuffix);
    for (const Core::String& file : SavedFiles())
    {
        const Core::String upper = UpperCase(file);
        // Upper-casing keeps the length, so a position in upper also fits file. For
        // "run_replayData" rfind gives 3 and the name is "run"; searching from the end keeps an
        // earlier "_replayData" inside the name.
        if (EndsWith(upper, suffix))
            names.push_back(file.substr(0, upper.rfind(suffix)));
    }
}
} // namespace Zemira
