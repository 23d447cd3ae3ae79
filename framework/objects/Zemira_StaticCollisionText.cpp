#include "framework/objects/Zemira_StaticCollisionText.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "collision/Collision_Engine.h"
#include "collision/Collision_StaticShapes.h"
#include "foundation/core/Core_NumberConversion.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/pal/PAL_FileSystem.h"

namespace Zemira
{
namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads tokens from a text that ends in a zero byte (the number readers of
// the C library stop there). Every read skips the whitespace before it.
class Scanner
{
public:
    explicit Scanner(const std::string& text) : cursor(text.c_str()), end(text.c_str() + text.size()) {}

    bool Word()
    {
        SkipBlanks();
        const char* start = cursor;
        while (cursor < end && !IsBlank(*cursor))
            ++cursor;
        return cursor != start;
    }

    // One character of any kind but whitespace.
    bool Separator()
    {
        SkipBlanks();
        if (cursor >= end)
            return false;
        ++cursor;
        return true;
    }

    bool Float(float& value)
    {
        SkipBlanks();
        char* stop = nullptr;
        value = std::strtof(cursor, &stop);
        return Advance(stop);
    }

    bool Count(int64_t& value)
    {
        SkipBlanks();
        char* stop = nullptr;
        const long long read = std::strtoll(cursor, &stop, 10);
        value = read < 0 ? 0 : static_cast<int64_t>(read);
        return Advance(stop);
    }

    // Like a scanf "%u": the low 32 bits of what was written, a minus sign
    // included.
    bool UnsignedId(uint32_t& value)
    {
        SkipBlanks();
        char* stop = nullptr;
        value = static_cast<uint32_t>(std::strtoull(cursor, &stop, 10));
        return Advance(stop);
    }

private:
    void SkipBlanks()
    {
        while (cursor < end && IsBlank(*cursor))
            ++cursor;
    }
    // A number reader that stopped where it started read nothing; one that
    // ran past the end met a zero byte inside the text and read it as data.
    bool Advance(const char* stop)
    {
        if (stop == cursor || stop > end)
            return false;
        cursor = stop;
        return true;
    }

    const char* cursor;
    const char* end;
};

uint8_t CollisionZ(float z)
{
    return static_cast<uint8_t>(Core::ToUInt32(static_cast<double>(z)) & 0xFFu);
}

// The layer owns the shape once it takes it; a refused one is deleted here.
template <class Shape>
Collision2D::CollisionHandle AddStaticShape(Collision2D::CollisionEngine& engine, uint8_t layer, Shape* shape,
                                            uint8_t z, uint32_t userId)
{
    shape->SetZCollision(z);
    shape->SetUserId(userId);
    const Collision2D::CollisionHandle handle = engine.AddCollision(shape, layer, Math::Point2D(0.0f, 0.0f));
    if (handle == 0)
        delete shape;
    return handle;
}

bool ReadSegment(Scanner& in, StaticSegmentRecord& record)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, z = 0;
    if (!in.Float(x1) || !in.Separator() || !in.Float(y1) || !in.Separator() || !in.Float(x2) ||
        !in.Separator() || !in.Float(y2) || !in.Separator() || !in.Float(z) || !in.Separator() ||
        !in.UnsignedId(record.userId))
        return false;
    record.start = Math::Point2D(x1, y1);
    record.end = Math::Point2D(x2, y2);
    record.z = CollisionZ(z);
    return true;
}

bool ReadCircle(Scanner& in, StaticCircleRecord& record)
{
    float x = 0, y = 0, z = 0;
    if (!in.Float(x) || !in.Separator() || !in.Float(y) || !in.Separator() || !in.Float(record.radius) ||
        !in.Separator() || !in.Float(z) || !in.Separator() || !in.UnsignedId(record.userId))
        return false;
    record.center = Math::Point2D(x, y);
    record.z = CollisionZ(z);
    return true;
}
} // namespace

StaticCollisionText ParseStaticCollisionText(std::string_view text)
{
    // A copy that ends in a zero byte, for the C library's number readers.
    const std::string terminated(text);
    Scanner in(terminated);
    StaticCollisionText result;

    int64_t count = 0;
    if (!in.Word() || !in.Count(count))
        return result;
    for (int64_t i = 0; i < count; ++i)
    {
        StaticSegmentRecord segment;
        if (!ReadSegment(in, segment))
            return result;
        result.segments.push_back(segment);
    }

    count = 0;
    if (!in.Word() || !in.Count(count))
        return result;
    for (int64_t i = 0; i < count; ++i)
    {
        StaticCircleRecord circle;
        if (!ReadCircle(in, circle))
            return result;
        result.circles.push_back(circle);
    }
    return result;
}

bool ReadStaticCollisionText(const char* path, StaticCollisionText& out)
{
    FILE* file = PAL::OpenFile(path, "rb");
    if (!file)
        return false;
    std::string text;
    char block[4096];
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, read);
    std::fclose(file);
    out = ParseStaticCollisionText(text);
    return true;
}

Collision2D::CollisionHandle AddStaticLineSegmentTo(Collision2D::CollisionEngine& engine, uint8_t layer,
                                                    const Math::Point2D& start, const Math::Point2D& end,
                                                    uint8_t z, uint32_t userId)
{
    auto* segment = new (__FILE__, __LINE__) Collision2D::StaticCollisionLineSegment();
    segment->SetLineSegment(Math::LineSegment2D(start, end));
    return AddStaticShape(engine, layer, segment, z, userId);
}

Collision2D::CollisionHandle AddStaticCircleTo(Collision2D::CollisionEngine& engine, uint8_t layer,
                                               const Math::Point2D& center, float radius, uint8_t z,
                                               uint32_t userId)
{
    auto* circle = new (__FILE__, __LINE__) Collision2D::StaticCollisionCircle();
    circle->SetCircle(Math::Circle2D(center, radius));
    return AddStaticShape(engine, layer, circle, z, userId);
}
} // namespace Zemira
