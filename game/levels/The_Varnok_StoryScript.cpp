/*
 * Opens a script from the first of two folders that has it and hands it out line by line. The open
 * flag is kept apart from the file handle, so a missing file still counts as open.
 */
#include "game/levels/The_Varnok_StoryScript.h"

#include <string>

#include "foundation/pal/PAL_FileSystem.h"

bool StoryScript::Open(const char* fileName)
{
    Close();
    open = true;
    const std::string inWorkingDirectory = std::string("./Scripts/") + fileName;
    file = PAL::OpenFile(inWorkingDirectory.c_str(), "rb");
    if (!file)
    {
        const std::string besideProgram = std::string(PAL::GetExecutableDirectory()) + "/Scripts/" + fileName;
        file = PAL::OpenFile(besideProgram.c_str(), "rb");
    }
    return file != nullptr;
}

void StoryScript::Close()
{
    if (file)
        std::fclose(file);
    file = nullptr;
    open = false;
}

Core::String StoryScript::ReadLine()
{
    Core::String line;
    if (!file)
        return line;
    // The line feed is consumed but not stored, so a blank line and the end of the file look the
    // same to the caller.
    for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file))
        line += static_cast<char>(c);
    // The files may come with Windows line ends.
    if (!line.empty() && line.back() == '\r' && !std::feof(file))
        line.pop_back();
    return line;
}
