#pragma once
// The static collision text of every level layer.
#include <string>
#include <vector>

namespace Content
{
struct CollisionText
{
    std::string name; // level<L>_layer<M>.txt
    std::string text;
};

std::vector<CollisionText> MakeCollisionTexts();
} // namespace Content
