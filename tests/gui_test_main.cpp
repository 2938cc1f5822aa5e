// SPDX-License-Identifier: GPL-3.0-or-later
// For tests that draw through Qt: a QGuiApplication for the fonts, on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise (test discovery runs without the test environment).

#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
