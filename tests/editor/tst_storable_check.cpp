// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a save refuses before it writes anything: a description or a button
// that the toolbar file could not give back as it is, named for the user.

#include "editor/storable_check.h"
#include "startup/startup_values.h"

#include <QtTest>

// Checks the message WhyNotStorable returns for a table of toolbars. Qt Test calls the slot ending
// in _data first, then runs the slot of the same name once per row, so each row is reported and
// fails on its own. A row gives a description, the button definitions and how the message must
// begin. The rows cover the length limit from both sides, then breaks and a nul in different
// fields.
class TestStorableCheck : public QObject
{
    Q_OBJECT

private slots:
    void namesWhatCannotBeStored_data()
    {
        // Column names and types must match the QFETCH lines in the test, which look them up at
        // run time.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("reason"); // the start of the message; empty: storable

        const QString full = QString(254, u'd');
        // A definition of exactly 254 characters, and one a character longer.
        const QString longest = QStringLiteral("1,H=/A,B,") + QString(254 - 9, u'f');
        QTest::newRow("everything at the limit") << full << QStringList{longest, longest} << QString();
        QTest::newRow("no buttons, no description") << QString() << QStringList{} << QString();
        QTest::newRow("description with a line break")
            << QStringLiteral("two\nlines") << QStringList{longest}
            << QStringLiteral("The toolbar's description holds a line break");
        QTest::newRow("description a character too long")
            << full + u'd' << QStringList{longest}
            << QStringLiteral("The toolbar's description is 255 characters long, and a toolbar file gives back at "
                              "most 254.");
        // The break's place among the commas decides the field named: before the first comma it is
        // Group, after the second Bubble Help.
        QTest::newRow("group with a break") << QString() << QStringList{QStringLiteral("1\r2,H=/A,B,C")}
                                            << QStringLiteral("Button 1, Group:");
        QTest::newRow("value with a break") << QString() << QStringList{QStringLiteral("1,H=/A\n/B,B,C")}
                                            << QStringLiteral("Button 1, Action:");
        QTest::newRow("bubble help with a break")
            << QString() << QStringList{QStringLiteral("1,H=/A,B,C"), QStringLiteral("2,H=/A,B\nB,C")}
            << QStringLiteral("Button 2, Bubble Help:");
        // The nul is appended as a QChar; QString counts its length, so the character stays part
        // of the text.
        QTest::newRow("full help with a nul")
            << QString() << QStringList{QStringLiteral("1,H=/A,B,C") + QChar(0)} << QStringLiteral("Button 1, Full Help:");
        QTest::newRow("button a character too long")
            << QString() << QStringList{longest, longest + u'f'}
            << QStringLiteral("Button 2 is 255 characters long, and a toolbar file gives back at most 254.");
        // Both buttons are faulty here: the first is 254 + 1 characters long, the second holds a
        // break.
        QTest::newRow("the first problem is named")
            << QString() << QStringList{longest + u'f', QStringLiteral("1,H=/A\n/B,B,C")}
            << QStringLiteral("Button 1 is 255 characters long");
    }
    void namesWhatCannotBeStored()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, buttons);
        QFETCH(QString, reason);
        const StartupValues values;
        const QString said = WhyNotStorable(values, {QString::number(buttons.size()), description, "-1", "-1"}, buttons);
        // An empty reason needs its own exact comparison, since every string starts with an empty
        // one and startsWith would pass any message.
        if (reason.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.startsWith(reason), qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(TestStorableCheck)
#include "tst_storable_check.moc"
