/*
 * Frees the shared life block when its last reference is dropped.
 */
#include "foundation/core/Core_ScriptLife.h"

namespace Core
{
void ScriptLife::Release()
{
    if (--references == 0)
        delete this;
}
} // namespace Core
