// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Accessibility events as an assistive technology gets them, offscreen.

#include <QAccessible>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace quovel::testing {

// Qt sends events only while accessibility is active, as it is when a screen reader listens;
// from here on each one reaches handler.
inline void listenAsAssistiveTechnology(QAccessible::UpdateHandler handler) {
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QAccessible::installUpdateHandler(handler);
}

}  // namespace quovel::testing
