// SPDX-License-Identifier: MIT
// Sound modules that the program must refuse, one per FAKE_MODULE value:
// one whose factory makes no player, one of another build, one without a
// version at all, and versions that differ from the program's in one part
// only: the interface's number, Qt's version, the C++ ABI, something more
// after the program's whole version, and the program's version cut short.

#include "SoundPlayer.h"

#define SAME_QT "Qt " QT_VERSION_STR
#define SAME_ABI "C++ ABI " SUMINOSUKE_STRINGIFY(__GXX_ABI_VERSION)

#if FAKE_MODULE != 3
extern "C" Q_DECL_EXPORT const char* suminosuke_sound_interface()
{
    switch (FAKE_MODULE) {
    case 1:
        return SUMINOSUKE_SOUND_INTERFACE;
    case 4:
        return "suminosuke-sound 999, " SAME_QT ", " SAME_ABI;
    case 5:
        return "suminosuke-sound 2, Qt 6.0.0, " SAME_ABI;
    case 6:
        return "suminosuke-sound 2, " SAME_QT ", C++ ABI 1";
    case 7:
        return SUMINOSUKE_SOUND_INTERFACE "0";
    case 8:
        return "suminosuke-sound 2, " SAME_QT;
    default:
        return "suminosuke-sound 1, Qt 5.15.2, C++ ABI 1013";
    }
}
#endif

extern "C" Q_DECL_EXPORT suminosuke::SoundPlayer* suminosuke_create_sound_player(suminosuke::SoundFailure)
{
    return nullptr;
}
