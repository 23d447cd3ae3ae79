/*
 * Creates a record's life block on demand and ends it with the record.
 */
#include "foundation/core/Core_ScriptLifetime.h"

namespace Core
{
ScriptLifetime::~ScriptLifetime()
{
    if (!life)
        return;
    // Ended first, because the release may free the block.
    life->End();
    life->Release();
}

ScriptLife* ScriptLifetime::Get()
{
    if (!life)
    {
        life = new (__FILE__, __LINE__) ScriptLife(what);
        life->AddReference();
    }
    return life;
}
} // namespace Core
