// Process entry of the game: hands over to the engine's run function. The
// command line is not read.
#include "foundation/app/Engine_RunApplication.h"

int main(int, char**)
{
    return Engine::RunApplication("");
}
