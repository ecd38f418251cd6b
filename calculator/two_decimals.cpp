// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Brings a work text written by the currency conversion (at most four
// decimals, no trailing zeros, no point for a whole amount) to two decimals,
// working on its digits: halves go away from zero and the sign stays, even
// on a zero result. "15.2449" -> "15.24", "0.995" -> "1.00",
// "-9.9991" -> "-10.00", "-0.0015" -> "-0.00"; "0.5" and "100" stay.
#include "calckey.h"

void TCalckey::TwoDecimals(std::string& W)
{
    const std::size_t point = W.find('.');
    PointPos = point == std::string::npos ? 0 : std::int32_t(point + 1);
    const std::size_t lastPoint = W.rfind('.');
    DigitPos = (lastPoint == std::string::npos ? 0 : std::int32_t(lastPoint + 1)) + 3;
    if (point == std::string::npos || W.size() - point - 1 < 3)
        return;

    W.resize(point + 4); // cut after the third decimal
    Digit = W.back() - '0';
    if (Digit < 5) {
        W.pop_back();
        return;
    }
    DigitText = std::string(1, W[W.size() - 2]);
    W.resize(W.size() - 2);
    Digit = (DigitText[0] - '0') + 1;
    if (Digit <= 9) {
        W.push_back(char('0' + Digit));
        return;
    }
    // The second decimal was 9: write 0 and carry to the left, over the
    // point, until a digit below 9 takes it.
    W.push_back('0');
    for (std::size_t i = W.size() - 1; i-- > 0;) {
        if (W[i] == '.')
            continue;
        if (W[i] == '-')
            break;
        if (W[i] != '9') {
            ++W[i];
            return;
        }
        W[i] = '0';
    }
    W.insert(W.front() == '-' ? 1 : 0, 1, '1');
}
