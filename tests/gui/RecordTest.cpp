// The GUI's saved records: hand-written byte images of each record, loaded
// and written back; a whole HUD saved, loaded and saved again; damaged and
// hostile records refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_RadioButton.h"
#include "gui/Gui_ResourcePaths.h"
#include "tests/gui/GuiRecordBytes.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
using namespace GuiTest;
using Bytes = std::vector<uint8_t>;
using GUI::Button;
using GUI::Control;
using GUI::NRectangle;
using Math::Point2D;

// Writes the object as a reference, with its class name and id ahead of its fields, which is the
// form NewRef builds by hand. The bytes are copied out because they belong to the file, which ends
// with this function.
Bytes Saved(Core::Object* object)
{
    Core::MemoryFile file;
    file.WriteObject(object);
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// A HUD writes its fields straight into the stream, without a class name or id of its own, so it
// goes through Save and not through WriteObject.
Bytes Saved(GUI::HUD& hud)
{
    Core::MemoryFile file;
    hud.Save(file);
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// Loads an object of class T; failed tells whether the stream failed, and a
// stream that loaded must be read to its end.
template <class T> Core::Pointer<T> Loaded(const Bytes& bytes, bool* failed = nullptr)
{
    Core::MemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Core::Pointer<T> object = file.ReadObjectAs<T>();
    // A caller that passes failed judges the outcome itself and gets no expectation here, as the
    // refusal tests need. Without it, a failed stream, a null object or bytes left over each fail
    // the test, so a reader that stops before the record's end is caught.
    if (failed)
        *failed = file.HasFailed();
    else
        EXPECT_TRUE(!file.HasFailed() && object && file.GetRemaining() == 0);
    return object;
}

// Where two byte images first differ, or -1 when they are equal.
long FirstDifference(const Bytes& a, const Bytes& b)
{
    // Only the common length can be compared byte by byte. When one image is the start of the
    // other, they differ where the shorter one ends: {1, 2} against {1, 2, 3} gives 2.
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return long(i);
    return a.size() == b.size() ? -1 : long(common);
}

// Exact float comparison works here because the values travel through the stream as stored and are
// not calculated with. Any difference means a wrong field or a wrong order.
bool Same(const Math::Vector4D& v, std::array<float, 4> a)
{
    return v.x == a[0] && v.y == a[1] && v.z == a[2] && v.w == a[3];
}

bool Same(const NRectangle& r, std::array<float, 4> a)
{
    return r == NRectangle(a[0], a[1], a[2], a[3]);
}

// Values for n flags such that any two flags differ in one pattern at least
// (flag k of pattern b is bit b of k + 1): a reader and a writer that swap
// two flags alike fail to load one of the patterns as written.
std::vector<std::vector<uint8_t>> FlagPatterns(size_t n)
{
    // For n = 4 the loop runs for bits 0, 1 and 2, as 1 << 2 is still within 4. The flags are
    // numbered 1 to 4, which gives the patterns 1010, 0110 and 0001. Counting from k + 1 and not
    // from k matters: flag 0 would otherwise be clear in all patterns, and a reader that ignored
    // it would pass.
    std::vector<std::vector<uint8_t>> patterns;
    for (size_t bit = 0; (size_t(1) << bit) <= n; ++bit)
    {
        patterns.emplace_back();
        for (size_t k = 0; k < n; ++k)
            patterns.back().push_back(static_cast<uint8_t>(((k + 1) >> bit) & 1));
    }
    return patterns;
}

// An empty skin image with a name: small and loadable.
GuiImageRecord EmptyImage()
{
    GuiImageRecord image;
    // The values are opacity, width, height and depth, in the order the skin image test below
    // confirms: fully opaque, with no size.
    image.values = {1, 0, 0, 0};
    return image;
}

Ref Write(const ControlRecord& record)
{
    // The record is captured by value, so the returned writer stays usable after the caller's
    // record is gone. It also means that changes made to the record after this call do not reach
    // the bytes.
    return [record](RecordBytes& out) { record.Write(out); };
}

// Adds nothing to the fixture. It gives the record tests a suite of their own and SavedGUITest its
// base.
class RecordTest : public GuiFixture
{
};

TEST_F(RecordTest, TheDrawingContextRecordKeepsItsFieldOrder)
{
    // Each pattern goes through three checks: hand-written bytes are loaded, the getters are
    // compared with the record, and the saved bytes are compared with the hand-written ones. The
    // middle check is needed because a reader and a writer with the same two fields swapped would
    // still give back equal bytes.
    for (const std::vector<uint8_t>& flags : FlagPatterns(4))
    {
        GraphicsRecord record;
        // The numbers all differ, so two fields read in the wrong order show up in the getters.
        record.color = {0.1f, 0.2f, 0.3f, 0.4f};
        record.clip = {1, 2, 3, 4};
        record.depth = 5;
        record.opacity = 0.6f;
        record.stippleFactor = 7;
        record.stipplePattern = 0x1234;
        std::copy(flags.begin(), flags.end(), record.flags.begin());
        record.fontName = "DefaultFont";
        const Bytes bytes = GuiTest::Bytes([&](RecordBytes& out) { record.Write(out); });

        GUI::Graphics graphics;
        Core::MemoryFile in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        graphics.Load(in);
        ASSERT_FALSE(in.HasFailed());
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_TRUE(Same(graphics.GetColor(), record.color));
        EXPECT_TRUE(Same(graphics.GetClipRectangle(), record.clip));
        EXPECT_EQ(graphics.GetDepth(), 5.0f);
        EXPECT_EQ(graphics.GetOpacity(), 0.6f);
        EXPECT_EQ(graphics.GetLineStippleFactor(), 7);
        EXPECT_EQ(graphics.GetLineStipplePattern(), 0x1234);
        EXPECT_EQ(graphics.GetLineStipple(), flags[0] != 0);
        EXPECT_EQ(graphics.GetHorizontalFlip(), flags[1] != 0);
        EXPECT_EQ(graphics.GetVerticalFlip(), flags[2] != 0);
        EXPECT_EQ(graphics.GetLinearFiltering(), flags[3] != 0);
        ASSERT_TRUE(graphics.GetFont());
        // The record holds the bare font name, while the loaded font goes by its full path. Save
        // has to write the bare name again, or the byte comparison below fails.
        EXPECT_EQ(graphics.GetFont()->GetName(), GUI::GetFontPath("DefaultFont"));

        Core::MemoryFile out;
        graphics.Save(out);
        EXPECT_EQ(Bytes(out.GetData(), out.GetData() + out.GetSize()), bytes);

        // A short record changes nothing.
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            // A fresh object for every length shows its defaults: depth 0, pattern 0xAAAA and no
            // font. Even a record that lacks just its last byte must leave them alone, so Load may
            // take over the values only after everything has been read.
            GUI::Graphics fresh;
            Core::MemoryFile cut(bytes.data(), static_cast<uint32_t>(length));
            fresh.Load(cut);
            ASSERT_TRUE(cut.HasFailed()) << length;
            ASSERT_EQ(fresh.GetDepth(), 0.0f) << length;
            ASSERT_EQ(fresh.GetLineStipplePattern(), 0xAAAA) << length;
            ASSERT_FALSE(fresh.GetFont()) << length;
        }
    }
}

TEST_F(RecordTest, CursorAndCursorManagerRecords)
{
    CursorRecord cursor;
    cursor.hotSpot = {3, 4};
    cursor.imageName = GUI::GetCursorFile("Arrow.png");
    // NewRef stands for the first mention of an object: its class, its id and its fields. Later
    // mentions use BackRef with the same class and id, and NoRef is a null reference.
    const Bytes cursorBytes =
        GuiTest::Bytes(NewRef("GUI::Cursor", 1, [&](RecordBytes& out) { cursor.Write(out); }));
    Core::Pointer<GUI::Cursor> loaded = Loaded<GUI::Cursor>(cursorBytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetHotSpot(), Point2D(3, 4));
    EXPECT_EQ(loaded->GetImageName(), GUI::GetCursorFile("Arrow.png"));
    // The record was given a hot spot and an image name; the texture and the item have to be made
    // from the name during the load.
    EXPECT_TRUE(loaded->GetTexture());
    EXPECT_TRUE(loaded->GetItem());
    EXPECT_EQ(FirstDifference(Saved(loaded.Get()), cursorBytes), -1);

    // A name that leads out of the cursors folder is taken as a name in it.
    cursor.imageName = "/etc/Arrow.png";
    Core::Pointer<GUI::Cursor> moved = Loaded<GUI::Cursor>(
        GuiTest::Bytes(NewRef("GUI::Cursor", 1, [&](RecordBytes& out) { cursor.Write(out); })));
    ASSERT_TRUE(moved);
    // Only the last part of the path survives, and the cursors folder is put in front of it, so a
    // record cannot make the load read an image from elsewhere.
    EXPECT_EQ(moved->GetImageName(), GUI::GetCursorFile("Arrow.png"));

    // The name must be the proper one again: the load would change the other, and the manager's
    // bytes would then not match after saving.
    cursor.imageName = GUI::GetCursorFile("Arrow.png");
    for (bool withCursor : {true, false})
    {
        // The manager takes id 1, so its cursor is number 2. A manager without a cursor is valid
        // too and must be written back as a null reference.
        const Bytes bytes = GuiTest::Bytes(NewRef(
            "GUI::CursorManager", 1,
            withCursor ? NewRef("GUI::Cursor", 2, [&](RecordBytes& out) { cursor.Write(out); }) : NoRef()));
        Core::Pointer<GUI::CursorManager> manager = Loaded<GUI::CursorManager>(bytes);
        ASSERT_TRUE(manager);
        ASSERT_EQ(bool(manager->GetCursor()), withCursor);
        if (withCursor)
        {
            EXPECT_EQ(manager->GetCursor()->GetHotSpot(), Point2D(3, 4));
        }
        EXPECT_EQ(FirstDifference(Saved(manager.Get()), bytes), -1);
    }
}

TEST_F(RecordTest, ASkinImageRecordKeepsItsFieldOrderAndItsLayout)
{
    GuiImageRecord record;
    record.name = GUI::GetSkinPath("DefaultButtonSkin");
    // Each number tells its part and its place: 307 is slot 7 of part 3. A slot read into the
    // wrong part or corner can therefore be named from the failure.
    for (size_t k = 0; k < 9; ++k)
        for (size_t j = 0; j < 12; ++j)
            record.parts[k][j] = float(100 * k + j);
    record.borders = {1, 2, 3, 4};
    record.textureSize = {80, 16};
    record.visible = 0;
    record.color = {0.1f, 0.2f, 0.3f, 0.4f};
    // Opacity, width, height and depth, in this order.
    record.values = {0.5f, 75, 25, 6};
    record.position = {7, 8};
    // With two states, 1 is the highest index that loads; the cases at the end try 2.
    record.stateIndex = 1;
    record.states = {{10, 11, 12, 13, 14, 15, 16, 17}, {20, 21, 22, 23, 24, 25, 26, 27}};
    record.lastClip = {30, 31, 32, 33};
    const Bytes bytes =
        GuiTest::Bytes(NewRef("GUI::GuiImage", 1, [&](RecordBytes& out) { record.Write(out); }));

    Core::Pointer<GUI::GuiImage> image = Loaded<GUI::GuiImage>(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetName(), GUI::GetSkinPath("DefaultButtonSkin"));
    for (int k = 0; k < 9; ++k)
    {
        const GUI::TRectangle& part = image->GetPart(k);
        // The first four slots are the part's rectangle and the other eight its corners as x and y
        // pairs. Corner c sits at 4 + 2c and 5 + 2c, so corner 3 is in slots 10 and 11.
        const auto& expected = record.parts[size_t(k)];
        EXPECT_TRUE(Same(part, {expected[0], expected[1], expected[2], expected[3]})) << "part " << k;
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(part.GetCorner(c), Point2D(expected[size_t(4 + 2 * c)], expected[size_t(5 + 2 * c)]))
                << "part " << k << " corner " << c;
    }
    const GUI::SkinParts& layout = image->GetLayout();
    // The borders are stored as left, right, top and bottom, not going around the rectangle.
    EXPECT_EQ((std::array<float, 4>{layout.left, layout.right, layout.top, layout.bottom}), record.borders);
    EXPECT_EQ(image->GetTextureWidth(), 80.0f);
    EXPECT_EQ(image->GetTextureHeight(), 16.0f);
    EXPECT_FALSE(image->IsVisible());
    EXPECT_TRUE(Same(image->GetColor(), record.color));
    EXPECT_EQ(image->GetOpacity(), 0.5f);
    EXPECT_EQ(Point2D(image->GetWidth(), image->GetHeight()), Point2D(75, 25));
    EXPECT_EQ(image->GetDepth(), 6.0f);
    EXPECT_EQ(image->GetPosition(), Point2D(7, 8));
    EXPECT_EQ(image->GetState(), 1u);
    ASSERT_EQ(image->GetStateCount(), 2u);
    // Three samples pin down the order of a state's eight numbers: x is the first, leftCut the
    // fifth and topCut the last.
    EXPECT_EQ(image->GetStates()[1].x, 20.0f);
    EXPECT_EQ(image->GetStates()[1].topCut, 27.0f);
    EXPECT_EQ(image->GetStates()[0].leftCut, 14.0f);
    EXPECT_TRUE(Same(image->GetLastClip(), record.lastClip));
    EXPECT_TRUE(image->GetTexture()) << "the texture is loaded again";
    EXPECT_TRUE(image->IsDirty());
    EXPECT_EQ(FirstDifference(Saved(image.Get()), bytes), -1);

    // The state index must name one of the states (0 for an image without any).
    struct Case
    {
        uint32_t index;
        size_t states;
        bool loads;
    };
    // Index 2 of 2 is the first one past the end. 0xFFFFFFFF would slip through a check that adds
    // one to the index in 32 bits, as the sum wraps to 0, or one that compares it as a signed
    // number.
    for (const Case& c : {Case{2, 2, false}, Case{0, 0, true}, Case{1, 0, false}, Case{0xFFFFFFFF, 2, false}})
    {
        record.stateIndex = c.index;
        // The list shrinks to nothing and grows back with default states in the last case. That is
        // enough, since here just the number of states decides.
        record.states.resize(c.states);
        bool failed = false;
        Core::Pointer<GUI::GuiImage> read = Loaded<GUI::GuiImage>(
            GuiTest::Bytes(NewRef("GUI::GuiImage", 1, [&](RecordBytes& out) { record.Write(out); })),
            &failed);
        EXPECT_EQ(!failed && read, c.loads) << "index " << c.index << " of " << c.states;
    }
}

TEST_F(RecordTest, AControlRecordKeepsItsFieldOrder)
{
    // Eleven flags give four patterns, numbered by the binary digits of 1 to 11. Each flag is set
    // in at least one of them and clear in at least one.
    for (const std::vector<uint8_t>& flags : FlagPatterns(11))
    {
        ControlRecord child;
        child.name = "child";
        // The child names its parent while the parent's own record is still being read, so the
        // reader has to know id 1 before it has finished that object.
        child.parent = BackRef("GUI::Control", 1);
        CursorRecord cursor;
        cursor.hotSpot = {5, 6};
        cursor.imageName = GUI::GetCursorFile("Arrow.png");

        ControlRecord record;
        record.position = {1.5f, 2.5f};
        // The numbers run from 1 to 16 across the four rectangles: the whole one, the client one,
        // and the visible part of each.
        record.rectangles = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
        // Ids follow the order in which the writer meets the objects. The children come before the
        // cursor, so the child is 2 and the cursor 3; other numbers would load as well but not
        // save as the same bytes.
        record.children = {NewRef("GUI::Control", 2, Write(child))};
        record.lastAddedChild = BackRef("GUI::Control", 2);
        record.name = "parent";
        record.cursor = NewRef("GUI::Cursor", 3, [cursor](RecordBytes& out) { cursor.Write(out); });
        record.modulationColor = {0.1f, 0.2f, 0.3f, 0.4f};
        record.textModulationColor = {0.5f, 0.6f, 0.7f, 0.8f};
        record.opacity = 0.75f;
        // The record keeps its flags in three places: 0 to 4 here, 5 to 8 among the input flags
        // and 9 and 10 in the last ones. The patterns run across all three, so a swap between two
        // places is found as well.
        std::copy(flags.begin(), flags.begin() + 5, record.flags.begin());
        record.tabIndex = 3;
        record.text = "Text";
        record.fontName = "DefaultFont";
        record.skinName = "Skin";
        record.depth = 9.5f;
        record.clippingMode = 1;
        record.tabPosition = 5;
        record.previousTabPosition = 6;
        record.tabStops = {BackRef("GUI::Control", 2)};
        record.width = 40;
        record.height = 30;
        record.previousMousePosition = {11, 12};
        std::copy(flags.begin() + 5, flags.begin() + 9, record.inputFlags.begin());
        // The shortest and the longest time for a double click, then the running timer.
        record.doubleClick = {0.15f, 0.45f, 0.2f};
        std::copy(flags.begin() + 9, flags.end(), record.lastFlags.begin());
        record.mousePosition = {13, 14};
        record.childToFront = BackRef("GUI::Control", 2);
        const Bytes bytes = GuiTest::Bytes(NewRef("GUI::Control", 1, Write(record)));

        Core::Pointer<Control> control = Loaded<Control>(bytes);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->GetPosition(), Point2D(1.5f, 2.5f));
        EXPECT_TRUE(Same(control->GetRectangle(), record.rectangles[0]));
        EXPECT_TRUE(Same(control->GetClientRectangle(), record.rectangles[1]));
        EXPECT_TRUE(Same(control->GetVisibleRectangle(), record.rectangles[2]));
        EXPECT_TRUE(Same(control->GetVisibleClientRectangle(), record.rectangles[3]));
        ASSERT_EQ(control->GetChildren().size(), 1u);
        Control* loadedChild = control->GetChildren()[0].Get();
        EXPECT_EQ(loadedChild->GetName(), "child");
        // The pointers are compared, not the names: the back reference must lead to the loaded
        // parent itself and not to a second control made for it.
        EXPECT_EQ(loadedChild->GetParent(), control.Get());
        EXPECT_TRUE(control->GetPendingRemovals().empty());
        EXPECT_EQ(control->GetParent(), nullptr);
        EXPECT_EQ(control->GetLastAddedChild(), loadedChild);
        // The record leaves this reference at null, right beside a last added child that is set,
        // so mixing up the two shows.
        EXPECT_EQ(control->GetRememberedChild(), nullptr);
        EXPECT_EQ(control->GetName(), "parent");
        ASSERT_TRUE(control->GetCursor());
        EXPECT_EQ(control->GetCursor()->GetHotSpot(), Point2D(5, 6));
        EXPECT_TRUE(Same(control->GetModulationColor(), record.modulationColor));
        EXPECT_TRUE(Same(control->GetTextModulationColor(), record.textModulationColor));
        EXPECT_EQ(control->GetOpacity(), 0.75f);
        // Listed in the order of the record's three flag groups, so that entry k belongs to
        // flags[k].
        const bool loadedFlags[11] = {
            control->GetOwnVisible(),   control->GetOwnEnabled(),     control->GetTabStop(),
            control->IsFocused(),       control->NeedsInitialFocus(), control->IsEntered(),
            control->IsPressed(),       control->IsPartOfParent(),    control->IsDoubleClickArmed(),
            control->GetAcceptsEnter(), control->IsMouseInside()};
        for (size_t k = 0; k < 11; ++k)
            EXPECT_EQ(loadedFlags[k], flags[k] != 0) << "flag " << k;
        EXPECT_EQ(control->GetTabIndex(), 3);
        EXPECT_EQ(control->GetText(), "Text");
        EXPECT_EQ(control->GetFontName(), "DefaultFont");
        ASSERT_TRUE(control->GetFont()) << "fetched again by name";
        EXPECT_EQ(control->GetFont()->GetName(), GUI::GetFontPath("DefaultFont"));
        EXPECT_EQ(control->GetSkinName(), "Skin");
        EXPECT_EQ(control->GetDepth(), 9.5f);
        EXPECT_EQ(control->GetClippingMode(), 1);
        EXPECT_EQ(control->GetTabPosition(), 5);
        EXPECT_EQ(control->GetPreviousTabPosition(), 6);
        EXPECT_EQ(control->GetUserData(), nullptr);
        ASSERT_EQ(control->GetTabStops().size(), 1u);
        // The tab stop list shares the child with the child list. A copy here would receive the
        // focus without being the control on the screen.
        EXPECT_EQ(control->GetTabStops()[0].Get(), loadedChild);
        EXPECT_EQ(Point2D(control->GetWidth(), control->GetHeight()), Point2D(40, 30));
        EXPECT_EQ(control->GetPreviousMousePosition(), Point2D(11, 12));
        EXPECT_EQ(control->GetDoubleClickMinimum(), 0.15f);
        EXPECT_EQ(control->GetDoubleClickMaximum(), 0.45f);
        EXPECT_EQ(control->GetDoubleClickTimer(), 0.2f);
        EXPECT_EQ(control->GetMousePositionSample(), Point2D(13, 14));
        EXPECT_EQ(control->GetChildToFront().Get(), loadedChild);
        EXPECT_EQ(FirstDifference(Saved(control.Get()), bytes), -1);
    }
}

