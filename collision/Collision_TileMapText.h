#pragma once

#include <cstdint>
#include <cstdio>

#include "collision/Collision_TileMapContent.h"

namespace Collision2D
{
// The reader of tile-map text files. Every line starts with a label of a
// fixed length whose characters are skipped unread; values are read as the
// C library's atoi and atof read them, each ended by the character its
// place expects, within 12 characters counting that one. In order:
//
//   columns, rows, cell size and tile count, after labels of 3, 3, 5 and
//     12 characters, each ended by '\n'; then one character (an empty line)
//   per tile: a title line; the frame count n after 5 characters, ended by
//     '\n'; n durations after 11 characters, n image numbers after 13 and n
//     frame ids (low 8 bits) after 4, each ended by ' ' or '\n'; then one
//     character
//   the used-cell count m after 12 characters, ended by '\n'
//   m lines "(column,row,tile)"
//
// '\r' before '\n' is dropped. A cell line naming a cell or tile that does
// not exist changes nothing. The file fails as a whole when it ends before
// its last cell line (the last newline may be missing), a value runs past
// its 12 characters, a count is negative or over its cap, the cell size is
// not above 0, or the cells would be wider than an int.
class TileMapText
{
public:
    // A stream of characters, '\r' before '\n' dropped; -1 at the end.
    class Source
    {
    public:
        virtual ~Source() = default;
        int Get();

    protected:
        virtual int Read() = 0;

    private:
        int pending = -2; // a character read ahead, -2 for none
    };

    // Parses the whole file into content; false when it fails.
    static bool Parse(Source& source, TileMapContent& content);
};
} // namespace Collision2D
