// SPDX-License-Identifier: MIT
#include "StrokeNumbersSetting.h"

#include "FileError.h"
#include "SpeedText.h"

#include <cstdint>

namespace suminosuke {

// Stores an on/off choice as a speed line holding 1 or 0, so the speed level's parser and
// formatter serve it unchanged.
bool ReadStrokeNumbersShown(SpeedStorage& storage)
{
    try {
        return ParseSpeedText(storage.read(), storage.name()) == 1;
    } catch (const FileError&) {
        return false;
    }
}

void SaveStrokeNumbersShown(SpeedStorage& storage, bool shown)
{
    storage.write(SpeedFileLine(shown ? 1 : 0));
}

} // namespace suminosuke
