#pragma once

#include <cstdio>

#include "foundation/core/Core_String.h"

// A story text file of the game (the conversations and the reports), read a
// line at a time.
//
// The files live in the folder "Scripts": the one under the working
// directory when it holds the file, else the one beside the executable. A
// file found in neither place reads as an empty file, so whoever plays it
// sees its end at the first read and moves on instead of waiting for lines
// that never come.
class StoryScript
{
public:
    StoryScript() = default;
    StoryScript(const StoryScript&) = delete;
    StoryScript& operator=(const StoryScript&) = delete;
    ~StoryScript() { Close(); }

    // Opens Scripts/<fileName> (closing what was open); false when neither
    // folder holds it. Open afterwards either way.
    bool Open(const char* fileName);
    void Close();
    bool IsOpen() const { return open; }

    // The next line without its line feed (and without a carriage return
    // just before it); bytes are kept as they are. Empty at the end of the
    // file and when nothing is open.
    Core::String ReadLine();

private:
    FILE* file = nullptr;
    bool open = false;
};
