// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick: an empty top-level window of the main window's size,
// titled "Bare". With --text it holds one label in the default font, which
// shows what drawing any text costs at all (font configuration, FreeType,
// HarfBuzz) apart from what Zelvar itself does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(589, 121);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        new QLabel(QStringLiteral("0"), &window);
    window.show();
    return app.exec();
}
