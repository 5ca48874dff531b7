// SPDX-License-Identifier: MIT
// Sound modules that the program must refuse, one per FAKE_MODULE value:
// one whose factory makes no player, one of another build, one without a
// version at all, and one built with AddressSanitizer, whose runtime ends a
// program without it as soon as the module is loaded.

#include "SoundPlayer.h"

#if FAKE_MODULE == 1 || FAKE_MODULE == 4
extern "C" Q_DECL_EXPORT __attribute__((used)) const char suminosuke_sound_interface_mark[] =
    SUMINOSUKE_SOUND_INTERFACE_MARK SUMINOSUKE_SOUND_INTERFACE;
#endif

#if FAKE_MODULE != 3
extern "C" Q_DECL_EXPORT const char* suminosuke_sound_interface()
{
    return FAKE_MODULE == 2 ? "suminosuke-sound 1, Qt 5.15.2, C++ ABI 1013" : SUMINOSUKE_SOUND_INTERFACE;
}
#endif

extern "C" Q_DECL_EXPORT suminosuke::SoundPlayer* suminosuke_create_sound_player(suminosuke::SoundFailure)
{
    return nullptr;
}
