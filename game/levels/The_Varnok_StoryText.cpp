/*
 * Tells a story file as a small state machine that Tell steps once per update. needLine asks for a
 * line, TypeOneCharacter moves it into shownText piece by piece, and each typing step renews
 * lastStepTime, so the hold counts from the last one. The fade then clears the line and sets
 * needLine again. A derived class calls StartTelling, then OpenScript, and hears of the end
 * through OnScriptEnded.
 */
#include "game/levels/The_Varnok_StoryText.h"

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "framework/saves/Zemira_GameClock.h"

StoryText::StoryText(const Core::String& text, const Core::String& fontPath) : Zemira::Text(text, fontPath) {}

StoryText::StoryText(const StoryText& source) : Zemira::Text(source) {}

StoryText::~StoryText() = default;

void StoryText::Restart(const Core::String& newLine)
{
    line = newLine;
    shownText.clear();
    revealIndex = 0;
    insertedCount = 0;
    lastStepTime = Zemira::GameClock::GetMilliseconds();
    SetOpacity(1.0f);
    SetVisible(true);
    SetZOrder(kRestartZOrder);
    scriptOpen = 0;
}

void StoryText::Load(Core::File& file)
{
    Zemira::Text::Load(file);
    StartTelling();
}

void StoryText::StartTelling()
{
    insertedCount = 0;
    lastStepTime = Zemira::GameClock::GetMilliseconds();
    needLine = 1;
    scriptOpen = 0;
    skipRequested = 0;
}

void StoryText::OpenScript(const char* fileName)
{
    script.Open(fileName);
    scriptOpen = 1;
}

void StoryText::Tell()
{
    Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    if (keyboard && keyboard->IsTriggered(Input::kKeySpace))
        skipRequested = 1;

    // Hold, then fade; a faded line makes way for the next.
    if (Zemira::GameClock::GetMilliseconds() - lastStepTime >= kHoldMilliseconds || skipRequested)
    {
        // Typing goes on during a fade and renews the clock, so after Space it is skipRequested,
        // staying set, that carries the fade to its end.
        SetOpacity(GetOpacity() - kFadeStep);
        if (GetOpacity() <= 0.0f)
        {
            shownText.clear();
            line.clear();
            needLine = 1;
            revealIndex = 0;
            insertedCount = 0;
            lastStepTime = Zemira::GameClock::GetMilliseconds();
            skipRequested = 0;
        }
    }

    if (needLine)
    {
        SetOpacity(1.0f);
        needLine = 0;
        if (script.IsOpen())
            ReadNextLine();
    }

    TypeOneCharacter();
    SetText(shownText);
}

void StoryText::ReadNextLine()
{
    lineBuffer = script.ReadLine();
    if (lineBuffer.empty())
    {
        // The line is cleared and the file closed before the hook runs, so whatever OnScriptEnded
        // sets up or opens is not wiped afterwards.
        line.clear();
        script.Close();
        OnScriptEnded();
        return;
    }
    line = lineBuffer;
}

void StoryText::TypeOneCharacter()
{
    // A line of n characters takes n + 1 steps: the last one types nothing
    // but still restarts the hold.
    const int32_t length = static_cast<int32_t>(line.size());
    // For "ab" the steps run at index 0, 1 and 2; at 3 typing is over, the clock is no longer
    // renewed and the hold can run out.
    if (revealIndex > length)
        return;
    if (revealIndex < length)
    {
        const char c = line[static_cast<size_t>(revealIndex)];
        if (c == '@')
        {
            // One character becomes two: "a@b" ends as four characters with insertedCount at 1.
            shownText += "\n ";
            ++insertedCount;
        }
        else
        {
            shownText += c;
        }
    }
    ++revealIndex;
    lastStepTime = Zemira::GameClock::GetMilliseconds();
}
