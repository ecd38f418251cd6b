// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text shows whole in its control, at the scale the test is run with
// (registered at scale 1 and at scale 2, as on a screen of twice the
// density): the windows keep their designed sizes in device-independent
// pixels, the labels and boxes hold their texts, the legend and help lines
// are not wrapped.
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include "key_script.h"
#include "window_fixture.h"

namespace {

qreal Scale()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
}

// Room for the text in a box, past Qt's own frame and margins.
int TextRoom(const QLineEdit& box)
{
    return box.contentsRect().width() - box.textMargins().left() - box.textMargins().right() - 4;
}

} // namespace

class TestTextFits : public QObject {
    Q_OBJECT

private slots:
    void windows();
    void labels_data();
    void labels();
    void boxes_data();
    void boxes();
    void memoLinesUnwrapped();
};

void TestTextFits::windows()
{
    WindowFixture zelvar;
    zelvar.Help().Show();
    QCOMPARE(zelvar.Main().devicePixelRatio(), Scale());
    QCOMPARE(zelvar.Main().size(), QSize(589, 121));
    QCOMPARE(zelvar.Help().size(), QSize(393, 289));
}

void TestTextFits::labels_data()
{
    QTest::addColumn<QString>("caption");

    for (const char* sign : {"CE", "C", "+", "-", "*", "/", "="})
        QTest::newRow(sign) << sign;
}

// Label1 has a fixed size and shows the widest captions of the display.
void TestTextFits::labels()
{
    QFETCH(QString, caption);

    WindowFixture zelvar;
    TLabel& label = *zelvar.Main().Label1;
    label.SetCaption(caption.toStdString());
    const QRect needed = label.fontMetrics().boundingRect(caption);
    QVERIFY2(needed.width() <= label.width() && label.fontMetrics().height() <= label.height(), qPrintable(caption));
    // Those that size themselves do take their text's size.
    for (TLabel* autoSized : zelvar.Main().findChildren<TLabel*>() + zelvar.Help().findChildren<TLabel*>()) {
        if (!autoSized->AutoSize)
            continue;
        QVERIFY2(autoSized->fontMetrics().horizontalAdvance(autoSized->text()) <= autoSized->width(),
                 qPrintable(autoSized->objectName()));
    }
}

void TestTextFits::boxes_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");

    QTest::newRow("display, twelve digits") << "123456789012" << "Edit" << "123456789012";
    QTest::newRow("euros") << "Tab 10000 Right" << "Euro" << "1524.49";
    QTest::newRow("francs") << "Tab:Euro 1000 Left" << "Franc" << "6559.57";
    QTest::newRow("change") << "Tab 1000 Right Tab 5000 Down" << "Rendu" << "609.8";
    // clang-format on
}

void TestTextFits::boxes()
{
    QFETCH(QString, keys);
    QFETCH(QString, box);
    QFETCH(QString, text);

    WindowFixture zelvar;
    TypeQtKeys(keys);
    auto* edit = zelvar.Main().findChild<TEdit*>(box);
    QVERIFY(edit);
    QCOMPARE(edit->text(), text);
    QVERIFY2(
        edit->fontMetrics().horizontalAdvance(text) <= TextRoom(*edit),
        qPrintable(QString("%1 wide, room %2").arg(edit->fontMetrics().horizontalAdvance(text)).arg(TextRoom(*edit))));
}

// A wrapped line would break a legend or the help text in two.
void TestTextFits::memoLinesUnwrapped()
{
    WindowFixture zelvar;
    zelvar.Help().Show();
    QApplication::processEvents();
    for (QPlainTextEdit* memo :
         zelvar.Main().findChildren<QPlainTextEdit*>() + zelvar.Help().findChildren<QPlainTextEdit*>()) {
        const QTextDocument& text = *memo->document();
        for (QTextBlock line = text.begin(); line.isValid(); line = line.next())
            QVERIFY2(!line.layout() || line.layout()->lineCount() <= 1,
                     qPrintable(memo->objectName() + ": " + line.text()));
    }
}

ZELVAR_TEST_MAIN(TestTextFits)
#include "tst_text_fits.moc"
