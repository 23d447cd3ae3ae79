#pragma once

#include "foundation/math/Math_Point2D.h"

struct lua_State;

namespace Core
{
class File;
}

namespace GUI
{
// An axis-aligned rectangle in window pixels (y up): left, bottom, width and
// height. Right and top are computed, never stored.
class NRectangle
{
public:
    NRectangle() = default;
    NRectangle(float left, float bottom, float width, float height)
        : left(left), bottom(bottom), width(width), height(height)
    {
    }
    NRectangle(const NRectangle&) = default;
    NRectangle& operator=(const NRectangle&) = default;

    // Script hooks: no script engine of its own; a push hands the script the
    // rectangle under the table "NRectangle".
    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state);

    float GetLeft() const { return left; }
    float GetBottom() const { return bottom; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetRight() const { return left + width; }
    float GetTop() const { return bottom + height; }
    void SetLeft(float value) { left = value; }
    void SetBottom(float value) { bottom = value; }
    void SetWidth(float value) { width = value; }
    void SetHeight(float value) { height = value; }
    Math::Point2D GetPosition() const { return Math::Point2D(left, bottom); }
    void SetPosition(const Math::Point2D& point)
    {
        left = point.x;
        bottom = point.y;
    }

    // True when any of the four values differs.
    bool operator!=(const NRectangle& other) const
    {
        return left != other.left || bottom != other.bottom || width != other.width || height != other.height;
    }
    bool operator==(const NRectangle& other) const { return !(*this != other); }

    // The edges count as inside.
    bool IsInside(float x, float y) const
    {
        return left <= x && x <= left + width && bottom <= y && y <= bottom + height;
    }
    // At least one pixel wide and high.
    bool IsValid() const { return width >= 1.0f && height >= 1.0f; }

    // Writes the overlap of a and b into out, also when it is not valid (its
    // width or height may then be 0 or negative); returns whether it is valid.
    static bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b);

    // File form: left, bottom, width, height as float32 (16 bytes).
    void Write(Core::File& file) const;
    void Read(Core::File& file);

private:
    float left = 0.0f;
    float bottom = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
} // namespace GUI
