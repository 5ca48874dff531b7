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

// The stroke files of the site, fetched while the drawing waits. A file that
// cannot be fetched fails as a missing file does on the desktop.
class SiteStrokeFiles : public StrokeFiles {
public:
    std::string read(const std::string& fileName) override;
};

// "speed.dat" as the same bytes in the page's local storage. Nothing stored
// (a first visit) reads as the program's default line; a stored line that the
// speed rules refuse is reported with the desktop's message and replaced by
// the default, so nothing stored can stop the page. Storage that the browser
// keeps switched off is said once, and the page goes on with the default.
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
    bool toldStorageOff_ = false;
};

} // namespace suminosuke::web