TEST_F(RecordTest, ButtonAndRadioButtonRecordsFollowTheControlsOwn)
{
    ButtonRecord button;
    button.control.name = "button";
    // Five numbers, one for each look, followed by the look the button shows now.
    button.values = {5, 6, 7, 8, 9, Button::kHover};
    button.skin = NewRef("GUI::GuiImage", 2, [](RecordBytes& out) { EmptyImage().Write(out); });
    const Bytes buttonBytes =
        GuiTest::Bytes(NewRef("GUI::Button", 1, [&](RecordBytes& out) { button.Write(out); }));
    Core::Pointer<GUI::Button> loadedButton = Loaded<GUI::Button>(buttonBytes);
    ASSERT_TRUE(loadedButton);
    EXPECT_EQ(loadedButton->GetName(), "button");
    // The looks in the order in which the record stores their numbers. Going through this table
    // keeps the test independent of the values of the constants: the third number, 7, must come
    // back for kHover.
    const int32_t looks[] = {Button::kNormal, Button::kPressed, Button::kHover, Button::kDisabled,
                             Button::kFocused};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(loadedButton->GetRecord(looks[i]), 5 + i) << i;
    EXPECT_EQ(loadedButton->GetVisualState(), Button::kHover);
    EXPECT_TRUE(loadedButton->GetSkin());
    // The record names no arrow images, so the load has to fetch them and make the item itself.
    EXPECT_TRUE(loadedButton->GetArrowTexture() && loadedButton->GetDisabledArrowTexture() &&
                loadedButton->GetArrowItem())
        << "loaded again";
    EXPECT_EQ(FirstDifference(Saved(loadedButton.Get()), buttonBytes), -1);

    // Both values are needed: with 0 alone, a reader that ignored the byte would pass, as a new
    // radio button is unchecked anyway.
    for (uint8_t checked : {1, 0})
    {
        RadioButtonRecord radio;
        radio.control.name = "radio";
        radio.skin = NewRef("GUI::GuiImage", 2, [](RecordBytes& out) { EmptyImage().Write(out); });
        radio.checked = checked;
        const Bytes radioBytes =
            GuiTest::Bytes(NewRef("GUI::RadioButton", 1, [&](RecordBytes& out) { radio.Write(out); }));
        Core::Pointer<GUI::RadioButton> loadedRadio = Loaded<GUI::RadioButton>(radioBytes);
        ASSERT_TRUE(loadedRadio);
        EXPECT_EQ(loadedRadio->GetChecked(), checked != 0);
        EXPECT_TRUE(loadedRadio->GetSkin());
        EXPECT_EQ(FirstDifference(Saved(loadedRadio.Get()), radioBytes), -1);
    }

    // Every button has a skin, and its look is one of the five.
    struct Case
    {
        const char* what;
        int32_t look;
        bool skin;
    };
    // 5 and -1 lie just outside the valid looks on either side. The case without a skin uses the
    // valid look 0, so that only the missing skin can be the reason for the refusal.
    for (const Case& c : {Case{"look 5", 5, true}, Case{"look -1", -1, true}, Case{"no skin", 0, false}})
    {
        button.values[5] = c.look;
        button.skin =
            c.skin ? NewRef("GUI::GuiImage", 2, [](RecordBytes& out) { EmptyImage().Write(out); }) : NoRef();
        bool failed = false;
        Core::Pointer<GUI::Button> read = Loaded<GUI::Button>(
            GuiTest::Bytes(NewRef("GUI::Button", 1, [&](RecordBytes& out) { button.Write(out); })), &failed);
        EXPECT_TRUE(failed && !read) << c.what;
    }
}

