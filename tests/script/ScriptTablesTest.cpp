// The registered script tables against the checked-in word lists of every
// table of the engine (data/ScriptTables.txt).
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"

namespace
{
// One line of the word list: the kind, the table's name, then its words in order. In a property
// table each word has the form name:type.
struct ExpectedTable
{
    std::string kind; // method, static or property
    std::string name;
    std::vector<std::string> words;
};

std::vector<ExpectedTable> ReadExpectedTables()
{
    // A file that cannot be opened yields no lines and so an empty list, which the test of the
    // totals catches.
    std::ifstream file(std::string(SCRIPT_TEST_DATA_DIR) + "/ScriptTables.txt");
    std::vector<ExpectedTable> tables;
    std::string line;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        ExpectedTable table;
        words >> table.kind >> table.name;
        // Reading stops at the end of the line, so a table without words gets an empty list.
        for (std::string word; words >> word;)
            table.words.push_back(word);
        tables.push_back(table);
    }
    return tables;
}

std::vector<std::string> RegisteredWords(const Script::ScriptClass& scriptClass)
{
    std::vector<std::string> words;
    // A null table gives no words, and the entry with a null name ends the walk.
    for (const Script::ScriptMethodEntry* entry = scriptClass.methods; entry && entry->name; ++entry)
        words.push_back(entry->name);
    return words;
}

std::string AccessorKind(Script::PropertyAccessor push)
{
    // The type is told by the address of the push function; a function other than these three
    // counts as "object".
    if (push == &Script::LuaPushFloat)
        return "float";
    if (push == &Script::LuaPushBool)
        return "bool";
    if (push == &Script::LuaPushInteger)
        return "integer";
    return "object";
}

std::vector<std::string> RegisteredProperties(const Script::ScriptClass& scriptClass)
{
    std::vector<std::string> properties;
    for (const Script::ScriptPropertyEntry* entry = scriptClass.properties; entry && entry->name; ++entry)
        properties.push_back(std::string(entry->name) + ":" + AccessorKind(entry->push));
    return properties;
}

TEST(ScriptTablesTest, TheWordListsHoldEveryTableOfTheEngine)
{
    std::map<std::string, std::pair<int, int>> totals; // kind -> tables, entries
    for (const ExpectedTable& table : ReadExpectedTables())
    {
        // A kind met for the first time starts at zero for both numbers.
        ++totals[table.kind].first;
        totals[table.kind].second += static_cast<int>(table.words.size());
    }
    // The pair is the number of tables and the sum of their words, so adding a word means changing
    // the engine's table, the text file and this number.
    EXPECT_EQ(totals["method"], std::make_pair(31, 1263));
    EXPECT_EQ(totals["static"], std::make_pair(24, 207));
    EXPECT_EQ(totals["property"], std::make_pair(7, 18));
}

TEST(ScriptTablesTest, EveryTableHoldsItsWordsInOrder)
{
    for (const ExpectedTable& table : ReadExpectedTables())
    {
        const Script::ScriptClass* registered = Script::FindScriptClass(table.name.c_str());
        // Stops the test here, because the lines below dereference the pointer.
        ASSERT_NE(registered, nullptr) << table.name << " is not registered";
        // The lists are compared element by element, so a changed order fails too. The kinds
        // "method" and "static" both read the methods field.
        if (table.kind == "property")
            EXPECT_EQ(RegisteredProperties(*registered), table.words) << table.name;
        else
            EXPECT_EQ(RegisteredWords(*registered), table.words) << table.name;
    }
}

} // namespace
