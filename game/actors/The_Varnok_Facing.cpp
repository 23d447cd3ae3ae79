/*
 * Maps a direction angle in degrees to one of eight walking animations and applies it to a sprite.
 * GetFacingAnimation tests the sector around 0 degrees first and then walks a table of the other
 * seven; FaceAngle changes the sprite only when a sector was found.
 */
#include "game/actors/The_Varnok_Facing.h"

#include "framework/drawn/Zemira_Sprite.h"

namespace
{
// Animation indices of the walking directions.
constexpr uint32_t kFront = 0;
constexpr uint32_t kBack = 1;
constexpr uint32_t kLeft = 2;
constexpr uint32_t kRight = 3;
constexpr uint32_t kFrontLeft = 4;
constexpr uint32_t kFrontRight = 5;
constexpr uint32_t kBackLeft = 6;
constexpr uint32_t kBackRight = 7;

struct Sector
{
    float from;
    float to;
    uint32_t animation;
};

// Counter-clockwise from the right; the sector around 0 degrees wraps.
constexpr Sector kSectors[] = {
    {22.5f, 67.5f, kBackRight},    {67.5f, 112.5f, kBack},       {112.5f, 157.5f, kBackLeft},
    {157.5f, 202.5f, kLeft},       {202.5f, 247.5f, kFrontLeft}, {247.5f, 292.5f, kFront},
    {292.5f, 337.5f, kFrontRight},
};
} // namespace

std::optional<uint32_t> GetFacingAnimation(float angle)
{
    // Joined by "or" because this sector spans 0: 350 and 10 both face right, which no single
    // from-to row could express.
    if (angle > 337.5f || angle < 22.5f)
        return kRight;
    for (const Sector& sector : kSectors)
    {
        if (angle > sector.from && angle < sector.to)
            return sector.animation;
    }
    return std::nullopt;
}

void FaceAngle(Zemira::Sprite& sprite, float angle)
{
    if (const std::optional<uint32_t> animation = GetFacingAnimation(angle))
        sprite.SetCurrentAnimationIndex(*animation, false);
}
