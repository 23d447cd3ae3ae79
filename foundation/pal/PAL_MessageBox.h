#pragma once

#include <cstdint>

#include "foundation/pal/PAL_Backend.h"

namespace PAL
{
// Where message boxes go: a real box, or one line on stderr (no display, or
// tests: a box would block). Stderr mode answers with the box's default button.
enum class MessageBoxMode
{
    Box,
    Stderr
};

// Until set, the mode is Box when the video driver is x11 or wayland and
// Stderr otherwise.
void SetMessageBoxMode(MessageBoxMode mode);
MessageBoxMode GetMessageBoxMode();
// Forgets the mode set, going back to the choice by video driver.
void ResetMessageBoxMode();

// A modal box without owner window. Icon kinds 1-4 (information, warning,
// error, question); button sets 34 OK/cancel, 66 retry/cancel, 72
// abort/retry/ignore, 272 yes/no, 274 yes/no/cancel, 134 cancel/try
// again/continue, anything else OK. Returns the engine answer code; a box
// closed without a button or one that fails gives 32.
int32_t ShowMessageBox(const char* caption, const char* text, int32_t icon, int32_t buttonSet);

// The answer of the default (first) button of a set.
int32_t DefaultAnswer(int32_t buttonSet);
} // namespace PAL
