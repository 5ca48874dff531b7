// SPDX-License-Identifier: MIT
#include "SpeedSetting.h"

#include "SpeedSteps.h"
#include "SpeedStorage.h"
#include "SpeedText.h"

namespace suminosuke {

void LoadSpeedLevel(std::int16_t& speedLevel, SpeedStorage& storage)
{
    if (speedLevel != 0)
        return;
    speedLevel = ParseSpeedText(storage.read(), storage.name());
}

void SaveSpeedLevel(std::int16_t level, SpeedStorage& storage) { storage.write(SpeedFileLine(level)); }

SpeedDialogRules::SpeedDialogRules(std::int16_t& speedLevel, std::int16_t& workingLevel, SpeedStorage& storage)
    : speedLevel_(speedLevel), workingLevel_(workingLevel), storage_(storage)
{
}

void SpeedDialogRules::open()
{
    LoadSpeedLevel(speedLevel_, storage_);
    workingLevel_ = speedLevel_;
}

void SpeedDialogRules::lower() { workingLevel_ = LowerSpeedLevel(workingLevel_); }

void SpeedDialogRules::raise() { workingLevel_ = RaiseSpeedLevel(workingLevel_); }

void SpeedDialogRules::save()
{
    SaveSpeedLevel(workingLevel_, storage_);
    speedLevel_ = workingLevel_;
}

} // namespace suminosuke
