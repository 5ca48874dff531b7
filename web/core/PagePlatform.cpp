// SPDX-License-Identifier: MIT
#include "PagePlatform.h"

#include "FileError.h"
#include "FileReading.h"
#include "HintPhrases.h"
#include "PaletteIndex.h"
#include "SpeedFile.h"
#include "SpeedText.h"
#include "StrokeFile.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace {

EM_JS(void, page_play_sound, (const char* name), { Module.platform.playSound(UTF8ToString(name)); });

EM_JS(void, page_set_label, (const char* label, const char* text), {
    Module.platform.setLabel(UTF8ToString(label), UTF8ToString(text));
});

// The hint's phrases, joined with "\n" (no hint holds a line end).
EM_JS(void, page_set_hint, (const char* phrases), { Module.platform.setHint(UTF8ToString(phrases).split("\n")); });

EM_JS(void, page_set_label_colour, (const char* label, int colour), {
    Module.platform.setLabelColour(UTF8ToString(label), colour);
});

EM_JS(void, page_show_message, (const char* text), { Module.platform.showMessage(UTF8ToString(text)); });

// The stored bytes of `name` in a buffer of the core's (malloc), or null
// when nothing is stored; *length is their length, or -1 when the browser
// keeps no storage for the page.
EM_JS(char*, page_read_stored, (const char* name, int* length), {
    const stored = Module.platform.readStored(UTF8ToString(name));
    HEAP32[length >> 2] = stored.off ? -1 : 0;
    if (!stored.bytes) return 0;
    const buffer = _malloc(stored.bytes.length + 1);
    HEAPU8.set(stored.bytes, buffer);
    HEAP32[length >> 2] = stored.bytes.length;
    return buffer;
});

// 1 when written, 0 when the storage is full, -1 when the browser keeps no
// storage for the page.
EM_JS(int, page_write_stored, (const char* name, const char* bytes), {
    const result = Module.platform.writeStored(UTF8ToString(name), UTF8ToString(bytes));
    return result === 'ok' ? 1 : result === 'full' ? 0 : -1;
});

// A stored text of the page (UTF-8) in a buffer of the core's (malloc), or
// null when nothing is stored; *state is 0, or -1 when the browser keeps no
// storage for the page.
EM_JS(char*, page_read_stored_text, (const char* name, int* state), {
    const stored = Module.platform.readStoredText(UTF8ToString(name));
    HEAP32[state >> 2] = stored.off ? -1 : 0;
    if (stored.text === null || stored.text === undefined) return 0;
    const length = lengthBytesUTF8(stored.text) + 1;
    const buffer = _malloc(length);
    stringToUTF8(stored.text, buffer, length);
    return buffer;
});

// As page_write_stored, for a text.
EM_JS(int, page_write_stored_text, (const char* name, const char* text), {
    const result = Module.platform.writeStored(UTF8ToString(name), UTF8ToString(text));
    return result === 'ok' ? 1 : result === 'full' ? 0 : -1;
});

// Starts fetching a file of the site and returns at once; the answer comes
// through sm_stroke_file_fetched (Exports.cpp): a buffer of the core's
// (malloc) with the bytes, or null with the status.
EM_JS(void, page_fetch_stroke_file, (const char* name, int most), {
    Module.platform.fetchStrokeFile(UTF8ToString(name)).then((result) => {
        if (!result.bytes) {
            Module._sm_stroke_file_fetched(0, 0, result.status);
        } else if (result.bytes.length > most) {
            Module._sm_stroke_file_fetched(0, 0, -1);
        } else {
            const buffer = _malloc(result.bytes.length + 1);
            HEAPU8.set(result.bytes, buffer);
            Module._sm_stroke_file_fetched(buffer, result.bytes.length, 200);
        }
    });
});

// Storage switched off in the browser's settings (or a private window that
// keeps nothing).
const std::string StorageOffReason = "このブラウザーでは、このページが設定を保存することが許可されていません";

struct FreeBuffer {
    void operator()(char* buffer) const { std::free(buffer); }
};
using Buffer = std::unique_ptr<char, FreeBuffer>;

// Why a file of the site could not be fetched, for the fetch's status.
std::string FetchFailureReason(int status)
{
    switch (status) {
    case 0:
        return "サーバーにつながりません";
    case -2:
        return "サーバーから時間内に届きませんでした";
    case -3:
        return "ネットワークにつながっていません";
    default:
        return "サーバーがエラーを返しました（HTTP " + std::to_string(status) + "）";
    }
}

} // namespace

