#pragma once

#include "foundation/core/Core_Object.h"

namespace Zemira
{
// The part of the level's music player that levels call now: its per-frame
// step and stopping the music when the level unloads. The sound, particles
// and music issue fills both in and adds the playlists.
class JukeBox : public Core::Object
{
public:
    const char* GetClassName() const override { return "Zemira::JukeBox"; }
    uint32_t GetSize() const override { return sizeof(JukeBox); }

    void Update(float) {}
    void StopMusic() {}
};
} // namespace Zemira
