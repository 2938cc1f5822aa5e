// The real window and dialogs, driven offscreen.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include "qt_dialogs.h"
#include "qt_typing.h"
#include "app/simulation_window.h"
#include "document/transitions.h"
#include "platform/template_dialog.h"
#include "resources/dialog_templates.h"

using namespace quovel;
using quovel::testing::chooseFile;
using quovel::testing::field;
using quovel::testing::press;
using quovel::testing::takeMessage;
using quovel::testing::type;
using quovel::testing::typeFive;
using quovel::testing::whenModal;

namespace {

void confirmTexts(TSimulationWindow& window, const QStringList& five) {
    whenModal([five](QWidget* dialog) {
        typeFive(dialog, five);
        whenModal([](QWidget* summary) { static_cast<QMessageBox*>(summary)->accept(); }, dialog);
        press(dialog, kOkButton);
    });
    window.commands().editPreconditions();
}

// What the preconditions dialog shows when it opens; it is cancelled.
QStringList textsShown(TSimulationWindow& window) {
    QStringList shown;
    whenModal([&shown](QWidget* dialog) {
        for (int i = 0; i < 5; ++i) shown << field(dialog, i)->text();
        press(dialog, kCancelButton);
    });
    window.commands().editPreconditions();
    return shown;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString text(const FieldText& f) { return QString::fromLatin1(textOf(f).data(), qsizetype(textOf(f).size())); }

}  // namespace

class AppTests : public QObject {
    Q_OBJECT
private slots:
    void startsUntitledWithTheMenu() {
        TSimulationWindow window;
        window.show();
        QCOMPARE(window.windowTitle(), QString("居住用譲渡税額: [無題]"));
        QCOMPARE(window.clientArea().size(), QSize(612, 341));
        QCOMPARE(window.windowIcon().pixmap(32, 32).toImage().pixelColor(10, 10), QColor(0, 0, 255));
        QCOMPARE(window.pos(), QPoint(0, 0));

        QStringList seen;
        auto list = [&seen](QMenuBar* bar) {
            for (QAction* popup : bar->actions()) {
                QStringList items;
                for (QAction* a : popup->menu()->actions()) {
                    items << (a->isSeparator() ? "-" : a->text() + "=" + a->data().toString() + (a->isEnabled() ? "" : " (greyed)"));
                }
                seen << popup->text() + ":" + items.join(",");
            }
        };
        list(window.menuBar());
        list(qobject_cast<QMenuBar*>(window.menuBar()->cornerWidget(Qt::TopRightCorner)));
        QCOMPARE(seen, QStringList({
                           "ﾌｧｲﾙ(&F):新規作成(&N)=24329,オープン(&O)=24330,保管(&S)=24333,"
                           "新規保管(&A)=24334,-,終了(&X)=24340",
                           "入力(&I):前提条件(&E)=201",
                           "確認(&D):計算結果(&W)=202",
                           "ｸﾞﾗﾌ(&G):総合グラフ(&T)=204",
                           "分析(&A):税制の比較(&C)=301,条件を変えた試算(&W)=302 (greyed),印刷・PDF出力(&P)=303 (greyed)",
                           "ﾍﾙﾌﾟ(&H):Quovelについて(&A)=203",
                       }));
    }

    void fieldsHoldSevenBytesWithFullWidthAsTwo() {
        TSimulationWindow window;
        whenModal([](QWidget* dialog) {
            QLineEdit* f = field(dialog, 0);
            type(f, "12345678");
            QCOMPARE(f->text(), QString("1234567"));
            f->clear();
            type(f, "１２３４5");  // 2 + 2 + 2 bytes, no room for two more, then one
            type(f, "６");
            QCOMPARE(f->text(), QString("１２３5"));
            f->clear();
            type(f, "€");  // not in the code page
            QCOMPARE(f->text(), QString());
            f->insert("12345678");  // a paste that would not fit
            QCOMPARE(f->text(), QString());
            f->insert("１２３");
            QCOMPARE(f->text(), QString("１２３"));
            press(dialog, kCancelButton);
        });
        window.commands().editPreconditions();
    }

