/*
 * Launches an Xvfb process and learns its display number through a pipe. Start writes the
 * authority file first, because the server is given its path on the command line, then starts the
 * child and collects bytes from the pipe until a newline shows the number is whole. On success
 * name holds the display and GetClientEnvironment can be used; on failure error holds the reason.
 * The destructor asks the server to end and kills it if it does not do so in time.
 */
#include "tests/support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace Test
{
namespace
{
// One Xauthority entry (big-endian lengths, then the bytes).
void PutField(std::string& out, const std::string& bytes)
{
    // The length takes two bytes, high one first: the 18 characters of MIT-MAGIC-COOKIE-1 give
    // 0x00 0x12.
    out += char(bytes.size() >> 8);
    out += char(bytes.size() & 0xff);
    out += bytes;
}

// Returns at most the last 2000 bytes, where a server that failed will have written its reason; a
// file that cannot be opened gives an empty string.
std::string Tail(const std::string& path)
{
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}
} // namespace

PrivateDisplay::PrivateDisplay(const std::string& folder, int width, int height)
    : folder(folder), width(width), height(height)
{
}

PrivateDisplay::~PrivateDisplay()
{
    // An orderly end removes the server's socket and lock file.
    server.Signal(SIGTERM);
    if (!server.WaitForEnd(10000.0))
        server.Kill();
}

bool PrivateDisplay::WriteCookie()
{
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string cookie(16, '\0');
    if (!random.read(cookie.data(), std::streamsize(cookie.size())))
        return false;
    // Any address and any display number: the number is known only once the
    // server has picked it, and the server takes the cookie whatever it says.
    std::string entry = "\xff\xff";
    PutField(entry, "");
    PutField(entry, "");
    PutField(entry, "MIT-MAGIC-COOKIE-1");
    PutField(entry, cookie);
    std::ofstream file(folder + "/Xauthority", std::ios::binary | std::ios::trunc);
    file << entry;
    return bool(file);
}

bool PrivateDisplay::Start(double limitMs)
{
    if (!WriteCookie())
    {
        error = "cannot write the cookie into " + folder;
        return false;
    }
    // The server writes its display number into the pipe once it takes
    // clients; only the write end goes to it.
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        error = "no pipe";
        return false;
    }
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    ChildProcess::Options options;
    options.outputFile = folder + "/xvfb.log";
    const bool started =
        server.Start({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-auth", folder + "/Xauthority",
                      "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                      "-nolisten", "tcp", "-noreset", "-fbdir", folder},
                     options);
    // The parent's copy of the write end has to go, or read would not report the end of the pipe
    // (0) when the server dies.
    close(pipeFds[1]);
    if (!started)
    {
        close(pipeFds[0]);
        error = "Xvfb did not start";
        return false;
    }
    std::string number;
    const double deadline = MonotonicMilliseconds() + limitMs;
    while (number.find('\n') == std::string::npos)
    {
        pollfd entry{pipeFds[0], POLLIN, 0};
        // Waiting in slices of at most 100 ms lets the loop notice a dead server early. The lower
        // bound of 1 matters past the deadline, since a negative timeout would make poll wait
        // without limit.
        const int wait = int(std::max(1.0, std::min(100.0, deadline - MonotonicMilliseconds())));
        if (poll(&entry, 1, wait) > 0)
        {
            char buffer[16];
            const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
            if (got > 0)
            {
                number.append(buffer, size_t(got));
                continue;
            }
            if (got == 0)
                break;
        }
        if (!server.IsRunning() || MonotonicMilliseconds() > deadline)
            break;
    }
    close(pipeFds[0]);
    if (number.find('\n') == std::string::npos)
    {
        error = std::string(server.IsRunning() ? "Xvfb gave no display number in time"
                                               : "Xvfb ended (" + server.DescribeEnd() + ")") +
                "; its log:\n" + Tail(folder + "/xvfb.log");
        return false;
    }
    name = ":" + number.substr(0, number.find('\n'));
    return true;
}

std::vector<std::string> PrivateDisplay::GetClientEnvironment() const
{
    return {"DISPLAY=" + name, "XAUTHORITY=" + folder + "/Xauthority"};
}
} // namespace Test
