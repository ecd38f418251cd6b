// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two windows as designed: every control at its place and size, with its
// colours, font, text, read-only state and tab order; the legends and the
// help text exactly; the Tab cycle.
#include <QPlainTextEdit>

#include "key_script.h"
#include "window_fixture.h"

namespace {

// Returns the colour as "#RRGGBB" in capitals, since QColor::name gives lower-case digits and the
// tables are compared letter for letter. A colour added to a table has to be in capitals as well.
QString ColorName(const QWidget& widget, QPalette::ColorRole role)
{
    return widget.palette().color(role).name(QColor::HexRgb).toUpper();
}

// Asks each kind of control through its own accessor, because QWidget has no common one for the
// text. A memo gives its lines joined by '\n'; a widget of any other kind gives a null string.
QString TextOf(const QWidget& widget)
{
    if (auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(&widget))
        return memo->toPlainText();
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    return {};
}

// Any name other than "Aid" gives the main window, a misspelt one too. Both branches are cast to
// TForm& because the conditional needs one common type. The reference must not be used after the
// fixture is gone.
TForm& FormNamed(WindowFixture& zelvar, const QString& name)
{
    return name == QLatin1String("Aid") ? static_cast<TForm&>(zelvar.Help()) : static_cast<TForm&>(zelvar.Main());
}

} // namespace

// Most tests here pass false to the fixture, which leaves the program unstarted, as the design
// alone is compared. tabCycle needs a started program, with the focus already in Edit.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void windows_data();
    void windows();
    void controls_data();
    void controls();
    void autoSizedLabels_data();
    void autoSizedLabels();
    void legendsAndHelpText();
    void buttons();
    void glyphs_data();
    void glyphs();
    void tabCycle();
};

void TestMainWindow::windows_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QList<QSize>>("icons");

    QTest::newRow("Calckey") << "Calckey" << "Zelvar" << QSize(589, 121) << "#3A6EA5"
                             << QList<QSize>{{32, 32}};
    QTest::newRow("Aid") << "Aid" << "Aide" << QSize(393, 289) << "#D9C0A6"
                         << QList<QSize>{{16, 16}, {32, 32}, {48, 48}};
    // clang-format on
}

// The closing loop takes direct children, since geometry is relative to the parent and a deeper
// widget, such as a memo's viewport, would be measured in other coordinates. Children that are
// windows of their own are passed over, as their position is on the screen.
void TestMainWindow::windows()
{
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(QString, color);
    QFETCH(QList<QSize>, icons);

    WindowFixture zelvar;
    TForm& window = FormNamed(zelvar, form);
    QCOMPARE(window.objectName(), form);
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(window.size(), client);
    QCOMPARE(ColorName(window, QPalette::Window), color);
    QCOMPARE(window.windowIcon().availableSizes(), icons);
    QCOMPARE(window.font().family(), "Liberation Sans");
    // pixelSize returns -1 for a font set in points, so this also checks that the size was given
    // in pixels and doesn't vary with the screen's resolution.
    QCOMPARE(window.font().pixelSize(), 11);
    // Every control lies within the client area.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            QVERIFY2(window.rect().contains(child->geometry()), qPrintable(child->objectName()));
}

