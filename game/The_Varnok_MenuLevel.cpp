/*
 * Defines the menu level's construction and destruction on top of Zemira::Level.
 */
#include "game/The_Varnok_MenuLevel.h"

MenuLevel::MenuLevel() = default;

MenuLevel::~MenuLevel() = default;

void MenuLevel::Update(float) {}
