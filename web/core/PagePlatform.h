// SPDX-License-Identifier: MIT
#pragma once

#include "MessageDisplay.h"
#include "SelectionLabels.h"
#include "SoundOutput.h"
#include "SpeedStorage.h"
#include "StrokeSource.h"

#include <string>

namespace suminosuke::web {

// The core's small interfaces over the page (Module.platform in
// web/site/main.js): each forwards to the page and keeps no state of its own.

class PageSound : public SoundOutput {
public:
    void play(const std::string& fileName) override;
};

class PageLabels : public SelectionLabels {
public:
    void setStrokeCount(const std::string& text) override;
    void setOnReading(const std::string& text) override;
    void setKunReading(const std::string& text) override;
    void setHintColour(int paletteIndex) override;
    void setHint(const std::string& text) override;
};

// The page's message box; it shows the message over the page and returns at
// once, and the page goes on behind it.
class PageMessages : public MessageDisplay {
public:
    void showError(const std::string& text) override;
};

// The stroke files of the site. The page fetches a file first and hands its
// bytes over (fetched), then the selection reads them. A file that cannot be
// fetched fails as a missing file does on the desktop.
class SiteStrokeFiles : public StrokeFiles {
public:
    bool fetchFirst(const std::string& fileName) override;
    std::string read(const std::string& fileName) override;
    // The page's answer: the bytes (taken over, malloc'd) or, without them,
    // 404 for a file that is not there, 0 when the fetch failed, -1 when it
    // is too large.
    void fetched(char* bytes, int length, int status);

private:
    std::string bytes_;
    int status_ = 0;
};

// "speed.dat" as the same bytes in the page's local storage. Nothing stored
// (a first visit) reads as the program's default line; a stored line that the
// speed rules refuse is reported with the desktop's message and replaced by
// the default, so nothing stored can stop the page.
class StoredSpeed : public SpeedStorage {
public:
    StoredSpeed(std::string defaultLine, MessageDisplay& messages);

    const std::string& name() const override { return name_; }
    std::string read() override;
    void write(const std::string& bytes) override;

private:
    std::string name_;
    std::string defaultLine_;
    MessageDisplay& messages_;
};

} // namespace suminosuke::web