// Two values in the text column differ: "" demands an empty text, while a null QString() means
// that controls() leaves the text unchecked. A tabOrder of -1 marks a control outside the tab
// order; there the focus policy is checked instead.
void TestMainWindow::controls_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("tabOrder");

    const QString sans = "Liberation Sans";
    const QString navy = "#0000A0";
    const QString yellow = "#FFFF00";
    QTest::newRow("Label1") << "Calckey" << "Label1" << QRect(219, 8, 54, 33) << "#3A6EA5"
                            << sans << 19 << false << "#00FF00" << "" << false << -1;
    QTest::newRow("Edit") << "Calckey" << "Edit" << QRect(8, 8, 201, 32) << "#000000" << sans
                          << 19 << false << "#00FF00" << "" << false << 0;
    QTest::newRow("Franc") << "Calckey" << "Franc" << QRect(296, 8, 81, 24) << navy << sans
                           << 15 << true << yellow << "" << false << 1;
    QTest::newRow("Euro") << "Calckey" << "Euro" << QRect(472, 8, 89, 24) << navy << sans << 15
                          << true << yellow << "" << false << 3;
    QTest::newRow("Memo1") << "Calckey" << "Memo1" << QRect(8, 48, 97, 49) << "#0000FF" << sans
                           << 11 << false << yellow
                           << "CE  :  Backspace\nC    :  Suppr\n=    :  Enter\n " << false << 6;
    QTest::newRow("BitBtn1") << "Calckey" << "BitBtn1" << QRect(144, 64, 65, 33) << "#D4D0C8"
                             << sans << 11 << false << "#000000" << "&Quitter" << false << 4;
    // Tab goes from Franc (1) down to Total (2) before Euro (3), so the order doesn't follow the
    // rows on the screen.
    QTest::newRow("Total") << "Calckey" << "Total" << QRect(296, 64, 81, 24) << navy << sans
                           << 15 << true << yellow << "" << false << 2;
    QTest::newRow("Rendu") << "Calckey" << "Rendu" << QRect(472, 64, 81, 24) << navy << sans
                           << 15 << true << yellow << "" << true << 7;
    QTest::newRow("Memo2") << "Calckey" << "Memo2" << QRect(408, 8, 49, 33) << "#0000FF" << sans
                           << 11 << false << yellow << "---------->\n<---------" << false << 8;
    QTest::newRow("Memo3") << "Calckey" << "Memo3" << QRect(408, 56, 17, 49) << "#0000FF" << sans
                           << 11 << false << yellow << " |\n |\nV" << false << 9;
    QTest::newRow("BitBtn2") << "Calckey" << "BitBtn2" << QRect(216, 64, 25, 33) << "#D4D0C8"
                             << sans << 11 << false << "#C0C0C0" << " " << false << 5;
    QTest::newRow("Aid.Memo1") << "Aid" << "Memo1" << QRect(24, 40, 353, 217) << "#D9C0A6"
                               << sans << 11 << false << "#000000" << QString() << false << 0;
    QTest::newRow("Aid.BitBtn1") << "Aid" << "BitBtn1" << QRect(24, 264, 81, 17) << "#D4D0C8"
                                 << sans << 11 << false << "#000000" << "" << false << 1;
    // clang-format on
}

void TestMainWindow::controls()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, background);
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(QString, color);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    QFETCH(int, tabOrder);

    // Without the start, the boxes keep the empty texts they were designed with; in a started
    // program they show amounts such as "0".
    WindowFixture zelvar(false);
    auto* control = FormNamed(zelvar, form).findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    const bool button = qobject_cast<QAbstractButton*>(control) != nullptr;
    // Each kind of control paints its surface and its text from different palette roles, so
    // reading one role for all would compare colours that aren't the ones shown: Button and
    // ButtonText for a button, Window and WindowText for a label, Base and Text for a box or memo.
    const auto fill = button ? QPalette::Button : qobject_cast<QLabel*>(control) ? QPalette::Window : QPalette::Base;
    const auto ink = button              ? QPalette::ButtonText
        : qobject_cast<QLabel*>(control) ? QPalette::WindowText
                                         : QPalette::Text;
    QCOMPARE(ColorName(*control, fill), background);
    QCOMPARE(ColorName(*control, ink), color);
    QCOMPARE(control->font().family(), face);
    QCOMPARE(control->font().pixelSize(), height);
    QCOMPARE(control->font().bold(), bold);
    // isNull, not isEmpty: an empty expected text must still be compared.
    if (!text.isNull())
        QCOMPARE(TextOf(*control), text);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        QCOMPARE(edit->isReadOnly(), readOnly);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        QCOMPARE(memo->isReadOnly(), readOnly);
        // In Memo3, 17 pixels wide, a vertical scroll bar would leave hardly any room for text.
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }
    // A label is no TWinControl, so the cast gives null; the row's tabOrder goes unread and the
    // label must refuse the focus.
    if (auto* focusable = dynamic_cast<TWinControl*>(control))
        QCOMPARE(focusable->TabOrder, tabOrder);
    else
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
}

