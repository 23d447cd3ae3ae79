/*
 * Turns the text form of a tile map into a TileMapContent, from an open file or from memory. A
 * Source yields characters with line ends made uniform, a Parser cuts skipped labels and short
 * values out of them, and Parse drives it through the header, the tiles and the cell lines in that
 * order. Characters are consumed once and cannot be put back, so the first failure ends the whole
 * parse. Content is built aside and moved into place only on success, which leaves a map untouched
 * by a bad file.
 */
#include "collision/Collision_TileMapText.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "collision/Collision_RecordLimits.h"
#include "collision/Collision_TileMap.h"
#include "foundation/pal/PAL_FileSystem.h"

namespace Collision2D
{
namespace
{
// Equals what fgetc returns at the end of a file, since FileSource passes that result on
// unchanged.
constexpr int kEnd = -1;
// A value and the character that ends it.
constexpr int kValueField = 12;

// Borrows the file: whoever opened it must keep it open while parsing and close it afterwards.
class FileSource : public TileMapText::Source
{
public:
    explicit FileSource(FILE* f) : file(f) {}

protected:
    int Read() override { return std::fgetc(file); }

private:
    FILE* file;
};

// Borrows the text, which must outlive the source. The length alone marks the end, so no
// terminating zero is needed.
class BufferSource : public TileMapText::Source
{
public:
    BufferSource(const char* text, size_t length) : next(text), end(text + length) {}

protected:
    // The cast keeps a byte of 0xFF at 255; as a negative char it would look like the end.
    int Read() override { return next < end ? static_cast<unsigned char>(*next++) : kEnd; }

private:
    const char* next;
    const char* end;
};

class Parser
{
public:
    explicit Parser(TileMapText::Source& in) : source(in) {}

    // Skips count characters; false when the file ends first.
    bool Skip(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            if (source.Get() == kEnd)
                return false;
        return true;
    }

    // Skips up to and including the next newline.
    bool SkipLine()
    {
        for (int c = source.Get(); c != '\n'; c = source.Get())
            if (c == kEnd)
                return false;
        return true;
    }

    // The characters before the first of the delimiters within the field;
    // false when the field holds no delimiter. Where the file may end (the
    // last line), its end closes a value that has begun.
    bool Value(const char* delimiters, std::string& text, bool mayEnd)
    {
        text.clear();
        // The delimiter takes one of the 12 places, so a value has at most 11 characters.
        // "-2147483648" just fits.
        for (int32_t i = 0; i < kValueField; ++i)
        {
            const int c = source.Get();
            if (c == kEnd)
                return mayEnd && !text.empty();
            // strchr also finds the terminating zero of the delimiter string, so without the first
            // test a zero byte would end any value.
            if (c != 0 && std::strchr(delimiters, c))
                return true;
            text.push_back(static_cast<char>(c));
        }
        return false;
    }

    // atoi: blanks, a sign, the numerals up to the first other character,
    // kept to 32 bits as the C library does on this platform.
    bool Integer(const char* delimiters, int32_t& value, bool mayEnd = false)
    {
        std::string text;
        if (!Value(delimiters, text, mayEnd))
            return false;
        size_t i = 0;
        // The range from '\t' to '\r' covers the five control characters that count as blanks.
        while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
            ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        int64_t magnitude = 0; // at most 11 numerals
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            magnitude = magnitude * 10 + (text[i] - '0');
        // Going through unsigned keeps the low 32 bits: 4294967297 becomes 1 and 3000000000
        // becomes -1294967296. Text without numerals gives 0 and is no failure.
        value = static_cast<int32_t>(static_cast<uint32_t>(negative ? -magnitude : magnitude));
        return true;
    }

    // atof, as a float; values beyond the float range become infinite.
    bool Real(const char* delimiters, float& value)
    {
        std::string text;
        if (!Value(delimiters, text, false))
            return false;
        const double d = std::strtod(text.c_str(), nullptr);
        // Converting an out-of-range double to float is undefined, so the limits are tested first:
        // 1e39 becomes infinity. A NaN fails both comparisons and is converted as it is.
        if (d > FLT_MAX)
            value = std::numeric_limits<float>::infinity();
        else if (d < -FLT_MAX)
            value = -std::numeric_limits<float>::infinity();
        else
            value = static_cast<float>(d);
        return true;
    }

