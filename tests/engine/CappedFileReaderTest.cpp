/*
 * Checks io::readCapped, which reads a file or an open descriptor up to a byte cap. It returns the
 * bytes, an ok() flag and a problem text. A table of cases covers sizes at and over the cap,
 * missing paths, folders, devices and FIFOs, in both kinds of access. regularOnly refuses anything
 * that is not a regular file, and anyReadable reads devices and FIFOs too. A second test reads a
 * pipe whose writer is slow. It then checks that a read on a silent, non-blocking pipe gives up
 * within the given wait instead of hanging.
 */
#include "engine/storage/CappedFileReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace io = vantiro::io;

namespace
{
struct CappedFileReaderTest : ::testing::Test
{
    // TemporaryFile supplies a unique path in the temp directory. SetUp makes a folder there, and
    // TearDown removes it with everything inside.
    juce::TemporaryFile folderHolder { juce::String(), juce::File::tempDirectory };
    juce::File folder = folderHolder.getFile();

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File fileWith (const char* name, size_t bytes)
    {
        auto file = folder.getChildFile (name);
        // The MemoryBlock is zero-filled, so the file contains exactly the given number of zero
        // bytes.
        file.replaceWithData (juce::MemoryBlock (bytes, true).getData(), bytes);
        return file;
    }

    juce::File fifo (const char* name)
    {
        auto file = folder.getChildFile (name);
        // Creates a named pipe that only the owner can read and write. The test fails if it cannot
        // be made.
        EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        return file;
    }
};
} // namespace

TEST_F (CappedFileReaderTest, ReadsWhatFitsAndRefusesTheRest)
{
    constexpr size_t cap = 4096;

    struct Row
    {
        const char* name;
        juce::File file;
        io::FileKinds kinds;
        bool ok;
        size_t bytes;
        const char* problem;
    };

    const Row table[] = {
        { "small file", fileWith ("small", 10), io::FileKinds::regularOnly, true, 10, "" },
        { "exactly the cap", fileWith ("exact", cap), io::FileKinds::regularOnly, true, cap, "" },
        { "one byte over", fileWith ("over", cap + 1), io::FileKinds::regularOnly, false, 0, "larger than 4 KiB" },
        { "missing", folder.getChildFile ("missing"), io::FileKinds::anyReadable, false, 0, "does not exist" },
        { "folder", folder, io::FileKinds::anyReadable, false, 0, "folder" },
        { "device where a file is wanted", juce::File ("/dev/null"), io::FileKinds::regularOnly, false, 0, "not a regular file" },
        { "endless device", juce::File ("/dev/zero"), io::FileKinds::anyReadable, false, 0, "larger than 4 KiB" },
        { "empty device", juce::File ("/dev/null"), io::FileKinds::anyReadable, true, 0, "" },
        { "FIFO where a file is wanted", fifo ("fifo1"), io::FileKinds::regularOnly, false, 0, "not a regular file" },
        { "FIFO nobody writes to", fifo ("fifo2"), io::FileKinds::anyReadable, true, 0, "" },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        const auto read = io::readCapped (row.file, cap, row.kinds);
        // On a mismatch, the reader's own problem text is printed, to show why it failed or
        // succeeded.
        EXPECT_EQ (read.ok(), row.ok) << read.problem;
        EXPECT_EQ (read.bytes.getSize(), row.bytes);
        EXPECT_TRUE (read.problem.contains (row.problem)) << read.problem;
    }
}

TEST_F (CappedFileReaderTest, ReadsAPipeWhoseWriterIsSlowAndGivesUpOnASilentOne)
{
    int ends[2];
    ASSERT_EQ (::pipe (ends), 0);

    // The writer sends 4 bytes five times, 20 ms apart, then closes its end. That close is the
    // only end-of-file the reader sees.
    std::thread writer (
        [&]
        {
            for (int i = 0; i < 5; ++i)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
                EXPECT_EQ (::write (ends[1], "abcd", 4), 4);
            }

            ::close (ends[1]);
        });

    const auto slow = io::readCapped (ends[0], 1024, io::FileKinds::anyReadable);
    // The writer is joined before the read end is closed, so that none of its writes lands on a
    // closed pipe.
    writer.join();
    ::close (ends[0]);
    EXPECT_TRUE (slow.ok()) << slow.problem;
    EXPECT_EQ (slow.bytes.toString(), "abcdabcdabcdabcdabcd");

    ASSERT_EQ (::pipe (ends), 0);
    ::fcntl (ends[0], F_SETFL, O_NONBLOCK);
    // The fourth argument, 50, bounds the wait for more data. Without it, the silent pipe would
    // keep the reader waiting.
    const auto silent = io::readCapped (ends[0], 1024, io::FileKinds::anyReadable, 50);
    ::close (ends[0]);
    ::close (ends[1]);
    EXPECT_FALSE (silent.ok());
    EXPECT_TRUE (silent.problem.contains ("nothing more arrived")) << silent.problem;
}
