#include "framework/saves/Zemira_ReadTakeBacks.h"

#include <utility>

namespace Zemira
{
namespace
{
ReadTakeBacks* collector = nullptr;
}

ReadTakeBacks::ReadTakeBacks() : previous(collector)
{
    collector = this;
}

ReadTakeBacks::~ReadTakeBacks()
{
    if (collector == this)
        collector = previous;
}

bool ReadTakeBacks::IsCollecting()
{
    return collector != nullptr;
}

void ReadTakeBacks::Note(std::function<void()> undo)
{
    if (collector)
        collector->undos.push_back(std::move(undo));
}

void ReadTakeBacks::NoteOnce(const void* key, std::function<void()> undo)
{
    if (collector && collector->noted.insert(key).second)
        collector->undos.push_back(std::move(undo));
}

void ReadTakeBacks::TakeBackAll()
{
    // An undo may change the running game through the same operations
    // that note: nothing is noted any more.
    if (collector == this)
        collector = previous;
    std::vector<std::function<void()>> taken;
    taken.swap(undos);
    noted.clear();
    for (auto undo = taken.rbegin(); undo != taken.rend(); ++undo)
        (*undo)();
}
} // namespace Zemira
