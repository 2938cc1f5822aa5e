// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's client area as the painters reach it outside a repaint: it lends a device
// context for the whole area and takes it back, and what was drawn shows from then on.

#include "display/device_context.h"

namespace quovel {

class ClientSurface {
public:
    virtual ~ClientSurface() = default;
    virtual DeviceContext& getDc() = 0;
    virtual void releaseDc(DeviceContext& dc) = 0;
};

}  // namespace quovel
