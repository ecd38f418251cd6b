// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's life: the ways it ends and the keys that must not end it,
// the help window shown, hidden and closed, the main window's activation,
// and the failure report.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "description.h"
#include "failure_report.h"
#include "key_script.h"
#include "test_sheets.h"
#include "window_fixture.h"

namespace {

QWidget* Control(WindowFixture& zelvar, const QString& path)
{
    if (path.startsWith("Aid."))
        return zelvar.Help().findChild<QWidget*>(path.mid(4));
    return zelvar.Main().findChild<QWidget*>(path);
}

} // namespace

class TestLifecycle : public QObject {
    Q_OBJECT

private slots:
    void waysToEnd_data();
    void waysToEnd();
    void quitRequestWaitsForQueuedMessages();
    void runEndsWithTheQuitRequest();
    void helpShownHiddenAndClosed();
    void helpShownAgainAtOnce();
    void qtShowAndHide_data();
    void qtShowAndHide();
    void activation();
    void failureReportText_data();
    void failureReportText();
    void failureReportBox();
    void failureReportPlainText_data();
    void failureReportPlainText();
    void damagedDescriptionFails();
};

void TestLifecycle::waysToEnd_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<bool>("helpShown");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("ends");

    for (const char* box : {"Edit", "Franc", "Euro", "Total", "Rendu", "BitBtn1", "BitBtn2"})
        QTest::addRow("Escape in %s", box) << false << box << "Esc" << true;
    for (const char* control : {"Edit", "Franc", "Memo1", "Memo3", "Rendu", "BitBtn2"})
        QTest::addRow("Alt+Q in %s", control) << false << control << "Alt+Q" << true;
    QTest::newRow("Alt+q lower case") << false << "Euro" << "Alt+q" << true;
    QTest::newRow("q on Quit") << false << "BitBtn1" << "q" << true;
    QTest::newRow("Q on Help") << false << "BitBtn2" << "Q" << true;
    QTest::newRow("Enter on Quit") << false << "BitBtn1" << "Enter" << true;
    QTest::newRow("Space on Quit") << false << "BitBtn1" << "Space" << true;
    QTest::newRow("Escape with help open") << true << "Total" << "Esc" << true;

    for (const char* memo : {"Memo1", "Memo2", "Memo3"})
        QTest::addRow("Escape in %s", memo) << false << memo << "Esc" << false;
    QTest::newRow("Shift+Escape in Edit") << false << "Edit" << "Shift+Esc" << false;
    QTest::newRow("Ctrl+Escape on Quit") << false << "BitBtn1" << "Ctrl+Esc" << false;
    QTest::newRow("q in Edit") << false << "Edit" << "q" << false;
    QTest::newRow("q in Franc") << false << "Franc" << "q" << false;
    QTest::newRow("q in a memo") << false << "Memo1" << "q" << false;
    QTest::newRow("Enter on Help") << false << "BitBtn2" << "Enter" << false;
    QTest::newRow("Alt+Q in help memo") << true << "Aid.Memo1" << "Alt+Q" << false;
    QTest::newRow("Escape in help memo") << true << "Aid.Memo1" << "Esc" << false;
    QTest::newRow("Escape on help button") << true << "Aid.BitBtn1" << "Esc" << false;
    // clang-format on
}

void TestLifecycle::waysToEnd()
{
    QFETCH(bool, helpShown);
    QFETCH(QString, focus);
    QFETCH(QString, keys);
    QFETCH(bool, ends);

    WindowFixture zelvar;
    if (helpShown) {
        zelvar.Help().Show();
        QVERIFY(WaitActive(zelvar.Help()));
    }
    QWidget* control = Control(zelvar, focus);
    QVERIFY(control);
    control->activateWindow();
    control->setFocus();
    QVERIFY(WaitActive(*control->window()));
    TypeQtKeys(keys);
    QApplication::processEvents();
    QCOMPARE(zelvar.Application().Terminated, ends);
    if (helpShown && !ends)
        QVERIFY(zelvar.Help().isVisible());
}

