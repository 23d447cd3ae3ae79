#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/renderer/Renderer_DisplayMode.h"

namespace Renderer
{
// Every mode the display lists, in the order listed, and an index of them:
// colour depth -> (width, height) -> refresh rates, each level ascending.
class DisplayModes
{
public:
    DisplayModes() = default;
    explicit DisplayModes(const std::vector<DisplayMode>& listed);

    // The modes of the main display (the display backend's list).
    static DisplayModes FromSystem();
    // The desktop's current mode.
    static DisplayMode GetCurrentDisplayMode();

    const std::vector<DisplayMode>& GetModes() const { return modes; }
    bool IsEmpty() const { return modes.empty(); }
    bool Contains(const DisplayMode& mode) const;

    // Ascending lists of the index. Asking for a depth or a resolution that
    // is not listed adds it with an empty list.
    std::vector<int32_t> GetColorDepths() const;
    std::vector<std::pair<int32_t, int32_t>> GetResolutions(int32_t depth);
    std::vector<int32_t> GetRefreshRates(int32_t depth, int32_t width, int32_t height);

    // The listed mode closest to the request: the smallest depth at least
    // the requested one (else the largest), then the first resolution in
    // (width, height) order not below the request (else the largest), then
    // the smallest rate at least the requested one (else the largest). With
    // nothing listed, the request itself.
    DisplayMode FindBestMode(const DisplayMode& request);

    // The table written to the diagnostics file.
    std::string Describe();

private:
    using Resolution = std::pair<int32_t, int32_t>;
    std::vector<DisplayMode> modes;
    std::map<int32_t, std::map<Resolution, std::set<int32_t>>> index;
};
} // namespace Renderer
