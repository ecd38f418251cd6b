// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as designed: its properties and controls, in creation
// order (which is also their stacking order), and the events bound to its
// handlers.
#include "calckey.h"

#include "description.h"

namespace {

constexpr TColor Teal = 0x3A6EA5;
constexpr TColor Navy = 0x0000A0;
constexpr TFontDesc WindowFont{"MS Sans Serif", 11, clWindowText};
constexpr TFontDesc DisplayFont{"MS Sans Serif", 19, clLime};
constexpr TFontDesc UnitFont{"Times New Roman", 19, clYellow, true};
constexpr TFontDesc CaptionFont{"Times New Roman", 12, clYellow, true};
constexpr TFontDesc AmountFont{"MS Sans Serif", 15, clYellow, true};
constexpr TFontDesc LegendFont{"MS Sans Serif", 11, clYellow};
constexpr TFontDesc HelpButtonFont{"MS Sans Serif", 11, clSilver};

using enum TControlClass;

// The window's description is a table, one control a row: kept as laid out.
// clang-format off
const TFormDesc CalckeyForm{
    "Calckey", "Zelvar", 480, 186, 597, 148, TPosition::poDesigned, Teal, WindowFont,
    {":/calckey.xpm", nullptr, nullptr},
};

// Name, class, left, top, width, height, background, font, text,
// auto-size (labels only: the amount boxes keep their designed 24 pixels),
// read-only, tab order, button kind, glyph.
const TControlDesc CalckeyControls[] = {
    {"Label1", Label, 219, 8, 54, 33, clBackground, DisplayFont, "", false},
    {"Label5", Label, 376, 8, 17, 22, clBackground, UnitFont, "F.", true},
    {"Label6", Label, 560, 8, 15, 22, clBackground, UnitFont, "€.", true},
    {"Label12", Label, 312, 48, 55, 15, clBackground, CaptionFont, "Recu en F.", true},
    {"Label13", Label, 480, 48, 71, 15, clBackground, CaptionFont, "A rendre en €", true},
    {"Edit", Edit, 8, 8, 201, 32, clBlack, DisplayFont, "", false, false, 0},
    {"Franc", Edit, 296, 8, 81, 24, Navy, AmountFont, "", false, false, 1},
    {"Euro", Edit, 472, 8, 89, 24, Navy, AmountFont, "", false, false, 3},
    {"Memo1", Memo, 8, 48, 97, 49, clBlue, LegendFont,
     "CE  :  Backspace\nC    :  Suppr\n=    :  Enter\n ", false, false, 6},
    {"BitBtn1", BitBtn, 144, 64, 65, 33, clBtnFace, WindowFont, "&Quitter", false, false, 4,
     TBitBtnKind::bkCancel, ":/glyph-cancel.xpm"},
    {"Total", Edit, 296, 64, 81, 24, Navy, AmountFont, "", false, false, 2},
    {"Rendu", Edit, 472, 64, 81, 24, Navy, AmountFont, "", false, true, 7},
    {"Memo2", Memo, 408, 8, 49, 33, clBlue, LegendFont, "---------->\n<---------", false,
     false, 8},
    {"Memo3", Memo, 408, 56, 17, 49, clBlue, LegendFont, " |\n |\nV", false, false, 9},
    {"BitBtn2", BitBtn, 216, 64, 25, 33, clBtnFace, HelpButtonFont, " ", false, false, 5,
     TBitBtnKind::bkHelp, ":/glyph-help.xpm"},
};

// What a screen reader says of each control. The labels are spoken by their
// own text: the operator sign in Label1, the units, the captions.
const TSpeechDesc CalckeySpeech[] = {
    {"Edit", "Affichage de la calculatrice",
     "Nombre tapé ou résultat. Chiffres et point pour taper un nombre ; + - * / du pavé "
     "numérique pour une opération ; Entrée pour le résultat."},
    {"Franc", "Montant en francs",
     "Prix en francs. Flèche droite : le convertit en euros ; flèche gauche : reçoit la "
     "conversion du montant en euros."},
    {"Euro", "Montant en euros",
     "Prix en euros. Flèche gauche : le convertit en francs ; flèche droite : reçoit la "
     "conversion du montant en francs."},
    {"Total", "Reçu en francs",
     "Somme reçue en francs. Flèche bas : calcule la monnaie à rendre en euros."},
    {"Rendu", "À rendre en euros",
     "Monnaie à rendre en euros pour la somme reçue en francs, en lecture seule."},
    {"Memo1", "Touches du calcul",
     "Retour arrière : CE, efface le nombre tapé. Suppr : C, efface tout. Entrée : égal, "
     "donne le résultat."},
    {"Memo2", "Touches de conversion",
     "Flèche droite : francs en euros. Flèche gauche : euros en francs."},
    {"Memo3", "Touche de la monnaie à rendre",
     "Flèche bas : monnaie à rendre en euros pour la somme reçue en francs."},
    {"BitBtn1", "Quitter", "Ferme Zelvar. Échap ou Alt+Q."},
    {"BitBtn2", "Aide", "Ouvre la page d'aide."},
};
// clang-format on

} // namespace

TCalckey* Calckey = nullptr;

TCalckey::TCalckey()
{
    BuildForm(*this, CalckeyForm, CalckeyControls, CalckeySpeech);
    Edit = Component<TEdit>(*this, "Edit");
    Label1 = Component<TLabel>(*this, "Label1");
    Franc = Component<TEdit>(*this, "Franc");
    Euro = Component<TEdit>(*this, "Euro");
    Memo1 = Component<TMemo>(*this, "Memo1");
    BitBtn1 = Component<TBitBtn>(*this, "BitBtn1");
    Total = Component<TEdit>(*this, "Total");
    Rendu = Component<TEdit>(*this, "Rendu");
    Label12 = Component<TLabel>(*this, "Label12");
    Label13 = Component<TLabel>(*this, "Label13");
    Memo2 = Component<TMemo>(*this, "Memo2");
    Memo3 = Component<TMemo>(*this, "Memo3");
    BitBtn2 = Component<TBitBtn>(*this, "BitBtn2");

    OnActivate = Bind(this, &TCalckey::FormActivate);
    for (TEdit* box : {Edit, Franc, Euro, Total}) {
        box->OnKeyDown = Bind(this, &TCalckey::EditKeyDown);
        box->OnKeyUp = Bind(this, &TCalckey::EditKeyUp);
    }
    Edit->OnKeyPress = Bind(this, &TCalckey::EditKeyPress);
    BitBtn1->OnClick = Bind(this, &TCalckey::BitBtn1Click);
    BitBtn2->OnClick = Bind(this, &TCalckey::BitBtn2Click);
    Edit->setFocus();
}