void TestLifecycle::quitRequestWaitsForQueuedMessages()
{
    struct Queued : QObject {
        explicit Queued(const TApplication& application) : Application(application) {}
        const TApplication& Application;
        bool TerminatedWhenHandled = true;
        void customEvent(QEvent*) override { TerminatedWhenHandled = Application.Terminated; }
    };
    WindowFixture zelvar;
    Queued earlier(zelvar.Application());
    QCoreApplication::postEvent(&earlier, new QEvent(QEvent::User));
    zelvar.Main().BitBtn1->Click();
    QVERIFY(!zelvar.Application().Terminated); // the click only posts the request
    QApplication::processEvents();
    QVERIFY(!earlier.TerminatedWhenHandled);
    QVERIFY(zelvar.Application().Terminated);

    // The close box of the main window ends the program, help open or not.
    WindowFixture again;
    again.Help().Show();
    again.Main().close();
    QApplication::processEvents();
    QVERIFY(again.Application().Terminated);
}

void TestLifecycle::runEndsWithTheQuitRequest()
{
    WindowFixture zelvar(false);
    QPointer<TCalckey> main = &zelvar.Main();
    QPointer<TAid> help = &zelvar.Help();
    int handlersAfterEnd = 0;
    QTimer::singleShot(0, [&] {
        QVERIFY(WaitActive(*main));
        TypeQtKeys("Esc");
        main->Edit->OnKeyUp = [&](TObject*, Word&, TShiftState) { ++handlersAfterEnd; };
    });
    QCOMPARE(zelvar.Application().Run(), 0);
    QVERIFY(main.isNull());
    QVERIFY(help.isNull());
    QCOMPARE(handlersAfterEnd, 0);
}

void TestLifecycle::helpShownHiddenAndClosed()
{
    WindowFixture zelvar;
    TCalckey& main = zelvar.Main();
    TAid& help = zelvar.Help();

    main.BitBtn2->setFocus();
    TypeQtKeys("Enter");
    QVERIFY(WaitActive(help));
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(help.pos(), QPoint(std::max(0, (desktop.width() - 401) / 2), std::max(0, (desktop.height() - 316) / 2)));
    QCOMPARE(QApplication::focusWidget(), help.Memo1);

    // Moved, written in, hidden by its button: shown again as it was left.
    // A window manager takes the move in its own time.
    QVERIFY(WaitFramed(help));
    help.move(10, 20);
    QTRY_COMPARE(help.pos(), QPoint(10, 20));
    TypeQtKeys("Ctrl+End x y z Tab");
    QCOMPARE(QApplication::focusWidget(), help.BitBtn1);
    TypeQtKeys("Enter");
    QVERIFY(!help.isVisible());
    QVERIFY(WaitActive(main));
    QCOMPARE(QApplication::focusWidget(), main.BitBtn2);
    TypeQtKeys("Space");
    QVERIFY(WaitActive(help));
    QTRY_COMPARE(help.pos(), QPoint(10, 20));
    QVERIFY(help.Memo1->toPlainText().endsWith("xyz"));
    QCOMPARE(QApplication::focusWidget(), help.BitBtn1);

    // Its close box only hides it.
    help.close();
    QApplication::processEvents();
    QVERIFY(!help.isVisible());
    QVERIFY(!zelvar.Application().Terminated);
    QVERIFY(WaitActive(main));
}

// Hidden and shown again at once, as by two quick presses: the help window
// is shown and activated again, every time, while the window manager may
// still be letting go of it.
void TestLifecycle::helpShownAgainAtOnce()
{
    WindowFixture zelvar;
    TAid& help = zelvar.Help();
    for (int time = 1; time <= 3; ++time) {
        help.Show();
        QVERIFY(WaitActive(help));
        help.Hide();
        help.Show();
        QVERIFY(WaitActive(help));
        help.Hide();
        QVERIFY(WaitActive(zelvar.Main()));
    }
}