TEST_F(RecordTest, AFormRecordKeepsItsFieldOrderAndItsCloseButtonWorking)
{
    for (const std::vector<uint8_t>& flags : FlagPatterns(5))
    {
        ButtonRecord close;
        close.control.name = "CloseCloseClose";
        close.control.parent = BackRef("GUI::Form", 1);
        close.values = {4, 5, 6, 4, 4, 0};
        close.skin = NewRef("GUI::GuiImage", 3, [](RecordBytes& out) { EmptyImage().Write(out); });
        FormRecord form;
        form.control.name = "form";
        form.control.children = {NewRef("GUI::Button", 2, [close](RecordBytes& out) { close.Write(out); })};
        for (uint32_t k = 0; k < 4; ++k)
        {
            // A separate image for each strip, 10 to 13 wide in the order caption, bottom, left
            // and right. With equal images a swap of two strips would go unnoticed.
            GuiImageRecord strip = EmptyImage();
            strip.values = {1, float(10 + k), 0, 0}; // told apart by their widths
            // The strip is captured by value because it ends with this round of the loop, while
            // the writer runs later, when the form's bytes are made. Ids 4 to 7 follow the close
            // button's skin, which is 3.
            form.strips[k] = NewRef("GUI::GuiImage", 4 + k, [strip](RecordBytes& out) { strip.Write(out); });
        }
        // The close button is already stored among the children, so the form just refers to it.
        // Loading must end with one button, which the comparison with the first child checks.
        form.closeButton = BackRef("GUI::Button", 2);
        form.picture = GUI::GetOverlayFile("Gray.png");
        std::copy(flags.begin(), flags.end(), form.flags.begin());
        // The two flash timers, then the caption height, the bottom border height and the widths
        // of the left and right borders.
        form.values = {0.05f, 0.3f, 20, 6, 7, 9};
        form.inactiveColor = {0.1f, 0.2f, 0.3f, 0.4f};
        form.dragging = 1;
        form.dragOffset = {15, 16};
        const Bytes bytes =
            GuiTest::Bytes(NewRef("GUI::Form", 1, [&](RecordBytes& out) { form.Write(out); }));

        Core::Pointer<GUI::Form> loaded = Loaded<GUI::Form>(bytes);
        ASSERT_TRUE(loaded);
        const GUI::GuiImage* strips[] = {
            loaded->GetCaptionImage().Get(), loaded->GetBottomBorderImage().Get(),
            loaded->GetLeftBorderImage().Get(), loaded->GetRightBorderImage().Get()};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(strips[k]->GetWidth(), float(10 + k)) << "strip " << k;
        ASSERT_TRUE(loaded->GetCloseButton());
        EXPECT_EQ(loaded->GetCloseButton().Get(), loaded->GetChildren()[0].Get());
        EXPECT_EQ(loaded->GetPicture(), GUI::GetOverlayFile("Gray.png"));
        EXPECT_TRUE(loaded->GetPictureTexture());
        const bool loadedFlags[5] = {loaded->GetCloseButtonVisible(), loaded->GetShowOnlyControls(),
                                     loaded->IsFlashing(), loaded->GetFlashPhase(), loaded->GetModal()};
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(loadedFlags[k], flags[k] != 0) << "flag " << k;
        EXPECT_EQ(loaded->GetFlashToggleTimer(), 0.05f);
        EXPECT_EQ(loaded->GetFlashDurationTimer(), 0.3f);
        EXPECT_EQ(loaded->GetCaptionHeight(), 20.0f);
        EXPECT_EQ(loaded->GetBottomBorderHeight(), 6.0f);
        EXPECT_EQ(loaded->GetLeftBorderWidth(), 7.0f);
        EXPECT_EQ(loaded->GetRightBorderWidth(), 9.0f);
        EXPECT_TRUE(Same(loaded->GetInactiveModulationColor(), form.inactiveColor));
        EXPECT_TRUE(loaded->IsDragging());
        EXPECT_EQ(loaded->GetDragOffset(), Point2D(15, 16));
        EXPECT_EQ(FirstDifference(Saved(loaded.Get()), bytes), -1);

        // The close button's click closes the form again.
        loaded->GetCloseButton()->OnClick();
        // Nothing in the record describes a listener, so the load has to connect the button to the
        // form again. The click queues the form for destruction, exactly once, and does not
        // destroy it on the spot.
        const auto& destroys = hud->GetPendingDestroys();
        EXPECT_EQ(std::count(destroys.begin(), destroys.end(), loaded.Get()), 1);
        // Empties the queue before the next pattern's form is counted in it.
        hud->Clear();
    }
}

