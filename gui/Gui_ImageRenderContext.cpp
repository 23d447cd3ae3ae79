/*
 * Keeps a filter choice per render item and copies it into the item's effect at draw time.
 */
#include "gui/Gui_ImageRenderContext.h"

#include "gui/Gui_ImageEffect.h"

namespace GUI
{
void ImageRenderContext::Reset()
{
    filterFlag = 0;
    TextRenderContext::Reset();
}

void ImageRenderContext::Prepare()
{
    // A null effect or one of another type is skipped.
    if (auto* imageEffect = dynamic_cast<ImageEffect*>(effect.Get()))
    {
        imageEffect->filterMode = filterFlag;
        imageEffect->ApplyFilterMode();
    }
}
} // namespace GUI