// Qt's own calls on a form are its Show and Hide: the help window is centred
// at its first showing and activated, and hiding it returns to the main
// window, whose amounts are reset.
void TestLifecycle::qtShowAndHide_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("hide");

    QTest::newRow("Show, Hide") << "Show" << "Hide";
    QTest::newRow("show(), hide()") << "show()" << "hide()";
    QTest::newRow("setVisible") << "setVisible(true)" << "setVisible(false)";
    QTest::newRow("button click(), close()") << "click()" << "close()";
    // clang-format on
}

void TestLifecycle::qtShowAndHide()
{
    QFETCH(QString, show);
    QFETCH(QString, hide);

    WindowFixture zelvar(false);
    TCalckey& main = zelvar.Main();
    TAid& help = zelvar.Help();
    ActivationCount activations(main);
    zelvar.Start();
    main.Edit->SetText("5");
    if (show == "Show")
        help.Show();
    else if (show == "show()")
        help.show();
    else if (show == "setVisible(true)")
        help.setVisible(true);
    else
        main.BitBtn2->click();
    QVERIFY(WaitActive(help));
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(help.pos(), QPoint(std::max(0, (desktop.width() - 401) / 2), std::max(0, (desktop.height() - 316) / 2)));
    QCOMPARE(QApplication::focusWidget(), help.Memo1);
    QCOMPARE(main.Edit->Text(), "5");

    if (hide == "Hide")
        help.Hide();
    else if (hide == "hide()")
        help.hide();
    else if (hide == "setVisible(false)")
        help.setVisible(false);
    else
        help.close();
    QVERIFY(!help.isVisible());
    QVERIFY(WaitActive(main));
    QTRY_COMPARE(activations.Count, 2);
    QCOMPARE(main.Edit->Text(), "0");
    QVERIFY(!zelvar.Application().Terminated);
}

void TestLifecycle::activation()
{
    WindowFixture zelvar(false);
    TCalckey& main = zelvar.Main();
    ActivationCount activations(main);
    zelvar.Start();
    QCOMPARE(activations.Count, 1);
    QCOMPARE(QApplication::focusWidget(), main.Edit);
    QCOMPARE(main.Edit->selectedText(), "0");

    // Back from the help window: hidden, or a click into the main window.
    TypeQtKeys("5");
    zelvar.Help().Show();
    QVERIFY(WaitActive(zelvar.Help()));
    zelvar.Help().BitBtn1->Click();
    QVERIFY(WaitActive(main));
    QCOMPARE(activations.Count, 2);
    QCOMPARE(main.Edit->Text(), "0");
    zelvar.Help().Show();
    QVERIFY(WaitActive(zelvar.Help()));
    main.activateWindow();
    QVERIFY(WaitActive(main));
    QCOMPARE(activations.Count, 3);

    // Back from a window that is none of the program's forms, as another
    // program: nothing is reset.
    TypeQtKeys("7");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(WaitActive(other));
    main.activateWindow();
    QVERIFY(WaitActive(main));
    QCOMPARE(activations.Count, 3);
    QCOMPARE(main.Edit->Text(), "7");
}

void TestLifecycle::failureReportText_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ends in a letter") << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("ends in a quote") << "'12a' is not a valid floating point value"
                                     << "'12a' is not a valid floating point value.";
    QTest::newRow("ends in a digit") << "code 9" << "code 9.";
    QTest::newRow("ends in a point") << "Done." << "Done.";
    QTest::newRow("ends in !") << "Une seule virgule suffit !" << "Une seule virgule suffit !";
    QTest::newRow("ends in )") << "(see)" << "(see)";
    QTest::newRow("ends in a space") << "trailing " << "trailing ";
    QTest::newRow("ends in /") << "a/" << "a/.";
    QTest::newRow("ends in -") << "a-" << "a-";
    QTest::newRow("ends in an accent") << "zéro é" << "zéro é.";
    QTest::newRow("empty") << "" << "";
    // clang-format on
}

void TestLifecycle::failureReportText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(FailureReportText(message.toStdString())), shown);
}

