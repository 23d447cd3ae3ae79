#pragma once
// A review picture of every sprite sheet (with its frame cells numbered) and the
// font texture; not part of the shipped tree.
#include <vector>

#include "tools/content/Content_Sheet.h"

namespace Content
{
Canvas MakeContactSheet(const std::vector<Sheet>& sheets, const Canvas& fontTexture);
// Shrinks (box filter) or enlarges (nearest) src to fit within maxW x maxH.
Canvas FitInto(const Canvas& src, int maxW, int maxH, float& scale);
} // namespace Content
