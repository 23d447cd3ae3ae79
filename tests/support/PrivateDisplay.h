#pragma once

#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace Test
{
// An X server (Xvfb) of the test's own. It takes a display number that no
// other server holds (the server picks it, -displayfd), and only clients
// given its cookie may connect: on a shared machine a number is soon reused,
// and without the cookie another process's game or key presses could reach
// this server, or this test's clients another server. It never resets
// (-noreset): a server whose last client leaves starts over and meanwhile
// turns new clients away, which a program that opens a probing connection
// before its real one (SDL does) meets on a busy machine. Its screen is kept
// in a file (Xvfb -fbdir, XWD form) that the test reads while it runs.
class PrivateDisplay
{
public:
    // folder: where the cookie, the server's log and its screen file go.
    explicit PrivateDisplay(const std::string& folder, int width = 1024, int height = 768);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Starts the server and waits until it takes clients, at most limitMs;
    // on failure GetError says why.
    bool Start(double limitMs);
    bool IsRunning() { return server.IsRunning(); }

    // ":N"
    const std::string& GetName() const { return name; }
    // DISPLAY and XAUTHORITY for its clients, as ChildProcess takes changes.
    std::vector<std::string> GetClientEnvironment() const;
    std::string GetScreenFile() const { return folder + "/Xvfb_screen0"; }
    const std::string& GetError() const { return error; }

private:
    bool WriteCookie();

    std::string folder;
    int width;
    int height;
    std::string name;
    std::string error;
    ChildProcess server;
};
} // namespace Test
