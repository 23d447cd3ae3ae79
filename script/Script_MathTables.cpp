// Script words of the 2D shapes: "LineSegment2D", "Circle2D", "Ray2D" and
// "Line2D". A shape argument is a shape userdata; points and vectors are the
// scripts' tables. Every word that takes an argument returns nothing when
// called without one. Codes are pushed as numbers, points through
// "CreatePoint"; an overlap segment or ray is a new shape owned by the script.
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_Line2D.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Ray2D.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace MathTablesLocal
{
namespace
{
using Math::Circle2D;
using Math::Line2D;
using Math::LineSegment2D;
using Math::Point2D;
using Math::Ray2D;
using Math::Vector2D;

// These names serve as the type a record is checked against, as the class names in kMathClasses
// and, through RegisterMetatable, as the registry keys of the metatables, so all these uses have
// to keep agreeing.
const char* const kSegment = "LineSegment2D";
const char* const kCircle = "Circle2D";
const char* const kRay = "Ray2D";
const char* const kLine = "Line2D";

void PushPoint(lua_State* state, const Point2D& p)
{
    LuaPushPoint(state, p.x, p.y);
}

void PushVector(lua_State* state, const Vector2D& v)
{
    LuaPushVector(state, v.x, v.y);
}

// Code, then the points, then the overlap shapes: the results of the tests.
int PushCodeAndPoint(lua_State* state, int32_t code, const Point2D& p)
{
    PushSigned(state, code);
    PushPoint(state, p);
    return 2;
}

int PushCodeAndPoints(lua_State* state, int32_t code, const Point2D& first, const Point2D& second)
{
    PushCodeAndPoint(state, code, first);
    PushPoint(state, second);
    return 3;
}

int PushCodePointSegment(lua_State* state, int32_t code, const Point2D& p, const LineSegment2D& segment)
{
    PushCodeAndPoint(state, code, p);
    // The segment is pushed whatever the code says, so a script gets three results even when
    // nothing overlaps and has to read the code before using the point or the segment.
    Core::PushValueToScript(state, segment, kSegment);
    return 3;
}

int PushFlagAndPoint(lua_State* state, bool flag, const Point2D& p)
{
    lua_pushboolean(state, flag);
    PushPoint(state, p);
    return 2;
}

// A ray or a line at index 1; exactly one of the two is set.
bool RayOrLine(lua_State* state, const Ray2D*& ray, const Line2D*& line)
{
    // The ray is tried first and the line only when that fails. Both pointers are written on
    // either path, which matters because the callers declare them without a value.
    ray = ToRecord<Ray2D>(state, 1, kRay);
    line = ray ? nullptr : ToRecord<Line2D>(state, 1, kLine);
    // luaL_typerror does not return, so the line below is reached only with one pointer set, and
    // callers can ignore the result.
    if (!ray && !line)
        luaL_typerror(state, 1, "Ray2D or Line2D");
    return true;
}

// ---- LineSegment2D

int SegmentGetPointA(lua_State* state, LineSegment2D& self)
{
    PushPoint(state, self.a);
    return 1;
}

int SegmentGetPointB(lua_State* state, LineSegment2D& self)
{
    PushPoint(state, self.b);
    return 1;
}

// A point table is read field by field, which can run script code; a shape
// inside a collision record may be gone after it (RunningWordLife).
template <Point2D LineSegment2D::*End> int SegmentSetPoint(lua_State* state, LineSegment2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // The life has to be fetched before the point is read. Script code run by that read may call
    // another word, and RunWord sets runningLife back to null when such a word ends, so asking
    // afterwards could give null instead of this word's life.
    Core::ScriptLife* life = RunningWordLife();
    const Point2D point = LuaGetPoint(state, 1);
    RaiseIfGone(state, life);
    // The point is read whole into a local and stored only after the life check, so a read that
    // raises leaves the segment unchanged and a freed record is not written to.
    self.*End = point;
    return 0;
}

// A segment, or two points (the segment from the first to the second).
int SegmentClassifyToLineSegment(lua_State* state, LineSegment2D& self)
{
    const int count = ArgumentCount(state);
    if (count < 1)
        return 0;
    Core::ScriptLife* life = RunningWordLife();
    LineSegment2D other;
    // A segment at index 1 decides the form, and further arguments are then ignored. Otherwise two
    // arguments are needed: a lone point table has count 1 and ends in the type error. The given
    // segment is copied, so both forms go on with a local value.
    if (const LineSegment2D* given = ToRecord<LineSegment2D>(state, 1, kSegment))
        other = *given;
    else if (count >= 2)
        other = LineSegment2D(LuaGetPoint(state, 1), LuaGetPoint(state, 2));
    else
        luaL_typerror(state, 1, "LineSegment2D or two points");
    RaiseIfGone(state, life);
    Point2D point;
    LineSegment2D overlap;
    const int32_t code = self.ClassifyToLineSegment(other, point, overlap);
    return PushCodePointSegment(state, code, point, overlap);
}

// One body serves the three yes-or-no tests; the member pointer picks Perpendicular, Parallel or
// Alligned at compile time, so another test of the same signature needs only a row in
// kSegmentWords.
template <bool (LineSegment2D::*Test)(const LineSegment2D&) const>
int SegmentRelation(lua_State* state, LineSegment2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // The result is dereferenced without a test, so this relies on CheckRecord not returning null
    // for a wrong argument. No point table is read in this word, so it has no RaiseIfGone.
    const LineSegment2D& other = *CheckRecord<LineSegment2D>(state, 1, kSegment);
    lua_pushboolean(state, (self.*Test)(other));
    return 1;
}

int SegmentAngleBetween(lua_State* state, LineSegment2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const LineSegment2D& other = *CheckRecord<LineSegment2D>(state, 1, kSegment);
    lua_pushnumber(state, self.AngleBetween(other));
    return 1;
}

int SegmentClassifyToCircle(lua_State* state, LineSegment2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Circle2D& circle = *CheckRecord<Circle2D>(state, 1, kCircle);
    // Both points are results whatever the code is, so the script gets three values and has to
    // judge from the code how many of the points mean something.
    Point2D first, second;
    const int32_t code = self.ClassifyToCircle(circle, first, second);
    return PushCodeAndPoints(state, code, first, second);
}

int SegmentTangent(lua_State* state, LineSegment2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Circle2D& circle = *CheckRecord<Circle2D>(state, 1, kCircle);
    Point2D point;
    const bool touches = self.Tangent(circle, point);
    return PushFlagAndPoint(state, touches, point);
}

int SegmentClassifyToRay(lua_State* state, LineSegment2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Ray2D& ray = *CheckRecord<Ray2D>(state, 1, kRay);
    Point2D point;
    LineSegment2D overlap;
    const int32_t code = self.ClassifyToRay(ray, point, overlap);
    return PushCodePointSegment(state, code, point, overlap);
}

int SegmentClassifyToLine(lua_State* state, LineSegment2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Line2D& line = *CheckRecord<Line2D>(state, 1, kLine);
    Point2D point;
    // Unlike the ray and segment tests, this one has no overlap output: it returns two values, and
    // a segment lying on the line can show only in the code.
    const int32_t code = self.ClassifyToLine(line, point);
    return PushCodeAndPoint(state, code, point);
}

// Bound adapts a word with a typed self to ScriptWord, the form RunWord calls with an untyped
// pointer. That pointer must therefore come from the resolver of the same class, which
// kMathClasses pairs with this table.
template <int (*F)(lua_State*, LineSegment2D&)> constexpr ScriptWord Segment = &Bound<LineSegment2D, F>;

// The names are what scripts call, including the spelling "Alligned", so renaming a row breaks
// scripts. The null row ends the loop in AddWords. Each closure keeps a bare pointer to its row,
// so the table has to outlive the Lua state.
const ScriptMethodEntry kSegmentWords[] = {
    {"GetPointA", Segment<SegmentGetPointA>},
    {"SetPointA", Segment<SegmentSetPoint<&LineSegment2D::a>>},
    {"GetPointB", Segment<SegmentGetPointB>},
    {"SetPointB", Segment<SegmentSetPoint<&LineSegment2D::b>>},
    {"ClassifyToLineSegment", Segment<SegmentClassifyToLineSegment>},
    {"Perpendicular", Segment<SegmentRelation<&LineSegment2D::Perpendicular>>},
    {"Parallel", Segment<SegmentRelation<&LineSegment2D::Parallel>>},
    {"Alligned", Segment<SegmentRelation<&LineSegment2D::Alligned>>},
    {"AngleBetween", Segment<SegmentAngleBetween>},
    {"ClassifyToCircle", Segment<SegmentClassifyToCircle>},
    {"Tangent", Segment<SegmentTangent>},
    {"ClassifyToRay", Segment<SegmentClassifyToRay>},
    {"ClassifyToLine", Segment<SegmentClassifyToLine>},
    {nullptr, nullptr},
};

// ---- Circle2D

int CircleGetCenter(lua_State* state, Circle2D& self)
{
    PushPoint(state, self.center);
    return 1;
}

int CircleSetCenter(lua_State* state, Circle2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // The order is that of SegmentSetPoint: life, read, check, store. With the read after the
    // check, script code could free the circle unnoticed before the store.
    Core::ScriptLife* life = RunningWordLife();
    const Point2D center = LuaGetPoint(state, 1);
    RaiseIfGone(state, life);
    self.center = center;
    return 0;
}

int CircleGetRadius(lua_State* state, Circle2D& self)
{
    lua_pushnumber(state, self.radius);
    return 1;
}

int CircleSetRadius(lua_State* state, Circle2D& self)
{
    // The argument is a number rather than a table, so there is no life check as in
    // CircleSetCenter. Without an argument the radius stays.
    if (ArgumentCount(state) >= 1)
        self.radius = CheckFloat(state, 1);
    return 0;
}

// A circle, or a centre point and a radius.
int CircleClassifyToCircle(lua_State* state, Circle2D& self)
{
    const int count = ArgumentCount(state);
    if (count < 1)
        return 0;
    Core::ScriptLife* life = RunningWordLife();
    Circle2D other;
    // The centre is one table argument, so the radius is at index 2: a call with a centre and 5
    // has count 2 and builds a circle, while a centre alone has count 1 and raises the type error.
    if (const Circle2D* given = ToRecord<Circle2D>(state, 1, kCircle))
        other = *given;
    else if (count >= 2)
        other = Circle2D(LuaGetPoint(state, 1), CheckFloat(state, 2));
    else
        luaL_typerror(state, 1, "Circle2D or a centre and a radius");
    RaiseIfGone(state, life);
    Point2D first, second;
    const int32_t code = self.ClassifyToCircle(other, first, second);
    return PushCodeAndPoints(state, code, first, second);
}

int CircleClassifyToLineSegment(lua_State* state, Circle2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const LineSegment2D& segment = *CheckRecord<LineSegment2D>(state, 1, kSegment);
    Point2D first, second;
    const int32_t code = self.ClassifyToLineSegment(segment, first, second);
    return PushCodeAndPoints(state, code, first, second);
}

template <int (*F)(lua_State*, Circle2D&)> constexpr ScriptWord Circle = &Bound<Circle2D, F>;

const ScriptMethodEntry kCircleWords[] = {
    {"GetCenter", Circle<CircleGetCenter>},
    {"SetCenter", Circle<CircleSetCenter>},
    {"GetRadius", Circle<CircleGetRadius>},
    {"SetRadius", Circle<CircleSetRadius>},
    {"ClassifyToCircle", Circle<CircleClassifyToCircle>},
    {"ClassifyToLineSegment", Circle<CircleClassifyToLineSegment>},
    {nullptr, nullptr},
};

// ---- Ray2D and Line2D share their directions' words.

template <class Shape> int GetDirection(lua_State* state, Shape& self)
{
    // The template needs only a member called direction, which both shapes have. The setters are
    // separate because the two shapes treat a missing argument differently.
    PushVector(state, self.direction);
    return 1;
}

template <class Shape> int Perpendicular(lua_State* state, Shape& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // No initial value is needed: RayOrLine either writes both pointers or raises before they are
    // read.
    const Ray2D* ray;
    const Line2D* line;
    RayOrLine(state, ray, line);
    // Exactly one pointer is set here, so testing the ray is enough to pick the overload; the line
    // is dereferenced only when the ray is null.
    lua_pushboolean(state, ray ? self.Perpendicular(*ray) : self.Perpendicular(*line));
    return 1;
}

template <class Shape> int Parallel(lua_State* state, Shape& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Ray2D* ray;
    const Line2D* line;
    RayOrLine(state, ray, line);
    lua_pushboolean(state, ray ? self.Parallel(*ray) : self.Parallel(*line));
    return 1;
}

template <class Shape> int AngleBetween(lua_State* state, Shape& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Ray2D* ray;
    const Line2D* line;
    RayOrLine(state, ray, line);
    lua_pushnumber(state, ray ? self.AngleBetween(*ray) : self.AngleBetween(*line));
    return 1;
}

template <class Shape> int ClassifyToCircle(lua_State* state, Shape& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Circle2D& circle = *CheckRecord<Circle2D>(state, 1, kCircle);
    Point2D first, second;
    const int32_t code = self.ClassifyToCircle(circle, first, second);
    return PushCodeAndPoints(state, code, first, second);
}

template <class Shape> int Tangent(lua_State* state, Shape& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Circle2D& circle = *CheckRecord<Circle2D>(state, 1, kCircle);
    Point2D point;
    const bool touches = self.Tangent(circle, point);
    return PushFlagAndPoint(state, touches, point);
}

int RayGetOrigin(lua_State* state, Ray2D& self)
{
    PushPoint(state, self.origin);
    return 1;
}

int RaySetOrigin(lua_State* state, Ray2D& self)
{
    if (ArgumentCount(state) >= 1)
        self.origin = LuaGetPoint(state, 1);
    return 0;
}

// Without an argument the ray takes the bridge's default vector, (0, 0).
int RaySetDirection(lua_State* state, Ray2D& self)
{
    self.direction = LuaGetVector(state, 1);
    return 0;
}

int RayClassifyToRay(lua_State* state, Ray2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Ray2D& other = *CheckRecord<Ray2D>(state, 1, kRay);
    Point2D point;
    LineSegment2D segment;
    Ray2D ray;
    // Two rays on one line may share a stretch or a whole ray, hence both outputs. From (0, 0)
    // toward +x and from (5, 0) toward -x they share the segment between the origins; if the
    // second also points toward +x, they share the ray from (5, 0).
    const int32_t code = self.ClassifyToRay(other, point, segment, ray);
    // The helper pushes three results and its count is dropped; the ray makes the fourth. All four
    // are pushed whatever the code is, so their positions do not shift.
    PushCodePointSegment(state, code, point, segment);
    Core::PushValueToScript(state, ray, kRay);
    return 4;
}

int RayClassifyToLineSegment(lua_State* state, Ray2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const LineSegment2D& segment = *CheckRecord<LineSegment2D>(state, 1, kSegment);
    Point2D point;
    LineSegment2D overlap;
    const int32_t code = self.ClassifyToLineSegment(segment, point, overlap);
    return PushCodePointSegment(state, code, point, overlap);
}

int RayClassifyToLine(lua_State* state, Ray2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Line2D& line = *CheckRecord<Line2D>(state, 1, kLine);
    Point2D point;
    const int32_t code = self.ClassifyToLine(line, point);
    return PushCodeAndPoint(state, code, point);
}

template <int (*F)(lua_State*, Ray2D&)> constexpr ScriptWord Ray = &Bound<Ray2D, F>;

const ScriptMethodEntry kRayWords[] = {
    {"GetOrigin", Ray<RayGetOrigin>},
    {"SetOrigin", Ray<RaySetOrigin>},
    {"GetDirection", Ray<GetDirection<Ray2D>>},
    {"SetDirection", Ray<RaySetDirection>},
    {"ClassifyToRay", Ray<RayClassifyToRay>},
    {"Perpendicular", Ray<Perpendicular<Ray2D>>},
    {"Parallel", Ray<Parallel<Ray2D>>},
    {"AngleBetween", Ray<AngleBetween<Ray2D>>},
    {"ClassifyToCircle", Ray<ClassifyToCircle<Ray2D>>},
    {"Tangent", Ray<Tangent<Ray2D>>},
    {"ClassifyToLineSegment", Ray<RayClassifyToLineSegment>},
    {"ClassifyToLine", Ray<RayClassifyToLine>},
    {nullptr, nullptr},
};

int LineGetPoint(lua_State* state, Line2D& self)
{
    PushPoint(state, self.point);
    return 1;
}

int LineSetPoint(lua_State* state, Line2D& self)
{
    if (ArgumentCount(state) >= 1)
        self.point = LuaGetPoint(state, 1);
    return 0;
}

// Without an argument the direction stays.
int LineSetDirection(lua_State* state, Line2D& self)
{
    if (ArgumentCount(state) >= 1)
        self.direction = LuaGetVector(state, 1);
    return 0;
}

int LineClassifyToLine(lua_State* state, Line2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Line2D& other = *CheckRecord<Line2D>(state, 1, kLine);
    Point2D point;
    // Two lines that coincide have no single common point, and there is no overlap output here, so
    // a script can learn of that case only from the code.
    const int32_t code = self.ClassifyToLine(other, point);
    return PushCodeAndPoint(state, code, point);
}

int LineClassifyToRay(lua_State* state, Line2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const Ray2D& ray = *CheckRecord<Ray2D>(state, 1, kRay);
    Point2D point;
    const int32_t code = self.ClassifyToRay(ray, point);
    return PushCodeAndPoint(state, code, point);
}

int LineClassifyToLineSegment(lua_State* state, Line2D& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const LineSegment2D& segment = *CheckRecord<LineSegment2D>(state, 1, kSegment);
    Point2D point;
    const int32_t code = self.ClassifyToLineSegment(segment, point);
    return PushCodeAndPoint(state, code, point);
}

template <int (*F)(lua_State*, Line2D&)> constexpr ScriptWord Line = &Bound<Line2D, F>;

const ScriptMethodEntry kLineWords[] = {
    {"GetPoint", Line<LineGetPoint>},
    {"SetPoint", Line<LineSetPoint>},
    {"GetDirection", Line<GetDirection<Line2D>>},
    {"SetDirection", Line<LineSetDirection>},
    {"ClassifyToLine", Line<LineClassifyToLine>},
    {"Perpendicular", Line<Perpendicular<Line2D>>},
    {"Parallel", Line<Parallel<Line2D>>},
    {"AngleBetween", Line<AngleBetween<Line2D>>},
    {"ClassifyToCircle", Line<ClassifyToCircle<Line2D>>},
    {"Tangent", Line<Tangent<Line2D>>},
    {"ClassifyToRay", Line<LineClassifyToRay>},
    {"ClassifyToLineSegment", Line<LineClassifyToLineSegment>},
    {nullptr, nullptr},
};

// Each row pairs a resolver with the words written for the same type; mixing them would hand a
// word a pointer to the wrong shape. No class here has a base or properties, so reading an unknown
// key gives nil and assigning to a key raises an error.
const ScriptClass kMathClasses[] = {
    {kSegment, nullptr, &ResolveRecord<LineSegment2D>, kSegmentWords, nullptr},
    {kCircle, nullptr, &ResolveRecord<Circle2D>, kCircleWords, nullptr},
    {kRay, nullptr, &ResolveRecord<Ray2D>, kRayWords, nullptr},
    {kLine, nullptr, &ResolveRecord<Line2D>, kLineWords, nullptr},
};
} // namespace
} // namespace MathTablesLocal

void AddMathTables()
{
    using namespace MathTablesLocal;
    // This has to run before RegisterMetatables, which makes metatables only for the classes
    // registered by then. The rows are static, so pointers to them stay good after this returns.
    for (const ScriptClass& scriptClass : kMathClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
