/*
 * A text made from a string and a font path; Clone copies its Text part, and Update does nothing
 * to it.
 */
#include "game/The_Varnok_BlinkingTextClass.h"

BlinkingTextClass::BlinkingTextClass(const Core::String& text, const Core::String& fontPath)
    : Zemira::Text(text, fontPath)
{
}

BlinkingTextClass::BlinkingTextClass(const BlinkingTextClass& source) : Zemira::Text(source) {}

BlinkingTextClass::~BlinkingTextClass() = default;

Core::Object* BlinkingTextClass::Clone() const
{
    return new (__FILE__, __LINE__) BlinkingTextClass(*this);
}

void BlinkingTextClass::Update(float) {}
