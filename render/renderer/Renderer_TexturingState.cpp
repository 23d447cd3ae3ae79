/*
 * Copies, resets and compares the values shared by the texture-unit classes, without looking at
 * which unit an object belongs to.
 */
#include "render/renderer/Renderer_TexturingState.h"

namespace Renderer
{
TexturingState& TexturingState::operator=(const TexturingState& other)
{
    // A field added to the class must be listed here and in operator==, or it is silently left out
    // of copies and comparisons.
    environmentMode = other.environmentMode;
    filter = other.filter;
    wrapS = other.wrapS;
    wrapT = other.wrapT;
    enabled = other.enabled;
    generateCoordinates = other.generateCoordinates;
    oneDimensional = other.oneDimensional;
    return *this;
}

void TexturingState::Reset()
{
    environmentMode = 1;
    filter = 0;
    wrapS = 0;
    wrapT = 0;
    enabled = false;
}

bool TexturingState::operator==(const TexturingState& other) const
{
    return environmentMode == other.environmentMode && filter == other.filter && wrapS == other.wrapS &&
           wrapT == other.wrapT && enabled == other.enabled &&
           generateCoordinates == other.generateCoordinates && oneDimensional == other.oneDimensional;
}
} // namespace Renderer