// Labels that size themselves to their text: designed place, and a size
// close to the designed one for the substitute fonts.
void TestMainWindow::autoSizedLabels_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Label5") << "Calckey" << "Label5" << QRect(376, 8, 17, 22) << "#3A6EA5"
                            << "Liberation Serif" << 19 << "#FFFF00" << "F.";
    QTest::newRow("Label6") << "Calckey" << "Label6" << QRect(560, 8, 15, 22) << "#3A6EA5"
                            << "Liberation Serif" << 19 << "#FFFF00" << "€.";
    QTest::newRow("Label12") << "Calckey" << "Label12" << QRect(312, 48, 55, 15) << "#3A6EA5"
                             << "Liberation Serif" << 12 << "#FFFF00" << "Recu en F.";
    QTest::newRow("Label13") << "Calckey" << "Label13" << QRect(480, 48, 71, 15) << "#3A6EA5"
                             << "Liberation Serif" << 12 << "#FFFF00" << "A rendre en €";
    QTest::newRow("Aid.Label2") << "Aid" << "Label2" << QRect(144, 8, 106, 30) << "#D9C0A6"
                                << "Dancing Script" << 19 << "#FFFF00" << "Zelvar";
    QTest::newRow("Aid.Label1") << "Aid" << "Label1" << QRect(256, 264, 124, 13) << "#FF0000"
                                << "Liberation Sans" << 11 << "#FFFF00" << QString();
    // clang-format on
}

void TestMainWindow::autoSizedLabels()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QString, background);
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(QString, color);
    QFETCH(QString, caption);

    WindowFixture zelvar(false);
    auto* label = FormNamed(zelvar, form).findChild<TLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->pos(), designed.topLeft());
    // The heading's decorative face has metrics of its own.
    if (face != "Dancing Script") {
        // The allowed difference grows with the width, in whole numbers: for 17 it is 17 / 4 + 3 =
        // 7, so 10 to 24 pass; for 71 it is 17 + 3 = 20, so 51 to 91 pass.
        QVERIFY2(qAbs(label->width() - designed.width()) <= designed.width() / 4 + 3,
                 qPrintable(QString::number(label->width())));
        QVERIFY2(qAbs(label->height() - designed.height()) <= 6, qPrintable(QString::number(label->height())));
    }
    // A label doesn't fill its background with the palette's colour unless this is set; the
    // palette check below would pass all the same.
    QVERIFY(label->autoFillBackground());
    QCOMPARE(ColorName(*label, QPalette::Window), background);
    QCOMPARE(ColorName(*label, QPalette::WindowText), color);
    QCOMPARE(label->font().family(), face);
    QCOMPARE(label->font().pixelSize(), height);
    QVERIFY(label->font().bold() == (name != "Label1"));
    if (!caption.isNull())
        QCOMPARE(label->text(), caption);
}

void TestMainWindow::legendsAndHelpText()
{
    WindowFixture zelvar(false);
    // Each entry is one line of the memo, and the last empty one stands for the line break that
    // ends the text. Spelling, double spaces and the space at the end of a line are compared
    // exactly, so a change to the help text has to be made here as well.
    const QStringList help = {
        "Zelvar est une calculatrice simple qui ne s'encombre pas de souris...",
        "Tout est réalisé au clavier (plus rapide)",
        "Elle permet de surcroit les conversions Francs <> Euros",
        "ainsi que la remise de monaie à rendre en euro lors d'un paiement",
        "en franc. (période janvier/février 2002)",
        "",
        "Les touches à utiliser sont rapelées dans les icones bleues.",
        "A savoir,  \"Enter, Suppr, Backspace\" pour la partie calcul",
        "ainsi que  \"flèches gauche/droite\" pour la conversion",
        "et enfin  \"flèche bas\" après avoir renseigné le montant reglé en F. pour",
        "la monaie à rendre.",
        "Important : Convertissez en Euros (---->)  AVANT de demander le",
        "calcul de monaie à rendre, sous peine d'erreur...",
        "",
        "Pensez à utiliser la touche Tab pour vous déplacer de champs en ",
        "champs, afin d'éviter de reprendre la souris     ;-)",
        "",
    };
    QCOMPARE(zelvar.Help().Memo1->toPlainText().split('\n'), help);
    QCOMPARE(zelvar.Main().Memo1->toPlainText().split('\n'),
             QStringList({"CE  :  Backspace", "C    :  Suppr", "=    :  Enter", " "}));
    QVERIFY(!zelvar.Help().isVisible());
}

