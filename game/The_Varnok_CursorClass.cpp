/*
 * Passes the pointer's animations to Zemira::Sprite and clones it by type.
 */
#include "game/The_Varnok_CursorClass.h"

CursorClass::CursorClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

// Names the base explicitly; without that the sprite part would be default-constructed, not
// copied.
CursorClass::CursorClass(const CursorClass& source) : Zemira::Sprite(source) {}

CursorClass::~CursorClass() = default;

Core::Object* CursorClass::Clone() const
{
    return new (__FILE__, __LINE__) CursorClass(*this);
}

void CursorClass::Update(float) {}
