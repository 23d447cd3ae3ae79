/*
 * Runs the play level from flags kept in MyGame. OnStart resets them; each update then builds the
 * acts that are pending, opens the cages whose condition is met, lets Escape toggle the pause and
 * refreshes the pause menu. The conversation index, which ConversationEngine raises at the end of
 * each file, decides when an act's cage opens and when the final act may be built. A click used by
 * a menu button is remembered until the next update, for callers of IsClickTakenByPauseMenu.
 */
#include "game/levels/The_Varnok_Level1.h"

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/loop/Zemira_Random.h"
#include "framework/saves/Zemira_GameClock.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "game/levels/The_Varnok_PointerPlace.h"

namespace
{
// The last conversation has ended: the final act and the last stage.
constexpr int32_t kLastConversation = 6;

// The pause menu's buttons, in the order they are handled; frame 1 shows
// the hovered one. "yes" and "no" are the confirmation of "quitgame".
enum Button : size_t
{
    kQuit,
    kYes,
    kNo,
    kResume,
    kSound,
    kFullScreen,
    kButtonCount,
};
constexpr const char* kButtonNames[kButtonCount] = {"quitgame",   "yes",         "no",
                                                    "resumegame", "togglesound", "togglefullscreen"};
constexpr uint32_t kButtonNormal = 0;
constexpr uint32_t kButtonHovered = 1;

// "yes" and "no" count only while they are shown.
bool IsConfirmation(size_t button)
{
    return button == kYes || button == kNo;
}

void Show(Zemira::GameObject* object, bool visible)
{
    if (object)
        object->SetVisible(visible);
}
} // namespace

// False without a game or while another level is current, since the cast then gives null.
bool IsClickTakenByPauseMenu()
{
    const MyGame* game = GetGame();
    const auto* level = game ? dynamic_cast<const Level1*>(game->GetCurrentLevel()) : nullptr;
    return level && level->IsClickTakenByMenu();
}

Level1::Level1() = default;

Level1::~Level1() = default;

// The middle cell lies at the origin: column kGridSize / 2 + 2 in the middle row gives x = 2 *
// kCellSpacing and y = 0.
Math::Point2D Level1::GetCellCentre(int32_t column, int32_t row)
{
    const int32_t middle = kGridSize / 2;
    return Math::Point2D(static_cast<float>(column - middle) * kCellSpacing,
                         static_cast<float>(row - middle) * kCellSpacing);
}

void Level1::OnStart()
{
    Zemira::Sprite* reticule = FindObject<Zemira::Sprite>("reticule");
    Zemira::RandomSeed(Zemira::GameClock::GetMilliseconds());
    Show(reticule, true);

    if (MyGame* game = GetGame())
    {
        // Act 1 with conversation 1 is the pair for which ConversationEngine opens the intro file.
        // Of the build flags only act 1 is set, so the first update builds that act and no other.
        game->conversationIndex = 1;
        game->enemiesAlive = 0;
        game->act1BuildPending = 1;
        game->act2BuildPending = 0;
        game->act3BuildPending = 0;
        game->act4BuildPending = 0;
        game->finalActBuildPending = 0;
        game->actIndex = 1;
        game->objectiveFound = 0;
        game->objectiveCount = 1;
    }
    objectiveX = 0;
    objectiveY = 0;
}

void Level1::Load(Core::File& file)
{
    Zemira::Level::Load(file);
    // The work waits for the next update, which calls RestoreAfterLoad before anything is built.
    restorePending = true;
}

void Level1::RestoreAfterLoad()
{
    restorePending = false;
    // The last act's smoke ("smoke5") stays until the level ends.
    PlayerClass* player = FindObject<PlayerClass>("player");
    // The smoke serves as the sign that the saved game had reached the final act, whose player
    // speed is then set again.
    if (player && FindObject<Zemira::GameObject>("smoke5"))
        player->speed = kFinalActSpeed;
}

void Level1::OnEnd()
{
    // MyGame outlives the level, so a time trial or a pause left set here would carry over into
    // the next one.
    if (MyGame* game = GetGame())
    {
        game->timeAttack = 0;
        game->paused = 0;
    }
}

void Level1::Update(float)
{
    // Cleared before the early return, so a click counts as taken for one update only.
    clickTakenByMenu = false;
    MyGame* game = GetGame();
    if (!game)
        return;
    if (restorePending)
        RestoreAfterLoad();

    // The index reaches 6 when the act 5 file ends: it is opened at index 5 and its end adds one.
    if (game->conversationIndex == kLastConversation)
        Show(FindObject<Zemira::Sprite>("fadeOverlay"), true);

    if (game->act1BuildPending)
        BuildAct1();
    // The time trial builds act 1 only; the later acts belong to the story.
    if (!game->timeAttack)
    {
        if (game->act2BuildPending)
            BuildAct2();
        if (game->act3BuildPending)
            BuildAct3();
        if (game->act4BuildPending)
            BuildAct4();
        if (game->finalActBuildPending && game->conversationIndex == kLastConversation)
            BuildFinalAct();
    }
    if (game->timeAttack && game->objectiveFound)
        BuildObjective();

    OpenEnclosures();

    Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    // Toggled before UpdatePauseMenu, so the menu appears or goes in the same update as the key
    // press.
    if (keyboard && keyboard->IsTriggered(Input::kKeyEscape))
        game->paused = game->paused ? 0 : 1;
    UpdatePauseMenu();
}

