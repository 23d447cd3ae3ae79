#pragma once

#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// A mouse pointer drawn as a sprite, in place of the GUI's own pointer.
//
// It stands at the mouse, in the coordinates of viewport 0 with the origin
// at the viewport's centre and y growing upward, and keeps the GUI's
// pointer hidden. Its collision rectangle is where the pointer is each
// frame, never swept along the pointer's path, so it touches only what lies
// under the pointer.
class CursorClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    CursorClass() = default;
    // The level builders' object over its animations.
    explicit CursorClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    CursorClass(const CursorClass& source);
    ~CursorClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "CursorClass"; }
    uint32_t GetSize() const override { return sizeof(CursorClass); }
    void Update(float dt) override;
};
