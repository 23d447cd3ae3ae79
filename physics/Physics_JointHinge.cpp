/*
 * Gives the hinge its own class name and object size.
 */
#include "physics/Physics_JointHinge.h"

namespace Physics2D
{
const char* JointHinge::GetClassName() const
{
    return "Physics2D::JointHinge";
}

uint32_t JointHinge::GetSize() const
{
    return sizeof(JointHinge);
}
} // namespace Physics2D
