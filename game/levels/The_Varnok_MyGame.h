#pragma once

#include <cstdint>

#include "foundation/core/Core_Pointer.h"
#include "framework/loop/Zemira_FindObject.h"
#include "framework/loop/Zemira_Game.h"

// The game: the framework's game with the window, rate, volume and physics
// settings of The_Varnok, the state its levels and objects share, and the
// contact filter of the play level.
//
// Every module reaches the state through GetGame() each time it needs it and
// finds its partners by name with FindObject<T>() every frame; nothing keeps
// pointers to either. None of the state is saved with a game.
class MyGame : public Zemira::Game
{
public:
    // The level the game opens on: the intro.
    static constexpr uint32_t kStartLevel = 4;
    // The story's last act, and the conversation that ends it.
    static constexpr int32_t kLastAct = 5;
    static constexpr int32_t kLastConversation = 6;

    // 1024 x 768 at 85 Hz, no multisampling, full screen, vertical sync.
    static Engine::ApplicationSettings GetSettings();

    // After the framework's construction: 60 frames per second, locked;
    // master volume 1; physics scale 15 and 150 solver iterations; the
    // window title and icon. The game owns the factory.
    MyGame(Zemira::LevelFactory* factory, const Engine::ApplicationSettings& settings, uint32_t startLevel);
    ~MyGame() override;

    // Puts the state to its values at game start, once, before the first
    // level starts.
    void OnStart() override;
    // On the play level (index 0) the name table of ShouldCollide decides;
    // elsewhere every touch is an ordinary contact.
    bool FilterContact(Zemira::GameObject* first, Zemira::GameObject* second, float* restitution,
                       float* friction) override;
    // Whether the touch of first (whose result is turned into a contact) and
    // second (null for static geometry) pushes, by the two names alone: false
    // for no contact, true with the one-way flag set for a contact that moves
    // first only, true otherwise. The coefficients are left as they are.
    bool ShouldCollide(Zemira::GameObject* first, Zemira::GameObject* second, float* restitution,
                       float* friction);

    // The shared state, in this order; OnStart gives the values at game start.
    // Enemies released and not yet shot.
    int32_t enemiesAlive = 0;
    // One-shot requests to lay out an act at the play level's next update.
    uint8_t act2BuildPending = 0;
    uint8_t act3BuildPending = 0;
    uint8_t act1BuildPending = 0;
    // The act the story has reached, 1 to 5.
    int32_t actIndex = 1;
    // The conversation to play next, 1 to 6.
    int32_t conversationIndex = 1;
    // The player may fire (written every frame by the rooms).
    uint8_t mayShoot = 0;
    // A time-trial objective has just been reached.
    uint8_t objectiveFound = 0;
    // Time-trial mode.
    uint8_t timeAttack = 0;
    // Objectives found in this time-trial run, the one announced included.
    int32_t objectiveCount = 1;
    uint8_t act4BuildPending = 0;
    uint8_t finalActBuildPending = 0;
    // The pause menu is open.
    uint8_t paused = 0;

    // The finale: the last act with its last conversation told.
    bool InFinale() const { return actIndex == kLastAct && conversationIndex == kLastConversation; }
};

// The process-wide game as the game's own class; null when there is none or
// it is not a MyGame.
MyGame* GetGame();

// The game's modules look their partners up by name with the framework's
// search: layers in index order, then the order the layer filed the name,
// the first object of type T or derived from it.
using Zemira::FindObject;