// A whole HUD: a form F holding its close button and five plain controls,
// each of the seven references naming another of them.
struct HUDParts
{
    FormRecord form;
    ButtonRecord close;
    std::array<ControlRecord, 5> children;
    // One image record serves the close button's skin and all four strips, so damage to it reaches
    // five places in the bytes.
    GuiImageRecord image = EmptyImage();
    CursorRecord cursor;
    HUDRecord hud;

    // Fills in the plain values; the links between the objects are made by Wire. Several values,
    // such as the hidden cursor and the depth counter 17, serve the tests as signs that a record
    // was taken over.
    HUDParts()
    {
        form.control.name = "F";
        close.control.name = "close";
        for (size_t k = 0; k < 5; ++k)
            children[k].name = "c" + std::to_string(k + 1);
        cursor.imageName = GUI::GetCursorFile("Arrow.png");
        form.picture = GUI::GetOverlayFile("Gray.png");
        hud.cursorVisible = 0;
        hud.systemCursorShown = 1;
        hud.depthCounter = 17;
        hud.graphics.depth = 3;
        hud.graphics.fontName = "DefaultFont";
        hud.mouse = {123, 45};
    }

    // Ids in the order a writer meets the objects: F 1, close 2, its skin 3,
    // c1 to c5 4 to 8, the strips 9 to 12, the default cursor 13.
    void Wire()
    {
        // The writers made here capture this and read the members when Serialize runs. A member
        // changed after Wire therefore still reaches the bytes, which the damage cases depend on,
        // and the object must stay where it is between the two calls.
        auto image = [this](RecordBytes& out) { this->image.Write(out); };
        close.control.parent = BackRef("GUI::Form", 1);
        close.skin = NewRef("GUI::GuiImage", 3, image);
        form.control.children = {NewRef("GUI::Button", 2, [this](RecordBytes& out) { close.Write(out); })};
        for (uint32_t k = 0; k < 5; ++k)
        {
            children[k].parent = BackRef("GUI::Form", 1);
            form.control.children.push_back(
                NewRef("GUI::Control", 4 + k, [this, k](RecordBytes& out) { children[k].Write(out); }));
            // The tab stops are appended without clearing the list, so Wire may be called once per
            // object.
            form.control.tabStops.push_back(BackRef("GUI::Control", 4 + k));
        }
        // With ids 4 + k for c1 to c5, the last added child is c5 and the remembered one c1: two
        // different children, so a swap is seen.
        form.control.lastAddedChild = BackRef("GUI::Control", 8);
        form.control.rememberedChild = BackRef("GUI::Control", 4);
        for (uint32_t k = 0; k < 4; ++k)
            form.strips[k] = NewRef("GUI::GuiImage", 9 + k, image);
        form.closeButton = BackRef("GUI::Button", 2);

        hud.forms = {NewRef("GUI::Form", 1, [this](RecordBytes& out) { form.Write(out); })};
        // The forms are written before this list, so all the registered controls are known by now
        // and back references are enough.
        hud.registeredControls = {BackRef("GUI::Form", 1), BackRef("GUI::Button", 2)};
        for (uint32_t k = 0; k < 5; ++k)
            hud.registeredControls.push_back(BackRef("GUI::Control", 4 + k));
        // c5 waits to be destroyed while it is still a child and still registered, as a control
        // does between Destroy and the frame that removes it.
        hud.pendingDestroys = {BackRef("GUI::Control", 8)};
        hud.defaultCursor = NewRef("GUI::Cursor", 13, [this](RecordBytes& out) { cursor.Write(out); });
        // active F, selected c1, focused c2, captured c3, hovered c4, front c5, modal the close button
        hud.references = {BackRef("GUI::Form", 1),    BackRef("GUI::Control", 4), BackRef("GUI::Control", 5),
                          BackRef("GUI::Control", 6), BackRef("GUI::Control", 7), BackRef("GUI::Control", 8),
                          BackRef("GUI::Button", 2)};
        // The current cursor is the default cursor itself, not an equal one; the loading test
        // compares the two pointers.
        hud.currentCursor = BackRef("GUI::Cursor", 13);
    }

