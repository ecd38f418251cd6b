// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "key_script.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <array>
#include <vector>

namespace {

// Turns a key script into Qt key events and sends them to whichever widget has the focus. Parse
// reads the whole script into strokes before the first one is sent, so a misspelt name stops the
// run before any key has had an effect. Send looks up its target again for each event, so a key
// that moves the focus also decides where the following keys go.
struct NamedKey {
    const char* Name;
    Qt::Key Key;
    bool Keypad;
    // 0 stands for a key that types nothing; its event then carries an empty text.
    char Text;
};

// Each name may appear only once: Parse does not stop at the first match, so a duplicate would add
// two strokes. Space needs a name because blanks separate the tokens.
constexpr std::array Names{
    NamedKey{"KP+", Qt::Key_Plus, true, '+'},       NamedKey{"KP-", Qt::Key_Minus, true, '-'},
    NamedKey{"KP*", Qt::Key_Asterisk, true, '*'},   NamedKey{"KP/", Qt::Key_Slash, true, '/'},
    NamedKey{"KP.", Qt::Key_Period, true, '.'},     NamedKey{"KP,", Qt::Key_Comma, true, ','},
    NamedKey{"KPEnter", Qt::Key_Enter, true, '\r'}, NamedKey{"KPDel", Qt::Key_Delete, true, 0},
    NamedKey{"Enter", Qt::Key_Return, false, '\r'}, NamedKey{"Back", Qt::Key_Backspace, false, '\b'},
    NamedKey{"Del", Qt::Key_Delete, false, 0},      NamedKey{"Left", Qt::Key_Left, false, 0},
    NamedKey{"Right", Qt::Key_Right, false, 0},     NamedKey{"Up", Qt::Key_Up, false, 0},
    NamedKey{"Down", Qt::Key_Down, false, 0},       NamedKey{"Home", Qt::Key_Home, false, 0},
    NamedKey{"End", Qt::Key_End, false, 0},         NamedKey{"Tab", Qt::Key_Tab, false, '\t'},
    NamedKey{"Esc", Qt::Key_Escape, false, 27},     NamedKey{"Space", Qt::Key_Space, false, ' '},
};

// Modifiers travel only as flags on the event; no separate press of Shift, Ctrl or Alt is sent.
struct Stroke {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
    QString Until; // Tab only: typed again until this control has the focus
};

// Two letters in a row make a token a key name: a name the list does not
// know is a slip in the script, never text to type ("Entre" would otherwise
// go in as five letters, which the display's filter then hides).
bool LooksLikeName(const QString& token)
{
    for (qsizetype i = 1; i < token.size(); ++i) {
        if (token[i - 1].isLetter() && token[i].isLetter())
            return true;
    }
    return false;
}

Qt::Key KeyForCharacter(QChar ch)
{
    // For printable ASCII, Qt's key codes equal the codes of the capital letters and signs: 'q'
    // becomes 'Q', 16 after 'A', hence Key_Q. Case survives only in the stroke's text, as no Shift
    // is added for a capital.
    if (ch.isLetter())
        return Qt::Key(Qt::Key_A + (ch.toUpper().unicode() - 'A'));
    return Qt::Key(ch.unicode());
}

std::vector<Stroke> Parse(const QString& script)
{
    std::vector<Stroke> strokes;
    for (QString token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers modifiers;
        // Prefixes are peeled off one per pass, in any order: "Ctrl+Shift+Del" takes two passes
        // and leaves "Del". The size checks keep a bare "Shift+" whole, so it ends below as an
        // unknown name instead of an empty token.
        for (;;) {
            if (token.startsWith(QLatin1String("Shift+")) && token.size() > 6)
                modifiers |= Qt::ShiftModifier, token.remove(0, 6);
            else if (token.startsWith(QLatin1String("Ctrl+")) && token.size() > 5)
                modifiers |= Qt::ControlModifier, token.remove(0, 5);
            else if (token.startsWith(QLatin1String("Alt+")) && token.size() > 4)
                modifiers |= Qt::AltModifier, token.remove(0, 4);
            else
                break;
        }
        // Comes before the name check, which would refuse "Tab:Euro" for its letters in a row, and
        // after the prefixes, so that "Shift+Tab:Euro" keeps its Shift.
        if (token.startsWith(QLatin1String("Tab:")) && token.size() > 4) {
            strokes.push_back({Qt::Key_Tab, modifiers, QStringLiteral("\t"), token.mid(4)});
            continue;
        }
        bool named = false;
        for (const NamedKey& name : Names) {
            if (token == QLatin1String(name.Name)) {
                const Qt::KeyboardModifiers keypad = name.Keypad ? Qt::KeypadModifier : Qt::NoModifier;
                const QString text = name.Text ? QString(QChar(name.Text)) : QString();
                strokes.push_back({name.Key, modifiers | keypad, text, {}});
                named = true;
            }
        }
        if (named)
            continue;
        // The keypad digits are not in the list: "KP7" gives Key_0 + 7 with the keypad flag and
        // the text "7".
        if (token.startsWith(QLatin1String("KP")) && token.size() == 3 && token[2].isDigit()) {
            strokes.push_back(
                {Qt::Key(Qt::Key_0 + token[2].digitValue()), modifiers | Qt::KeypadModifier, token.mid(2), {}});
            continue;
        }
        if (LooksLikeName(token))
            qFatal("key script \"%s\": unknown key name \"%s\"", qPrintable(script), qPrintable(token));
        // Each character becomes a stroke of its own with the same modifiers: "1.5" makes three.
        // With Ctrl the text is left empty, so "Ctrl+V" carries no letter to insert.
        for (QChar ch : token)
            strokes.push_back({KeyForCharacter(ch),
                               modifiers,
                               modifiers.testFlag(Qt::ControlModifier) ? QString() : QString(ch),
                               {}});
    }
    return strokes;
}

void Send(QEvent::Type type, const Stroke& stroke)
{
    // Under a window manager the focus can be away for a moment, while it
    // passes between windows.
    (void)QTest::qWaitFor([] { return QApplication::focusWidget() || QApplication::activeWindow(); }, 2000);
    // Read only after the wait, whose result is ignored: the null check below decides. Without a
    // focused control the active window itself gets the key.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        qFatal("no focused widget to type into");
    QKeyEvent event(type, stroke.Key, stroke.Modifiers, stroke.Text);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(target, &event);
    // Handles what the key left in the queue, so that the next stroke finds the focus where this
    // one put it.
    QApplication::processEvents();
}

QString FocusName()
{
    // No focus gives an empty name, which never equals a stroke's Until, since Parse only accepts
    // "Tab:" with something after it.
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

// Tab until the stroke's control has the focus; a whole round of the
// window's controls is as far as a Tab can go.
void TabTo(const Stroke& stroke)
{
    const QWidget* window = QApplication::activeWindow();
    const qsizetype round = window ? window->findChildren<QWidget*>().size() : 0;
    // The name is compared before each Tab, so a control that already has the focus gets none.
    for (qsizetype typed = 0; FocusName() != stroke.Until; ++typed) {
        if (typed > round) {
            // qFail records the failure here, and the return is what ends the loop; the caller
            // then goes on with the script's next stroke.
            QTest::qFail(
                qPrintable(QStringLiteral("no Tab reaches %1; the focus is on %2").arg(stroke.Until, FocusName())),
                __FILE__, __LINE__);
            return;
        }
        // Tab moves the focus on its press, so the release goes to the newly focused control.
        Send(QEvent::KeyPress, stroke);
        Send(QEvent::KeyRelease, stroke);
    }
}

} // namespace

void TypeQtKeys(const QString& script)
{
    for (const Stroke& stroke : Parse(script)) {
        if (!stroke.Until.isEmpty()) {
            TabTo(stroke);
            continue;
        }
        Send(QEvent::KeyPress, stroke);
        Send(QEvent::KeyRelease, stroke);
    }
}

void PressQtKeys(const QString& script)
{
    for (const Stroke& stroke : Parse(script))
        Send(QEvent::KeyPress, stroke);
}

void ReleaseQtKeys(const QString& script)
{
    // Releases come in script order, not in reverse: after pressing "x y", the same script here
    // lets go of x first.
    for (const Stroke& stroke : Parse(script))
        Send(QEvent::KeyRelease, stroke);
}
