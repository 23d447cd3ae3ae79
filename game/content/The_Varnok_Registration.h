#pragma once

// Registers every class of the game (its objects and its levels) in the class
// registry under its bare class name, with its default constructor.
void RegisterGameClasses();