// Needs a game: it does not test the pointer itself and relies on Update having returned early
// without one.
void Level1::OpenEnclosures()
{
    const MyGame* game = GetGame();
    // The act's conversation has ended (conversation k + 1 while at act k).
    const int32_t act = game->actIndex;
    // At act 2 the cage opens once the index is 3, that is, after conversation 2 has been told.
    if (act >= 1 && act <= 4 && game->conversationIndex == act + 1)
    {
        if (RoomClass* cage = FindObject<RoomClass>("ActEnclosedRoom"))
            cage->Destroy();
    }
    // A spawn's cage opens once its enemies are dead.
    if (RoomClass* cage = FindObject<RoomClass>("enclosedRoom"); cage && game->enemiesAlive == 0)
        cage->Destroy();
}

void Level1::UpdatePauseMenu()
{
    MyGame* game = GetGame();
    Zemira::Sprite* fade = FindObject<Zemira::Sprite>("fadeOverlay");
    Zemira::Sprite* buttons[kButtonCount];
    for (size_t i = 0; i < kButtonCount; ++i)
        buttons[i] = FindObject<Zemira::Sprite>(kButtonNames[i]);

    if (!game->paused)
    {
        if (fade)
            fade->SetOpacity(0.0f);
        // This hides "yes" and "no" as well, so a menu opened again starts without the
        // confirmation.
        for (Zemira::Sprite* button : buttons)
            Show(button, false);
        return;
    }

    if (fade)
        fade->SetOpacity(kPausedFade);
    // "yes" and "no" are left out on purpose: they keep the visibility that earlier clicks gave
    // them.
    for (size_t i : {kQuit, kResume, kSound, kFullScreen})
        Show(buttons[i], true);

    const Zemira::Sprite* reticule = FindObject<Zemira::Sprite>("reticule");
    const Zemira::CollisionData pointer = reticule ? reticule->GetCollisionData() : Zemira::CollisionData();
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    const bool click = mouse && mouse->IsTriggered(0);
    // A click is judged where the pointer is now: the collision results that
    // light the buttons are an update or two old, and a tap moves and presses
    // in one update. In the update of a click on a button, that button alone
    // is lit; a click off the buttons does nothing.
    bool clicked[kButtonCount] = {};
    bool clickOnAButton = false;
    // All clicks are settled before any button acts. Otherwise a click on "quitgame" would show
    // "yes" and "no" in the loop below, and one of them lying under the pointer could take the
    // same click.
    for (size_t i = 0; i < kButtonCount; ++i)
    {
        clicked[i] = click && reticule && buttons[i] && IsUnderPointer(*reticule, *buttons[i]) &&
                     (!IsConfirmation(i) || buttons[i]->GetVisible());
        clickOnAButton = clickOnAButton || clicked[i];
    }

    for (size_t i = 0; i < kButtonCount; ++i)
    {
        Zemira::Sprite* button = buttons[i];
        if (!button)
            continue;
        const bool hovered = clickOnAButton ? clicked[i]
                                            : pointer.IsCollidedWithSprite(kButtonNames[i], false) &&
                                                  (!IsConfirmation(i) || button->GetVisible());
        button->SetCurrentFrameIndex(hovered ? kButtonHovered : kButtonNormal, false);
        if (!clicked[i])
            continue;
        clickTakenByMenu = true;

        switch (i)
        {
        case kQuit:
            Show(buttons[kYes], true);
            Show(buttons[kNo], true);
            break;
        case kYes:
            // The pause flag stays set here; OnEnd clears it when the level is left.
            game->GoToLevel("menu");
            break;
        case kNo:
            Show(buttons[kYes], false);
            Show(buttons[kNo], false);
            break;
        case kResume:
            // The buttons disappear at the next update, since the test for the pause has already
            // passed in this one.
            game->paused = 0;
            break;
        case kSound:
            // The former volume is not kept: 0.4 goes to 0, and the next click gives 1.
            game->SetMasterVolume(game->GetMasterVolume() == 0.0f ? 1.0f : 0.0f);
            break;
        // Only kFullScreen is left for this case.
        default:
            game->AutoToggleFullScreen();
            break;
        }
    }
}
