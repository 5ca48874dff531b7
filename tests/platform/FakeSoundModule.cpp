// SPDX-License-Identifier: MIT
// Sound modules that the program must refuse, one per FAKE_MODULE value:
// one whose factory makes no player, one of another build, one without a
// version at all, versions that differ from the program's in one part only
// (the interface's number, Qt's version, the C++ ABI, something more after
// the program's whole version, the program's version cut short), and one
// built with AddressSanitizer, whose runtime ends a program without it as
// soon as the module is loaded. Each but the one without a version writes
// its version into its file, where the program reads it before loading.

#include "SoundPlayer.h"

#define SAME_QT "Qt " QT_VERSION_STR
#define SAME_ABI "C++ ABI " SUMINOSUKE_STRINGIFY(__GXX_ABI_VERSION)

#if FAKE_MODULE == 1 || FAKE_MODULE == 9
#define FAKE_VERSION SUMINOSUKE_SOUND_INTERFACE
#elif FAKE_MODULE == 4
#define FAKE_VERSION "suminosuke-sound 999, " SAME_QT ", " SAME_ABI
#elif FAKE_MODULE == 5
#define FAKE_VERSION "suminosuke-sound 2, Qt 6.0.0, " SAME_ABI
#elif FAKE_MODULE == 6
#define FAKE_VERSION "suminosuke-sound 2, " SAME_QT ", C++ ABI 1"
#elif FAKE_MODULE == 7
#define FAKE_VERSION SUMINOSUKE_SOUND_INTERFACE "0"
#elif FAKE_MODULE == 8
#define FAKE_VERSION "suminosuke-sound 2, " SAME_QT
#else
#define FAKE_VERSION "suminosuke-sound 1, Qt 5.15.2, C++ ABI 1013"
#endif

#if FAKE_MODULE != 3
extern "C" Q_DECL_EXPORT __attribute__((used)) const char suminosuke_sound_interface_mark[] =
    SUMINOSUKE_SOUND_INTERFACE_MARK FAKE_VERSION;

extern "C" Q_DECL_EXPORT const char* suminosuke_sound_interface() { return FAKE_VERSION; }
#endif

extern "C" Q_DECL_EXPORT suminosuke::SoundPlayer* suminosuke_create_sound_player(suminosuke::SoundFailure)
{
    return nullptr;
}
