#include "framework/saves/Zemira_ReadTakeBacks.h"

#include <utility>

namespace Zemira
{
namespace
{
ReadTakeBacks* takingBack = nullptr;
}

ReadTakeBacks::ReadTakeBacks() : previous(takingBack)
{
    takingBack = this;
}

ReadTakeBacks::~ReadTakeBacks()
{
    if (takingBack == this)
        takingBack = previous;
}

bool ReadTakeBacks::IsCollecting()
{
    return takingBack != nullptr;
}

void ReadTakeBacks::Note(std::function<void()> undo)
{
    if (takingBack)
        takingBack->undos.push_back(std::move(undo));
}

void ReadTakeBacks::NoteOnce(const void* key, std::function<void()> undo)
{
    if (takingBack && takingBack->noted.insert(key).second)
        takingBack->undos.push_back(std::move(undo));
}

void ReadTakeBacks::TakeBackAll()
{
    // An undo may change the running game through the same operations
    // that note: nothing is noted any more.
    if (takingBack == this)
        takingBack = previous;
    std::vector<std::function<void()>> taken;
    taken.swap(undos);
    noted.clear();
    for (auto undo = taken.rbegin(); undo != taken.rend(); ++undo)
        (*undo)();
}
} // namespace Zemira
