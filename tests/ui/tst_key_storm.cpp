// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A storm of seeded random keys on the real main window: digits, points,
// letters, operators, the command keys, arrows and Tab, with and without
// modifiers. The focus is kept among the four amount boxes and Rendu: when a
// Tab takes it to a button or a legend, only Tab follows until it is back, so
// nothing presses a button (Quit would end the program, Help would take the
// keys). Alt+Q and Escape are never sent. After every key the window must
// still be whole. The seed is printed; ZELVAR_STORM_SEED=<seed> replays it.
#include <QApplication>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <chrono>
#include <cmath>
#include <deque>
#include <random>

#include "key_script.h"
#include "window_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr int KeyCount = 20000;

struct Weighted {
    const char* Token;
    int Weight;
};

// Digits weigh most so that amounts grow long; "e" is the letter that makes
// texts with exponents, and overflows, in the amount boxes.
constexpr Weighted Keys[] = {
    {"0", 6},     {"1", 6},       {"2", 4},    {"3", 4},     {"4", 4},     {"5", 4},         {"6", 4},     {"7", 4},
    {"8", 4},     {"9", 6},       {"KP0", 2},  {"KP1", 2},   {"KP5", 2},   {"KP9", 2},       {".", 4},     {"KP.", 3},
    {"KP,", 1},   {"e", 4},       {"a", 1},    {"z", 1},     {"x", 1},     {"c", 1},         {"v", 1},     {"q", 1},
    {"KP+", 3},   {"KP-", 3},     {"KP*", 3},  {"KP/", 3},   {"+", 1},     {"-", 2},         {"*", 1},     {"/", 1},
    {"Enter", 4}, {"KPEnter", 2}, {"Back", 3}, {"Del", 2},   {"KPDel", 1}, {"Left", 4},      {"Right", 4}, {"Down", 4},
    {"Up", 1},    {"Home", 1},    {"End", 1},  {"Space", 1}, {"Tab", 3},   {"Shift+Tab", 3},
};

const QStringList LabelTexts{"", "CE", "C", "=", "*", "+", "-", "/"};

// The failures the program itself raises; anything else is a fault.
bool OwnFailure(const std::string& message)
{
    static const QRegularExpression conversion(QStringLiteral("\\A'.*' is not a valid floating point value\\z"),
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromStdString(message);
    return conversion.match(text).hasMatch() || text == "Floating point overflow"
        || text == "Floating point division by zero" || text == "Invalid floating point operation";
}

quint64 StormSeed()
{
    bool ok = false;
    const quint64 given = qEnvironmentVariable("ZELVAR_STORM_SEED").toULongLong(&ok);
    return ok ? given : QRandomGenerator::system()->generate64();
}

class Storm {
public:
    explicit Storm(quint64 seed) : Random(seed)
    {
        for (const Weighted& key : Keys)
            TotalWeight += key.Weight;
    }

    // A key with, one time in four, a random set of modifiers.
    QString Next()
    {
        std::uint64_t pick = Random() % std::uint64_t(TotalWeight);
        const Weighted* key = Keys;
        while (pick >= std::uint64_t(key->Weight))
            pick -= key->Weight, ++key;
        QString token = key->Token;
        if (Random() % 4 != 0)
            return token;
        const auto modifiers = 1 + Random() % 7; // Shift, Ctrl, Alt: not none
        const bool alt = modifiers & 4;
        if (alt && token == "q")
            return token; // Alt+Q is Quit's accelerator
        if (modifiers & 1)
            token = (token.size() == 1 && token[0].isLetter() ? "Shift+" + token.toUpper() : "Shift+" + token);
        if (modifiers & 2)
            token = "Ctrl+" + token;
        if (alt)
            token = "Alt+" + token;
        return token;
    }

private:
    std::mt19937_64 Random;
    int TotalWeight = 0;
};

// The key of a token, its modifiers taken off.
QString KeyName(QString token)
{
    static const QRegularExpression modifiers(QStringLiteral("^((Shift|Ctrl|Alt)\\+)+(?=.)"));
    return token.remove(modifiers);
}

} // namespace

class TestKeyStorm : public QObject {
    Q_OBJECT

private slots:
    void init() { TCalckey::MessagePause = 1ms; }
    void cleanup() { TCalckey::MessagePause = 1500ms; }
    void stormHoldsTheWindowTogether();
};

void TestKeyStorm::stormHoldsTheWindowTogether()
{
    const quint64 seed = StormSeed();
    qInfo("key storm seed %llu (replay with ZELVAR_STORM_SEED=%llu)", seed, seed);
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    CalckeyProbe fields = zelvar.Fields();
    const QList<QWidget*> boxes{w.Edit, w.Franc, w.Euro, w.Total, w.Rendu};
    Storm storm(seed);
    std::deque<QString> recent;

    for (int count = 0; count < KeyCount; ++count) {
        const bool inBox = boxes.contains(QApplication::focusWidget());
        const QString token = inBox ? storm.Next() : QStringLiteral("Tab");
        recent.push_back(token);
        if (recent.size() > 30)
            recent.pop_front();
        const auto where = [&] {
            QStringList keys(recent.begin(), recent.end());
            return QStringLiteral("seed %1, key %2 (%3); last keys: %4")
                .arg(seed)
                .arg(count)
                .arg(token, keys.join(' '))
                .toLocal8Bit();
        };
        const QString renduBefore = QString::fromStdString(w.Rendu->Text());
        const bool handledBox = QApplication::focusWidget() != w.Rendu && inBox;

        try {
            TypeQtKeys(token);
        } catch (const std::exception& escaped) {
            QFAIL(where() + ": exception escaped: " + escaped.what());
        } catch (...) {
            QFAIL(where() + ": unknown exception escaped");
        }

        for (const std::string& failure : zelvar.TakeFailures())
            QVERIFY2(OwnFailure(failure), where() + ": foreign failure " + failure.c_str());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && focus->window() == &w, where() + ": focus left the main window");
        QVERIFY2(QApplication::activeWindow() == &w, where() + ": main window no longer active");
        QVERIFY2(!zelvar.Help().isVisible(), where() + ": help window shown");
        QVERIFY2(!zelvar.Application().Terminated, where() + ": the program is ending");

        for (const double value : {fields.EditValue(), fields.Operand(), fields.ResultValue(), fields.EuroValue(),
                                   fields.FrancValue(), fields.RenduValue(), fields.TotalValue()})
            QVERIFY2(std::isfinite(value), where() + ": an amount field is not finite");
        QVERIFY2(fields.Operation() >= 0 && fields.Operation() <= 4, where() + ": operation out of range");
        const QString label = w.Label1->text();
        QVERIFY2(LabelTexts.contains(label), where() + ": Label1 shows " + label.toLocal8Bit());

        const QString rendu = QString::fromStdString(w.Rendu->Text());
        if (rendu != renduBefore) {
            const QString key = KeyName(token);
            const bool down = key == "Down" && handledBox;
            const bool clear = (key == "Del" || key == "KPDel") && handledBox && rendu.isEmpty();
            QVERIFY2(down || clear, where() + ": Rendu changed to " + rendu.toLocal8Bit());
        }
    }
}

ZELVAR_TEST_MAIN(TestKeyStorm)
#include "tst_key_storm.moc"
