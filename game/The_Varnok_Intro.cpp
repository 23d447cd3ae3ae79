/*
 * Defines the intro level's construction and destruction on top of Zemira::Level.
 */
#include "game/The_Varnok_Intro.h"

Intro::Intro() = default;

Intro::~Intro() = default;

void Intro::Update(float) {}
