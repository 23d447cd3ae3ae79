#include <string_view>

#include "game/levels/The_Varnok_MyGame.h"

namespace
{
enum class PairResult
{
    // No contact for this result.
    None,
    // A contact that pushes the first object only, as if the second were a wall.
    OneWay,
};

struct NamePair
{
    std::string_view first;
    std::string_view second;
    PairResult result;
};

// The pairs the play level treats specially, compared in this order. The
// templates ("trigger", "endTrigger", "bullet0", "dummyPlayer") and the act
// and time-attack triggers are named here; copies made under other names
// collide normally.
constexpr NamePair kPairs[] = {
    {"act2", "player", PairResult::None},
    {"player", "act2", PairResult::None},
    {"act1", "player", PairResult::None},
    {"player", "act1", PairResult::None},
    {"act3", "player", PairResult::None},
    {"player", "act3", PairResult::OneWay},
    {"act4", "player", PairResult::None},
    {"player", "act4", PairResult::OneWay},
    {"trigger", "player", PairResult::None},
    {"player", "trigger", PairResult::None},
    {"endTrigger", "player", PairResult::None},
    {"player", "endTrigger", PairResult::None},
    {"bullet0", "act1", PairResult::None},
    {"act1", "bullet0", PairResult::OneWay},
    {"bullet0", "player", PairResult::None},
    {"player", "bullet0", PairResult::OneWay},
    {"bullet0", "trigger", PairResult::None},
    {"trigger", "bullet0", PairResult::OneWay},
    {"bullet0", "act2", PairResult::None},
    {"act2", "bullet0", PairResult::OneWay},
    {"dummyPlayer", "act1", PairResult::None},
    {"act1", "dummyPlayer", PairResult::OneWay},
    {"dummyPlayer", "trigger", PairResult::None},
    {"trigger", "dummyPlayer", PairResult::OneWay},
    {"dummyPlayer", "act2", PairResult::None},
    {"act2", "dummyPlayer", PairResult::OneWay},
    {"player", "timeAttackTrigger", PairResult::None},
    {"timeAttackTrigger", "player", PairResult::OneWay},
};
} // namespace

bool MyGame::ShouldCollide(Zemira::GameObject* first, Zemira::GameObject* second, float*, float*)
{
    if (!second)
        return true;
    const std::string_view firstName(first->GetName());
    const std::string_view secondName(second->GetName());
    for (const NamePair& pair : kPairs)
    {
        if (pair.first != firstName || pair.second != secondName)
            continue;
        if (pair.result == PairResult::None)
            return false;
        Zemira::Game::SetOneWayCollision(true);
        return true;
    }
    return true;
}