    // The end of the file may take the place of the newline after the last
    // cell line.
    void SkipLastNewline() { source.Get(); }

private:
    TileMapText::Source& source;
};

// A tile's n frames: the durations, the image numbers and the ids.
bool ReadTile(Parser& parser, Tile& tile)
{
    int32_t frames = 0;
    // The frame count is bounded before it sizes the three lists below.
    if (!parser.SkipLine() || !parser.Skip(5) || !parser.Integer("\n", frames) || frames < 0 ||
        frames > kMaxTileFrames)
        return false;
    const size_t n = static_cast<size_t>(frames);
    std::vector<float> durations(n);
    std::vector<int32_t> images(n);
    std::vector<uint8_t> ids(n);
    if (!parser.Skip(11))
        return false;
    for (float& duration : durations)
        if (!parser.Real(" \n", duration))
            return false;
    if (!parser.Skip(13))
        return false;
    for (int32_t& image : images)
        if (!parser.Integer(" \n", image))
            return false;
    if (!parser.Skip(4))
        return false;
    for (uint8_t& id : ids)
    {
        int32_t number = 0;
        if (!parser.Integer(" \n", number))
            return false;
        // 300 is kept as 44, and -1 as 255.
        id = static_cast<uint8_t>(number & 0xFF);
    }
    // The tile is filled only once all three lists are complete, each with n entries.
    tile.Init(std::move(images), std::move(durations), std::move(ids));
    return parser.Skip(1);
}
} // namespace

int TileMapText::Source::Get()
{
    // A character read ahead goes out before anything new is read. The mark for none is -2 because
    // -1 can itself be held: a lone '\r' at the end gives '\r' first and the end on the next call.
    int c = pending;
    pending = -2;
    if (c == -2)
        c = Read();
    if (c == '\r')
    {
        const int after = Read();
        if (after == '\n')
            return '\n';
        // A '\r' not followed by '\n' is kept as a character. For "\r\r\n" the first call returns
        // '\r' and the second joins the held '\r' with '\n'.
        pending = after;
    }
    return c;
}

bool TileMapText::Parse(Source& source, TileMapContent& content)
{
    Parser parser(source);
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t dimension = 0;
    int32_t tileCount = 0;
    TileMapContent staged;
    // Columns, rows and tile count get no range test here; the result of Make decides on them. It
    // must run before the loop below, which reads one tile for each entry it made.
    if (!parser.Skip(3) || !parser.Integer("\n", columns) || !parser.Skip(3) || !parser.Integer("\n", rows) ||
        !parser.Skip(5) || !parser.Integer("\n", dimension) || !parser.Skip(12) ||
        !parser.Integer("\n", tileCount) || dimension <= 0 ||
        !staged.Make(dimension, columns, rows, tileCount) || !parser.Skip(1))
        return false;
    for (Tile& tile : staged.tiles)
        if (!ReadTile(parser, tile))
            return false;

    int32_t cells = 0;
    // The end of the file may close this value, so a map without used cells can end right after
    // its "0".
    if (!parser.Skip(12) || !parser.Integer("\n", cells, true) || cells < 0)
        return false;
    for (int32_t i = 0; i < cells; ++i)
    {
        int32_t column = 0;
        int32_t row = 0;
        int32_t tile = 0;
        if (!parser.Skip(1) || !parser.Integer(",", column) || !parser.Integer(",", row) ||
            !parser.Integer(")", tile))
            return false;
        // Only the last line may lack its newline; after any other line a missing character fails
        // the file.
        if (i + 1 == cells)
            parser.SkipLastNewline();
        else if (!parser.Skip(1))
            return false;
        // The line has already been consumed, so skipping it keeps the reader in step. With 2
        // tiles, "(0,0,2)" is passed over because the valid indices are 0 and 1.
        if (staged.IsValidCell(column, row) && tile >= 0 && tile < tileCount)
        {
            Cell& cell = staged.GetCell(column, row);
            staged.LinkCell(cell, tile);
            // The text has no used flag: being listed is what marks a cell as used.
            cell.isUsed = true;
        }
    }
    // Whatever follows the last cell line is not looked at.
    content = std::move(staged);
    return true;
}

bool TileMap::ReadInformation(const char* fileName)
{
    // Binary mode hands over the bytes as stored; Source::Get deals with the line ends.
    FILE* file = fileName ? PAL::OpenFile(fileName, "rb") : nullptr;
    if (!file)
        return false;
    FileSource source(file);
    TileMapContent read;
    // fgetc returns the same value for a read error as for the end, and the end is allowed in
    // places, so only ferror tells a broken read from a complete file.
    const bool parsed = TileMapText::Parse(source, read) && !std::ferror(file);
    std::fclose(file);
    if (parsed)
        content = std::move(read);
    return parsed;
}

bool TileMap::ReadInformationText(const char* text, size_t length)
{
    BufferSource source(text, length);
    TileMapContent read;
    if (!TileMapText::Parse(source, read))
        return false;
    content = std::move(read);
    return true;
}
} // namespace Collision2D
