/*
 * Ties engine pointers to the load they came from: Take stores that load's number, and Current
 * compares it with the running engine's.
 */
#include "framework/sound/Zemira_SoundLoad.h"

#include "framework/objects/Zemira_EngineAccess.h"
#include "sound/Sound_Engine.h"

namespace Zemira
{
SoundEngine* SoundLoad::Take()
{
    SoundEngine* engine = CurrentSoundEngine();
    number = engine ? engine->GetLoadNumber() : 0;
    return engine;
}

SoundEngine* SoundLoad::Current() const
{
    SoundEngine* engine = CurrentSoundEngine();
    return engine && engine->GetLoadNumber() == number ? engine : nullptr;
}
} // namespace Zemira
