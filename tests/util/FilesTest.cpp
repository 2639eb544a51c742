/*
 * Tests saving, copying, folder creation and the host name on the board's file system. To make a
 * save fail at a chosen step, the program defines write, fsync and rename itself; they ask a
 * countdown of the calling thread whether to fail and otherwise pass the call to the kernel.
 */
#include "util/Files.h"
#include "common/SysErrors.h"
#include "support/BoardTest.h"
#include "util/Paths.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

/// Counts the steps of a save down; the step that reaches 0 fails.
thread_local int t_stepsUntilFailure = -1;

// Compares before it counts down: from 2, two steps pass and the third fails. From -1 the count
// moves away from 0, so nothing fails.
bool StepFails()
{
    errno = EIO;
    return t_stepsUntilFailure-- == 0;
}

} // namespace

// These stand in for the C library's functions throughout this program.
extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    return StepFails() ? -1 : syscall(SYS_write, fd, data, size);
}

extern "C" int fsync(int fd)
{
    return StepFails() ? -1 : static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    // A call of rename() would come straight back here, hence renameat.
    return StepFails() ? -1 : renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

constexpr const char* kPath = "/var/mxr/settings.txt";

class Files : public BoardTest {};

TEST_F(Files, ASaveThatFailsAtAnyStepSaysSoAndLeavesTheOldFileOrTheNew)
{
    // Write, sync, rename, sync of the folder; then no failure.
    const char* const expected[] = {"old", "old", "old", "new", "new"};
    for (int step = 0; step < 5; ++step) {
        PutFile(kPath, "old");
        // Set only after PutFile, whose own writes could use up steps. Step 3 fails after the
        // rename, so the save reports a failure although the new text is in place.
        t_stepsUntilFailure = step;
        const int status = WriteFileAtomically(kPath, "new");
        // After the last round the count stands at 0, and the next write of this thread would
        // fail.
        t_stepsUntilFailure = -1;

        EXPECT_EQ(status, step < 4 ? eERR_FAILED : eSUCCESS) << step;
        EXPECT_EQ(FileText(kPath), expected[step]) << step;
        EXPECT_FALSE(HasFile(std::string(kPath) + ".tmp")) << step;
    }
}

TEST_F(Files, ACopyIsWholeOrNothing)
{
    const std::string large(100'000, 'x');
    PutFile("/tmp/source", large);
    PutFile(kPath, "old");

    EXPECT_EQ(CopyFile("/tmp/missing", kPath), eERR_FAILED);
    // A folder as the source must fail without harm to the target.
    EXPECT_EQ(CopyFile("/tmp", kPath), eERR_FAILED);
    BlockSavesOf(kPath);
    EXPECT_EQ(CopyFile("/tmp/source", kPath), eERR_FAILED);
    EXPECT_EQ(ReadFile(kPath), "old");

    AllowSavesOf(kPath);
    EXPECT_EQ(CopyFile("/tmp/source", kPath), eSUCCESS);
    EXPECT_EQ(ReadFile(kPath), large);
}

TEST_F(Files, MissingFoldersAreCreatedParentsFirst)
{
    DeleteFile("/var");
    VerifyFileSystemPaths();
    for (const char* folder : {"/var/mxr/bin", "/var/mxr/xml", "/var/mxr/log", "/mnt/nand/logo"})
        EXPECT_TRUE(HasFile(folder)) << folder;
}

// The order matters: an empty name is read again, but "Invalid" is kept even once the file is
// back. The name outlives a test, so this needs a process in which nobody has asked for it yet.
TEST_F(Files, TheHostNameIsReadAgainOnlyWhileItIsEmpty)
{
    PutFile("/etc/hostname", "\n");
    EXPECT_EQ(GetHostName(), "");
    DeleteFile("/etc/hostname");
    EXPECT_EQ(GetHostName(), "Invalid");
    PutFile("/etc/hostname", "MXR\n");
    EXPECT_EQ(GetHostName(), "Invalid");
}

} // namespace
