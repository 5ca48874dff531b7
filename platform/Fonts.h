// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace suminosuke {

// The fonts the windows ask for, by the names of their original layout, and
// the IPA fonts that stand in for them on Debian (setUpApplication).
inline const QString GothicFont = QStringLiteral("ＭＳ ゴシック");
inline const QString ProportionalGothicFont = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString IpaGothicFont = QStringLiteral("IPAGothic");
inline const QString IpaProportionalGothicFont = QStringLiteral("IPAPGothic");

} // namespace suminosuke
