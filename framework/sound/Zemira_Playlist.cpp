/*
 * Looks tracks up by index and keeps the played marks that tell when one pass over the list is
 * complete.
 */
#include "framework/sound/Zemira_Playlist.h"

namespace Zemira
{
Track* Playlist::GetTrack(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= tracks.size())
        return nullptr;
    // Points into the vector, so adding a track may leave it dangling.
    return &tracks[static_cast<size_t>(index)];
}

bool Playlist::AllPlayed() const
{
    for (const Track& track : tracks)
    {
        if (!track.played)
            return false;
    }
    return true;
}

void Playlist::ClearPlayed()
{
    for (Track& track : tracks)
        track.played = false;
}
} // namespace Zemira
