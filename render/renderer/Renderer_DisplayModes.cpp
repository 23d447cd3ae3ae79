/*
 * Indexes the display's modes by depth, resolution and refresh rate, and answers lookups from that
 * index. The sorted maps and sets give the ascending lists and let FindBestMode take the nearest
 * entry at each level with lower_bound. The plain list keeps the display's order and any
 * duplicates, which the index merges.
 */
#include "render/renderer/Renderer_DisplayModes.h"

#include <algorithm>
#include <cstdio>

#include "foundation/pal/PAL_CallCheck.h"
#include "render/renderer/Renderer_DisplayBackend.h"

namespace Renderer
{
DisplayModes::DisplayModes(const std::vector<DisplayMode>& listed) : modes(listed)
{
    for (const DisplayMode& mode : modes)
        index[mode.colorBits];
    for (const DisplayMode& mode : modes)
        index[mode.colorBits][{mode.width, mode.height}].insert(mode.refreshRate);
}

DisplayModes DisplayModes::FromSystem()
{
    return DisplayModes(GetDisplayBackend().ListModes());
}

DisplayMode DisplayModes::GetCurrentDisplayMode()
{
    // Starts as all zeroes and is returned whatever the backend reports; the check receives the
    // inverted result, true meaning failure.
    DisplayMode mode;
    PAL::BeginWin32Call("EnumDisplaySettings", "Renderer::DisplayModes::GetCurrentDisplayMode", __LINE__,
                        "Renderer_AdapterInformation");
    const bool read = GetDisplayBackend().GetDesktopMode(mode);
    PAL::CheckWin32Call(!read);
    return mode;
}

bool DisplayModes::Contains(const DisplayMode& mode) const
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

std::vector<int32_t> DisplayModes::GetColorDepths() const
{
    std::vector<int32_t> depths;
    for (const auto& entry : index)
        depths.push_back(entry.first);
    return depths;
}

std::vector<std::pair<int32_t, int32_t>> DisplayModes::GetResolutions(int32_t depth)
{
    std::vector<Resolution> resolutions;
    for (const auto& entry : index[depth])
        resolutions.push_back(entry.first);
    return resolutions;
}

std::vector<int32_t> DisplayModes::GetRefreshRates(int32_t depth, int32_t width, int32_t height)
{
    const std::set<int32_t>& rates = index[depth][{width, height}];
    return std::vector<int32_t>(rates.begin(), rates.end());
}

// Each level narrows the next. With 640x480 at 60 and 75 and 1920x1080 at 60, all 32 bits, a
// request for 100x100, 16 bits, 60 gives 640x480, 32 bits, 60.
DisplayMode DisplayModes::FindBestMode(const DisplayMode& request)
{
    if (index.empty())
        return request;
    DisplayMode best = request;

    auto depth = index.lower_bound(request.colorBits);
    // The index is not empty here, so stepping back from the end is valid.
    if (depth == index.end())
        depth = std::prev(index.end());
    best.colorBits = depth->first;

    const auto& resolutions = depth->second;
    // A depth that a lookup added has no resolutions; size and rate then stay as requested.
    if (resolutions.empty())
        return best;
    // Pairs order by width first: for 1280x1024 with 1280x720 and 1366x768 listed, this finds
    // 1366x768.
    auto resolution = resolutions.lower_bound({request.width, request.height});
    if (resolution == resolutions.end())
        resolution = std::prev(resolutions.end());
    best.width = resolution->first.first;
    best.height = resolution->first.second;

    const std::set<int32_t>& rates = resolution->second;
    if (rates.empty())
        return best;
    auto rate = rates.lower_bound(request.refreshRate);
    if (rate == rates.end())
        rate = std::prev(rates.end());
    best.refreshRate = *rate;
    return best;
}

std::string DisplayModes::Describe()
{
    std::string text = "Color Bits    Resolution    Refresh Rates\n"
                       "==========    ==========    =============\n";
    // The longest piece is the resolution: 17 for the width, 3 for the separator, up to 11 for the
    // height and 4 spaces, 35 characters in all.
    char buffer[64];
    for (int32_t depth : GetColorDepths())
    {
        std::snprintf(buffer, sizeof buffer, "%d\n", depth);
        text += buffer;
        for (const Resolution& resolution : GetResolutions(depth))
        {
            std::snprintf(buffer, sizeof buffer, "%17d X %4d    ", resolution.first, resolution.second);
            text += buffer;
            for (int32_t rate : GetRefreshRates(depth, resolution.first, resolution.second))
            {
                std::snprintf(buffer, sizeof buffer, "%d ", rate);
                text += buffer;
            }
            text += "\n";
        }
    }
    return text;
}
} // namespace Renderer