    void okShowsOneMessageInOrderAndKeepsTheTypedTexts() {
        struct Case {
            QStringList typed;
            QString message;
        };
        const Case cases[] = {
            {{"", "", "", "", ""}, "入力エラー|全ての項目を入力してください"},
            {{"-5", "1", "", "1", "1"}, "入力エラー|全ての項目を入力してください"},
            {{"1", "-2", "1", "-4", "1"}, "入力エラー|譲渡収入"},
        };
        for (const Case& c : cases) {
            TSimulationWindow window;
            QStringList log;
            QStringList after;
            whenModal([&](QWidget* dialog) {
                typeFive(dialog, c.typed);
                takeMessage(log, dialog);
                press(dialog, kOkButton);  // returns once the message box is closed
                for (int i = 0; i < 5; ++i) after << field(dialog, i)->text();
                QVERIFY(dialog->isVisible());
                press(dialog, kCancelButton);  // after a rejected OK
            });
            window.commands().editPreconditions();
            QCOMPARE(log, QStringList{c.message});
            QCOMPARE(after, c.typed);
            QCOMPARE(window.document().preconditions, Preconditions{});
            QVERIFY(!window.document().modified);
        }
    }

    void acceptedTextsAreStoredAsTyped() {
        TSimulationWindow window;
        QStringList log;
        whenModal([&](QWidget* dialog) {
            typeFive(dialog, {"12abc", " 1", "+7", "0000000", "9999999"});
            takeMessage(log, dialog);  // the summary, over the window once the dialog has gone
            press(dialog, kOkButton);
        });
        window.commands().editPreconditions();
        const Preconditions& p = window.document().preconditions;
        QCOMPARE(text(p.totalIncome), QString("12abc"));
        QCOMPARE(text(p.transferRevenue), QString(" 1"));
        QCOMPARE(text(p.replacementPrice), QString("9999999"));
        QVERIFY(window.document().modified);
        QCOMPARE(log.size(), 1);
        QVERIFY(log[0].startsWith("入力情報|総所得金額 　= 12abc\n"));

        // The dialog opens on what was accepted.
        QCOMPARE(textsShown(window), QStringList({"12abc", " 1", "+7", "0000000", "9999999"}));
    }

    void closeAsksOnlyWhileModified() {
        {
            TSimulationWindow window;
            window.show();
            QVERIFY(window.close());
        }
        TSimulationWindow window;
        window.show();
        QStringList log;
        confirmTexts(window, {"1", "2", "3", "4", "5"});
        QVERIFY(window.document().modified);

        takeMessage(log, nullptr, QMessageBox::No);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        takeMessage(log, nullptr, QMessageBox::Yes);
        QVERIFY(window.close());
        QCOMPARE(log, QStringList({"前提条件が変更されています|終了してよろしいですか？",
                                   "前提条件が変更されています|終了してよろしいですか？"}));
    }

    void resultsPaintOnlyTheTableUntilTheGraphCommand() {
        TSimulationWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage& image = window.clientArea().image();
        const QColor blank = image.pixelColor(100, 250);

        // First results: the table appears; the graph band stays blank.
        confirmTexts(window, {"8000", "120000", "30000", "4000", "80000"});
        window.commands().showResults();
        QCOMPARE(image.pixelColor(5, 5), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(100, 250), blank);

        window.commands().showGraph();
        QCOMPARE(image.pixelColor(60, 250), QColor(0, 255, 0));   // the revenue bar
        QCOMPARE(image.pixelColor(210, 270), QColor(0, 255, 255)); // short-term tax, 32 px

        // New figures: the old bars stay until the graph command runs again.
        confirmTexts(window, {"8000", "120000", "30000", "4000", "0"});
        window.commands().showResults();
        QCOMPARE(image.pixelColor(540, 270), QColor(0, 0, 255));   // replacement bar still 9 px
        window.commands().showGraph();
        QCOMPARE(image.pixelColor(540, 270), QColor(255, 255, 0)); // now 28 px

        // A repaint from the system draws both from the document.
        window.clientArea().paintWindow();
        QCOMPARE(image.pixelColor(540, 270), QColor(255, 255, 0));
        QCOMPARE(image.pixelColor(5, 180), blank);
    }

