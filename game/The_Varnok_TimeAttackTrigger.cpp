/*
 * Passes the trigger's animations to Zemira::Sprite and clones it by type.
 */
#include "game/The_Varnok_TimeAttackTrigger.h"

TimeAttackTrigger::TimeAttackTrigger(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

// Only the base is named here, so a member of TimeAttackTrigger itself would not be copied.
TimeAttackTrigger::TimeAttackTrigger(const TimeAttackTrigger& source) : Zemira::Sprite(source) {}

TimeAttackTrigger::~TimeAttackTrigger() = default;

Core::Object* TimeAttackTrigger::Clone() const
{
    return new (__FILE__, __LINE__) TimeAttackTrigger(*this);
}

void TimeAttackTrigger::Update(float) {}
