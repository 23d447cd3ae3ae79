#include "tools/content/Content_CollisionTexts.h"

namespace Content
{
std::vector<CollisionText> MakeCollisionTexts()
{
    // Levels: 0 play level, 1 menu, 2 game over, 3 tutorial, 4 intro; layers:
    // 0 HUD, 1 play field, 2 camera layer. Only the play field has fixed walls: a
    // square around the 9 x 9 grid of 256-unit rooms, since the rooms at the
    // border open onto nothing.
    const std::string empty = "segments 0\ncircles 0\n";
    const std::string boundary = "segments 4\n"
                                 "-1152,-1152,1152,-1152,0,0\n"
                                 "1152,-1152,1152,1152,0,0\n"
                                 "1152,1152,-1152,1152,0,0\n"
                                 "-1152,1152,-1152,-1152,0,0\n"
                                 "circles 0\n";
    std::vector<CollisionText> out;
    for (int level = 0; level < 5; ++level)
        for (int layer = 0; layer < 3; ++layer)
            out.push_back({"level" + std::to_string(level) + "_layer" + std::to_string(layer) + ".txt",
                           level == 0 && layer == 1 ? boundary : empty});
    return out;
}
} // namespace Content
