/*
 * Defines the game-over level's construction and destruction, adding nothing to Zemira::Level.
 */
#include "game/The_Varnok_GameOver.h"

GameOver::GameOver() = default;

GameOver::~GameOver() = default;

void GameOver::Update(float) {}
