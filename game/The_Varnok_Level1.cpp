/*
 * Defines the play level's construction and destruction on top of Zemira::Level.
 */
#include "game/The_Varnok_Level1.h"

Level1::Level1() = default;

Level1::~Level1() = default;

void Level1::Update(float) {}