// The real box: captioned "Zelvar", stop icon, one OK button. Closing it
// with Enter neither reports the failure again at the key's release nor
// counts as an activation of the main window.
void TestLifecycle::failureReportBox()
{
    WindowFixture zelvar(false);
    TCalckey& main = zelvar.Main();
    ActivationCount activations(main);
    zelvar.Start();
    zelvar.Application().OnException = nullptr;

    QStringList texts;
    const BoxWatcher closer(
        [&](QMessageBox& box) {
            texts << box.windowTitle() + "|" + box.text();
            QCOMPARE(box.icon(), QMessageBox::Critical);
            QCOMPARE(box.standardButtons(), QMessageBox::Ok);
            PressQtKeys("Enter");
        },
        true);

    main.Franc->SetText("12a");
    TypeQtKeys("1");
    QCOMPARE(texts, QStringList{"Zelvar|'12a' is not a valid floating point value."});
    QVERIFY(WaitActive(main));
    ReleaseQtKeys("Enter");
    QTest::qWait(50);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(activations.Count, 1);
    QCOMPARE(main.Edit->Text(), "1");
    QVERIFY(WaitActive(main));
    QCOMPARE(QApplication::focusWidget(), main.Edit);

    // The next key is handled as usual, and still reports the bad amount.
    main.Franc->SetText("12");
    TypeQtKeys("2");
    QCOMPARE(main.Edit->Text(), "12");
    QCOMPARE(texts.size(), 1);
}

// The report shows its message as it is, whatever the user typed into the
// box it quotes: markup, entities, long or control characters are never
// read as rich text. What is shown is what a screen reader gets.
void TestLifecycle::failureReportPlainText_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("bold markup") << "<b>12</b>";
    QTest::newRow("entity") << "a&lt;";
    QTest::newRow("link") << "<a href=\"x\">1</a>";
    QTest::newRow("line break markup") << "1<br>2";
    QTest::newRow("control characters") << QString("1\t2\x01");
    QTest::newRow("long") << QString(300, QChar('<'));
}

void TestLifecycle::failureReportPlainText()
{
    QFETCH(QString, typed);

    WindowFixture zelvar;
    zelvar.Application().OnException = nullptr;
    QStringList shown;
    const BoxWatcher closer([&](QMessageBox& box) {
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QAccessibleInterface* speech = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
        shown << (speech ? speech->text(QAccessible::Name) : QStringLiteral("no label"));
        box.button(QMessageBox::Ok)->click();
    });

    // Down reads Total at once; no key-up reads it again.
    TCalckey& main = zelvar.Main();
    main.Total->setFocus();
    main.Total->SetText(typed.toStdString());
    TypeQtKeys("Down");
    QCOMPARE(shown, QStringList{"'" + typed + "' is not a valid floating point value."});
}

void TestLifecycle::damagedDescriptionFails()
{
    WindowFixture zelvar(false);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Component<TEdit>(zelvar.Main(), "Missing"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Component<TMemo>(zelvar.Main(), "Edit"));
    // Qt's own controls are none of ours, though ours are made from them.
    TForm qtOwn;
    const QList<QWidget*> controls{new QLineEdit(&qtOwn), new QLabel(&qtOwn), new QPlainTextEdit(&qtOwn),
                                   new QPushButton(&qtOwn)};
    for (QWidget* control : controls)
        control->setObjectName(QString::fromLatin1(control->metaObject()->className()));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Component<TEdit>(qtOwn, "QLineEdit"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Component<TLabel>(qtOwn, "QLabel"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Component<TMemo>(qtOwn, "QPlainTextEdit"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Component<TBitBtn>(qtOwn, "QPushButton"));

    // Only a label sizes itself; a box claiming to would keep its designed
    // height all the same, so the claim is refused.
    static const TFormDesc sheet = TestSheet("Sheet", "Feuille");
    static const TControlDesc box[] = {SelfSizingBox("Box")};
    static const TSpeechDesc speech[] = {{"Box", "Montant", ""}};
    TForm form;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, BuildForm(form, sheet, box, speech));
}

ZELVAR_TEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
