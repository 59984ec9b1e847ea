#include "engine/storage/UserSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace settings = vantiro::settings;

namespace
{
struct UserSettingsTest : ::testing::Test
{
    juce::TemporaryFile folderHolder { juce::String(), juce::File::tempDirectory };
    juce::File folder = folderHolder.getFile();
    juce::File file = folder.getChildFile ("Dravon").getChildFile ("VantiroQM5217").getChildFile ("settings.txt");

    void TearDown() override { folder.deleteRecursively(); }

    void write (const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }
};
} // namespace

TEST_F (UserSettingsTest, RoundTripsEveryZoomAndCreatesTheFolder)
{
    EXPECT_EQ (settings::load (file).zoomPercent, settings::defaultZoom) << "no file yet";

    for (const auto zoom : settings::zoomChoices)
    {
        EXPECT_EQ (settings::save (file, { zoom }), juce::String());
        EXPECT_EQ (settings::load (file).zoomPercent, zoom);
    }

    // Written whole, through a temporary file that does not stay behind.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0);
}

// Whatever the file holds, reading it gives sensible settings: what is damaged is left at its
// default, what is intact is kept.
TEST (UserSettingsParse, TakesOnlyWellFormedKnownValues)
{
    struct Case
    {
        std::string_view text;
        int zoom;
    };

    using namespace std::string_view_literals;
    const Case cases[] {
        { "zoom=150\n", 150 },
        { "  zoom = 200  \r\n", 200 },
        { "# a comment\n\nzoom=125", 125 },
        { "zoom=150\nzoom=bad\n", 150 },
        { "zoom=175\n", 100 },            // not one of the choices
        { "zoom=-150\n", 100 },           // no sign
        { "zoom=150%\n", 100 },           // nothing after the number
        { "zoom=0150\n", 150 },           // leading zeros are still the number
        { "zoom=99999999999999\n", 100 }, // too long for any choice, and no overflow
        { "zoom\n=150\n", 100 },          // name and value on one line
        { "Zoom=150\n", 100 },            // names are exact
        { "colour=red\nzoom=200\n", 200 },
        { "", 100 },
        { "\0\0\xff\xfe zoom=150"sv, 100 },
        { "zoom=150\0"sv, 100 },
        { "\xc3\x28\nzoom=125\n", 125 }, // broken UTF-8 on another line does no harm
    };

    for (const auto& c : cases)
        EXPECT_EQ (settings::parse (c.text).zoomPercent, c.zoom) << juce::String (c.text.data(), c.text.size()).quoted();
}

TEST (UserSettingsParse, FormatReadsBack)
{
    for (const auto zoom : settings::zoomChoices)
    {
        const auto text = settings::format ({ zoom });
        EXPECT_EQ (settings::parse (text.toStdString()).zoomPercent, zoom);
    }
}

TEST_F (UserSettingsTest, AFileThatIsTooLargeOrNoRegularFileGivesTheDefaults)
{
    // Far larger than any settings file: not read at all, even though it starts well.
    write ("zoom=200\n" + juce::String::repeatedString ("#", static_cast<int> (settings::maximumFileSize)));
    EXPECT_EQ (settings::load (file).zoomPercent, settings::defaultZoom);

    // A folder, or a FIFO nobody writes to, in the file's place: nothing hangs, nothing is read.
    file.deleteFile();
    ASSERT_TRUE (file.createDirectory());
    EXPECT_EQ (settings::load (file).zoomPercent, settings::defaultZoom);
    file.deleteRecursively();
    ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (settings::load (file).zoomPercent, settings::defaultZoom);
}

TEST_F (UserSettingsTest, AFailedWriteLeavesTheOldFile)
{
    ASSERT_EQ (settings::save (file, { 150 }), juce::String());

    // A read-only settings file is refused rather than replaced, and says why.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);
    EXPECT_NE (settings::save (file, { 200 }), juce::String());
    EXPECT_EQ (settings::load (file).zoomPercent, 150);

    // A folder that cannot be made: the problem comes back, nothing throws or crashes.
    const auto blocked = folder.getChildFile ("plain-file");
    ASSERT_TRUE (blocked.replaceWithText ("x"));
    EXPECT_NE (settings::save (blocked.getChildFile ("sub").getChildFile ("settings.txt"), { 200 }), juce::String());
}

TEST (UserSettingsLocation, FollowsXdgConfigHomeOrFallsBackToDotConfig)
{
    const auto previous = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto restore = [&]
    {
        if (previous.isEmpty())
            ::unsetenv ("XDG_CONFIG_HOME");
        else
            ::setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1);
    };

    ::setenv ("XDG_CONFIG_HOME", "/tmp/some-config", 1);
    EXPECT_EQ (settings::defaultFile().getFullPathName(), "/tmp/some-config/Dravon/VantiroQM5217/settings.txt");

    // A relative or empty value is to be ignored, as the XDG base directories say.
    for (const auto* ignored : { "relative/config", "" })
    {
        ::setenv ("XDG_CONFIG_HOME", ignored, 1);
        EXPECT_EQ (settings::defaultFile(),
                   juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Dravon/VantiroQM5217/settings.txt"))
            << ignored;
    }

    restore();
}
