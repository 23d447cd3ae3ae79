#include "physics/Physics_Joint.h"

namespace Physics2D
{
const char* Joint::GetClassName() const
{
    return "Physics2D::Joint";
}

uint32_t Joint::GetSize() const
{
    return sizeof(Joint);
}

void Joint::Prepare() {}

uint32_t Joint::GetRowCount()
{
    rows = baseRows;
    return rows;
}
} // namespace Physics2D
