// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "description.h"

#include <QFile>
#include <QIcon>

#include <stdexcept>
#include <string>

#include "bitbtn.h"
#include "edit.h"
#include "images.h"
#include "label.h"
#include "memo.h"

namespace {

// Turns description tables into a window. BuildForm sets up the form, then has CreateControl make
// a widget for each row, names it and gives it its look and place. Once all controls exist,
// GiveSpeech matches the speech rows to them and throws on a mismatch. The object name links these
// steps, and Component later finds a control by it.
QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The same image drawn at twice the size, ":/glyph-help@2x.xpm" beside
// ":/glyph-help.xpm", which Qt draws on screens of twice the density instead
// of blowing up the small one; empty when the resources hold none.
QString DoubleSizeImage(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString twice = dot < 0 ? path + QStringLiteral("@2x")
                                  : path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
    return QFile::exists(twice) ? twice : QString();
}

QWidget* CreateControl(TForm& form, const TControlDesc& desc)
{
    // Only a label sizes itself. A box keeps its designed height: the
    // height from its font (the text height plus 8 pixels) would not give
    // it, the substitute faces being taller than the designed ones (17
    // pixels of text for Liberation Sans bold at 15 pixels, so 25, not 24).
    if (desc.AutoSize && desc.Class != TControlClass::Label)
        throw std::logic_error(std::string("Control ") + form.objectName().toStdString() + "." + desc.Name
                               + ": only a label sizes itself");
    switch (desc.Class) {
    case TControlClass::Label: {
        // The form is the parent of each control made here and deletes it with itself, so nobody
        // else may own the pointer.
        auto* label = new TLabel(&form);
        label->AutoSize = desc.AutoSize;
        // Placed before the caption, so that an auto-sized label keeps this corner but takes its
        // size from the text. The other classes get their geometry in BuildForm.
        label->setGeometry(desc.Left, desc.Top, desc.Width, desc.Height);
        label->SetCaption(std::string(desc.Text));
        return label;
    }
    case TControlClass::Edit: {
        auto* edit = new TEdit(&form);
        // Read-only bars the user's typing, not the program's SetText below.
        edit->setReadOnly(desc.ReadOnly);
        edit->SetText(std::string(desc.Text));
        edit->TabOrder = desc.TabOrder;
        return edit;
    }
    case TControlClass::Memo: {
        auto* memo = new TMemo(&form);
        memo->setReadOnly(desc.ReadOnly);
        memo->SetText(std::string(desc.Text));
        memo->TabOrder = desc.TabOrder;
        return memo;
    }
    case TControlClass::BitBtn: {
        auto* button = new TBitBtn(&form);
        button->Cancel = desc.Kind == TBitBtnKind::bkCancel;
        button->SetCaption(std::string(desc.Text));
        button->TabOrder = desc.TabOrder;
        if (desc.Glyph) {
            const QString path = QString::fromUtf8(desc.Glyph);
            const QPixmap image = ReadXpm(path);
            QIcon glyph(image);
            // The glyph keeps the size of its designed image at any scale.
            const QSize size = image.isNull() ? QSize(16, 16) : image.size();
            // Both drawings go into one icon. With a 16 by 16 image the icon size stays 16 by 16,
            // and a 32 by 32 drawing is there for Qt to pick on a dense screen.
            if (const QString twice = DoubleSizeImage(path); !twice.isEmpty())
                glyph.addPixmap(ReadXpm(twice));
            button->setIcon(glyph);
            button->setIconSize(size);
        }
        return button;
    }
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    throw std::logic_error("unknown control class");
}

[[noreturn]] void DamagedSpeech(const TForm& form, const char* name, const char* what)
{
    throw std::logic_error(std::string("Speech row of ") + form.objectName().toStdString() + "." + name + ": " + what);
}

// Checks the two tables against each other in both directions while it sets the names a screen
// reader speaks. It needs the object names, so it runs after the last control is made.
void GiveSpeech(TForm& form, const TControlDesc* controls, std::size_t count, const TSpeechDesc* speech,
                std::size_t speechCount)
{
    for (std::size_t i = 0; i < count; ++i) {
        const TControlDesc& control = controls[i];
        const TSpeechDesc* row = nullptr;
        // Stops at the first row that bears the control's name.
        for (std::size_t j = 0; j < speechCount && !row; ++j)
            if (std::string_view(speech[j].Name) == control.Name)
                row = &speech[j];
        if (control.Class == TControlClass::Label) {
            if (row)
                DamagedSpeech(form, control.Name, "a label is spoken by its own text");
            continue;
        }
        // An edit, memo or button must have a row with a name to speak; the description may be
        // empty. DamagedSpeech does not return, so row is not null below.
        if (!row || row->AccessibleName.empty())
            DamagedSpeech(form, control.Name, "missing");
        auto* widget = form.findChild<QWidget*>(QString::fromUtf8(control.Name), Qt::FindDirectChildrenOnly);
        widget->setAccessibleName(ToQString(row->AccessibleName));
        widget->setAccessibleDescription(ToQString(row->Description));
    }
    // The loop above never meets a row whose name fits no control, a misspelt one for instance;
    // this one does.
    for (std::size_t j = 0; j < speechCount; ++j)
        if (!form.findChild<QWidget*>(QString::fromUtf8(speech[j].Name), Qt::FindDirectChildrenOnly))
            DamagedSpeech(form, speech[j].Name, "no such control");
}

} // namespace

void BuildForm(TForm& form, const TFormDesc& desc, const TControlDesc* controls, std::size_t count,
               const TSpeechDesc* speech, std::size_t speechCount)
{
    // Set before the controls are made, because the errors thrown on the way name the form by it.
    form.setObjectName(QString::fromUtf8(desc.Name));
    form.setWindowTitle(ToQString(desc.Caption));
    form.Position = desc.Position;
    form.SetDesignedBounds(desc.Left, desc.Top, desc.Width, desc.Height);
    form.setAutoFillBackground(true);
    ApplyLook(form, desc.Font, desc.Color);
    QStringList icons;
    // Null entries are skipped, so a description may give fewer than three icon images.
    for (const char* image : desc.Icons)
        if (image)
            icons << QString::fromUtf8(image);
    form.setWindowIcon(XpmIcon(icons));

    for (std::size_t i = 0; i < count; ++i) {
        const TControlDesc& row = controls[i];
        QWidget* control = CreateControl(form, row);
        control->setObjectName(QString::fromUtf8(row.Name));
        // The look comes before the final size: SetCaption has already measured an auto-sized
        // label, but with the font it had before this row's.
        ApplyLook(*control, row.Font, row.Color);
        if (row.Class == TControlClass::Label) {
            // The font decides the size of a label that sizes itself.
            if (row.AutoSize)
                control->adjustSize();
        } else {
            // Set last, so that the box ends with its designed bounds whatever the font.
            control->setGeometry(row.Left, row.Top, row.Width, row.Height);
        }
    }
    GiveSpeech(form, controls, count, speech, speechCount);
}

// The class counts as well as the name: asking for a TEdit under the name of a memo finds nothing
// and throws. Only direct children of the form are searched.
template <class Control>
Control* Component(TForm& form, const char* name)
{
    auto* control = form.findChild<Control*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    if (!control)
        throw std::runtime_error(std::string("Component ") + name + " not found in " + form.objectName().toStdString());
    return control;
}

// The template's body stands in this file alone, so other files link to these four instances.
// Looking up a further control class needs its own line here.
template TEdit* Component<TEdit>(TForm&, const char*);
template TLabel* Component<TLabel>(TForm&, const char*);
template TMemo* Component<TMemo>(TForm&, const char*);
template TBitBtn* Component<TBitBtn>(TForm&, const char*);
