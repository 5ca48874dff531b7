// SPDX-License-Identifier: MIT
#include "PagePlatform.h"

#include "FileError.h"
#include "FileReading.h"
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

EM_JS(void, page_set_label_colour, (const char* label, int colour), {
    Module.platform.setLabelColour(UTF8ToString(label), colour);
});

EM_JS(void, page_show_message, (const char* text), { Module.platform.showMessage(UTF8ToString(text)); });

// The stored bytes of `name` in a buffer of the core's (malloc), or null
// when nothing is stored; *length is their length.
EM_JS(char*, page_read_stored, (const char* name, int* length), {
    const stored = Module.platform.readStored(UTF8ToString(name));
    if (stored === null || stored === undefined) return 0;
    const size = lengthBytesUTF8(stored);
    const buffer = _malloc(size + 1);
    stringToUTF8(stored, buffer, size + 1);
    HEAP32[length >> 2] = size;
    return buffer;
});

EM_JS(int, page_write_stored, (const char* name, const char* bytes), {
    return Module.platform.writeStored(UTF8ToString(name), UTF8ToString(bytes)) ? 1 : 0;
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

struct FreeBuffer {
    void operator()(char* buffer) const { std::free(buffer); }
};
using Buffer = std::unique_ptr<char, FreeBuffer>;

} // namespace

namespace suminosuke::web {

void PageSound::play(const std::string& fileName) { page_play_sound(fileName.c_str()); }

void PageLabels::setStrokeCount(const std::string& text) { page_set_label("Label1", text.c_str()); }
void PageLabels::setOnReading(const std::string& text) { page_set_label("Label2", text.c_str()); }
void PageLabels::setKunReading(const std::string& text) { page_set_label("Label3", text.c_str()); }
void PageLabels::setHintColour(int paletteIndex) { page_set_label_colour("Label7", paletteIndex); }
void PageLabels::setHint(const std::string& text) { page_set_label("Label7", text.c_str()); }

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
    throw ReadFailure(fileName, EIO);
}

StoredSpeed::StoredSpeed(std::string defaultLine, MessageDisplay& messages)
    : name_(SpeedFileName), defaultLine_(std::move(defaultLine)), messages_(messages)
{
}

std::string StoredSpeed::read()
{
    int length = 0;
    const Buffer stored(page_read_stored(name_.c_str(), &length));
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
    // Storage that is off, full or refused by the browser's settings.
    if (!page_write_stored(name_.c_str(), bytes.c_str()))
        throw WriteFailure(name_, ENOSPC);
}

} // namespace suminosuke::web