    // Runs the nested writers from the HUD down, so the bytes show the parts as they are at this
    // moment.
    Bytes Serialize() const
    {
        return GuiTest::Bytes([this](RecordBytes& out) { hud.Write(out); });
    }
};

// Turns a missing control into "none", so that whole sets of references can be compared as strings
// and a null one shows up by name in a failure.
std::string NameOf(const Control* control)
{
    return control ? control->GetName().c_str() : "none";
}

TEST_F(RecordTest, TheHUDRecordKeepsItsFieldOrderAndItsReferences)
{
    HUDParts parts;
    parts.Wire();
    const Bytes bytes = parts.Serialize();
    // The HUD of the fixture is loaded in place, so whatever it held has to go first.
    hud->Clear();
    Core::MemoryFile in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    hud->Load(in);
    ASSERT_FALSE(in.HasFailed());
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_FALSE(hud->IsLoading());

    ASSERT_EQ(hud->GetForms().size(), 1u);
    auto* form = dynamic_cast<GUI::Form*>(hud->GetForms()[0].Get());
    ASSERT_TRUE(form);
    EXPECT_EQ(NameOf(form), "F");
    std::vector<std::string> registered;
    for (const Control* control : hud->GetRegisteredControls())
        registered.push_back(NameOf(control));
    // The order counts as well as the members: the list is written back as it stands, and another
    // order would change the saved bytes.
    EXPECT_EQ(registered, (std::vector<std::string>{"F", "close", "c1", "c2", "c3", "c4", "c5"}));
    ASSERT_EQ(hud->GetPendingDestroys().size(), 1u);
    EXPECT_EQ(NameOf(hud->GetPendingDestroys()[0]), "c5");
    EXPECT_TRUE(hud->GetPendingFormRemovals().empty());
    const std::vector<std::string> references = {
        NameOf(hud->GetActiveForm()),     NameOf(hud->GetSelectedControl()),
        NameOf(hud->GetFocusedControl()), NameOf(hud->GetCapturedControl()),
        NameOf(hud->GetHoveredControl()), NameOf(hud->GetFrontForm()),
        NameOf(hud->GetModalForm())};
    // Seven different names for seven references, so a swap of any two of them is found.
    EXPECT_EQ(references, (std::vector<std::string>{"F", "c1", "c2", "c3", "c4", "c5", "close"}));
    // The references name the very controls of the tree.
    EXPECT_EQ(hud->GetModalForm(), form->GetCloseButton().Get());
    // Child 0 is the close button, so c1 is child 1.
    EXPECT_EQ(hud->GetSelectedControl(), form->GetChildren()[1].Get());
    EXPECT_FALSE(hud->IsCursorVisible());
    EXPECT_TRUE(hud->IsSystemCursorShown());
    // The depth counter is static and so shared by all HUDs; loading one sets it for the whole
    // program.
    EXPECT_EQ(GUI::HUD::GetDepthCounter(), 17.0f);
    EXPECT_EQ(hud->GetGraphics().GetDepth(), 3.0f);
    EXPECT_EQ(hud->GetDefaultCursor()->GetImageName(), GUI::GetCursorFile("Arrow.png"));
    EXPECT_EQ(hud->GetCursorManager()->GetCursor(), hud->GetDefaultCursor());
    EXPECT_EQ((*fake)->cursorX, originX + 123) << "the mouse moves to the saved place";
    // The saved y counts from the opposite edge to the platform's cursor, hence the flip: 45
    // becomes kHeight - 1 - 45, counted from the window's origin.
    EXPECT_EQ((*fake)->cursorY, originY + kHeight - 1 - 45);
    EXPECT_EQ(FirstDifference(Saved(*hud), bytes), -1);
}

