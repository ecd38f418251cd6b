// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The help window as designed: its properties and controls, in creation
// order.
#include "aide.h"

#include "description.h"

namespace {

constexpr TColor Parchment = 0xD9C0A6;
constexpr TFontDesc WindowFont{"MS Sans Serif", 11, clWindowText};

// The text exactly as the program has always shown it, its slips included
// ("monaie", "rapelées", "reglé", "icones", "de champs en champs"): leave
// them as they stand.
constexpr std::string_view HelpText =
    "Zelvar est une calculatrice simple qui ne s'encombre pas de souris...\n"
    "Tout est réalisé au clavier (plus rapide)\n"
    "Elle permet de surcroit les conversions Francs <> Euros\n"
    "ainsi que la remise de monaie à rendre en euro lors d'un paiement\n"
    "en franc. (période janvier/février 2002)\n"
    "\n"
    "Les touches à utiliser sont rapelées dans les icones bleues.\n"
    "A savoir,  \"Enter, Suppr, Backspace\" pour la partie calcul\n"
    "ainsi que  \"flèches gauche/droite\" pour la conversion\n"
    "et enfin  \"flèche bas\" après avoir renseigné le montant reglé en F. pour\n"
    "la monaie à rendre.\n"
    "Important : Convertissez en Euros (---->)  AVANT de demander le\n"
    "calcul de monaie à rendre, sous peine d'erreur...\n"
    "\n"
    "Pensez à utiliser la touche Tab pour vous déplacer de champs en \n"
    "champs, afin d'éviter de reprendre la souris     ;-)\n";

// The window's description is a table, one control a row: kept as laid out.
// clang-format off
const TFormDesc AidForm{
    "Aid", "Aide", 437, 338, 401, 316, TPosition::poDesktopCenter, Parchment, WindowFont,
    {":/aid-16.xpm", ":/aid-32.xpm", ":/aid-48.xpm"},
};

const TControlDesc AidControls[] = {
    {"Label1", TControlClass::Label, 256, 264, 124, 13, clRed,
     {"MS Sans Serif", 11, clYellow}, "© 2002 l'équipe Zelvar", true},
    {"Label2", TControlClass::Label, 144, 8, 106, 30, Parchment,
     {"Papyrus", 19, clYellow, true}, "Zelvar", true},
    {"Memo1", TControlClass::Memo, 24, 40, 353, 217, Parchment, WindowFont, HelpText,
     false, false, 0},
    {"BitBtn1", TControlClass::BitBtn, 24, 264, 81, 17, clBtnFace, WindowFont, "",
     false, false, 1, TBitBtnKind::bkCustom, ":/glyph-back.xpm"},
};

// What a screen reader says of each control; the labels are spoken by their
// own text.
const TSpeechDesc AidSpeech[] = {
    {"Memo1", "Texte d'aide", "Mode d'emploi de Zelvar et touches à utiliser."},
    {"BitBtn1", "Retour", "Ferme l'aide et revient à la calculatrice."},
};
// clang-format on

} // namespace

TAid* Aid = nullptr;

TAid::TAid()
{
    BuildForm(*this, AidForm, AidControls, AidSpeech);
    Memo1 = Component<TMemo>(*this, "Memo1");
    Label1 = Component<TLabel>(*this, "Label1");
    Label2 = Component<TLabel>(*this, "Label2");
    BitBtn1 = Component<TBitBtn>(*this, "BitBtn1");

    BitBtn1->OnClick = Bind(this, &TAid::BitBtn1Click);
    Memo1->setFocus();
}
