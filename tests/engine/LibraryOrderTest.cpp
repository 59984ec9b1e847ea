// The one order every preset listing follows: by name, case aside, numbers as numbers.
#include "engine/storage/LibraryScanner.h"

#include <gtest/gtest.h>

namespace presets = vantiro::presets;

namespace
{
struct NamePair
{
    const char* first;
    const char* second;
};

// Each pair must compare below zero one way and above zero the other way.
class NameOrder : public testing::TestWithParam<NamePair>
{
};

TEST_P (NameOrder, FirstComesBeforeSecond)
{
    const auto [first, second] = GetParam();
    EXPECT_LT (presets::compareNames (first, second), 0) << first << " before " << second;
    EXPECT_GT (presets::compareNames (second, first), 0) << "and the other way round";
}

// The pairs cover numbers compared by value (2 before 10, 9 before 10 even with an extension),
// case ignored between different letters (apple before Banana), a prefix before its longer name
// (Deep before deeper), and a fixed order for names that differ only in case.
INSTANTIATE_TEST_SUITE_P (Names, NameOrder,
                          testing::Values (NamePair { "Chop 2", "Chop 10" }, NamePair { "chop 2", "Chop 10" }, NamePair { "Chop 9.dqmp", "Chop 10.dqmp" },
                                           NamePair { "apple", "Banana" }, NamePair { "Apple", "banana" }, NamePair { "Deep", "deeper" },
                                           NamePair { "2 Slow", "10 Fast" }, NamePair { "A1", "a2" },
                                           // Case-only twins still get one fixed order.
                                           NamePair { "Deep", "deep" }));

TEST (NameOrder, ANameEqualsOnlyItself) { EXPECT_EQ (presets::compareNames ("Chop 2", "Chop 2"), 0); }

/** A scratch preset folder whose entries are created in an order unlike the sorted one. */
class LibraryOrder : public testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile ("vantiro-order");
        ASSERT_TRUE (root.createDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    void add (const juce::String& relative)
    {
        const auto file = root.getChildFile (relative);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("<dravonPatch/>"));
    }

    static juce::StringArray folderNames (const presets::LibraryFolder& folder)
    {
        juce::StringArray names;
        for (const auto& subfolder : folder.subfolders)
            names.add (subfolder.name);
        return names;
    }

    juce::File root;
};

TEST_F (LibraryOrder, SubFoldersFirstThenFilesEachSortedByName)
{
    // The entries are made out of order and mix case and numbers, so order on disk cannot pass for
    // sorted order.
    for (const auto* name : { "chop 10.dqmp", "Chop 2.dqmp", "b/Zed.dqmp", "B 10/x.dqmp", "a/Y 10.dqmp", "a/y 9.dqmp", "B 9/x.dqmp", "Alpha.dqmp" })
        add (name);

    const auto library = presets::scanLibrary (root);
    juce::StringArray items;
    for (const auto& item : library.items)
        items.add (item.file.getRelativePathFrom (root).replaceCharacter (juce::File::getSeparatorChar(), '/'));

    // b comes before 'B 9' because, case aside, it is a prefix of it; 'B 9' comes before 'B 10'
    // because the numbers compare as numbers.
    EXPECT_EQ (folderNames (library.root), juce::StringArray ({ "a", "b", "B 9", "B 10" }));
    EXPECT_EQ (items,
               juce::StringArray ({ "a/y 9.dqmp", "a/Y 10.dqmp", "b/Zed.dqmp", "B 9/x.dqmp", "B 10/x.dqmp", "Alpha.dqmp", "Chop 2.dqmp", "chop 10.dqmp" }));
    // Ids count from 1 in items order: the root's three files come after the five presets in
    // subfolders, so they are items 6 to 8.
    EXPECT_EQ (library.root.itemIds, (std::vector<int> { 6, 7, 8 })) << "previous/next follow the menu";
}
} // namespace