TEST_F(RecordTest, AHUDRecordThatDoesNotHoldTogetherLoadsNothing)
{
    // Has no parent and stands in no child list. The cases write it under id 100, which nothing
    // else uses, so it is a complete and readable control whose only trouble is that no form leads
    // to it.
    ControlRecord orphan;
    orphan.name = "orphan";
    struct Case
    {
        const char* what;
        // Gets the parts after Wire has linked them and breaks one thing. Wire sets the references
        // anew, so damage done before it would be lost.
        std::function<void(HUDParts&)> damage;
    };
    // The first case is the proof for all the others: it shows that the undamaged parts load, so a
    // refusal further down comes from the damage. The cases cover wrong classes, missing objects,
    // controls outside the tree, circles of ownership and values outside their range.
    const Case cases[] = {
        {"an intact record loads", [](HUDParts&) {}},
        {"a registered control of another class",
         [](HUDParts& p) { p.hud.registeredControls.push_back(BackRef("GUI::GuiImage", 3)); }},
        {"a class nobody registered", [&](HUDParts& p)
         { p.hud.registeredControls.push_back(NewRef("GUI::Nothing", 100, Write(orphan))); }},
        {"a null form", [](HUDParts& p) { p.hud.forms.push_back(NoRef()); }},
        {"a registered control no form holds", [&](HUDParts& p)
         { p.hud.registeredControls.push_back(NewRef("GUI::Control", 100, Write(orphan))); }},
        {"a pending destroy no form holds",
         [&](HUDParts& p) { p.hud.pendingDestroys.push_back(NewRef("GUI::Control", 100, Write(orphan))); }},
        {"a reference no form holds",
         [&](HUDParts& p) { p.hud.references[3] = NewRef("GUI::Control", 100, Write(orphan)); }},
        {"a default cursor of another class",
         [](HUDParts& p) { p.hud.defaultCursor = BackRef("GUI::Form", 1); }},
        {"a remembered child no form holds",
         [&](HUDParts& p) { p.form.control.rememberedChild = NewRef("GUI::Control", 100, Write(orphan)); }},
        {"a child whose parent does not hold it",
         [](HUDParts& p) { p.children[2].parent = BackRef("GUI::Control", 4); }},
        {"a child holding its own form",
         [](HUDParts& p) { p.children[0].children = {BackRef("GUI::Form", 1)}; }},
        {"a form holding itself as its user data",
         [](HUDParts& p) { p.form.control.userData = BackRef("GUI::Form", 1); }},
        {"a skin state outside the states", [](HUDParts& p) { p.image.stateIndex = 1; }},
        {"a button look outside the five", [](HUDParts& p) { p.close.values[5] = 9; }},
        {"a form without its close button", [](HUDParts& p) { p.form.closeButton = NoRef(); }},
        {"a form without a strip", [](HUDParts& p) { p.form.strips[2] = NoRef(); }},
    };
    for (const Case& c : cases)
    {
        // New parts for each case, so that one case's damage does not carry over into the next.
        HUDParts parts;
        parts.Wire();
        c.damage(parts);
        const Bytes bytes = parts.Serialize();
        // The intact case leaves a loaded form in the HUD, which would make the checks for an
        // empty one fail in the cases after it.
        hud->Clear();
        // The record holds a hidden cursor and depth counter 17. Starting from the opposite of
        // both shows whether a failing load wrote them before it gave up.
        hud->SetCursorVisible(true);
        GUI::HUD::SetDepthCounter(0);
        const GUI::Cursor* defaultCursor = hud->GetDefaultCursor().Get();
        Core::MemoryFile in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        hud->Load(in);
        // The loop variable is a reference into the table, so its address tells the first case
        // apart.
        const bool intact = &c == &cases[0];
        EXPECT_EQ(in.HasFailed(), !intact) << c.what;
        EXPECT_FALSE(hud->IsLoading()) << c.what;
        // The checks below describe a HUD that took nothing over, which is wrong for the intact
        // record.
        if (intact)
            continue;
        EXPECT_TRUE(hud->GetForms().empty()) << c.what;
        EXPECT_TRUE(hud->GetRegisteredControls().empty()) << c.what;
        EXPECT_TRUE(hud->GetPendingDestroys().empty()) << c.what;
        EXPECT_EQ(hud->GetActiveForm(), nullptr) << c.what;
        EXPECT_EQ(hud->GetDefaultCursor().Get(), defaultCursor) << c.what;
        EXPECT_TRUE(hud->IsCursorVisible()) << c.what;
        // Asks just that the saved 17 was not taken over, without fixing what the counter should
        // be.
        EXPECT_NE(GUI::HUD::GetDepthCounter(), 17.0f) << c.what;
    }
}

