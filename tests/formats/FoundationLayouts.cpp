// Strings and the object-graph encoding.
#include "foundation/core/Core_String.h"
#include "tests/formats/LayoutFixture.h"

namespace Layout
{
std::vector<Case> FoundationCases()
{
    std::vector<Case> cases;

    // A string: 32-bit length, then the characters without terminator.
    for (const char* text : {"", "Varnok"})
    {
        Case c;
        c.name = *text ? "String" : "EmptyString";
        c.fixture = [text] { return Fixture().Str(text); };
        c.write = [text](Core::File& file) { Core::WriteCoreString(file, Core::String(text)); };
        c.readBack = [](Core::File& in, Core::File& out)
        {
            Core::String read;
            Core::ReadCoreString(in, read);
            Core::WriteCoreString(out, read);
            return !in.HasFailed();
        };
        cases.push_back(c);
    }

    // One object written twice and a null reference: presence, class name,
    // id and the fields the first time; presence, name and id again; 0.
    {
        Case c;
        c.name = "ObjectGraph";
        c.fixture = [] { return Fixture().Ref("Object", 1).Ref("Object", 1).Null(); };
        c.write = [](Core::File& file)
        {
            Core::Pointer<Core::Object> object(new (__FILE__, __LINE__) Core::Object());
            file.WriteObject(object.Get());
            file.WriteObject(object.Get());
            file.WriteObject(nullptr);
        };
        c.readBack = [](Core::File& in, Core::File& out)
        {
            Core::Pointer<Core::Object> first(in.ReadObject());
            Core::Pointer<Core::Object> second(in.ReadObject());
            Core::Pointer<Core::Object> none(in.ReadObject());
            if (!first || first != second || none)
                return false;
            out.WriteObject(first.Get());
            out.WriteObject(second.Get());
            out.WriteObject(none.Get());
            return true;
        };
        cases.push_back(c);
    }
    return cases;
}
} // namespace Layout
