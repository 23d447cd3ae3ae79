#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/core/Core_String.h"

namespace PAL
{
// Engine paths keep the Windows form ("\Resources\Fonts\X.fbf", often behind
// the executable's directory). Every function here that touches the file
// system maps them to the operating system's form through ToSystemPath; that
// is the only place the separators change.

// '\' becomes '/'.
std::string ToSystemPath(const char* path);

// The system path of an existing file or directory: the path as given when it
// exists, else the first case-insensitive match of each missing component in
// its directory. From the first component that matches nothing, the rest is
// kept as given (so files can be made inside a directory found that way).
std::string ResolvePath(const char* path);

// fopen over ResolvePath.
FILE* OpenFile(const char* path, const char* mode);

// The running executable's file name, and its directory without trailing
// separator ('/' separators). Both come from /proc/self/exe; the returned
// buffers are shared and overwritten by the next call.
const char* GetExecutableName();
const char* GetExecutableDirectory();

// Splits a full path at its last separator ('\' or '/'); a path without one
// gives the whole path to both.
void SplitExecutablePath(const char* fullPath, std::string& directory, std::string& name);

// False for paths that do not exist.
bool IsDirectory(const char* path);
// Linux has no system attribute: always false.
bool IsSystemFile(const char* path);

// Appends the name of every entry, "." and ".." included, in the order the
// file system gives them. A directory that cannot be read adds nothing.
void ListDirectory(const char* directory, std::vector<Core::String>& names);

// Makes the directory (its parent must exist); true when it exists afterwards.
bool MakeDirectory(const char* path);
// Moves a file over another in one step: whoever opens `to` finds either the
// old file or the new one, never a mix. False (nothing changed) on failure.
bool ReplaceFile(const char* from, const char* to);
// False when there was nothing to remove or it could not be removed.
bool RemoveFile(const char* path);
} // namespace PAL
