/*
 * Defines the tutorial level's construction and destruction on top of Zemira::Level.
 */
#include "game/The_Varnok_TutorialLevel.h"

TutorialLevel::TutorialLevel() = default;

TutorialLevel::~TutorialLevel() = default;

void TutorialLevel::Update(float) {}
