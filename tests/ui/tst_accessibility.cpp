// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader gets from the windows through Qt's accessibility
// interfaces: a French name and description for every control, the labels
// spoken by their own text, and the amount boxes' texts. (The offscreen
// platform has no accessibility bridge, so the change events Qt sends to one
// cannot be watched here; what they announce is the text read below.)
#include <QAccessible>
#include <QLabel>

#include <stdexcept>

#include "description.h"
#include "key_script.h"
#include "test_sheets.h"
#include "window_fixture.h"

namespace {

TForm& FormNamed(WindowFixture& zelvar, const QString& name)
{
    return name == QLatin1String("Aid") ? static_cast<TForm&>(zelvar.Help()) : static_cast<TForm&>(zelvar.Main());
}

QAccessibleInterface* SpeechOf(QWidget* widget)
{
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(TSpeechDesc)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void everyControlSpeaks();
    void labelsSpeakTheirText_data();
    void labelsSpeakTheirText();
    void boxTexts_data();
    void boxTexts();
    void damagedSpeech_data();
    void damagedSpeech();
};

void TestAccessibility::controls_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("told");  // what the description must mention

    using R = QAccessible::Role;
    QTest::newRow("display") << "Calckey" << "Edit" << R::EditableText << "Affichage de la calculatrice"
                             << QStringList{"Chiffres", "pavé numérique", "Entrée"};
    QTest::newRow("francs") << "Calckey" << "Franc" << R::EditableText << "Montant en francs"
                            << QStringList{"Flèche droite", "euros"};
    QTest::newRow("euros") << "Calckey" << "Euro" << R::EditableText << "Montant en euros"
                           << QStringList{"Flèche gauche", "francs"};
    QTest::newRow("received") << "Calckey" << "Total" << R::EditableText << "Reçu en francs"
                              << QStringList{"Flèche bas", "monnaie à rendre"};
    QTest::newRow("change") << "Calckey" << "Rendu" << R::EditableText << "À rendre en euros"
                            << QStringList{"Monnaie à rendre", "lecture seule"};
    QTest::newRow("calculation keys") << "Calckey" << "Memo1" << R::EditableText << "Touches du calcul"
                                      << QStringList{"Retour arrière : CE", "Suppr : C", "Entrée : égal"};
    QTest::newRow("conversion keys") << "Calckey" << "Memo2" << R::EditableText << "Touches de conversion"
                                     << QStringList{"Flèche droite : francs en euros",
                                                    "Flèche gauche : euros en francs"};
    QTest::newRow("change key") << "Calckey" << "Memo3" << R::EditableText << "Touche de la monnaie à rendre"
                                << QStringList{"Flèche bas"};
    QTest::newRow("quit") << "Calckey" << "BitBtn1" << R::Button << "Quitter"
                          << QStringList{"Ferme Zelvar", "Échap", "Alt+Q"};
    QTest::newRow("help") << "Calckey" << "BitBtn2" << R::Button << "Aide" << QStringList{"aide"};
    QTest::newRow("help text") << "Aid" << "Memo1" << R::EditableText << "Texte d'aide"
                               << QStringList{"Mode d'emploi"};
    QTest::newRow("back") << "Aid" << "BitBtn1" << R::Button << "Retour" << QStringList{"Ferme l'aide"};
    // clang-format on
}

void TestAccessibility::controls()
{
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QStringList, told);

    WindowFixture zelvar(false);
    QAccessibleInterface* speech =
        SpeechOf(FormNamed(zelvar, form).findChild<QWidget*>(control, Qt::FindDirectChildrenOnly));
    QVERIFY(speech);
    QCOMPARE(speech->role(), role);
    QCOMPARE(speech->text(QAccessible::Name), name);
    const QString description = speech->text(QAccessible::Description);
    for (const QString& words : told)
        QVERIFY2(description.contains(words), qPrintable(description + " lacks " + words));
}

// Whatever is added to a window later: every control that takes the focus
// has a name and a description, and no label has a name of its own.
void TestAccessibility::everyControlSpeaks()
{
    WindowFixture zelvar(false);
    for (TForm* form : {static_cast<TForm*>(&zelvar.Main()), static_cast<TForm*>(&zelvar.Help())}) {
        int speaking = 0;
        for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QString where = form->objectName() + "." + control->objectName();
            if (control->isWindow())
                continue; // the help window, owned by the main one
            if (qobject_cast<QLabel*>(control)) {
                QVERIFY2(control->accessibleName().isEmpty(), qPrintable(where));
                continue;
            }
            QVERIFY2(control->focusPolicy() != Qt::NoFocus, qPrintable(where));
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(where));
            QVERIFY2(!control->accessibleDescription().isEmpty(), qPrintable(where));
            ++speaking;
        }
        QCOMPARE(std::size_t(speaking), form->TabList().size());
    }
}

