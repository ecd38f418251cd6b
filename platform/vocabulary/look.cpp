// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <array>
#include <string_view>

namespace {

struct FaceRow {
    std::string_view Designed;
    const char* Installed;
};

constexpr std::array Faces{
    FaceRow{"MS Sans Serif", "Liberation Sans"},
    FaceRow{"Times New Roman", "Liberation Serif"},
    FaceRow{"Papyrus", "Dancing Script"},
};

QColor ToQColor(TColor color)
{
    // The colour already has the byte order of QRgb, so only an opaque alpha is added: 0xFF0000
    // becomes 0xFFFF0000.
    return QColor(QRgb(0xFF000000u | color));
}

QFont FontFor(const TFontDesc& desc)
{
    // A face without a row in the table is asked for under its own name.
    const char* face = desc.Name;
    for (const FaceRow& row : Faces)
        if (row.Designed == desc.Name)
            face = row.Installed;
    QFont font{QString::fromUtf8(face)};
    font.setPixelSize(desc.Height);
    font.setBold(desc.Bold);
    // The hint counts only when the family is not installed: it steers Qt's choice of a
    // substitute.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

void ApplyLook(QWidget& widget, const TFontDesc& font, TColor background)
{
    widget.setFont(FontFor(font));
    // Starting from the widget's current palette keeps the roles not set below.
    QPalette palette = widget.palette();
    const QColor text = ToQColor(font.Color);
    const QColor fill = ToQColor(background);
    // All three groups get the same colours, so a control looks the same when its window is
    // inactive or the control is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, fill);
        palette.setColor(group, QPalette::Base, fill);
        palette.setColor(group, QPalette::Button, fill);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    widget.setPalette(palette);
}
