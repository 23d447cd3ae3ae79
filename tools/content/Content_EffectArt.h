#pragma once
// The particle textures (white, coloured by the particles).
#include "tools/content/Content_Canvas.h"

namespace Content
{
Canvas MakeSmokeTexture();
Canvas MakeSparkleTexture();
} // namespace Content