// A control's last added and remembered child name only its own children,
// which clear them when they leave; a state saved with either naming another
// control of the tree (as a destroyed control's once could) loads with the
// link let go, so the other control's going leaves nothing to write.
TEST_F(RecordTest, ALinkToAControlThatIsNoChildIsLetGoOnLoad)
{
    HUDParts parts;
    parts.Wire();
    // Ids 4 and 5 are c1 and c2, siblings of c3 and not its children. Both are in the tree, so
    // unlike a control that no form holds, they do not make the load fail; c3 merely comes back
    // without the links.
    parts.children[2].lastAddedChild = BackRef("GUI::Control", 4);
    parts.children[2].rememberedChild = BackRef("GUI::Control", 5);
    const Bytes bytes = parts.Serialize();
    hud->Clear();
    Core::MemoryFile in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    hud->Load(in);
    ASSERT_FALSE(in.HasFailed());
    Control* form = hud->GetForms()[0].Get();
    Control* c3 = form->FindControl("c3");
    ASSERT_TRUE(c3);
    EXPECT_EQ(c3->GetLastAddedChild(), nullptr);
    EXPECT_EQ(c3->GetRememberedChild(), nullptr);
    // c5 really is a child of the form, so the cleaning must test each link and not drop them all.
    EXPECT_EQ(NameOf(form->GetLastAddedChild()), "c5") << "a child's link stays";

    // Destroy only queues the controls. The two frames below carry it out, with the mouse moved to
    // (600, 10).
    form->FindControl("c1")->Destroy();
    form->FindControl("c2")->Destroy();
    Frames(2, 600, 10);
    EXPECT_EQ(form->FindControl("c1"), nullptr);
    // Saving follows the stored pointers. Had c3 kept its links, it would now point to the two
    // controls that have just gone.
    Core::MemoryFile again;
    hud->Save(again);
    EXPECT_FALSE(again.HasFailed());
}

TEST_F(RecordTest, ControlsWhoseParentsCloseACircleAreRefused)
{
    // A's parent is B, whose parent is A: no child lists at all.
    ControlRecord a, b;
    a.name = "a";
    b.name = "b";
    // Must be set before Write(b) below, which copies b; set later, the circle would be missing
    // from the bytes.
    b.parent = BackRef("GUI::Control", 1);
    // b is stored inside a's parent field and refers back to a, which is still being read. Going
    // from parent to parent in such a pair would not end, so the load has to notice the circle.
    a.parent = NewRef("GUI::Control", 2, Write(b));
    bool failed = false;
    Core::Pointer<Control> loaded =
        Loaded<Control>(GuiTest::Bytes(NewRef("GUI::Control", 1, Write(a))), &failed);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(loaded);
    // A's parent is A.
    a.parent = BackRef("GUI::Control", 1);
    loaded = Loaded<Control>(GuiTest::Bytes(NewRef("GUI::Control", 1, Write(a))), &failed);
    // The shortest circle is a control that is its own parent. A check that only looks for the
    // control among its parent's parents would miss it.
    EXPECT_TRUE(failed);
}
// A GUI in use: two forms, the second modal, with buttons, a group of radio
// buttons in a panel, a form inside a form, a control waiting to be
// destroyed, the mouse held on a button.
class SavedGUITest : public RecordTest
{
protected:
    Core::Pointer<GUI::Button> AddButton(Control& parent, const char* name, float x, float y)
    {
        Core::Pointer<GUI::Button> button = new (__FILE__, __LINE__) GUI::Button();
        button->SetName(name);
        button->SetText(name);
        button->SetControlSize(90, 24);
        parent.AddControl(button);
        button->SetPosition(Point2D(x, y));
        return button;
    }

    // Attaches no listener, unlike the helper of the same name in the radio button tests; these
    // tests look at the checked state alone.
    Core::Pointer<GUI::RadioButton> AddRadio(Control& parent, const char* name, float x, float y)
    {
        Core::Pointer<GUI::RadioButton> radio = new (__FILE__, __LINE__) GUI::RadioButton();
        radio->SetName(name);
        parent.AddControl(radio);
        radio->SetPosition(Point2D(x, y));
        return radio;
    }

    // Builds the GUI, brings it into the middle of a click and saves it. The pointers in here are
    // local, so after the return the HUD holds the controls without help from the test.
    Bytes BuildAndSave()
    {
        Core::Pointer<GUI::Form> a = AddForm("A", 20, 20, 300, 250);
        a->SetText("First");
        AddButton(*a, "ok", 10, 10);
        Core::Pointer<Control> panel = AddChild(*a, "group", 10, 50, 120, 80);
        AddRadio(*panel, "r1", 5, 5);
        // r2 is checked before the first frame. Otherwise the panel's first update would check r1,
        // and the saved state would not differ from the default.
        AddRadio(*panel, "r2", 5, 25)->SetChecked(true);
        AddRadio(*panel, "r3", 5, 45);
        Core::Pointer<GUI::Form> inner = new (__FILE__, __LINE__) GUI::Form();
        inner->SetName("inner");
        a->AddControl(inner);
        inner->SetControlSize(120, 100);
        inner->SetPosition(Point2D(150, 50));
        Core::Pointer<GUI::Form> b = AddForm("B", 350, 100, 250, 200);
        AddButton(*b, "yes", 10, 10);
        Core::Pointer<GUI::Button> no = AddButton(*b, "no", 110, 10);
        // Lets the new controls have their first updates before B becomes modal.
        Frames(2, 50, 50);
        b->SetModal(true);
        // The mouse held on "no": B's client area starts at (358, 108).
        Frames(2, 500, 130);
        // "no" starts at (358 + 110, 108 + 10) = (468, 118) and is 90 by 24, so (500, 130) lies on
        // it. The two frames before brought the hover there; the button then stays down, and the
        // saved state holds an unfinished click.
        Frame(500, 130, kLeft);
        Frame(500, 130, kLeft);
        // Destroyed after the last frame, so that it is still waiting when the HUD is saved. A
        // further frame would remove it.
        AddChild(*a, "doomed", 200, 10)->Destroy();
        // Makes sure that the state is as interesting as intended; without a captured and a modal
        // control the tests using these bytes would prove less.
        EXPECT_EQ(NameOf(hud->GetCapturedControl()), "no");
        EXPECT_EQ(NameOf(hud->GetModalForm()), "B");
        return Saved(*hud);
    }
};

