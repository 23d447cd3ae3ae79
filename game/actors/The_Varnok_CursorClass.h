#pragma once

#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// A mouse pointer drawn as a sprite, in place of the GUI's own pointer.
//
// It stands at the mouse, in the coordinates of viewport 0 with the origin
// at the viewport's centre and y growing upward, and keeps the GUI's
// pointer hidden.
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

private:
    // Set once the pointer has moved on this level. Until then, that move
    // included, the sprite is put where the pointer is rather than moved
    // there: its first place on a level is not a path from where it was
    // built, and neither is the pointer's jump when the mouse comes out of
    // its wait after a level switch. A path would sweep its collision
    // rectangle over every button between the two places.
    bool following = false;
};
