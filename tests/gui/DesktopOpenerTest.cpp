// Opening the manual and the web site: the opener gets the target as it is, failures are told,
// and no process of ours is left behind.
#include "gui/DesktopOpener.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <fcntl.h>
#include <unistd.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
void pumpFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** The states of this process's children ('Z' for a zombie), from /proc. */
juce::String childStates()
{
    juce::String states;
    const auto self = juce::String ((int) ::getpid());

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "[0-9]*", juce::File::findDirectories))
    {
        // pid (name) state ppid ...: the name may hold blanks, so read after its ')'.
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
        if (fields.size() > 1 && fields[1] == self)
            states << fields[0];
    }

    return states;
}

struct OpenerCase
{
    const char* name;
    juce::StringArray opener;
    bool fails;
};

class OpenerOutcome : public testing::TestWithParam<OpenerCase>
{
};

TEST_P (OpenerOutcome, FailureIsToldOnlyWhenNothingOpenedIt)
{
    DesktopOpener opener;
    opener.setOpeners ({ GetParam().opener });
    int failures = 0;

    opener.open ("/some/manual.pdf", [&] { ++failures; });
    for (int i = 0; i < 50 && failures == 0; ++i)
        pumpFor (20);

    EXPECT_EQ (failures, GetParam().fails ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (Openers, OpenerOutcome,
                          testing::Values (OpenerCase { "Opens", { "/bin/true" }, false }, OpenerCase { "CannotOpen", { "/bin/false" }, true },
                                           OpenerCase { "NoOpenerInstalled", { "no-such-opener-anywhere" }, true },
                                           OpenerCase { "OpenerKilled", { "/bin/sh", "-c", "kill -9 $$" }, true },
                                           OpenerCase { "FoundOnThePath", { "true" }, false }),
                          [] (const testing::TestParamInfo<OpenerCase>& info) { return std::string (info.param.name); });

TEST (DesktopOpener, TheTargetIsOneArgumentThatNoShellSees)
{
    const auto folder = juce::File::createTempFile ("vantiro-opener");
    ASSERT_TRUE (folder.createDirectory());
    const auto name = juce::String ("a b $(touch pwned); 'q\"` x.pdf");

    DesktopOpener opener;
    opener.setOpeners ({ juce::StringArray ("/usr/bin/touch") });
    int failures = 0;
    opener.open (folder.getChildFile (name).getFullPathName(), [&] { ++failures; });

    for (int i = 0; i < 50 && folder.getNumberOfChildFiles (juce::File::findFiles) == 0; ++i)
        pumpFor (20);

    pumpFor (200);
    EXPECT_EQ (failures, 0);
    const auto made = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (made.size(), 1);
    EXPECT_EQ (made[0].getFileName(), name);
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    folder.deleteRecursively();
}

TEST (DesktopOpener, TheOpenerInheritsNoneOfTheHostsDescriptors)
{
    // A descriptor the host opened without close-on-exec, as many do; the opener lists the
    // descriptors it has.
    const auto folder = juce::File::createTempFile ("vantiro-opener-fds");
    ASSERT_TRUE (folder.createDirectory());
    const auto hostFile = folder.getChildFile ("host-file");
    const auto opened = ::open (hostFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE (opened, 0);
    // Far above the few that ls opens for itself, so only an inherited one can have this number.
    const auto hostFd = ::dup2 (opened, 200);
    ::close (opened);
    ASSERT_EQ (hostFd, 200);
    ASSERT_EQ (::fcntl (hostFd, F_GETFD) & FD_CLOEXEC, 0);

    const auto listing = folder.getChildFile ("listing");
    DesktopOpener opener;
    opener.setOpeners ({ juce::StringArray ("/bin/sh", "-c", "ls /proc/self/fd > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"", "sh") });
    int failures = 0;
    opener.open (listing.getFullPathName(), [&] { ++failures; });

    for (int i = 0; i < 100 && ! listing.existsAsFile(); ++i)
        pumpFor (20);

    ::close (hostFd);
    ASSERT_TRUE (listing.existsAsFile());
    EXPECT_EQ (failures, 0);

    // The shell's own three, and the one ls opens to read the folder: nothing of the host's.
    const auto descriptors = juce::StringArray::fromTokens (listing.loadFileAsString(), "\n", "");
    EXPECT_FALSE (descriptors.contains (juce::String (hostFd))) << descriptors.joinIntoString (" ");
    folder.deleteRecursively();
}

TEST (DesktopOpener, LeavesNoChildProcessBehindWhileOrAfterItRuns)
{
    ASSERT_EQ (childStates(), "") << "a clean start";

    {
        DesktopOpener opener;
        opener.setOpeners ({ juce::StringArray ("/bin/sleep") });

        for (int i = 0; i < 3; ++i)
            opener.open ("0.3", [] {});

        // The opener runs detached: not even a running child of ours, let alone a zombie.
        EXPECT_EQ (childStates(), "");
        pumpFor (600);
        EXPECT_EQ (childStates(), "");

        // Closing the editor while an opener still runs leaves nothing behind either.
        opener.open ("0.3", [] {});
    }

    pumpFor (600);
    EXPECT_EQ (childStates(), "");
}
} // namespace
