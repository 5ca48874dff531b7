// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <set>
#include <string>

namespace suminosuke {

// Where the record of the kanji written without a miss is kept between runs:
// "written.dat" on the desktop, the page's local storage in a browser.
class WrittenKanjiStorage {
public:
    virtual ~WrittenKanjiStorage() = default;

    // What messages call the record: "written.dat".
    virtual const std::string& name() const = 0;
    // The stored bytes, or nothing when no record has been kept yet. Throws
    // FileError, naming it, when it is there but cannot be read.
    virtual std::optional<std::string> read() = 0;
    // Replaces the stored bytes as a whole. Throws FileError, naming it, when
    // they cannot be stored; the old bytes then stay as they were.
    virtual void write(const std::string& bytes) = 0;
};

constexpr const char* WrittenKanjiFileName = "written.dat";

// The record is one catalogue kanji a line; far below this size.
constexpr std::size_t MaxWrittenKanjiBytes = 16 * 1024;

// The desktop's record: a file in the working directory, replaced whole
// through a temporary file as the speed file is, so a failed write never
// leaves half a record.
class WrittenKanjiFile : public WrittenKanjiStorage {
public:
    explicit WrittenKanjiFile(std::string fileName = WrittenKanjiFileName);

    const std::string& name() const override { return fileName_; }
    std::optional<std::string> read() override;
    void write(const std::string& bytes) override;

private:
    std::string fileName_;
};

// The kanji that this machine's or browser's child has written without a
// miss, for the small marks on their buttons.
class WrittenKanji {
public:
    // Reads the record. A record that cannot be read or holds anything but
    // catalogue kanji is dropped for a fresh start: the result is then the
    // message that says so (empty when all went well).
    std::string load(WrittenKanjiStorage& storage);

    bool contains(const std::string& kanji) const { return kanji_.count(kanji) != 0; }
    const std::set<std::string>& kanji() const { return kanji_; }

    // Adds the kanji and saves the record. Throws FileError when it cannot
    // be saved; the kanji stays marked for this run.
    void add(const std::string& kanji, WrittenKanjiStorage& storage);
    // Forgets every kanji and saves the empty record; throws as add() does.
    void clear(WrittenKanjiStorage& storage);

    // The record's bytes: the kanji in catalogue order, one a line.
    std::string text() const;

private:
    std::set<std::string> kanji_;
};

} // namespace suminosuke
