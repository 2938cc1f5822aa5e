// SPDX-License-Identifier: GPL-3.0-or-later
// quovel's command line: what it asks the window to do, and a case file named on it opened
// as the open command opens one, offscreen.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/simulation_window.h"
#include "dialog_script.h"
#include "main_window.h"

using namespace quovel;
using namespace quovel::testing;

namespace {

std::variant<StartRequest, int> read(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quovel");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    return readCommandLine(int(arguments.size()), argv.data());
}

// The current directory moved to a scratch one for a test's life.
struct InScratchDirectory {
    InScratchDirectory() { QDir::setCurrent(scratch.path()); }
    ~InScratchDirectory() { QDir::setCurrent(previous); }
    QTemporaryDir scratch;
    QString previous = QDir::currentPath();
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(std::optional<std::string>)

class CommandLineTests : public QObject {
    Q_OBJECT

private slots:
    // Qt's options keep their values: neither a display nor a style is taken for a case file.
    void requests_data() {
        QTest::addColumn<std::vector<std::string>>("arguments");
        QTest::addColumn<std::optional<std::string>>("file");
        QTest::addColumn<bool>("platformNamed");
        QTest::addColumn<int>("language");  // -1: the session's
        const std::optional<std::string> none;
        QTest::newRow("nothing") << std::vector<std::string>{} << none << false << -1;
        QTest::newRow("a file") << std::vector<std::string>{"case.kjy"} << std::optional<std::string>("case.kjy") << false << -1;
        QTest::newRow("-display before the file")
            << std::vector<std::string>{"-display", ":1", "case.kjy"} << std::optional<std::string>("case.kjy") << true << -1;
        QTest::newRow("-platform alone") << std::vector<std::string>{"-platform", "offscreen"} << none << true << -1;
        QTest::newRow("--platform, -style and a file")
            << std::vector<std::string>{"--platform", "xcb", "-style", "fusion", "a.kjy"} << std::optional<std::string>("a.kjy")
            << true << -1;
        QTest::newRow("-style=VALUE") << std::vector<std::string>{"-style=fusion", "a.kjy"} << std::optional<std::string>("a.kjy")
                                      << false << -1;
        QTest::newRow("a switch takes no value")
            << std::vector<std::string>{"-reverse", "a.kjy"} << std::optional<std::string>("a.kjy") << false << -1;
        QTest::newRow("the session manager's -session") << std::vector<std::string>{"-session", "1234_5"} << none << false << -1;
        QTest::newRow("--lang en")
            << std::vector<std::string>{"--lang", "en", "b.kjy"} << std::optional<std::string>("b.kjy") << false
            << int(Language::English);
        QTest::newRow("-lang=ja") << std::vector<std::string>{"-lang=ja"} << none << false << int(Language::Japanese);
        QTest::newRow("a file after --") << std::vector<std::string>{"--", "-x.kjy"} << std::optional<std::string>("-x.kjy")
                                         << false << -1;
        QTest::newRow("a name that is not UTF-8")
            << std::vector<std::string>{"\xff\x81\x40.kjy"} << std::optional<std::string>("\xff\x81\x40.kjy") << false << -1;
    }
    void requests() {
        QFETCH(std::vector<std::string>, arguments);
        QFETCH(std::optional<std::string>, file);
        QFETCH(bool, platformNamed);
        QFETCH(int, language);
        const auto result = read(arguments);
        QVERIFY(std::holds_alternative<StartRequest>(result));
        const auto& request = std::get<StartRequest>(result);
        QCOMPARE(request.caseFile, file);
        QCOMPARE(request.platformNamed, platformNamed);
        QCOMPARE(request.language ? int(*request.language) : -1, language);
    }

    void usageErrors_data() {
        QTest::addColumn<std::vector<std::string>>("arguments");
        QTest::newRow("two files") << std::vector<std::string>{"a.kjy", "b.kjy"};
        QTest::newRow("an unknown option") << std::vector<std::string>{"--frobnicate"};
        QTest::newRow("an unknown language") << std::vector<std::string>{"--lang", "fr"};
        QTest::newRow("-display without its value") << std::vector<std::string>{"-display"};
    }
    void usageErrors() {
        QFETCH(std::vector<std::string>, arguments);
        const auto result = read(arguments);
        QVERIFY(std::holds_alternative<int>(result));
        QCOMPARE(std::get<int>(result), 2);
    }

    // Named from the current directory: read, named in the caption, and saved later to the same
    // file wherever the program then runs.
    void aRelativeNameOpensTheCase() {
        InScratchDirectory in;
        {
            QFile f("case.kjy");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kExampleFile.data(), qint64(kExampleFile.size()));
        }
        TSimulationWindow window;
        window.show();
        window.openCaseFile("case.kjy");
        QCOMPARE(window.windowTitle(), QString("居住用譲渡税額: case.kjy"));
        DialogScript script;
        QCOMPARE(textsShown(script, window), qStrings(kExampleTexts));
        QVERIFY(!asksBeforeClosing(script, window));
        // Saved from another current directory: onto the file, asking no name.
        const QString opened = in.scratch.filePath("case.kjy");
        QVERIFY(QFile::remove(opened));
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        QVERIFY(!saveAsksForName(script, window));
        QCOMPARE(fileBytes(opened), QByteArray::fromStdString(kExampleFile));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // A file that cannot be read gives the open command's message with the path in full; the
    // window stays an untitled empty case.
    void aMissingFileIsReportedAsTheOpenCommandDoes() {
        InScratchDirectory in;
        TSimulationWindow window;
        window.show();
        DialogScript script;
        QStringList log;
        script.takeMessage(log);
        script.run([&] { window.openCaseFile("none.kjy"); });
        QCOMPARE(log, QStringList{"ﾌｧｲﾙ:ｵｰﾌﾟﾝ|" + in.scratch.filePath("none.kjy") + " が\n見つかりません."});
        QCOMPARE(window.windowTitle(), QString("居住用譲渡税額: [無題]"));
        QVERIFY(saveAsksForName(script, window));
        QCOMPARE(textsShown(script, window), QStringList(Preconditions::kFieldCount, QString()));
    }
};

QTEST_MAIN(CommandLineTests)
#include "command_line_tests.moc"
