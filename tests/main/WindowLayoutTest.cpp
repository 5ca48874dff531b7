// SPDX-License-Identifier: MIT
// The windows' design table that the desktop's windows and the page lay out.
#include "Catalogue.h"
#include "DialogLayouts.h"
#include "MainWindowLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace suminosuke {
namespace {

bool Overlap(int left, int top, int width, int height, const ControlPlace& b)
{
    return left < b.left + b.width && b.left < left + width && top < b.top + b.height && b.top < top + height;
}

TEST(WindowLayoutTest, EveryControlLiesInItsClientAreaUnderAName)
{
    for (const WindowLayout* layout :
         {&MainWindowLayout(), &SpeedDialogLayout(), &NotesWindowLayout(), &VersionWindowLayout()}) {
        std::set<std::string> names;
        for (const ControlPlace& place : layout->controls) {
            SCOPED_TRACE(std::string(layout->name) + " " + place.name);
            EXPECT_TRUE(names.insert(place.name).second);
            EXPECT_GE(place.left, 0);
            EXPECT_GE(place.top, 0);
            EXPECT_GT(place.width, 0);
            EXPECT_GT(place.height, 0);
            EXPECT_LE(place.left + place.width, layout->clientWidth);
            EXPECT_LE(place.top + place.height, layout->clientHeight);
        }
    }
}

// The buttons are a pixel (15 twips) larger than the grid's pitch, so that
// neighbours overlap, and the reading lines start where the last row's pitch
// ends: a control may lie on that pixel, never further.
TEST(WindowLayoutTest, NoControlOfTheMainWindowCoversAKanjiButton)
{
    constexpr int Pitch = KanjiButtonSide - 15;
    for (const ControlPlace& place : MainWindowLayout().controls) {
        for (const KanjiEntry& entry : KanjiCatalogue()) {
            SCOPED_TRACE(std::string(place.name) + " " + entry.kanji);
            EXPECT_FALSE(Overlap(entry.left, entry.top, Pitch, Pitch, place));
            EXPECT_LE(entry.left + KanjiButtonSide, MainWindowLayout().clientWidth);
        }
    }
}

TEST(WindowLayoutTest, TheBoardIsPicture1AndAMissingControlIsAFault)
{
    EXPECT_EQ(&BoardPlace(), &MainWindowLayout().control("Picture1"));
    EXPECT_EQ(BoardPlace().width, BoardPlace().height);
    EXPECT_THROW(MainWindowLayout().control("Label8"), std::logic_error);
}

} // namespace
} // namespace suminosuke