void TestAccessibility::labelsSpeakTheirText_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("operator sign") << "Calckey" << "Label1" << "12 KP+" << "+";
    QTest::newRow("sign changes") << "Calckey" << "Label1" << "12 KP+ KP/" << "/";
    QTest::newRow("equals") << "Calckey" << "Label1" << "2 KP* 3 Enter" << "=";
    QTest::newRow("clear entry") << "Calckey" << "Label1" << "12 Back" << "CE";
    QTest::newRow("franc unit") << "Calckey" << "Label5" << "" << "F.";
    QTest::newRow("euro unit") << "Calckey" << "Label6" << "" << "€.";
    QTest::newRow("received caption") << "Calckey" << "Label12" << "" << "Recu en F.";
    QTest::newRow("change caption") << "Calckey" << "Label13" << "" << "A rendre en €";
    QTest::newRow("help title") << "Aid" << "Label2" << "" << "Zelvar";
    QTest::newRow("help copyright") << "Aid" << "Label1" << "" << "© 2002 l'équipe Zelvar";
    // clang-format on
}

void TestAccessibility::labelsSpeakTheirText()
{
    QFETCH(QString, form);
    QFETCH(QString, label);
    QFETCH(QString, keys);
    QFETCH(QString, spoken);

    WindowFixture zelvar;
    if (!keys.isEmpty())
        TypeQtKeys(keys);
    QAccessibleInterface* speech =
        SpeechOf(FormNamed(zelvar, form).findChild<QLabel*>(label, Qt::FindDirectChildrenOnly));
    QVERIFY(speech);
    QCOMPARE(speech->role(), QAccessible::StaticText);
    QCOMPARE(speech->text(QAccessible::Name), spoken);
}

void TestAccessibility::boxTexts_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");

    QTest::newRow("typed entry") << "12.5" << "Edit" << "12.5";
    QTest::newRow("result") << "12 KP+ 3 Enter" << "Edit" << "15";
    QTest::newRow("francs to euros") << "Tab 100 Right" << "Euro" << "15.24";
    QTest::newRow("euros to francs") << "Tab:Euro 10 Left" << "Franc" << "65.60";
    QTest::newRow("change") << "Tab 100 Right Tab 200 Down" << "Rendu" << "15.25";
    // clang-format on
}

// A box's text, as the calculator leaves it, reaches a screen reader both as
// the box's value and through its text interface.
void TestAccessibility::boxTexts()
{
    QFETCH(QString, keys);
    QFETCH(QString, box);
    QFETCH(QString, text);

    WindowFixture zelvar;
    auto* edit = zelvar.Main().findChild<TEdit*>(box, Qt::FindDirectChildrenOnly);
    QVERIFY(edit);
    TypeQtKeys(keys);
    QCOMPARE(edit->text(), text);

    QAccessibleInterface* speech = SpeechOf(edit);
    QVERIFY(speech);
    QCOMPARE(speech->text(QAccessible::Value), text);
    QAccessibleTextInterface* textual = speech->textInterface();
    QVERIFY(textual);
    QCOMPARE(textual->text(0, textual->characterCount()), text);
}

void TestAccessibility::damagedSpeech_data()
{
    QTest::addColumn<QList<TSpeechDesc>>("speech");
    QTest::addColumn<QString>("complaint");

    const TSpeechDesc box{"Box", "Montant", "Un montant."};
    QTest::newRow("complete") << QList<TSpeechDesc>{box} << "";
    QTest::newRow("control without speech") << QList<TSpeechDesc>{} << "Sheet.Box: missing";
    QTest::newRow("empty name") << QList<TSpeechDesc>{{"Box", "", "Un montant."}} << "Sheet.Box: missing";
    QTest::newRow("name on a label") << QList<TSpeechDesc>{box, {"Caption", "Titre", ""}}
                                     << "Sheet.Caption: a label is spoken by its own text";
    QTest::newRow("no such control") << QList<TSpeechDesc>{box, {"Boxx", "Montant", ""}}
                                     << "Sheet.Boxx: no such control";
}

// A window description that leaves a control mute, names a label or names a
// control it does not have is refused as it is built.
void TestAccessibility::damagedSpeech()
{
    QFETCH(QList<TSpeechDesc>, speech);
    QFETCH(QString, complaint);

    static const TFormDesc sheet = TestSheet("Sheet", "Feuille");
    static const TControlDesc controls[] = {
        {"Caption", TControlClass::Label, 8, 8, 40, 13, 0xFFFFFF, {"MS Sans Serif", 11, clWindowText}, "Prix", true},
        {"Box", TControlClass::Edit, 8, 24, 80, 24, 0xFFFFFF, {"MS Sans Serif", 11, clWindowText}, "", false, false, 0},
    };
    WindowFixture zelvar(false);
    TForm form;
    try {
        BuildForm(form, sheet, controls, std::size(controls), speech.data(), std::size_t(speech.size()));
        QCOMPARE(QString(), complaint);
        QCOMPARE(form.findChild<QWidget*>("Box")->accessibleName(), "Montant");
    } catch (const std::logic_error& refusal) {
        QVERIFY2(QString::fromUtf8(refusal.what()).endsWith(complaint) && !complaint.isEmpty(), refusal.what());
    }
}

ZELVAR_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
