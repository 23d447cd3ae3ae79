/*
 * Ties class names to functions that create the classes, so that an object can be made when only
 * its name is known. A single template yields one factory function per class, all with the same
 * signature, and RegisterGameClasses passes the address of each to Core::ClassRegistry with its
 * name. The call has to come before the first lookup of one of these names. Objects made this way
 * come from the default constructor and so lack the texts, fonts or animations that the level
 * builders pass in.
 */
#include "game/content/The_Varnok_Registration.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "game/actors/The_Varnok_Act1TriggerClass.h"
#include "game/actors/The_Varnok_Act2TriggerClass.h"
#include "game/actors/The_Varnok_Act3TriggerClass.h"
#include "game/actors/The_Varnok_Act4TriggerClass.h"
#include "game/actors/The_Varnok_BlinkingTextClass.h"
#include "game/actors/The_Varnok_BulletClass.h"
#include "game/actors/The_Varnok_CameraClass.h"
#include "game/actors/The_Varnok_CharacterTrailClass.h"
#include "game/actors/The_Varnok_CompassClass.h"
#include "game/actors/The_Varnok_CursorClass.h"
#include "game/actors/The_Varnok_DamageIndicatorClass.h"
#include "game/actors/The_Varnok_EndSpawnClass.h"
#include "game/actors/The_Varnok_EnemyClass.h"
#include "game/actors/The_Varnok_EnemySpawnClass.h"
#include "game/actors/The_Varnok_OverlayClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/actors/The_Varnok_SmokeClass.h"
#include "game/actors/The_Varnok_TimeAttackTrigger.h"
#include "game/actors/The_Varnok_Timer.h"
#include "game/levels/The_Varnok_ConversationEngine.h"
#include "game/levels/The_Varnok_GameOver.h"
#include "game/levels/The_Varnok_Intro.h"
#include "game/levels/The_Varnok_IntroFade.h"
#include "game/levels/The_Varnok_Level1.h"
#include "game/levels/The_Varnok_MenuLevel.h"
#include "game/levels/The_Varnok_Report.h"
#include "game/levels/The_Varnok_TutorialLevel.h"

namespace
{
// T needs an accessible default constructor and must convert to Core::Object*. A class that fails
// either stops the build at its registration below, where the template is instantiated.
template <class T> Core::Object* Create()
{
    // The file and line select an overload of operator new that takes them. They are the same for
    // every T, since this is the one place of the allocation. The caller gets a raw pointer to a
    // new object.
    return new (__FILE__, __LINE__) T();
}
} // namespace

void RegisterGameClasses()
{
    // The string is typed by hand and the compiler does not check it against the template
    // argument, so a renamed class needs both edited. The list is kept in alphabetical order,
    // which makes a missing class easier to spot.
    Core::ClassRegistry::Register("Act1TriggerClass", &Create<Act1TriggerClass>);
    Core::ClassRegistry::Register("Act2TriggerClass", &Create<Act2TriggerClass>);
    Core::ClassRegistry::Register("Act3TriggerClass", &Create<Act3TriggerClass>);
    Core::ClassRegistry::Register("Act4TriggerClass", &Create<Act4TriggerClass>);
    Core::ClassRegistry::Register("BlinkingTextClass", &Create<BlinkingTextClass>);
    Core::ClassRegistry::Register("BulletClass", &Create<BulletClass>);
    Core::ClassRegistry::Register("CameraClass", &Create<CameraClass>);
    Core::ClassRegistry::Register("CharacterTrailClass", &Create<CharacterTrailClass>);
    Core::ClassRegistry::Register("CompassClass", &Create<CompassClass>);
    Core::ClassRegistry::Register("ConversationEngine", &Create<ConversationEngine>);
    Core::ClassRegistry::Register("CursorClass", &Create<CursorClass>);
    Core::ClassRegistry::Register("DamageIndicatorClass", &Create<DamageIndicatorClass>);
    Core::ClassRegistry::Register("EndSpawnClass", &Create<EndSpawnClass>);
    Core::ClassRegistry::Register("EnemyClass", &Create<EnemyClass>);
    Core::ClassRegistry::Register("EnemySpawnClass", &Create<EnemySpawnClass>);
    // Levels go through the same factory as the objects placed in them, because they too derive
    // from Core::Object.
    Core::ClassRegistry::Register("GameOver", &Create<GameOver>);
    Core::ClassRegistry::Register("Intro", &Create<Intro>);
    Core::ClassRegistry::Register("IntroFade", &Create<IntroFade>);
    Core::ClassRegistry::Register("Level1", &Create<Level1>);
    Core::ClassRegistry::Register("MenuLevel", &Create<MenuLevel>);
    Core::ClassRegistry::Register("OverlayClass", &Create<OverlayClass>);
    Core::ClassRegistry::Register("PlayerClass", &Create<PlayerClass>);
    Core::ClassRegistry::Register("Report", &Create<Report>);
    Core::ClassRegistry::Register("RoomClass", &Create<RoomClass>);
    Core::ClassRegistry::Register("SmokeClass", &Create<SmokeClass>);
    Core::ClassRegistry::Register("TimeAttackTrigger", &Create<TimeAttackTrigger>);
    Core::ClassRegistry::Register("Timer", &Create<Timer>);
    Core::ClassRegistry::Register("TutorialLevel", &Create<TutorialLevel>);
}
