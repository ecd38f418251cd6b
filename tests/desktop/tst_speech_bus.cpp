// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program sends on the accessibility bus when it speaks, heard on
// a bus of the test's own with no screen reader: the program is started as
// under a desktop where a screen reader runs, keys are typed through the X
// server, and the test, registered with the AT-SPI registry as a screen
// reader registers, reads the signals that carry the results. With Qt 6.8
// and later a result is an announcement; with Qt 6.4 the message as a
// description change. Either way the box's own description is what a
// screen reader reads of it afterwards (Orca's "where am I"). A change in
// what goes out, by the program or by Qt's bridge, fails here before any
// screen reader is asked.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStandardPaths>
#include <QTest>

#include "accessibility_bus.h"
#include "accessibility_internals.h"
#include "started_program.h"
#include "window_fixture.h"
#include "x_desktop.h"

using namespace xdesktop;

namespace {

// The events a screen reader registers for to hear the results.
const QStringList Heard = {QStringLiteral("object:property-change:accessible-description"),
                           QStringLiteral("object:announcement"), QStringLiteral("object:state-changed:focused")};
// A result goes out as its key is handled; a second signal, which must not
// come, would come as soon.
constexpr int SaidWithinMs = 10000;
constexpr int NothingMoreMs = 1000;

// A result as it reaches a screen reader, for this build's Qt.
QStringList AsSent(const QString& message)
{
#if ZELVAR_QT_ANNOUNCES
    return {QStringLiteral("Announcement ") + message};
#else
    return {QStringLiteral("PropertyChange accessible-description ") + message};
#endif
}

} // namespace

// Every speech signal of the bus, in order, as "member property words".
class Signals : public QObject {
    Q_OBJECT

public:
    struct Sent {
        QString Said;
        QString Sender;
        QString Path;
    };
    std::vector<Sent> All;
    int Focused = 0;

public slots:
    void Take(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        const QString kind = arguments.value(0).toString();
        if (message.member() == QLatin1String("StateChanged")) {
            if (kind == QLatin1String("focused"))
                ++Focused;
            return;
        }
        // The property changed, if any (an announcement names none), then
        // the words the signal carries.
        const QVariant data = arguments.value(3).value<QDBusVariant>().variant();
        QString said = message.member() + u' ';
        if (!kind.isEmpty())
            said += kind + u' ';
        said += data.metaType() == QMetaType::fromType<QString>() ? data.toString() : QStringLiteral("(no words)");
        All.push_back({said, message.service(), message.path()});
    }
};

class TestSpeechBus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sent_data();
    void sent();

private:
    AccessibilityBus Bus;
    Signals Received;
};

void TestSpeechBus::initTestCase()
{
    if (!Available())
        QSKIP("no X server");
    if (QStandardPaths::findExecutable(QStringLiteral("at-spi-bus-launcher"), {QStringLiteral("/usr/libexec")})
            .isEmpty()) {
        if (qEnvironmentVariableIsSet("ZELVAR_REQUIRE_X"))
            QFAIL("no AT-SPI bus launcher (Debian package at-spi2-core)");
        QSKIP("no AT-SPI bus launcher (Debian package at-spi2-core)");
    }
    QVERIFY2(Bus.Start(), qPrintable(Bus.Failure()));
    // A screen reader says it runs, as Orca does, so that Qt's bridge
    // connects with nothing forced; then it registers for its events.
    QDBusConnection session = QDBusConnection::connectToBus(Bus.Address(), QStringLiteral("speech-bus-session"));
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        QDBusMessage set =
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        set << QStringLiteral("org.a11y.Status") << QString::fromLatin1(property)
            << QVariant::fromValue(QDBusVariant(true));
        const QDBusMessage answer = session.call(set, QDBus::Block, AccessibilityBus::AnswerMs);
        QVERIFY2(answer.type() == QDBusMessage::ReplyMessage, qPrintable(answer.errorMessage()));
    }
    for (const QString& event : Heard) {
        const QDBusMessage answer = Bus.AskRegistry(QStringLiteral("RegisterEvent"), {event});
        QVERIFY2(answer.type() == QDBusMessage::ReplyMessage, qPrintable(answer.errorMessage()));
    }
    QDBusConnection accessibility = Bus.Accessibility();
    for (const char* member : {"PropertyChange", "Announcement", "StateChanged"})
        QVERIFY(accessibility.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                                      QString::fromLatin1(member), &Received, SLOT(Take(QDBusMessage))));
}

void TestSpeechBus::sent_data()
{
    QTest::addColumn<QString>("keys");
    // The results said, in order.
    QTest::addColumn<QStringList>("said");
    // The description of the box that said the last one, which a screen
    // reader reads of it afterwards.
    QTest::addColumn<QString>("description");

    const QString franc = QStringLiteral(
        "Prix en francs. Flèche droite : le convertit en euros ; flèche gauche : "
        "reçoit la conversion du montant en euros.");
    const QString display = QStringLiteral(
        "Nombre tapé ou résultat. Chiffres et point pour taper un nombre ; + - * / "
        "du pavé numérique pour une opération ; Entrée pour le résultat.");
    // clang-format off
    QTest::newRow("a result in another box") << "Tab 1 0 0 Right" << QStringList{"Montant en euros 15.24"} << franc;
    QTest::newRow("the main Enter's result") << "1 2 KP_Add 3 Return" << QStringList{"15"} << display;
    QTest::newRow("the same result twice, a key that writes nothing") << "Tab 1 0 0 Right Right Up" << QStringList{"Montant en euros 15.24", "Montant en euros 15.24"} << franc;
    // clang-format on
}

void TestSpeechBus::sent()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, said);
    QFETCH(QString, description);

    Received.All.clear();
    Received.Focused = 0;
    Program zelvar({}, Bus.ProgramEnvironment());
    QVERIFY(zelvar.Started);
    QVERIFY2(QTest::qWaitFor([&] { return zelvar.TakesKeys(); }, 10000), "the main window did not get the keys");
    // The bridge follows the registered events once it tells the focus.
    QVERIFY2(QTest::qWaitFor([&] { return Received.Focused > 0; }, SaidWithinMs),
             "the program's bridge told no focus on the accessibility bus");

    QStringList expected;
    for (const QString& message : said)
        expected << AsSent(message);
    QVERIFY(TypeXKeys(keys.split(u' ')));
    // The verdict is the comparison below, with all that came.
    static_cast<void>(
        QTest::qWaitFor([&] { return Received.All.size() >= std::size_t(expected.size()); }, SaidWithinMs));
    QTest::qWait(NothingMoreMs);
    QStringList sent;
    for (const Signals::Sent& signal : Received.All)
        sent << signal.Said;
    QCOMPARE(sent, expected);

    // What a screen reader reads of the box afterwards, asked of the program.
    const Signals::Sent& last = Received.All.back();
    QDBusMessage get = QDBusMessage::createMethodCall(
        last.Sender, last.Path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Description");
    const QDBusMessage answer = Bus.Accessibility().call(get, QDBus::Block, AccessibilityBus::AnswerMs);
    QVERIFY2(answer.type() == QDBusMessage::ReplyMessage, qPrintable(answer.errorMessage()));
    QCOMPARE(answer.arguments().value(0).value<QDBusVariant>().variant().toString(), description);
}

ZELVAR_TEST_MAIN(TestSpeechBus)
#include "tst_speech_bus.moc"
