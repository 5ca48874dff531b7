// SPDX-License-Identifier: MIT
#include "WrittenKanji.h"

#include "Catalogue.h"
#include "FileError.h"
#include "FileReading.h"
#include "SpeedFile.h"

#include <filesystem>

namespace suminosuke {

namespace {

// Keeps the set of kanji written without a miss and carries it to and from a storage as text, one
// kanji a line. load() gathers the lines in a set of its own and takes it over only when every
// kanji is in the catalogue. add() and clear() change the set first and then write the whole text,
// so the set keeps the change even if the write throws.
bool InCatalogue(const std::string& kanji)
{
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (kanji == entry.kanji)
            return true;
    }
    return false;
}

std::string Quoted(const std::string& name)
{
    return "「" + name + "」";
}

} // namespace

WrittenKanjiFile::WrittenKanjiFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::optional<std::string> WrittenKanjiFile::read()
{
    std::error_code error;
    // Links are not followed, so one that points nowhere is not taken for a missing record.
    // Anything but a plain absence goes on to ReadRegularFile.
    const auto status = std::filesystem::symlink_status(fileName_, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    return ReadRegularFile(fileName_, MaxWrittenKanjiBytes);
}

void WrittenKanjiFile::write(const std::string& bytes)
{
    // The speed file's careful replacement holds for any bytes.
    WriteSpeedFile(bytes, fileName_);
}

std::string WrittenKanji::load(WrittenKanjiStorage& storage)
{
    // Emptied first, so each early return below leaves no kanji marked.
    kanji_.clear();
    std::optional<std::string> bytes;
    try {
        bytes = storage.read();
    } catch (const FileError& error) {
        return std::string(error.what()) + "かけた漢字の記録は、はじめからにします。";
    }
    if (!bytes)
        return "";
    std::set<std::string> read;
    std::size_t start = 0;
    int line = 1;
    while (start < bytes->size()) {
        std::size_t end = bytes->find('\n', start);
        // The last line may lack its newline.
        if (end == std::string::npos)
            end = bytes->size();
        std::string kanji = bytes->substr(start, end - start);
        // Lines that end in "\r\n" are accepted too.
        if (!kanji.empty() && kanji.back() == '\r')
            kanji.pop_back();
        // Empty lines are passed over but still counted, so the message names the right line.
        if (!kanji.empty()) {
            if (!InCatalogue(kanji))
                return Quoted(storage.name()) + "の" + std::to_string(line) +
                       "行目が正しくありません：墨乃介の漢字ではありません。かけた漢字の記録は、はじめからにします。";
            read.insert(kanji);
        }
        start = end + 1;
        ++line;
    }
    kanji_ = std::move(read);
    return "";
}

void WrittenKanji::add(const std::string& kanji, WrittenKanjiStorage& storage)
{
    // Such a kanji must not get in: contains() would report it, though text() would leave it out.
    if (!InCatalogue(kanji))
        return;
    kanji_.insert(kanji);
    storage.write(text());
}

void WrittenKanji::clear(WrittenKanjiStorage& storage)
{
    kanji_.clear();
    storage.write(text());
}

std::string WrittenKanji::text() const
{
    std::string out;
    // Going through the catalogue, not the set, gives the lines its order.
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (kanji_.count(entry.kanji) != 0) {
            out += entry.kanji;
            out += '\n';
        }
    }
    return out;
}

} // namespace suminosuke
