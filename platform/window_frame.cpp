// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWidget>

#ifdef QUOVEL_HAVE_XCB
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <memory>
#endif

namespace quovel {

#ifdef QUOVEL_HAVE_XCB
namespace {

// The Motif window manager hints, which X11 window managers read for the frame and the
// functions they offer. Qt writes them too, always with resizing; ours replace them.
enum : std::uint32_t {
    kHintFunctions = 1u << 0,
    kHintDecorations = 1u << 1,
    kFunctionResize = 1u << 1,
    kFunctionMove = 1u << 2,
    kFunctionMinimize = 1u << 3,
    kFunctionMaximize = 1u << 4,
    kFunctionClose = 1u << 5,
    kDecorationBorder = 1u << 1,
    kDecorationTitle = 1u << 3,
    kDecorationMenu = 1u << 4,
    kDecorationMinimize = 1u << 5,
    kDecorationMaximize = 1u << 6,
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace
#endif

void askForFrameWithoutResizing(QWidget* window) {
#ifdef QUOVEL_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !window->windowHandle()) return;
    xcb_connection_t* connection = x11->connection();
    if (!connection) return;
    const xcb_atom_t hints = atom(connection, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE) return;
    const std::array<std::uint32_t, 5> value = {
        kHintFunctions | kHintDecorations,
        kFunctionResize | kFunctionMove | kFunctionMinimize | kFunctionMaximize | kFunctionClose,
        kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimize | kDecorationMaximize,
        0, 0,
    };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hints,
                        hints, 32, static_cast<std::uint32_t>(value.size()), value.data());
    xcb_flush(connection);
#else
    (void)window;
#endif
}

}  // namespace quovel
