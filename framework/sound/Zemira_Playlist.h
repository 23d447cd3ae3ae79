#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"

class SoundData;

namespace Zemira
{
class JukeBox;

// One track of a playlist: a file of its jukebox, played 1 + repeat count
// times in a row.
struct Track
{
    Core::String fileName;
    SoundData* data = nullptr;
    int32_t repeatCount = 0;
    // Played to its end in the current pass over the list.
    bool played = false;
};

// A named, ordered list of tracks drawn from its jukebox's files.
class Playlist : public Core::Object
{
public:
    // The class registry's playlist: no name, no owner.
    Playlist() = default;
    Playlist(const Core::String& playlistName, JukeBox* jukeBox) : name(playlistName), owner(jukeBox) {}

    // Name, owner, and each track's file name and repeat count; a load takes
    // a track only when its owner holds a sound of that file name (once the
    // owner's own load has found its files).
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void ResolveStoredTracks();
    const char* GetClassName() const override { return "Zemira::Playlist"; }
    uint32_t GetSize() const override { return sizeof(Playlist); }

    const Core::String& GetName() const { return name; }
    JukeBox* GetOwner() const { return owner; }
    void AddTrack(const Track& track) { tracks.push_back(track); }
    uint32_t GetTrackCount() const { return static_cast<uint32_t>(tracks.size()); }
    // Null out of range.
    Track* GetTrack(int32_t index);

    // True for an empty list.
    bool AllPlayed() const;
    void ClearPlayed();

private:
    std::vector<Track> tracks;
    // Tracks read and not yet matched with the owner's sounds.
    std::vector<std::pair<Core::String, int32_t>> storedTracks;
    Core::String name;
    JukeBox* owner = nullptr;
};
} // namespace Zemira
