/*
 * Sends a message either to the backend's box or to stderr and returns an answer in both cases. On
 * stderr no one can press a button, so DefaultAnswer picks one from the button set. A mode set by
 * SetMessageBoxMode holds until ResetMessageBoxMode; without one the video driver decides at each
 * call.
 */
#include "foundation/pal/PAL_MessageBox.h"

#include <cstdio>
#include <cstring>

namespace PAL
{
namespace
{
bool modeSet = false;
MessageBoxMode mode = MessageBoxMode::Stderr;
} // namespace

void SetMessageBoxMode(MessageBoxMode newMode)
{
    mode = newMode;
    modeSet = true;
}

void ResetMessageBoxMode()
{
    modeSet = false;
}

MessageBoxMode GetMessageBoxMode()
{
    if (modeSet)
        return mode;
    const char* driver = GetBackend().GetVideoDriverName();
    // A null name or another driver, such as the fake backend's initial "fake", means stderr.
    bool windowing = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    return windowing ? MessageBoxMode::Box : MessageBoxMode::Stderr;
}

int32_t DefaultAnswer(int32_t buttonSet)
{
    switch (buttonSet)
    {
    case 34:
        return kAnswerOK;
    case 66:
        return kAnswerRetry;
    case 72:
        return kAnswerAbort;
    case 272:
    case 274:
        return kAnswerYes;
    case 134:
        return kAnswerCancel;
    default:
        return kAnswerOK;
    }
}

int32_t ShowMessageBox(const char* caption, const char* text, int32_t icon, int32_t buttonSet)
{
    if (GetMessageBoxMode() == MessageBoxMode::Stderr)
    {
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
        std::fflush(stderr);
        return DefaultAnswer(buttonSet);
    }
    return GetBackend().ShowMessageBox(caption ? caption : "", text ? text : "", icon, buttonSet);
}
} // namespace PAL
