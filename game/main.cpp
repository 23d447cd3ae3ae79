// Process entry of the game: hands over to the engine's run function.
#include <cstdio>

int main(int, char**)
{
    // The run loop and the game arrive with the application layer.
    std::puts("The_Varnok");
    return 0;
}
