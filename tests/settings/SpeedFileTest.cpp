// SPDX-License-Identifier: MIT
#include "FileError.h"
#include "SpeedFile.h"
#include "SpeedSteps.h"

#include "../FifoGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace suminosuke;

// Every call that sets the process's umask, counted. The umask is shared by
// all threads, so a save that changed it even for a moment would give the
// wrong mode to files that Qt's or the sound server's threads create then.
std::atomic<int> UmaskCalls{0};

// Defined in the test program, this takes the place of the C library's function for calls bound at
// load time, counts the call and passes it on. The tests' own calls are counted as well, so a test
// resets the counter after setting its mask.
extern "C" mode_t umask(mode_t mask) __THROW
{
    // RTLD_NEXT looks up the name in the libraries after this program. An ordinary lookup could
    // find this very function, which would then call itself without end. The address is looked up
    // once and kept.
    static const auto real = reinterpret_cast<mode_t (*)(mode_t)>(::dlsym(RTLD_NEXT, "umask"));
    ++UmaskCalls;
    return real(mask);
}

// While set, the file system refuses unnamed temporary files (O_TMPFILE), as
// some do, so that saving takes its named fallback.
std::atomic<bool> RefuseUnnamedFiles{false};

// Stands in for the C library's openat in the same way. It changes the outcome only for unnamed
// files while RefuseUnnamedFiles is set; every other call goes through with its arguments as they
// came.
extern "C" int openat(int folder, const char* name, int flags, ...)
{
    static const auto real = reinterpret_cast<int (*)(int, const char*, int, ...)>(::dlsym(RTLD_NEXT, "openat"));
    mode_t mode = 0;
    // The caller passes a mode only when a file may be created, and reading an argument that was
    // not passed is undefined. O_TMPFILE is made of several bits, one of them shared with
    // O_DIRECTORY, so all of them must be compared: a plain test for nonzero would also match the
    // opening of a folder.
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    // EOPNOTSUPP is the error a file system without unnamed files gives, so the caller sees the
    // same failure as on a real one.
    if (RefuseUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // Passing a mode of 0 does no harm when no file is created, because openat then ignores it.
    return real(folder, name, flags, mode);
}

namespace {

// Holds level 5 in the form a save writes. Tests that compare against it save another level, such
// as 12 or 9, so that an untouched file can be told from a replaced one.
const std::string OldContent = " 5 \r\n";

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened gives an empty string, not an error, so a comparison with the
// expected bytes shows the loss.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Folder entries come in no fixed order, so the names are sorted to be compared with whole lists.
// Hidden names are included, which is how a forgotten temporary file shows up.
std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Shows bytes as pairs of digits, so that line ends and control bytes can be read in a failure
// message: a carriage return, 13, gives "0D".
std::string Hex(const std::string& bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string hex;
    // The bytes are taken as unsigned, because a negative char such as 0xFF would index before the
    // start of the digits.
    for (unsigned char byte : bytes) {
        if (!hex.empty())
            hex += ' ';
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// Googletest builds the test's name from this, so names within a suite must be unique and hold
// only letters, digits and underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& test)
{
    return test.param.name;
}

// A fresh folder that is the working directory for one test.
class SpeedFileTest : public ::testing::Test {
protected:
    // Load and save use the bare file name by default, so each test gets its own folder as the
    // working directory. mkdtemp writes the final name over the X's in place, which is why the
    // pattern is a string that can be changed.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "speed-file-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }

    // Leaves the folder before deleting it. Some tests take away write permission, and a folder
    // without it would keep its entries, so the owner's rights are added back first. Errors are
    // ignored, as a failed cleanup says nothing about the code under test.
    void TearDown() override
    {
        fs::current_path(previous_);
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    const fs::path& folder() const { return folder_; }
    // The full path of the file that the code under test reaches by its bare name, so it stays
    // right even if the working directory changes.
    fs::path speedFile() const { return folder_ / SpeedFileName; }

private:
    fs::path folder_;
    fs::path previous_;
};

struct ReadCase {
    const char* name;
    std::string bytes;
    std::optional<std::int16_t> level; // empty: the load fails
    std::string message;               // the error's whole text
};

// Googletest calls this for the parameter in its output; without it the struct would be printed as
// raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class SpeedFileReadTest : public SpeedFileTest, public ::testing::WithParamInterface<ReadCase> {};

// The level starts at 0, which counts as not loaded, so that the file is really read. A case with
// a level expects exactly that number; a case without one expects a FileError with the exact text
// and a level still at 0.
TEST_P(SpeedFileReadTest, TakesTheFirstNumberOrFailsNamingTheProblem)
{
    const ReadCase& c = GetParam();
    WriteBytes(speedFile(), c.bytes);
    std::int16_t level = 0;
    if (c.level) {
        LoadSpeedLevel(level);
        EXPECT_EQ(level, *c.level);
        return;
    }
    try {
        LoadSpeedLevel(level);
        FAIL() << "loaded " << level << " from " << Hex(c.bytes);
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(level, 0) << "a failed load leaves the level not loaded";
}

const std::string WrongFirstLine = "「speed.dat」の1行目が正しくありません：";

INSTANTIATE_TEST_SUITE_P(
    Contents, SpeedFileReadTest,
    ::testing::Values(
        ReadCase{"AsWritten", " 7 \r\n", 7, ""},
        ReadCase{"Negative", "-1", -1, ""},
        ReadCase{"Zero", "0", 0, ""},
        ReadCase{"NoFinalLineEnd", " 12 ", 12, ""},
        ReadCase{"EndOfFileEndsTheNumber", "12", 12, ""},
        ReadCase{"LeadingLineEnds", "\r\n\n\r\n  9\r\n", 9, ""},
        ReadCase{"CommaEndsTheNumber", "3,4", 3, ""},
        ReadCase{"RestIgnored", " 6 xyz\r\n-2\r\n", 6, ""},
        ReadCase{"PlusSign", "+4", 4, ""},
        ReadCase{"Largest", "32767", 32767, ""},
        ReadCase{"Smallest", "-32768", -32768, ""},
        ReadCase{"NotANumber", "abc\r\n", std::nullopt, WrongFirstLine + "整数のはずのところに「abc」があります。"},
        ReadCase{"NotANumberOnThirdLine", "\r\n\nfast", std::nullopt,
                 "「speed.dat」の3行目が正しくありません：整数のはずのところに「fast」があります。"},
        ReadCase{"DigitsThenLetters", " 5x ", std::nullopt, WrongFirstLine + "整数のはずのところに「5x」があります。"},
        ReadCase{"Fraction", "2.5", std::nullopt, WrongFirstLine + "整数のはずのところに「2.5」があります。"},
        ReadCase{"SignOnly", "- 5", std::nullopt, WrongFirstLine + "整数のはずのところに「-」があります。"},
        ReadCase{"LeadingComma", ",5", std::nullopt, WrongFirstLine + "整数のはずのところに「,」があります。"},
        ReadCase{"TooLarge", "40000", std::nullopt, WrongFirstLine + "「40000」は-32768から32767までの範囲をこえています。"},
        ReadCase{"TooSmall", "-32769", std::nullopt, WrongFirstLine + "「-32769」は-32768から32767までの範囲をこえています。"},
        ReadCase{"FarTooLarge", "99999999999999999999", std::nullopt,
                 WrongFirstLine + "「99999999999999999999」は-32768から32767までの範囲をこえています。"},
        ReadCase{"LongGarbageIsCut", std::string(100, 'z'), std::nullopt,
                 WrongFirstLine + "整数のはずのところに「" + std::string(24, 'z') + "…」があります。"},
        ReadCase{"ControlBytesShown", std::string("\x01\x7f", 2), std::nullopt,
                 WrongFirstLine + "整数のはずのところに「??」があります。"},
        ReadCase{"NulAndBytesThatAreNotUtf8Shown", std::string("\xFF\xFE" "5\0" "\xE6\xBC", 6), std::nullopt,
                 WrongFirstLine + "整数のはずのところに「??5???」があります。"},
        ReadCase{"NumberEndingAtTheSizeBound", std::string(MaxSpeedFileBytes - 3, '\n') + "12 ", 12, ""},
        ReadCase{"NumberEndingBeyondTheSizeBound", std::string(MaxSpeedFileBytes, '\n') + "12 ", std::nullopt,
                 "「speed.dat」は大きすぎて読めません（4 KB まで）。"},
        ReadCase{"LongRestAfterTheNumber", " 6 " + std::string(3 * MaxSpeedFileBytes, 'x'), 6, ""},
        ReadCase{"Empty", "", std::nullopt, "「speed.dat」が空です。"},
        ReadCase{"OnlyBlanks", "  \r\n \r\n", std::nullopt, "「speed.dat」に数が書かれていません。"}),
    CaseName<ReadCase>);

TEST_F(SpeedFileTest, MissingFileFailsAndLeavesTheLevelNotLoaded)
{
    std::int16_t level = 0;
    try {
        LoadSpeedLevel(level);
        FAIL() << "loaded without a file";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "「speed.dat」が見つかりません。");
    }
    EXPECT_EQ(level, 0);
}

TEST_F(SpeedFileTest, ReadsOnlyWhileTheLevelIsNotLoaded)
{
    std::int16_t level = 3;
    LoadSpeedLevel(level); // no file: a loaded level does not touch the disk
    EXPECT_EQ(level, 3);

    // A stored 0 loads without an error but looks the same as no level at all, so the next call
    // reads the file again and finds the 8.
    WriteBytes(speedFile(), " 0 \r\n");
    level = 0;
    LoadSpeedLevel(level);
    EXPECT_EQ(level, 0);
    WriteBytes(speedFile(), " 8 \r\n");
    LoadSpeedLevel(level); // 0 still counts as not loaded
    EXPECT_EQ(level, 8);
}

TEST_F(SpeedFileTest, FolderInPlaceOfTheFileCannotBeRead)
{
    fs::create_directory(speedFile());
    std::int16_t level = 0;
    EXPECT_THROW(LoadSpeedLevel(level), FileError);
    EXPECT_EQ(level, 0);
}

// What may stand in a user's folder in place of the file: each is refused at
// once with the reason, and none makes the load wait or fill the memory.
TEST_F(SpeedFileTest, OtherThingsInPlaceOfTheFileAreRefusedAtOnce)
{
    // Shared by the cases that are neither a regular file nor a folder. A link is judged by what
    // it leads to, so the one to /dev/zero gets this text, while a dangling one counts as a
    // missing file.
    const std::string special = "「speed.dat」を読めません：ふつうのファイルではありません。";
    const struct {
        const char* name;
        std::function<void()> make;
        std::string message;
    } cases[] = {
        {"folder", [] { fs::create_directory(SpeedFileName); },
         "「speed.dat」を読めません：ファイルではなくフォルダになっています。"},
        {"FIFO", [] { ASSERT_EQ(::mkfifo(SpeedFileName, 0600), 0); }, special},
        {"link to /dev/zero", [] { fs::create_symlink("/dev/zero", SpeedFileName); }, special},
        {"dangling link", [] { fs::create_symlink("gone.dat", SpeedFileName); }, "「speed.dat」が見つかりません。"},
        {"sparse file of zeros",
         [] {
             // The unnamed stream creates an empty file and closes it at once. Resizing then
             // stretches it to 64 MiB without writing data, so the case costs hardly any disk
             // space.
             std::ofstream{SpeedFileName};
             fs::resize_file(SpeedFileName, 64 << 20);
         },
         "「speed.dat」は大きすぎて読めません（4 KB まで）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        std::int16_t level = 0;
        // Opening a FIFO for reading normally blocks until someone opens it for writing, which
        // would hang the whole test run. The load therefore runs under a guard, and the lambda
        // deals with the FileError itself.
        const bool returned = suminosuke::test::ReturnsWithoutWaitingOn(SpeedFileName, [&] {
            try {
                LoadSpeedLevel(level);
                ADD_FAILURE() << "loaded " << level;
            } catch (const FileError& error) {
                EXPECT_EQ(std::string(error.what()), c.message);
            }
        });
        EXPECT_TRUE(returned) << "the load waited for a writer";
        EXPECT_EQ(level, 0);
        // Frees the name for the next case. For a link this removes only the link, not its target.
        fs::remove_all(SpeedFileName);
    }
}

struct WriteCase {
    std::int16_t level;
    std::string hex;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << "level " << c.level; }

class SpeedFileWriteTest : public SpeedFileTest, public ::testing::WithParamInterface<WriteCase> {};

// The old content is longer than any new one, so bytes left over from writing into it in place
// would show in the comparison.
TEST_P(SpeedFileWriteTest, WritesSignPositionDigitsSpaceAndCrLf)
{
    const WriteCase& c = GetParam();
    WriteBytes(speedFile(), "a much longer old content\r\n\r\n");
    SaveSpeedLevel(c.level);
    EXPECT_EQ(Hex(ReadBytes(speedFile())), c.hex);
    EXPECT_EQ(NamesIn(folder()), std::vector<std::string>{SpeedFileName}) << "no temporary file is left";

    std::int16_t readBack = 0;
    // Level 0 cannot be checked by reading back, since the variable would hold 0 whether or not
    // the load worked.
    if (c.level != 0) {
        LoadSpeedLevel(readBack);
        EXPECT_EQ(readBack, c.level);
    }
}

// The first byte is the sign's position: a space (20) for 12, 5 and 0, a minus (2D) for -3. Then
// come the digits, a space (20) and the line end (0D 0A). -32768 is the longest case, with five
// digits.
INSTANTIATE_TEST_SUITE_P(Levels, SpeedFileWriteTest,
                         ::testing::Values(WriteCase{12, "20 31 32 20 0D 0A"}, WriteCase{5, "20 35 20 0D 0A"},
                                           WriteCase{-3, "2D 33 20 0D 0A"}, WriteCase{0, "20 30 20 0D 0A"},
                                           WriteCase{-32768, "2D 33 32 37 36 38 20 0D 0A"}));

TEST_F(SpeedFileTest, SaveCreatesAMissingFileReadableByAllWhateverTheUmask)
{
    // The masks are octal, but the trace below prints them in decimal, so 022 appears as 18 and
    // 077 as 63.
    for (const mode_t mask : {000, 002, 022, 027, 077}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        // This call goes through the counting function too. The counter is therefore cleared after
        // it and read before the old mask is put back, which leaves only the calls made by the two
        // saves.
        const mode_t previous = ::umask(mask);
        UmaskCalls = 0;
        SaveSpeedLevel(7);
        SaveSpeedLevel(8); // replacing it
        const int calls = UmaskCalls;
        ::umask(previous);
        EXPECT_EQ(calls, 0) << "the umask is shared by all threads and must stay alone";
        EXPECT_EQ(ReadBytes(speedFile()), " 8 \r\n");
        // The mode given at creation is cut by the umask: under 077, 0644 would become 0600. The
        // result must be 0644 under every mask, both for a new file and for one that was replaced.
        EXPECT_EQ(fs::status(speedFile()).permissions(), fs::perms(0644));
        // The next mask must again start with a missing file, or its first save would take over
        // the mode of this one.
        fs::remove(speedFile());
    }
}

TEST_F(SpeedFileTest, SaveKeepsTheOldFilesPermissions)
{
    WriteBytes(speedFile(), OldContent);
    // Differs from the 0644 of a newly created file, so a save that forgot the old mode would be
    // noticed.
    fs::permissions(speedFile(), fs::perms(0600));
    SaveSpeedLevel(9);
    EXPECT_EQ(ReadBytes(speedFile()), " 9 \r\n");
    EXPECT_EQ(fs::status(speedFile()).permissions(), fs::perms(0600));
}

TEST_F(SpeedFileTest, SaveThroughALinkReplacesTheLinkedFile)
{
    fs::create_directory(folder() / "settings");
    WriteBytes(folder() / "settings" / "level", OldContent);
    // The target is relative and is resolved from the folder that holds the link. The save must
    // follow it there, leave the link itself a link and leave no temporary file beside the real
    // one.
    fs::create_symlink("settings/level", speedFile());
    SaveSpeedLevel(11);
    EXPECT_TRUE(fs::is_symlink(speedFile()));
    EXPECT_EQ(ReadBytes(folder() / "settings" / "level"), " 11 \r\n");
    EXPECT_EQ(NamesIn(folder() / "settings"), std::vector<std::string>{"level"});
}

// Declared ahead because the next test needs it before its definition further down.
std::string TrySave(std::int16_t level);

// What may take the file's place after it was loaded, or stand at the end
// of its link: a save replaces none of them and says why.
TEST_F(SpeedFileTest, SaveReplacesNothingButARegularFile)
{
    const bool root = ::geteuid() == 0;
    const std::string special = "「speed.dat」に書きこめません：ふつうのファイルではありません。";
    const struct {
        const char* name;
        std::function<void()> make;
        // Checked with lstat, so for the dangling link it is the link itself, and for the other
        // links the thing at the end of the chain.
        const char* replaced; // what must stay as it is
        std::string message;
    } cases[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo(SpeedFileName, 0600), 0); }, SpeedFileName, special},
        {"link to a FIFO",
         [] {
             ASSERT_EQ(::mkfifo("pipe", 0600), 0);
             fs::create_symlink("pipe", SpeedFileName);
         },
         "pipe", special},
        // A device of its own as root, who could replace the system's; for
        // anyone else the system's null device, which they cannot replace.
        {"link to a character device",
         [root] {
             if (root) {
                 ASSERT_EQ(::mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
             }
             fs::create_symlink(root ? "null" : "/dev/null", SpeedFileName);
         },
         root ? "null" : "/dev/null", special},
        {"link through a link to a FIFO",
         [] {
             ASSERT_EQ(::mkfifo("pipe", 0600), 0);
             fs::create_symlink("pipe", "hop");
             fs::create_symlink("hop", SpeedFileName);
         },
         "pipe", special},
        {"link to a folder", [] { fs::create_directory("folder"), fs::create_symlink("folder", SpeedFileName); },
         "folder", "「speed.dat」に書きこめません：ファイルではなくフォルダになっています。"},
        {"dangling link", [] { fs::create_symlink("gone.dat", SpeedFileName); }, SpeedFileName, special},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // A replacement by rename would put a new inode under the same name, so equal inode
        // numbers before and after show that the thing itself is still there. The mode also holds
        // the file type.
        struct stat before {};
        ASSERT_EQ(::lstat(c.replaced, &before), 0);
        const std::vector<std::string> names = NamesIn(folder());
        EXPECT_EQ(TrySave(12), "error: " + c.message);
        struct stat after {};
        ASSERT_EQ(::lstat(c.replaced, &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.replaced << " was replaced";
        EXPECT_EQ(after.st_mode, before.st_mode) << c.replaced << " changed";
        EXPECT_EQ(NamesIn(folder()), names) << "nothing is left beside it";
        // Empties the folder for the next case, which may use the same names again, such as
        // "pipe".
        for (const std::string& name : NamesIn(folder()))
            fs::remove_all(folder() / name);
    }
}

// Temporary files of earlier saves that were killed: the next save removes
// those of its own name that are old enough, and nothing else.
TEST_F(SpeedFileTest, SaveRemovesLeftoversOfKilledSaves)
{
    // Sets access and modification time one hour back. Links are not followed, since otherwise
    // ageing ".speed.dat.linked" would change the time of the speed file it points to.
    const auto age = [](const char* name) {
        const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name, old, AT_SYMLINK_NOFOLLOW), 0) << name;
    };
    WriteBytes(speedFile(), OldContent);
    // A leftover's name is ".speed.dat." and six characters. "toolong" has seven, "12345" five,
    // and two names begin differently. "recent" fits but keeps its fresh time. The folder and the
    // link made below fit and are old, but are not regular files.
    for (const char* name : {".speed.dat.a1B2c3", ".speed.dat.ZZZZZZ", ".speed.dat.recent", ".speed.dat.toolong",
                             ".speed.dat.12345", ".other.dat.abcdef", "speed.dat.abcdef"})
        WriteBytes(name, "x");
    for (const char* name : {".speed.dat.a1B2c3", ".speed.dat.ZZZZZZ", ".speed.dat.toolong", ".speed.dat.12345",
                             ".other.dat.abcdef", "speed.dat.abcdef"})
        age(name);
    fs::create_directory(".speed.dat.folder");
    age(".speed.dat.folder");
    fs::create_symlink(speedFile(), ".speed.dat.linked");
    age(".speed.dat.linked");

    SaveSpeedLevel(9);
    EXPECT_EQ(ReadBytes(speedFile()), " 9 \r\n");
    // Just the two old regular files with a fitting name, a1B2c3 and ZZZZZZ, are gone.
    EXPECT_EQ(NamesIn(folder()),
              (std::vector<std::string>{".other.dat.abcdef", ".speed.dat.12345", ".speed.dat.folder", ".speed.dat.linked",
                                        ".speed.dat.recent", ".speed.dat.toolong", "speed.dat", "speed.dat.abcdef"}));
}

// Saves killed at random moments, many times over, with and without unnamed
// temporary files: the speed file is always whole, a killed save leaves
// (almost) nothing behind where unnamed files are there, and the next save
// removes what is left once it is old. How many kills land in the moment
// between link and rename depends on the machine's load, so the unnamed
// files' leftovers are measured against the named ones' of the same run.
TEST_F(SpeedFileTest, SavesKilledMidwayLeaveAWholeFileAndNoLeftovers)
{
    constexpr int Kills = 200;
    // Indexed by the bool of the loop: [true] counts leftovers with unnamed files, [false] those
    // with named ones.
    std::size_t leftoversOf[2] = {0, 0};
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary files" : "named temporary files");
        // Set before the fork, so that each child inherits it with its copy of the memory.
        RefuseUnnamedFiles = !unnamed;
        WriteBytes(speedFile(), OldContent);
        for (int kill = 0; kill < Kills; ++kill) {
            // The child saves without pause until it is killed. The delay before the kill varies
            // from 200 to 3199 microseconds: round 0 waits 200, round 1 waits 200 + 7919 % 3000 =
            // 2119. Waiting for the child afterwards makes sure that it is gone before the next
            // round starts or the folder is looked at.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The levels run from 1 to 30 and start again, as 30 % 30 + 1 = 1. They never
                // reach 0, which the load below would take for not loaded.
                for (std::int16_t level = 1;; level = static_cast<std::int16_t>(level % 30 + 1))
                    TrySave(level);
            }
            ::usleep(static_cast<useconds_t>(200 + (kill * 7919) % 3000));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        std::vector<std::string> leftovers;
        for (const std::string& name : NamesIn(folder()))
            if (name != SpeedFileName)
                leftovers.push_back(name);
        std::int16_t level = 0;
        // A torn or empty file would make this throw and fail the test. The starting content,
        // level 5, passes as well, in case no save got through.
        LoadSpeedLevel(level);
        EXPECT_GE(level, 1);
        std::printf("%s: %zu leftovers after %d kills\n", unnamed ? "unnamed" : "named", leftovers.size(), Kills);
        leftoversOf[unnamed] = leftovers.size();
        // The leftovers are only moments old, and a save spares recent ones, so they are dated
        // back an hour before the save that must remove them.
        const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        for (const std::string& name : leftovers)
            ::utimensat(AT_FDCWD, name.c_str(), old, 0);
        SaveSpeedLevel(4);
        EXPECT_EQ(NamesIn(folder()), std::vector<std::string>{SpeedFileName});
        // The flag is global and would otherwise change how later tests save.
        RefuseUnnamedFiles = false;
    }
    // Without named leftovers the comparison below would have nothing to measure against. With 40
    // of them, for instance, up to 10 unnamed ones are accepted.
    EXPECT_GT(leftoversOf[false], std::size_t(0)) << "no kill came during a save with named files";
    EXPECT_LE(leftoversOf[true] * 4, leftoversOf[false])
        << "unnamed temporary files: only the moment between link and rename leaves one";
}

// Expects SaveSpeedLevel to have failed with `message` and to have left the
// old file byte for byte, with no temporary file beside it.
void ExpectRefused(const std::string& outcome, const std::string& message, const fs::path& folder)
{
    EXPECT_EQ(outcome, "error: " + message) << "the save must fail";
    EXPECT_EQ(Hex(ReadBytes(folder / SpeedFileName)), Hex(OldContent)) << "the old file must stay as it was";
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{SpeedFileName}) << "the temporary file must be removed";
}

// Turns a FileError into text, because an exception cannot cross from a child process to its
// parent while a string can be sent through a pipe. Other exceptions pass through.
std::string TrySave(std::int16_t level)
{
    try {
        SaveSpeedLevel(level);
        return "saved";
    } catch (const FileError& error) {
        return std::string("error: ") + error.what();
    }
}

TEST_F(SpeedFileTest, ReadOnlyFileIsNotReplaced)
{
    // Also as root, who could write it: its owner made it read-only.
    WriteBytes(speedFile(), OldContent);
    // The folder stays writable, so putting a new file in place of the old one would be possible.
    // The refusal has to come from looking at the file's own mode.
    fs::permissions(speedFile(), fs::perms(0444));
    ExpectRefused(TrySave(12), "「speed.dat」に書きこめません：読み取り専用になっています。", folder());
}

// Runs `body` in a child process and returns what it returned. The child is
// where a test gives up privileges or mounts a file system of its own.
std::string RunInChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    // The child ends with _exit and does not return, as it would otherwise go on running the
    // remaining tests as a second copy and flush output buffered before the fork again.
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& error) {
            result = std::string("exception: ") + error.what();
        }
        // A pipe may take only part of the bytes at a time, so the rest is sent in further rounds.
        for (std::size_t sent = 0; sent < result.size();) {
            const ssize_t count = ::write(channel[1], result.data() + sent, result.size() - sent);
            if (count <= 0)
                break;
            sent += static_cast<std::size_t>(count);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char chunk[256];
    // Reading ends when every writing end is closed, which is why the parent has closed its own
    // above. The pipe is emptied before waiting for the child: with a long result the child would
    // block on a full pipe and the parent would wait forever.
    for (ssize_t count; (count = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        result.append(chunk, static_cast<std::size_t>(count));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal may have sent part of its result, which is kept in the message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: " + result;
    return result;
}

// Begins a result that means the test cannot run here. The child cannot skip a test of its parent,
// so the parent looks for this prefix and skips.
constexpr const char* SkipMark = "skip: ";

// The permission cases. As root, who ignores permissions, they run in a
// child that has become "nobody"; as anyone else, they run as that user.
struct PermissionCase {
    const char* name;
    bool fileOwnedByOther; // only possible as root: the file stays root's
    unsigned fileMode;
    unsigned folderMode;
    std::string message;
};

void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.name; }

class SpeedFilePermissionTest : public SpeedFileTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(SpeedFilePermissionTest, SaveIsRefusedAndTheOldFileStays)
{
    const PermissionCase& c = GetParam();
    WriteBytes(speedFile(), OldContent);
    fs::permissions(speedFile(), fs::perms(c.fileMode));

    std::string outcome;
    // Root passes permission checks, so the save would succeed where it should be refused. The
    // folder is therefore handed to "nobody", and the file too unless the case wants another
    // owner, before a child gives up root.
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            GTEST_SKIP() << "running as root, and there is no user \"nobody\" to run the save without privileges";
        // The test folder and everything on the way to it must be reachable for nobody.
        ASSERT_EQ(::chmod(folder().c_str(), 0755), 0);
        ASSERT_EQ(::chown(folder().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        if (!c.fileOwnedByOther) {
            ASSERT_EQ(::chown(speedFile().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        // Comes after the file has been written and handed over, since a read-only folder would
        // stop an ordinary user from creating it.
        fs::permissions(folder(), fs::perms(c.folderMode));
        outcome = RunInChild([&]() -> std::string {
            // The order matters: after setuid the process no longer has the right to change its
            // groups, and it would keep root's.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                return std::string(SkipMark) + "running as root, but cannot become \"nobody\" to save without privileges";
            // Entering the folder shows whether "nobody" can pass through all the folders above
            // it, which the test does not change.
            if (::chdir(folder().c_str()) != 0)
                return std::string(SkipMark) + "user \"nobody\" cannot reach the test folder " + folder().string();
            return TrySave(12);
        });
    } else {
        if (c.fileOwnedByOther)
            GTEST_SKIP() << "needs root to give the file to another owner";
        fs::permissions(folder(), fs::perms(c.folderMode));
        outcome = TrySave(12);
    }
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    if (outcome.rfind(SkipMark, 0) == 0)
        GTEST_SKIP() << outcome.substr(std::string(SkipMark).size());
    ExpectRefused(outcome, c.message, folder());
}

// In the first two cases the folder is writable, so only the file's mode or owner stands in the
// way. In the third the file itself could be written, but no new file can be made beside it. The
// second is skipped without root.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedFilePermissionTest,
    ::testing::Values(
        PermissionCase{"ReadOnlyFile", false, 0444, 0755, "「speed.dat」に書きこめません：読み取り専用になっています。"},
        PermissionCase{"FileOfAnotherUser", true, 0644, 0755,
                       "「speed.dat」に書きこめません：書きこみが許可されていません。"},
        PermissionCase{"ReadOnlyFolder", false, 0644, 0555,
                       "「speed.dat」に書きこめません：書きこみが許可されていません。"}),
    CaseName<PermissionCase>);

// In a child: gives the child a mount namespace of its own (through a user
// namespace when not root), mounts a small tmpfs on `folder`, puts the old
// file there, lets `prepare` spoil the file system, tries to save and
// reports the outcome, the file's bytes and the folder's names.
std::string SaveOnOwnTmpfs(const fs::path& folder, const std::function<std::string()>& prepare)
{
    // Read before the new user namespace is made, because inside it the ids have no valid mapping
    // until the maps below are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string(SkipMark) + "running as root, but cannot make a mount namespace for a small tmpfs";
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string(SkipMark) + "not root, and user namespaces are not available to mount a small tmpfs";
        // The kernel lets an unprivileged process write its gid_map only after setgroups has been
        // denied. Each map line then makes the user's own id appear as 0 inside, for a range of
        // one id, which gives the child the right to mount.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Making all mounts private first keeps the tmpfs from spreading to the system's own mount
    // tree. A size of 16k is four blocks of 4096 bytes, so it can be filled quickly.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0)
        return std::string(SkipMark) + "cannot mount a small tmpfs for the test";
    // The working directory still refers to the folder under the new mount.
    if (::chdir(folder.c_str()) != 0)
        return "child failed: cannot enter the tmpfs";
    WriteBytes(folder / SpeedFileName, OldContent);
    // An empty string means that the file system is ready. Any other text, a skip or a failure,
    // goes back as the whole report and nothing is saved.
    const std::string problem = prepare();
    if (!problem.empty())
        return problem;
    const std::string outcome = TrySave(12);
    std::string names;
    for (const std::string& name : NamesIn(folder))
        names += name + "/";
    // Three parts separated by NUL bytes, which are added as chars because a string literal "\0"
    // would add nothing. Each name ends in "/", which no file name can contain, as in
    // "fill/speed.dat/".
    return outcome + '\0' + ReadBytes(folder / SpeedFileName) + '\0' + names;
}

void ExpectRefusedOnTmpfs(const std::string& report, const std::string& message, const std::string& names)
{
    if (report.rfind(SkipMark, 0) == 0)
        GTEST_SKIP() << report.substr(std::string(SkipMark).size());
    const auto first = report.find('\0');
    // If there is no first NUL, first + 1 wraps round to 0 and this search fails as well, so the
    // check below catches reports with no separator or only one.
    const auto second = report.find('\0', first + 1);
    ASSERT_NE(second, std::string::npos) << report;
    EXPECT_EQ(report.substr(0, first), "error: " + message) << "the save must fail";
    EXPECT_EQ(Hex(report.substr(first + 1, second - first - 1)), Hex(OldContent)) << "the old file must stay as it was";
    EXPECT_EQ(report.substr(second + 1), names) << "the temporary file must be removed";
}

TEST_F(SpeedFileTest, FullDiskLeavesTheOldFile)
{
    const fs::path mountPoint = folder();
    const std::string report = RunInChild([&] {
        return SaveOnOwnTmpfs(mountPoint, [&]() -> std::string {
            // Fill the file system to its last byte.
            const int fill = ::open((mountPoint / "fill").c_str(), O_WRONLY | O_CREAT, 0644);
            const std::string block(4096, 'x');
            // Whole blocks go in until a write fails, then single bytes take up any space that is
            // left, so that the save finds no room at all.
            while (::write(fill, block.data(), block.size()) > 0) {
            }
            while (::write(fill, block.data(), 1) > 0) {
            }
            // Kept before the file is closed, since closing may change errno. Any error other than
            // a full disk means that the test has not been set up as intended.
            const bool full = errno == ENOSPC;
            ::close(fill);
            return full ? "" : "child failed: the tmpfs did not fill up";
        });
    });
    ExpectRefusedOnTmpfs(report, "「speed.dat」に書きこめません：ディスクがいっぱいです。", "fill/speed.dat/");
}

TEST_F(SpeedFileTest, ReadOnlyMountLeavesTheOldFile)
{
    const fs::path mountPoint = folder();
    const std::string report = RunInChild([&] {
        return SaveOnOwnTmpfs(mountPoint, [&]() -> std::string {
            // The old file was written before this call, while the tmpfs still took changes.
            if (::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return std::string(SkipMark) + "cannot make the small tmpfs read-only";
            return "";
        });
    });
    ExpectRefusedOnTmpfs(report, "「speed.dat」に書きこめません：書きこみが許可されていません。", "speed.dat/");
}

TEST_F(SpeedFileTest, WriteCutOffMidwayLeavesTheOldFile)
{
    // A file size limit of 0 makes the write itself fail, for any user.
    WriteBytes(speedFile(), OldContent);
    const std::string outcome = RunInChild([] {
        // Going over the size limit normally kills the process with this signal. When it is
        // ignored, the write returns an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit applies to the child alone, so later tests can still write files. It does not
        // affect the pipe that carries the result.
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0)
            return std::string("child failed: cannot limit the file size");
        return TrySave(12);
    });
    ExpectRefused(outcome, "「speed.dat」に書きこめません：ファイルの大きさの上限をこえています。", folder());
}

TEST_F(SpeedFileTest, MissingFolderFailsNamingTheFile)
{
    try {
        // With a path given, the message must name that whole path and not just the default file
        // name.
        SaveSpeedLevel(4, (folder() / "gone" / "speed.dat").string());
        FAIL() << "saved into a missing folder";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "「" + (folder() / "gone" / "speed.dat").string() + "」に書きこめません：ファイルを置くフォルダが見つかりません。");
    }
}

struct StepCase {
    std::int16_t from;
    std::int16_t raised;
    std::int16_t lowered;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << "level " << c.from; }

class SpeedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SpeedStepTest, SkipsZeroAndStopsAtTheSlowestLevel)
{
    const StepCase& c = GetParam();
    EXPECT_EQ(RaiseSpeedLevel(c.from), c.raised) << "raising " << c.from;
    EXPECT_EQ(LowerSpeedLevel(c.from), c.lowered) << "lowering " << c.from;
}

// Raising -1 gives 1, and 0 steps to either side. Lowering 1 stays at 1, so it does not cross to
// the negative levels. Raising stops at 32, and a level of 40 is left alone when raised but still
// goes down to 39. Lowering -32768 stays there, as one less would not fit into 16 bits.
INSTANTIATE_TEST_SUITE_P(Levels, SpeedStepTest,
                         ::testing::Values(StepCase{1, 2, 1}, StepCase{2, 3, 1}, StepCase{5, 6, 4},
                                           StepCase{-1, 1, -2}, StepCase{0, 1, -1}, StepCase{31, 32, 30},
                                           StepCase{32, 32, 31}, StepCase{40, 40, 39},
                                           StepCase{-32768, -32767, -32768}));

} // namespace
