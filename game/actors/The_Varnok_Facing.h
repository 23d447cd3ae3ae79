#pragma once

#include <cstdint>
#include <optional>

namespace Zemira
{
class Sprite;
}

// The eight-way facing rule of the player and the enemies. Their eight
// walking animations are built in the order front, back, left, right,
// front-left, front-right, back-left, back-right; a direction angle (degrees,
// counter-clockwise from the x axis, 0 to 360) picks one of them by the
// 45-degree sector it falls in. The sector bounds (22.5, 67.5, ... 337.5)
// belong to no sector: a sprite aimed exactly along one keeps the animation
// it had.

// The animation index for the angle; none on a sector bound.
std::optional<uint32_t> GetFacingAnimation(float angle);

// Turns the sprite to the animation the angle picks (not forced, so the
// animation playing goes on when it does not change).
void FaceAngle(Zemira::Sprite& sprite, float angle);
