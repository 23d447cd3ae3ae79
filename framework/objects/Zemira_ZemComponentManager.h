#pragma once

#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"

namespace Zemira
{
// A holder of components every game object makes; it holds its components
// by counted reference and lets them go with itself. Nothing adds any yet.
class ZemComponentManager : public Core::Object
{
public:
    const std::vector<Core::Pointer<Core::Object>>& GetComponents() const { return components; }

private:
    std::vector<Core::Pointer<Core::Object>> components;
};
} // namespace Zemira
