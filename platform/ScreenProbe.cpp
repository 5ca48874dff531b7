// SPDX-License-Identifier: MIT
#include "ScreenProbe.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace suminosuke {

namespace {

// Wide enough for a window manager's work area of four 32-bit cardinals,
// whose sums would overflow an int.
struct Rect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name)
{
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The primary output's place, or the whole root window where RandR names none.
Rect PrimaryGeometry(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    Rect whole{0, 0, screen.width_in_pixels, screen.height_in_pixels};
    const auto primary =
        Owned(xcb_randr_get_output_primary_reply(connection, xcb_randr_get_output_primary(connection, screen.root),
                                                 nullptr));
    if (!primary || primary->output == XCB_NONE)
        return whole;
    const auto output = Owned(xcb_randr_get_output_info_reply(
        connection, xcb_randr_get_output_info(connection, primary->output, XCB_CURRENT_TIME), nullptr));
    if (!output || output->crtc == XCB_NONE)
        return whole;
    const auto crtc = Owned(xcb_randr_get_crtc_info_reply(
        connection, xcb_randr_get_crtc_info(connection, output->crtc, XCB_CURRENT_TIME), nullptr));
    if (!crtc || crtc->width == 0 || crtc->height == 0)
        return whole;
    return {crtc->x, crtc->y, crtc->width, crtc->height};
}

// The window manager's work area of the first desktop, as Qt reads it.
std::optional<Rect> WorkArea(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    const xcb_atom_t atom = AtomNamed(connection, "_NET_WORKAREA");
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, screen.root, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return Rect{values[0], values[1], values[2], values[3]};
}

Rect Intersected(const Rect& a, const Rect& b)
{
    const std::int64_t left = std::max(a.x, b.x);
    const std::int64_t top = std::max(a.y, b.y);
    const std::int64_t right = std::min(a.x + a.width, b.x + b.width);
    const std::int64_t bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max<std::int64_t>(0, right - left), std::max<std::int64_t>(0, bottom - top)};
}

// The desktop's own factor: Xft.dpi in the root window's resources over 96.
double DesktopFactor(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, screen.root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 4096),
        nullptr));
    if (!reply)
        return 1;
    const std::string_view resources(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                     std::size_t(xcb_get_property_value_length(reply.get())));
    constexpr std::string_view Key = "Xft.dpi:";
    std::size_t at = 0;
    while ((at = resources.find(Key, at)) != std::string_view::npos) {
        if (at == 0 || resources[at - 1] == '\n') {
            const std::string value(resources.substr(at + Key.size(), 16));
            const double dpi = std::atof(value.c_str());
            return dpi > 0 ? dpi / 96 : 1;
        }
        at += Key.size();
    }
    return 1;
}

bool RunsOnX()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string_view(platform).substr(0, 3) != "xcb")
        return false;
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace

ScreenProbe::ScreenProbe()
{
    if (!RunsOnX())
        return;
    connection_ = xcb_connect(nullptr, &screenNumber_);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
    }
}

ScreenProbe::~ScreenProbe()
{
    if (connection_)
        xcb_disconnect(connection_);
}

std::optional<Extent> ScreenProbe::availableArea() const
{
    if (!connection_)
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber_ && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return std::nullopt;
    const xcb_screen_t& screen = *screens.data;

    Rect available = PrimaryGeometry(connection_, screen);
    if (const auto work = WorkArea(connection_, screen)) {
        const Rect inside = Intersected(available, *work);
        if (inside.width > 0 && inside.height > 0)
            available = inside;
    }
    const double factor = desktopFactor();
    return Extent{double(available.width) / factor, double(available.height) / factor};
}

double ScreenProbe::desktopFactor() const
{
    if (!connection_)
        return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber_ && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return 1;
    const double factor = DesktopFactor(connection_, *screens.data);
    return std::isfinite(factor) ? factor : LargestDesktopFactor;
}

} // namespace suminosuke