void TestMainWindow::buttons()
{
    WindowFixture zelvar(false);
    TCalckey& main = zelvar.Main();
    // Cancel decides which button Escape clicks. Quit has it; the Help button and the help
    // window's own button don't, so Escape on the latter neither ends the program nor hides the
    // window.
    QVERIFY(main.BitBtn1->Cancel);
    QCOMPARE(main.BitBtn1->Accelerator(), TChar('Q'));
    QVERIFY(!main.BitBtn2->Cancel);
    // The caption is a single space, with no '&' in it, so there is no accelerator and 0 is
    // expected.
    QCOMPARE(main.BitBtn2->Accelerator(), TChar(0));
    QVERIFY(!zelvar.Help().BitBtn1->Cancel);
    QCOMPARE(QApplication::windowIcon().availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
}

void TestMainWindow::glyphs_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QSize>("size");
    // Holds the start of a resource path; the test adds ".xpm" for the normal image and "@2x.xpm"
    // for the double one.
    QTest::addColumn<QString>("image");

    QTest::newRow("Quitter") << "Calckey" << "BitBtn1" << QSize(18, 18) << ":/glyph-cancel";
    QTest::newRow("Aide") << "Calckey" << "BitBtn2" << QSize(18, 18) << ":/glyph-help";
    QTest::newRow("Retour") << "Aid" << "BitBtn1" << QSize(16, 16) << ":/glyph-back";
    // clang-format on
}

// A glyph keeps its designed size, and a screen of twice the density gets
// the image drawn at twice the size, not the small one blown up.
void TestMainWindow::glyphs()
{
    QFETCH(QString, form);
    QFETCH(QString, button);
    QFETCH(QSize, size);
    QFETCH(QString, image);

    WindowFixture zelvar(false);
    auto* glyphButton = FormNamed(zelvar, form).findChild<QPushButton*>(button);
    QVERIFY(glyphButton);
    const QIcon glyph = glyphButton->icon();
    QCOMPARE(glyphButton->iconSize(), size);
    QCOMPARE(glyph.availableSizes(), (QList<QSize>{size, size * 2}));
    const QImage designed(image + ".xpm");
    const QImage twice(image + "@2x.xpm");
    // A missing resource gives a null image with an empty size, so a wrong path for the double
    // image fails here and not as a pixel difference.
    QCOMPARE(twice.size(), size * 2);
    // Images in different formats compare as unequal even with the same pixels, so both sides are
    // brought to one format first.
    const auto format = QImage::Format_ARGB32_Premultiplied;
    QCOMPARE(glyph.pixmap(size, 1.0).toImage().convertToFormat(format), designed.convertToFormat(format));
    QCOMPARE(glyph.pixmap(size, 2.0).toImage().convertToFormat(format), twice.convertToFormat(format));
}

void TestMainWindow::tabCycle()
{
    WindowFixture zelvar;
    // Edit stands at both ends, so the walk also checks that Tab on the last control, Memo3, wraps
    // round to the first. Memos are part of the cycle: Tab must leave them, not type into them.
    const QStringList order = {"Edit",  "Franc", "Total", "Euro",  "BitBtn1", "BitBtn2",
                               "Memo1", "Rendu", "Memo2", "Memo3", "Edit"};
    QCOMPARE(QApplication::focusWidget()->objectName(), "Edit");
    for (const QString& name : order.mid(1)) {
        TypeQtKeys("Tab");
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    // Starts at rbegin() + 1 because the focus is already on the closing Edit: the first Shift+Tab
    // has to reach Memo3, and the last one brings the focus back to Edit.
    for (const QString& name : QList(order.rbegin() + 1, order.rend())) {
        TypeQtKeys("Shift+Tab");
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    // Entering a box by the keyboard selects its text.
    TypeQtKeys("Tab");
    QCOMPARE(zelvar.Main().Franc->selectedText(), "0");
}

ZELVAR_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
