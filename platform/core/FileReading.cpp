// SPDX-License-Identifier: MIT
#include "FileReading.h"

#include "FileError.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suminosuke {

namespace {

// The system's own text for an error; strerror_r, unlike strerror, is safe
// while other threads run.
std::string SystemText(int error)
{
    char buffer[256] = "";
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    return ::strerror_r(error, buffer, sizeof buffer);
#else
    if (::strerror_r(error, buffer, sizeof buffer) != 0)
        return "error " + std::to_string(error);
    return buffer;
#endif
}


[[noreturn]] void ThrowReadError(const std::string& fileName, int error) { throw ReadFailure(fileName, error); }

std::string SizeText(std::size_t bytes)
{
    constexpr std::size_t MiB = 1024 * 1024;
    if (bytes % MiB == 0)
        return std::to_string(bytes / MiB) + " MB";
    return std::to_string(bytes / 1024) + " KB";
}

// Code points that a message never shows as they are: controls, format
// characters (U+202E would turn the rest of the line round), line and
// paragraph separators, surrogates and unassigned code points.
constexpr std::pair<char32_t, char32_t> HiddenRanges[] = {
#include "HiddenCharacters.inc"
};

bool IsHidden(char32_t code)
{
    const auto after = std::upper_bound(std::begin(HiddenRanges), std::end(HiddenRanges), code,
                                        [](char32_t c, const auto& range) { return c < range.first; });
    return after != std::begin(HiddenRanges) && code <= std::prev(after)->second;
}

// The code point of the UTF-8 character of `length` bytes at bytes[i].
char32_t CodePoint(std::string_view bytes, std::size_t i, std::size_t length)
{
    static constexpr unsigned char LeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(bytes[i]) & LeadBits[length];
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    return code;
}

// The length of the UTF-8 character that starts at bytes[i], or 0 when the
// bytes there are not one (overlong forms and surrogates included).
std::size_t Utf8Length(std::string_view bytes, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size() || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

} // namespace

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string FailureReason(int error, FileAccess access)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return access == FileAccess::Reading ? "読みこみが許可されていません" : "書きこみが許可されていません";
    case ENOSPC:
    case EDQUOT:
        return "ディスクがいっぱいです";
    case EFBIG:
        return "ファイルの大きさの上限をこえています";
    case EIO:
        return "読み書きの途中でディスクのエラーが起きました";
    case EISDIR:
        return "ファイルではなくフォルダになっています";
    case ENOENT:
    case ENOTDIR:
        return "ファイルを置くフォルダが見つかりません";
    case ENAMETOOLONG:
        return "名前が長すぎます";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます";
    case ELOOP:
        return "リンクが多すぎるか、輪になっています";
    case ENXIO:
    case ENODEV:
        return "ふつうのファイルではありません";
    default:
        return "思いがけないエラーが起きました（" + SystemText(error) + "）";
    }
}

FileError ReadFailure(const std::string& fileName, int error)
{
    if (error == ENOENT)
        return FileError(Quoted(fileName) + "が見つかりません。");
    return ReadFailure(fileName, FailureReason(error, FileAccess::Reading));
}

FileError ReadFailure(const std::string& fileName, const std::string& reason)
{
    return FileError(Quoted(fileName) + "を読めません：" + reason + "。");
}

FileError WriteFailure(const std::string& fileName, int error)
{
    return WriteFailure(fileName, FailureReason(error, FileAccess::Writing));
}

FileError WriteFailure(const std::string& fileName, const std::string& reason)
{
    return FileError(Quoted(fileName) + "に書きこめません：" + reason + "。");
}

std::string QuotedBytes(std::string_view bytes, std::size_t longest)
{
    std::string shown;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        std::size_t length = byte < 0x80 ? 1 : Utf8Length(bytes, i);
        const bool visible = length > 0 && !IsHidden(CodePoint(bytes, i, length));
        if (length == 0)
            length = 1;
        const std::size_t shownLength = visible ? length : 1;
        if (shown.size() + shownLength > longest)
            return "「" + shown + "…」";
        if (visible)
            shown.append(bytes.substr(i, length));
        else
            shown += '?';
        i += length;
    }
    return "「" + shown + "」";
}

std::string Quoted(std::string_view text) { return QuotedBytes(text, std::string_view::npos); }

std::string ReadRegularFile(const std::string& fileName, std::size_t maxBytes,
                            const std::function<bool(std::string_view)>& enough)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    const FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        ThrowReadError(fileName, errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        ThrowReadError(fileName, errno);
    if (S_ISDIR(status.st_mode))
        ThrowReadError(fileName, EISDIR);
    if (!S_ISREG(status.st_mode))
        ThrowReadError(fileName, ENXIO);

    // Read in pieces rather than by the reported size, which may change
    // while the file is read.
    std::string text;
    char piece[64 * 1024];
    for (;;) {
        const std::size_t wanted = std::min(sizeof piece, maxBytes + 1 - text.size());
        const ssize_t count = ::read(file.get(), piece, wanted);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            ThrowReadError(fileName, errno);
        if (count == 0)
            break;
        text.append(piece, static_cast<std::size_t>(count));
        if (enough && enough(text))
            break;
        if (text.size() > maxBytes)
            throw FileError(Quoted(fileName) + "は大きすぎて読めません（" + SizeText(maxBytes) + " まで）。");
    }
    return text;
}

} // namespace suminosuke
