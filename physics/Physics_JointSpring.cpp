/*
 * Gives the spring joint its own class name and object size.
 */
#include "physics/Physics_JointSpring.h"

namespace Physics2D
{
const char* JointSpring::GetClassName() const
{
    return "Physics2D::JointSpring";
}

uint32_t JointSpring::GetSize() const
{
    return sizeof(JointSpring);
}
} // namespace Physics2D
