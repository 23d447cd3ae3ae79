#pragma once

#include "foundation/math/Math_Point2D.h"

namespace Zemira
{
class GameObject;
}

// Where the menus' pointer sprite is, and what lies under it, for the mouse
// as it is in this update.
//
// The pointer's sprite takes the mouse's place in the object pass, and its
// collision results show what it lies over after the collision update: the
// levels, which update before their objects, see a move an update or two
// late. That is fine for the highlight but too late for a press: a tap moves
// the mouse and presses in one update, so a press is judged here.

// The place of the mouse in the coordinates of viewport 0 of the current
// level, with the origin at the viewport's centre and y growing upward;
// false (place untouched) without a level with a viewport 0, or a mouse.
bool GetPointerPlace(Math::Point2D& place);

// Whether the pointer, put at the mouse's place now, lies over the object:
// the pointer's collision rectangle there meets the object's, where the
// object stands now, by at least a unit each way, as the collision engine's
// bounding-rectangle test has it. False when either has no collision object,
// or there is no place (see above).
bool IsUnderPointer(const Zemira::GameObject& pointer, const Zemira::GameObject& object);
