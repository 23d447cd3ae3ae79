/*
 * Maps engine paths to Linux paths and runs the file calls on them. Those calls go through
 * ResolvePath, which first turns the separators around and, if the path is not there as spelled,
 * walks it component by component ignoring letter case. A path that matches nothing is still
 * returned, so a failure shows up in the file call that follows. The executable's name and
 * directory are read anew on each request and copied to static buffers.
 */
#include "foundation/pal/PAL_FileSystem.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace PAL
{
namespace
{
char executableName[1024];
char executableDirectory[1024];

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

void CopyOut(char (&buffer)[1024], const std::string& text)
{
    // At most 1023 bytes are copied, which leaves room for the terminator; longer text is cut.
    size_t n = text.size() < sizeof buffer - 1 ? text.size() : sizeof buffer - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}
} // namespace

std::string ToSystemPath(const char* path)
{
    std::string result = path ? path : "";
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

std::string ResolvePath(const char* path)
{
    std::string mapped = ToSystemPath(path);
    // An exact match returns at once, so the directory scans below cost time only for a path that
    // is not there as spelled.
    if (mapped.empty() || Exists(mapped))
        return mapped;

    // Walk the components; each one that is missing is looked up without
    // regard to case among its directory's entries.
    std::string resolved;
    size_t start = 0;
    if (mapped[0] == '/')
    {
        resolved = "/";
        start = 1;
    }
    bool usedFallback = false;
    // The last component sets start to size + 1, which ends the loop; a trailing '/' gives one
    // more, empty component, which is skipped.
    while (start <= mapped.size())
    {
        size_t end = mapped.find('/', start);
        if (end == std::string::npos)
            end = mapped.size();
        std::string component = mapped.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        std::string candidate =
            resolved.empty() || resolved.back() == '/' ? resolved + component : resolved + "/" + component;
        // An exact name wins over one that differs in case, and "." and ".." are never searched
        // for.
        if (!Exists(candidate) && component != "." && component != "..")
        {
            std::string directory = resolved.empty() ? "." : resolved;
            bool matched = false;
            if (DIR* dir = ::opendir(directory.c_str()))
            {
                while (dirent* entry = ::readdir(dir))
                {
                    if (::strcasecmp(entry->d_name, component.c_str()) == 0)
                    {
                        candidate = resolved.empty() || resolved.back() == '/'
                                        ? resolved + entry->d_name
                                        : resolved + "/" + entry->d_name;
                        matched = true;
                        break;
                    }
                }
                ::closedir(dir);
            }
            if (!matched)
            {
                // The rest does not exist (yet): keep what was found, then
                // the remaining components as given (a file about to be made).
                std::string rest = mapped.substr(end - component.size());
                // With "/data/fonts" on disk, "/data/Fonts/New.txt" arrives here with resolved
                // "/data/fonts" and rest "New.txt", giving "/data/fonts/New.txt".
                return resolved.empty()         ? rest
                       : resolved.back() == '/' ? resolved + rest
                                                : resolved + "/" + rest;
            }
            usedFallback = true;
        }
        resolved = candidate;
    }
#ifndef NDEBUG
    if (usedFallback)
        std::fprintf(stderr, "warning: \"%s\" found as \"%s\" (letter case differs)\n", mapped.c_str(),
                     resolved.c_str());
#else
    (void)usedFallback;
#endif
    return resolved;
}

FILE* OpenFile(const char* path, const char* mode)
{
    return std::fopen(ResolvePath(path).c_str(), mode);
}

void SplitExecutablePath(const char* fullPath, std::string& directory, std::string& name)
{
    std::string path = fullPath ? fullPath : "";
    size_t split = path.find_last_of("\\/");
    if (split == std::string::npos)
    {
        directory = name = path;
        return;
    }
    // For "/opt/game/run" this gives "/opt/game" and "run"; for "/run" the directory is empty.
    directory = ToSystemPath(path.substr(0, split).c_str());
    name = path.substr(split + 1);
}

namespace
{
void ReadExecutablePath(std::string& directory, std::string& name)
{
    char buffer[1024] = {};
    // readlink adds no terminator and gives -1 on failure; a failure is taken as length 0, so both
    // results come out empty.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length < 0)
        length = 0;
    buffer[length] = '\0';
    SplitExecutablePath(buffer, directory, name);
}
} // namespace

const char* GetExecutableName()
{
    std::string directory, name;
    ReadExecutablePath(directory, name);
    CopyOut(executableName, name);
    return executableName;
}

const char* GetExecutableDirectory()
{
    std::string directory, name;
    ReadExecutablePath(directory, name);
    CopyOut(executableDirectory, directory);
    return executableDirectory;
}

bool IsDirectory(const char* path)
{
    struct stat info;
    return ::stat(ResolvePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsSystemFile(const char*)
{
    return false;
}

void ListDirectory(const char* directory, std::vector<Core::String>& names)
{
    DIR* dir = ::opendir(ResolvePath(directory).c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
}

bool MakeDirectory(const char* path)
{
    const std::string resolved = ResolvePath(path);
    if (::mkdir(resolved.c_str(), 0777) == 0)
        return true;
    // EEXIST can also mean that a plain file has the name, so the directory is checked; errno is
    // read first because the check makes system calls that may change it.
    return errno == EEXIST && IsDirectory(path);
}

bool ReplaceFile(const char* from, const char* to)
{
    // rename works only within one file system; across two it fails and this returns false.
    return std::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

bool RemoveFile(const char* path)
{
    return ::unlink(ResolvePath(path).c_str()) == 0;
}
} // namespace PAL
