#include "collision/Collision_DynamicObject.h"

namespace Collision2D
{
namespace
{
constexpr uint8_t kHighestZ = 254;
} // namespace

DynamicObject::DynamicObject() : MainCollisionObject(KIND_DYNAMIC_OBJECT) {}

DynamicObject::DynamicObject(const DynamicObject& other)
    : MainCollisionObject(other), listIndex(0), zCollision(other.zCollision), oldPosition(other.oldPosition),
      position(other.position), center(other.center), oldOrientation(other.oldOrientation),
      orientation(other.orientation)
{
    kind = KIND_DYNAMIC_OBJECT;
}

DynamicObject* DynamicObject::Clone() const
{
    return new (__FILE__, __LINE__) DynamicObject(*this);
}

void DynamicObject::SetZCollision(int8_t z)
{
    uint8_t value = static_cast<uint8_t>(z);
    zCollision = value == 255 ? kHighestZ : value;
}

void DynamicObject::SetPosition(const Math::Point2D& p)
{
    position = Math::Point2D(p.x - center.x, p.y - center.y);
}

void DynamicObject::SetOldPosition(const Math::Point2D& p)
{
    oldPosition = Math::Point2D(p.x - center.x, p.y - center.y);
}

void DynamicObject::SetCenter(const Math::Point2D& c)
{
    position = Math::Point2D(position.x + center.x - c.x, position.y + center.y - c.y);
    center = c;
}
} // namespace Collision2D