TEST_F(SavedGUITest, AGUIInUseLoadsAndSavesTheSameBytesAndStillWorks)
{
    const Bytes saved = BuildAndSave();
    // The names are kept and not the pointers, as the controls go with Clear and the load makes
    // new ones.
    const std::vector<std::string> references = {
        NameOf(hud->GetActiveForm()),     NameOf(hud->GetSelectedControl()),
        NameOf(hud->GetFocusedControl()), NameOf(hud->GetCapturedControl()),
        NameOf(hud->GetHoveredControl()), NameOf(hud->GetFrontForm()),
        NameOf(hud->GetModalForm())};
    const size_t registered = hud->GetRegisteredControls().size();
    const Control* oldB = hud->GetForms()[1].Get();
    hud->Clear();

    Core::MemoryFile in(saved.data(), static_cast<uint32_t>(saved.size()));
    hud->Load(in);
    ASSERT_FALSE(in.HasFailed());
    EXPECT_EQ(in.GetRemaining(), 0u);
    // Compared before any frame runs, since a frame would move the GUI on, for instance by
    // removing "doomed".
    EXPECT_EQ(FirstDifference(Saved(*hud), saved), -1);

    ASSERT_EQ(hud->GetForms().size(), 2u);
    auto* b = dynamic_cast<GUI::Form*>(hud->GetForms()[1].Get());
    ASSERT_TRUE(b);
    EXPECT_NE(b, oldB) << "made by the load";
    EXPECT_EQ(NameOf(b), "B");
    EXPECT_EQ(hud->GetRegisteredControls().size(), registered);
    EXPECT_EQ((std::vector<std::string>{NameOf(hud->GetActiveForm()), NameOf(hud->GetSelectedControl()),
                                        NameOf(hud->GetFocusedControl()), NameOf(hud->GetCapturedControl()),
                                        NameOf(hud->GetHoveredControl()), NameOf(hud->GetFrontForm()),
                                        NameOf(hud->GetModalForm())}),
              references);
    EXPECT_EQ(hud->GetModalForm(), b);
    // The equal names above could belong to doubles. These two comparisons show that the HUD
    // refers to the very controls of the loaded tree.
    EXPECT_EQ(hud->GetCapturedControl(), b->FindControl("no"));
    ASSERT_EQ(hud->GetPendingDestroys().size(), 1u);
    EXPECT_EQ(NameOf(hud->GetPendingDestroys()[0]), "doomed");
    Control* group = hud->GetForms()[0]->FindControl("group");
    ASSERT_TRUE(group);
    EXPECT_TRUE(dynamic_cast<GUI::RadioButton*>(group->FindControl("r2"))->GetChecked());

    // The loaded GUI runs: the release on "no" clicks it, and B's close
    // button (20 x 20, two pixels inside its top right corner) closes B.
    log.Attach(*b->FindControl("no"));
    // No button is given, so this frame is the release. The press happened before saving, and the
    // click can complete only because the captured control and its pressed state came back with
    // the load.
    Frame(500, 130);
    EXPECT_EQ(log.TakeOf("no"), (std::vector<std::string>{"MouseHover", "Click", "MouseClick", "MouseUp"}));
    // B reaches to (600, 300), with y growing upwards. Two pixels in from that corner, the close
    // button covers 578 to 598 and 278 to 298, which puts its middle at (588, 288). The two frames
    // let the hover arrive before the press.
    Frames(2, 588, 288);
    Frame(588, 288, kLeft);
    Frame(588, 288);
    EXPECT_EQ(hud->GetForms().size(), 2u) << "closed at the end of the frame, gone at the next";
    // The click queued the form at the end of the frame before; this one removes it.
    Frame(588, 288);
    ASSERT_EQ(hud->GetForms().size(), 1u);
    EXPECT_EQ(NameOf(hud->GetForms()[0].Get()), "A");
    // A modal reference left behind would point to a form that is gone.
    EXPECT_EQ(hud->GetModalForm(), nullptr);
}

TEST_F(SavedGUITest, EveryCutOfTheRecordFailsAndLeavesTheHUDAsItWas)
{
    const Bytes saved = BuildAndSave();
    hud->Clear();
    std::vector<size_t> lengths;
    // Takes every length up to 256 and then each 61st, to keep the number of loads down. As 61 is
    // odd, the cuts do not keep to one alignment: 256, 317, 378 and 439 leave 0, 1, 2 and 3 when
    // divided by four.
    for (size_t length = 0; length < saved.size(); length += length < 256 ? 1 : 61)
        lengths.push_back(length);
    // The last 64 lengths are all tried, because a record that is nearly complete has had most of
    // its objects read when it fails. The full length is left out, as it would load. The
    // subtraction needs a record of at least 64 bytes.
    for (size_t length = saved.size() - 64; length < saved.size(); ++length)
        lengths.push_back(length);
    for (size_t length : lengths)
    {
        // The file is told the shorter length, so reading past the cut fails even though the bytes
        // exist in memory.
        Core::MemoryFile in(saved.data(), static_cast<uint32_t>(length));
        hud->Load(in);
        // The same HUD takes all the cuts in turn, so it must be empty again after each failure.
        // The assertions stop at the first bad cut and print its length.
        ASSERT_TRUE(in.HasFailed()) << length;
        ASSERT_TRUE(hud->GetForms().empty()) << length;
        ASSERT_TRUE(hud->GetRegisteredControls().empty()) << length;
        ASSERT_EQ(hud->GetCapturedControl(), nullptr) << length;
        ASSERT_FALSE(hud->IsLoading()) << length;
    }
}

TEST_F(SavedGUITest, ALoadRunsNoListenerAndChangesNoSibling)
{
    // Two checked radio buttons in one parent: one moved there from another group.
    Core::Pointer<GUI::Form> form = AddForm("form", 20, 20, 300, 250);
    Core::Pointer<Control> first = AddChild(*form, "first", 10, 10, 100, 100);
    Core::Pointer<Control> second = AddChild(*form, "second", 150, 10, 100, 100);
    AddRadio(*first, "a", 5, 5)->SetChecked(true);
    AddRadio(*first, "b", 5, 25);
    Core::Pointer<GUI::RadioButton> moved = AddRadio(*second, "moved", 5, 5);
    moved->SetChecked(true);
    // Adding a control that has a parent moves it, and it keeps its check. The first panel now
    // holds two checked radio buttons, a state that SetChecked on its own does not produce within
    // one parent.
    first->AddControl(moved);
    const Bytes saved = Saved(*hud);
    hud->Clear();
    // Lets go of the test's own pointers, so that the old controls do not live on beside the
    // loaded ones.
    form = nullptr;
    first = second = nullptr;
    moved = nullptr;

    Core::MemoryFile in(saved.data(), static_cast<uint32_t>(saved.size()));
    hud->Load(in);
    ASSERT_FALSE(in.HasFailed());
    Control* group = hud->GetForms()[0]->FindControl("first");
    auto radio = [group](const char* name)
    { return dynamic_cast<GUI::RadioButton*>(group->FindControl(name)); };
    // Both must still be checked. A load that went through SetChecked would uncheck the one read
    // earlier when it came to the other.
    EXPECT_TRUE(radio("a")->GetChecked());
    EXPECT_TRUE(radio("moved")->GetChecked());
    // The normal rule is back once the load is over, and it unchecks all the checked siblings, not
    // just the first one found.
    radio("b")->SetChecked(true);
    EXPECT_FALSE(radio("a")->GetChecked());
    EXPECT_FALSE(radio("moved")->GetChecked());
}
} // namespace
