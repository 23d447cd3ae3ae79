#include "foundation/core/Core_CountedScriptValues.h"

#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_ScriptObject.h"

namespace Core
{
namespace
{
// Main thread only, as every script is.
CountedScriptValues* logging = nullptr;
} // namespace

CountedScriptValues::CountedScriptValues() : previous(logging)
{
    logging = this;
}

CountedScriptValues::~CountedScriptValues()
{
    if (logging == this)
        logging = previous;
}

void CountedScriptValues::NotePushed(ScriptUserdata* block)
{
    if (logging)
        logging->byObject[block->counted].insert(block);
}

void CountedScriptValues::NoteCollected(ScriptUserdata* block)
{
    // Every open log: a value pushed under an outer one may be collected
    // under an inner one.
    for (CountedScriptValues* log = logging; log; log = log->previous)
        log->Forget(block, block->counted);
}

void CountedScriptValues::Forget(ScriptUserdata* block, Object* held)
{
    const auto entry = byObject.find(held);
    if (entry != byObject.end() && entry->second.erase(block) && entry->second.empty())
        byObject.erase(entry);
}

void CountedScriptValues::Redirect(Object* from, Object* to)
{
    if (!from || !to || from == to)
        return;
    const auto entry = byObject.find(from);
    if (entry == byObject.end())
        return;
    const std::vector<ScriptUserdata*> holding(entry->second.begin(), entry->second.end());
    byObject.erase(entry);
    // Kept until every value has let go: its end may run scripts, whose
    // values may be collected meanwhile.
    from->AddReference();
    for (ScriptUserdata* block : holding)
    {
        to->AddReference();
        block->counted = to;
        block->address = to;
        // Only this log logged it (a value is logged by the log open then).
        byObject[to].insert(block);
        from->Release();
    }
    from->Release();
}
} // namespace Core
