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
        logging->blocks.insert(block);
}

void CountedScriptValues::NoteCollected(ScriptUserdata* block)
{
    // Every open log: a value pushed under an outer one may be collected
    // under an inner one.
    for (CountedScriptValues* log = logging; log; log = log->previous)
        log->blocks.erase(block);
}

void CountedScriptValues::Redirect(Object* from, Object* to)
{
    if (!from || !to || from == to)
        return;
    std::vector<ScriptUserdata*> holding;
    for (ScriptUserdata* block : blocks)
    {
        if (block->counted == from)
            holding.push_back(block);
    }
    // Kept until every value has let go: its end may run scripts, whose
    // values may be collected meanwhile.
    from->AddReference();
    for (ScriptUserdata* block : holding)
    {
        to->AddReference();
        block->counted = to;
        block->address = to;
        from->Release();
    }
    from->Release();
}
} // namespace Core
