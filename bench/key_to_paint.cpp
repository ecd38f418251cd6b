// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zelvar as it starts, through the program's own start-up, plus one
// application event filter that times each key: from the moment Qt hands
// the key press to the program to the end of the repaint pass that follows
// it (the changed box painted and the window flushed). The keys come from
// outside, through the X server (bench/run.sh types them with xdotool); one
// line per key goes to standard output:
//   <key> <milliseconds>        or   <key> none   when nothing repainted.
// The caret's blinking is turned off so that its repaints are not taken for
// a key's.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>

#include <cstdio>

#include "calckey.h"
#include "startup.h"

namespace {

class KeyToPaint : public QObject {
public:
    explicit KeyToPaint(QWidget& window) : QObject(&window), Window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key reaches the window, then the focused widget: the widget's
        // delivery starts the clock.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            if (Pending && !Painted)
                std::printf("%s none\n", Key.c_str());
            const auto& key = static_cast<const QKeyEvent&>(*event);
            Key = QKeySequence(key.keyCombination()).toString().toStdString();
            Clock.start();
            Pending = true;
            Painted = false;
        } else if (event->type() == QEvent::Paint && Pending && !Painted) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == &Window) {
                Painted = true;
                // Runs once the current repaint pass and its flush are over.
                QTimer::singleShot(0, this, [this] {
                    std::printf("%s %.3f\n", Key.c_str(), Clock.nsecsElapsed() / 1e6);
                    std::fflush(stdout);
                    Pending = false;
                });
            }
        }
        return false;
    }

private:
    QWidget& Window;
    QElapsedTimer Clock;
    std::string Key;
    bool Pending = false;
    bool Painted = false;
};

} // namespace

int main(int, char* argv[])
{
    return zelvar::RunProgram(argv[0], [](TApplication& application) {
        zelvar::CreateWindows(application);
        QApplication::setCursorFlashTime(0);
        // After the keyboard model's filter, so it sees the keys first; it
        // goes with the main window at the end.
        qApp->installEventFilter(new KeyToPaint(*Calckey));
    });
}
