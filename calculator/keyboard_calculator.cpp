// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard calculator: the character filter of the display, the command
// keys shared by the four amount boxes, the re-reading of the amounts at
// every key release, the reset on activation and the transient messages.
#include <thread>

#include "amount_text.h"
#include "application.h"
#include "calckey.h"
#include "virtual_keys.h"

using namespace zelvar;

namespace {

// An empty box counts as 0; anything else must read as a number.
double AmountIn(const TEdit& box)
{
    const std::string text = box.Text();
    return text.empty() ? 0.0 : StrToFloat(text);
}

} // namespace

void TCalckey::EditKeyPress(TObject*, TChar& Key)
{
    const bool digit = Key >= '0' && Key <= '9';
    if (!digit && Key != '.')
        Key = 0;
}

void TCalckey::EditKeyDown(TObject*, Word& Key, TShiftState)
{
    switch (Key) {
    case VK_BACK:
        Label1->SetCaption("CE");
        Edit->SetText("");
        EditValue = 0;
        break;
    case VK_RETURN: EqualsStep(); break;
    case VK_LEFT: EuroChange(); break;
    case VK_RIGHT: FrancChange(); break;
    case VK_DOWN: TotalChange(); break;
    case VK_DELETE:
        Label1->SetCaption("C");
        for (TEdit* box : {Edit, Franc, Euro, Total, Rendu})
            box->SetText("");
        EditValue = Operand = ResultValue = 0;
        FrancValue = EuroValue = TotalValue = RenduValue = 0;
        break;
    case VK_MULTIPLY: OperatorStep("*", 3); break;
    case VK_ADD: OperatorStep("+", 1); break;
    case VK_SUBTRACT: OperatorStep("-", 2); break;
    case VK_DIVIDE: OperatorStep("/", 4); break;
    case VK_DECIMAL:
        // Only the keypad's point is checked; its character arrives through
        // the filter when the display has no point yet.
        if (Edit->Text().find('.') != std::string::npos) {
            Msge("Une seule virgule suffit !");
            EditValue = 0;
        }
        break;
    default: break;
    }
}

// Nothing is computed here: the key replaces any pending operation, and its
// first operand is the display as read at the last key release.
void TCalckey::OperatorStep(const char* symbol, std::int32_t operation)
{
    Edit->SetText("");
    Label1->SetCaption(symbol);
    Operation = operation;
    Operand = EditValue;
    EditValue = 0;
}

void TCalckey::EqualsStep()
{
    Label1->SetCaption("=");
    EditValue = StrToFloat(Edit->Text());
    switch (Operation) {
    case 1: ResultValue = StoreDouble(Add(Operand, EditValue)); break;
    case 2: ResultValue = StoreDouble(Sub(Operand, EditValue)); break;
    case 3: ResultValue = StoreDouble(Mul(Operand, EditValue)); break;
    case 4:
        Edit->SetText("");
        // The division stays pending: a new divisor and Enter complete it.
        if (EditValue == 0) {
            Msge("Division par zéro");
            return;
        }
        ResultValue = StoreDouble(Div(Operand, EditValue));
        break;
    default: break;
    }
    Edit->SetText(FormatFloat(DisplayFormat, ResultValue));
    EditValue = 0;
    Operand = 0;
    Operation = 0;
}

void TCalckey::EditKeyUp(TObject*, Word&, TShiftState)
{
    EditValue = AmountIn(*Edit);
    FrancValue = AmountIn(*Franc);
    EuroValue = AmountIn(*Euro);
}

void TCalckey::FormActivate(TObject*)
{
    EditValue = Operand = EuroValue = FrancValue = TotalValue = 0;
    DisplayFormat = "#.##";
    Edit->SetText(FloatToStr(EditValue));
    Franc->SetText(FloatToStr(FrancValue));
    Euro->SetText(FloatToStr(EuroValue));
    Total->SetText(FloatToStr(TotalValue));
}

void TCalckey::Msge(const std::string& Text)
{
    Edit->SetText(Text);
    // Paints the message, and takes in the character of the key that raised
    // it, which was queued before its key-down: it lands in the message and
    // goes with it, never in the emptied display.
    Application->ProcessMessages();
    std::this_thread::sleep_for(MessagePause);
    Edit->SetText("");
}
