// SPDX-License-Identifier: MIT
#include "SpeedFile.h"

#include "FileError.h"
#include "FileReading.h"
#include "SpeedSetting.h"
#include "SpeedText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string_view>
#include <utility>

#include <dirent.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suminosuke {

namespace {


std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that saving replaces: the speed file itself, or the final target
// of the link it is, so that a link stays a link.
std::string ReplacedFile(const std::string& fileName)
{
    struct stat entry {};
    if (::lstat(fileName.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
        return fileName;
    char* resolved = ::realpath(fileName.c_str(), nullptr);
    if (!resolved)
        return fileName;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// Temporary files of a save are named like this one: "." + the file's name +
// "." + six letters or digits.
bool IsTemporaryName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
        return false;
    return std::all_of(name.begin() + prefix.size(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A save that is killed may leave its named temporary file behind. Those of
// this user that are old enough not to belong to a save running right now
// are removed.
void RemoveLeftovers(int folder, const std::string& prefix)
{
    constexpr time_t OldEnough = 60; // seconds; a save takes a fraction of one
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return;
    }
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsTemporaryName(entry->d_name, prefix))
            continue;
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && now - status.st_mtime >= OldEnough)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// The new content of the speed file, written beside it before it takes the
// file's place. Where the file system allows, the file has no name until
// its content is complete, so that a save killed on the way leaves nothing;
// elsewhere it is named like the leftovers above from the start. It is
// removed again unless it has replaced the speed file.
class TemporaryFile {
public:
    TemporaryFile(int folder, std::string prefix) : folder_(folder), prefix_(std::move(prefix))
    {
        fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            createNamed();
        else
            failure_ = fd_ < 0 ? errno : 0;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty() && !renamed_)
            ::unlinkat(folder_, name_.c_str(), 0);
    }

    // The error that kept the file from being made, 0 when it was.
    int failure() const { return failure_; }
    int fd() const { return fd_; }

    // Makes the content last and closes the file, reporting the error that a
    // late write may only show here; an unnamed file is given its temporary
    // name now that it is complete. Returns 0 or the error.
    int complete()
    {
        if (::fsync(fd_) != 0 || (name_.empty() && link() != 0))
            return errno;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

    // Puts the complete file in the place of `target` in the folder.
    int replace(const std::string& target)
    {
        const int result = ::renameat(folder_, name_.c_str(), folder_, target.c_str());
        renamed_ = result == 0;
        return result == 0 ? 0 : errno;
    }

private:
    std::string randomName()
    {
        static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::string name = prefix_;
        for (int i = 0; i < 6; ++i) {
            seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
            name += Letters[(seed_ >> 33) % (sizeof Letters - 1)];
        }
        return name;
    }

    void createNamed()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = randomName();
            fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd_ >= 0) {
                name_ = std::move(name);
                return;
            }
            if (errno != EEXIST)
                break;
        }
        failure_ = errno;
    }

    // Links the unnamed file into the folder under a temporary name; a link
    // cannot replace the speed file itself, the rename does that.
    int link()
    {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = randomName();
            if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = std::move(name);
                return 0;
            }
            if (errno != EEXIST)
                return -1;
        }
        return -1;
    }

    int folder_;
    std::string prefix_;
    int fd_ = -1;
    int failure_ = 0;
    std::string name_;
    bool renamed_ = false;
    std::uint64_t seed_ = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (static_cast<std::uint64_t>(::getpid()) << 32);
};

} // namespace

SpeedFile::SpeedFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string SpeedFile::read()
{
    FirstItemScan scan;
    return ReadRegularFile(fileName_, MaxSpeedFileBytes, [&](std::string_view read) { return scan.complete(read); });
}

void SpeedFile::write(const std::string& bytes) { WriteSpeedFile(bytes, fileName_); }

void LoadSpeedLevel(std::int16_t& speedLevel, const std::string& fileName)
{
    SpeedFile file(fileName);
    LoadSpeedLevel(speedLevel, file);
}

void SaveSpeedLevel(std::int16_t level, const std::string& fileName) { WriteSpeedFile(SpeedFileLine(level), fileName); }

void WriteSpeedFile(const std::string& line, const std::string& fileName)
{
    const std::string target = ReplacedFile(fileName);
    const std::string targetName = BaseNameOf(target);
    const FileDescriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        throw WriteFailure(fileName, errno);

    // Only a regular file is replaced: a device, a FIFO or a folder in its
    // place (or at the end of its link) stays what it is. Root may write
    // anything, so a file whose owner took away every write permission
    // counts as read-only whoever runs the program.
    struct stat old {};
    const bool exists = ::fstatat(folder.get(), targetName.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(old.st_mode))
        throw WriteFailure(fileName, S_ISDIR(old.st_mode) ? EISDIR : ENXIO);
    if (exists) {
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw WriteFailure(fileName, "読み取り専用になっています");
        if (::faccessat(folder.get(), targetName.c_str(), W_OK, 0) != 0)
            throw WriteFailure(fileName, errno);
    }

    const std::string prefix = "." + targetName + ".";
    RemoveLeftovers(folder.get(), prefix);
    TemporaryFile temporary(folder.get(), prefix);
    if (temporary.failure() != 0)
        throw WriteFailure(fileName, temporary.failure());

    // The new file keeps the old one's permissions; a first file is readable
    // by all and writable by its owner, whatever the umask.
    if (::fchmod(temporary.fd(), exists ? old.st_mode & 07777 : 0644) != 0)
        throw WriteFailure(fileName, errno);

    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t count = ::write(temporary.fd(), line.data() + written, line.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            throw WriteFailure(fileName, count < 0 ? errno : EIO);
        written += static_cast<std::size_t>(count);
    }
    if (const int error = temporary.complete())
        throw WriteFailure(fileName, error);

    // Something may have taken the file's place since it was looked at.
    struct stat now {};
    if (::fstatat(folder.get(), targetName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(now.st_mode))
        throw WriteFailure(fileName, S_ISDIR(now.st_mode) ? EISDIR : ENXIO);
    if (const int error = temporary.replace(targetName))
        throw WriteFailure(fileName, error);

    // Makes the rename itself last; the new content is in place either way.
    ::fsync(folder.get());
}

} // namespace suminosuke
