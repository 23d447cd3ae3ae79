#pragma once

#include <AL/al.h>

// OpenAL reports errors through a sticky per-context flag: clear it before
// the call whose outcome matters, read it after.
inline void ClearALError()
{
    alGetError();
}

inline bool ALSucceeded()
{
    return alGetError() == AL_NO_ERROR;
}
