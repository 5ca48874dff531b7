#include "SpeedFile.h"

#include "FileError.h"
#include "FileReading.h"
#include "SpeedSetting.h"
#include "SpeedText.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suminosuke {

namespace {

// The temporary file beside the speed file; removed again unless it has
// been renamed over the speed file. It is made with the mode 0666, which the
// system narrows by the umask and the folder's default permissions as for
// any new file; the umask itself is never touched, since other threads of the
// program may be creating files meanwhile.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& prefix)
    {
        static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                             (static_cast<std::uint64_t>(::getpid()) << 32);
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            path_ = prefix;
            for (int i = 0; i < 6; ++i) {
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                path_ += Letters[(seed >> 33) % (sizeof Letters - 1)];
            }
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd_ < 0 && errno != EEXIST)
                return;
        }
        created_ = fd_ >= 0;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (created_ && !renamed_)
            ::unlink(path_.c_str());
    }

    bool created() const { return created_; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Closes now, reporting the error that a late write may only show here.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

    int renameTo(const std::string& target)
    {
        const int result = ::rename(path_.c_str(), target.c_str());
        renamed_ = result == 0;
        return result;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    bool renamed_ = false;
};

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

// The file that saving replaces: the speed file itself, or the file that it
// links to, so that a link stays a link.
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

    // Root may write anything, so a file whose owner took away every write
    // permission counts as read-only whoever runs the program.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISREG(old.st_mode)) {
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw WriteFailure(fileName, "読み取り専用になっています");
        if (::access(target.c_str(), W_OK) != 0)
            throw WriteFailure(fileName, errno);
    }

    TemporaryFile temporary(FolderOf(target) + "/." + BaseNameOf(target) + ".");
    if (!temporary.created())
        throw WriteFailure(fileName, errno);

    // The new file keeps the old one's permissions; a first file has those
    // the system gave the temporary file.
    if (exists && ::fchmod(temporary.fd(), old.st_mode & 07777) != 0)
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
    if (::fsync(temporary.fd()) != 0 || temporary.close() != 0)
        throw WriteFailure(fileName, errno);
    if (temporary.renameTo(target) != 0)
        throw WriteFailure(fileName, errno);

    // Makes the rename itself last; the new content is in place either way.
    FileDescriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
}

} // namespace suminosuke