    void menuCommandsAnswerTheirMnemonics() {
        TSimulationWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool dialogCame = false;
        whenModal([&](QWidget* dialog) {
            dialogCame = dialog->windowTitle() == "前提条件入力";
            press(dialog, kCancelButton);
        });
        QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_E);
        QTRY_VERIFY(dialogCame);

        // The help pop-up in the right-hand bar answers Alt+H too.
        bool aboutCame = false;
        whenModal([&](QWidget* dialog) {
            aboutCame = dialog->windowTitle() == "Quovelについて";
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A);
        QTRY_VERIFY(aboutCame);
    }

    void maximisingLeavesTheBandsWhereTheyAre() {
        TSimulationWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize normal = window.size();
        window.commands().showResults();
        window.showMaximized();
        QTRY_VERIFY(window.clientArea().width() > kClientWidth);
        const QImage& image = window.clientArea().image();
        QCOMPARE(image.pixelColor(5, 5), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(611, 5), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(612, 5), image.pixelColor(5, 180));  // the window colour
        window.showNormal();
        QTRY_COMPARE(window.size(), normal);
    }

    // In a scratch directory, made the current one as the file dialogs start there.
    void init() {
        previousDir_ = QDir::currentPath();
        scratch_.emplace();
        QDir::setCurrent(scratch_->path());
    }
    void cleanup() {
        QDir::setCurrent(previousDir_);
        scratch_.reset();
    }

    void saveThroughTheDialogThenOpenAgain() {
        TSimulationWindow window;
        window.show();
        confirmTexts(window, {"8000", "120000", "30000", "4000", "80000"});
        chooseFile("Case1.kjy");
        window.commands().saveCase();
        const QString path = scratch_->filePath("Case1.kjy");
        QCOMPARE(fileBytes(path), QByteArray("8000\n120000\n30000\n4000\n80000\n"));
        QCOMPARE(window.windowTitle(), QString("居住用譲渡税額: Case1.kjy"));
        QVERIFY(!window.document().modified);

        TSimulationWindow other;
        other.show();
        chooseFile("Case1.kjy");
        other.commands().openCase();
        QCOMPARE(other.windowTitle(), QString("居住用譲渡税額: Case1.kjy"));
        QCOMPARE(textsShown(other), QStringList({"8000", "120000", "30000", "4000", "80000"}));
    }

    void saveOntoAReadOnlyFileKeepsItAndTheChanges() {
        const QString path = scratch_->filePath("locked.kjy");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("1\n2\n3\n4\n5\n");
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

        TSimulationWindow window;
        window.show();
        confirmTexts(window, {"8000", "120000", "30000", "4000", "80000"});
        QStringList log;
        chooseFile("locked.kjy");
        takeMessage(log, nullptr);
        window.commands().saveCaseAs();
        QCOMPARE(log, QStringList{"ﾌｧｲﾙ:新規保存|" + path + " を\n作成できません."});
        QCOMPARE(fileBytes(path), QByteArray("1\n2\n3\n4\n5\n"));
        QVERIFY(window.document().modified);
        QCOMPARE(window.windowTitle(), QString("居住用譲渡税額: [無題]"));
    }

private:
    QString previousDir_;
    std::optional<QTemporaryDir> scratch_;
};

QTEST_MAIN(AppTests)
#include "app_tests.moc"
