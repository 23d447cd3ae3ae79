#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "framework/objects/Zemira_GameObject.h"

namespace Zemira
{
class FiledObjects;
class Layer;

// A layer's by-name index: each name its objects bear, in ascending order.
// Its entries keep their own place in it (an iterator, named while the
// entry's type is still incomplete, as the library's std::map accepts), so
// that an entry left empty goes without a search by name.
using NameIndex = std::map<Core::String, FiledObjects, std::less<>>;

// The objects a layer files under one name, in the order it filed them. An
// object that leaves only clears its place (each object knows its place, see
// NameFiling), and the places are closed up once half of them are empty: a
// layer whose objects share one name (a thousand bullets called "bullet")
// would otherwise search and shift the whole list at every removal. Only the
// layer changes it.
class FiledObjects
{
public:
    using Slots = std::vector<Core::Pointer<GameObject>>;

    // Walks the objects in filing order, past the cleared places.
    class Iterator
    {
    public:
        Iterator(const Slots& slots, size_t at) : slots(&slots), at(at) { SkipCleared(); }
        const Core::Pointer<GameObject>& operator*() const { return (*slots)[at]; }
        const Core::Pointer<GameObject>* operator->() const { return &(*slots)[at]; }
        Iterator& operator++()
        {
            ++at;
            SkipCleared();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at == other.at; }
        bool operator!=(const Iterator& other) const { return at != other.at; }

    private:
        void SkipCleared()
        {
            while (at < slots->size() && !(*slots)[at])
                ++at;
        }

        const Slots* slots;
        size_t at;
    };

    Iterator begin() const { return Iterator(slots, first); }
    Iterator end() const { return Iterator(slots, slots.size()); }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // The first object filed; the entry must not be empty.
    const Core::Pointer<GameObject>& front() const { return *begin(); }

private:
    friend class Layer;

    Slots slots;
    // Objects filed (the places not cleared).
    size_t count = 0;
    // The first place not cleared.
    size_t first = 0;
    // The entry's own place in the index, to leave it when it empties.
    NameIndex::iterator self;
};
} // namespace Zemira
