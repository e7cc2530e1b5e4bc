// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ansi_codec.h"

#include <QtTest>

// Checks that decodeAnsi and encodeAnsi undo each other: over the full byte range in one string,
// then on single characters whose code points a table fixes, and last on text the code page cannot
// hold, which has to be refused whole rather than encoded in part.
class TestAnsiCodec : public QObject
{
    Q_OBJECT
private slots:
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = decodeAnsi(all);
        // One character per byte: the string begins with 0x00, so a decoder that stopped at a null
        // would give size 0 here.
        QCOMPARE(text.size(), 256);
        const auto back = encodeAnsi(text);
        QVERIFY(back.has_value());
        QCOMPARE(*back, all);
    }

    void knownCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("e acute") << QByteArray("\xE9") << QStringLiteral("\u00E9");
        QTest::newRow("euro") << QByteArray("\x80") << QStringLiteral("\u20AC");
        QTest::newRow("undefined 0x81 keeps its byte") << QByteArray("\x81") << QStringLiteral("\u0081");
        QTest::newRow("y diaeresis") << QByteArray("\x9F") << QStringLiteral("\u0178");
        QTest::newRow("ascii") << QByteArray("abc=1") << QStringLiteral("abc=1");
    }
    void knownCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeAnsi(bytes), text);
        QCOMPARE(encodeAnsi(text).value_or(QByteArray("<none>")), bytes);
    }

    void charactersOutsideTheCodePageAreRefused()
    {
        QVERIFY(!encodeAnsi(QStringLiteral("a\u4E2Db")).has_value());
        QVERIFY(!isAnsiRepresentable(QStringLiteral("\u0100")));
        QVERIFY(isAnsiRepresentable(QStringLiteral("\u00E9\u20AC")));
    }
};

QTEST_GUILESS_MAIN(TestAnsiCodec)
#include "tst_ansi_codec.moc"