namespace suminosuke::web {

void PageSound::play(const std::string& fileName) { page_play_sound(fileName.c_str()); }

void PageLabels::setStrokeCount(const std::string& text) { page_set_label("Label1", text.c_str()); }
void PageLabels::setOnReading(const std::string& text) { page_set_label("Label2", text.c_str()); }
void PageLabels::setKunReading(const std::string& text) { page_set_label("Label3", text.c_str()); }
void PageLabels::setHintColour(int paletteIndex) { page_set_label_colour("Label7", paletteIndex); }
// The page breaks the hint's lines between its phrases only, as the desktop does.
void PageLabels::setHint(const std::string& text) { page_set_hint(suminosuke::JoinedPhrases(text).c_str()); }

void PageMessages::showError(const std::string& text) { page_show_message(text.c_str()); }

bool SiteStrokeFiles::fetchFirst(const std::string& fileName)
{
    bytes_.clear();
    status_ = 0;
    page_fetch_stroke_file(fileName.c_str(), int(MaxStrokeFileBytes));
    return true;
}

void SiteStrokeFiles::fetched(char* bytes, int length, int status)
{
    const Buffer buffer(bytes);
    status_ = status;
    if (buffer)
        bytes_.assign(buffer.get(), std::size_t(length));
}

std::string SiteStrokeFiles::read(const std::string& fileName)
{
    if (status_ == 200)
        return std::move(bytes_);
    // The desktop's messages for a file that is not there, one that cannot be
    // read and one too large to be a stroke file.
    if (status_ == 404)
        throw ReadFailure(fileName, ENOENT);
    if (status_ == -1)
        throw ReadFailure(fileName, EFBIG);
    throw ReadFailure(fileName, FetchFailureReason(status_));
}

std::string StoredLine::read()
{
    int length = 0;
    const Buffer stored(page_read_stored(name_.c_str(), &length));
    if (!stored)
        throw ReadFailure(name_, ENOENT);
    return std::string(stored.get(), std::min(std::size_t(length), MaxSpeedFileBytes));
}

void StoredLine::write(const std::string& bytes)
{
    if (!page_write_stored(name_.c_str(), bytes.c_str()))
        throw WriteFailure(name_, ENOSPC);
}

StoredSpeed::StoredSpeed(std::string defaultLine, MessageDisplay& messages)
    : name_(SpeedFileName), defaultLine_(std::move(defaultLine)), messages_(messages)
{
}

std::string StoredSpeed::read()
{
    int length = 0;
    const Buffer stored(page_read_stored(name_.c_str(), &length));
    if (length < 0) {
        // The level cannot be kept: the page goes on with the default, and
        // says so once.
        if (!toldStorageOff_)
            messages_.showError(ReadFailure(name_, StorageOffReason).what());
        toldStorageOff_ = true;
        return defaultLine_;
    }
    if (!stored)
        return defaultLine_;
    const std::string bytes(stored.get(), std::min(std::size_t(length), MaxSpeedFileBytes));
    try {
        ParseSpeedText(bytes, name_);
    } catch (const FileError& error) {
        messages_.showError(error.what());
        page_write_stored(name_.c_str(), defaultLine_.c_str());
        return defaultLine_;
    }
    return bytes;
}

void StoredSpeed::write(const std::string& bytes)
{
    const int written = page_write_stored(name_.c_str(), bytes.c_str());
    if (written == 0)
        throw WriteFailure(name_, ENOSPC);
    if (written < 0)
        throw WriteFailure(name_, StorageOffReason);
}

std::optional<std::string> StoredWritten::read()
{
    int state = 0;
    const Buffer stored(page_read_stored_text(name_.c_str(), &state));
    if (state < 0)
        throw ReadFailure(name_, StorageOffReason);
    if (!stored)
        return std::nullopt;
    return std::string(stored.get());
}

void StoredWritten::write(const std::string& bytes)
{
    const int written = page_write_stored_text(name_.c_str(), bytes.c_str());
    if (written == 0)
        throw WriteFailure(name_, ENOSPC);
    if (written < 0)
        throw WriteFailure(name_, StorageOffReason);
}

} // namespace suminosuke::web
