// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/regular_file.h"

#include "test_support.h"

#include <QtTest>

#include <sys/stat.h>

using testsupport::passesInChild;
using testsupport::writeBytes;

// Checks reading a file whole under a size limit, and reading it piece by piece through an open
// RegularFile. One temporary folder, filled once before the tests, holds a ten-byte file, an empty
// one, links, a pipe and a folder, and the tests only read from it. The table pairs these with
// limits and expects either the complete bytes or no value at all, never a shortened result.
class TestRegularFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    // Qt Test runs this once ahead of the other tests and their data functions, and skips them if
    // it fails.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeBytes(path("ten"), "0123456789"));
        QVERIFY(writeBytes(path("empty"), {}));
        QVERIFY(QFile::link(path("ten"), path("link-to-ten")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path("link-to-zero")));
        QVERIFY(QFile::link(path("missing"), path("dangling")));
        // Opening a pipe for reading normally blocks until a writer appears, and none ever does
        // here.
        QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
        QVERIFY(QDir().mkpath(path("folder")));
    }

    void readsWholeRegularFilesOnly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("regular") << path("ten") << qint64(100) << true << QByteArray("0123456789");
        QTest::newRow("exactly the limit") << path("ten") << qint64(10) << true << QByteArray("0123456789");
        QTest::newRow("empty") << path("empty") << qint64(10) << true << QByteArray();
        QTest::newRow("through a link") << path("link-to-ten") << qint64(10) << true << QByteArray("0123456789");
        // The limit is inclusive: ten bytes pass at 10, while at 9 the file is refused instead of
        // cut to nine bytes.
        QTest::newRow("one byte over the limit") << path("ten") << qint64(9) << false << QByteArray();
        QTest::newRow("missing") << path("missing") << qint64(10) << false << QByteArray();
        QTest::newRow("dangling link") << path("dangling") << qint64(10) << false << QByteArray();
        QTest::newRow("empty path") << QString() << qint64(10) << false << QByteArray();
        QTest::newRow("folder") << path("folder") << qint64(10) << false << QByteArray();
        // With 1 GiB allowed, the refusal has to come from what the link leads to, not from a
        // small limit.
        QTest::newRow("link to /dev/zero") << path("link-to-zero") << qint64(1 << 30) << false << QByteArray();
        QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << qint64(1 << 30) << false << QByteArray();
        QTest::newRow("fifo") << path("fifo") << qint64(10) << false << QByteArray();
    }
    void readsWholeRegularFilesOnly()
    {
        QFETCH(QString, file);
        QFETCH(qint64, limit);
        QFETCH(bool, read);
        QFETCH(QByteArray, bytes);
        // In a child with a deadline: a pipe that blocks or a device that
        // never ends fails the case instead of stalling the suite.
        QVERIFY(passesInChild([&] {
            const std::optional<QByteArray> got = ReadRegularFile(file, limit);
            // An empty file and a refusal both compare as empty bytes, so has_value() is what
            // tells them apart.
            return got.has_value() == read && got.value_or(QByteArray()) == bytes;
        }));
    }

    void readsInBoundedSteps()
    {
        RegularFile file(path("ten"));
        QVERIFY(file.isOpen());
        QCOMPARE(file.size(), qint64(10));
        QCOMPARE(file.read(4), QByteArray("0123"));
        QCOMPARE(file.read(0), QByteArray());
        // Asking for more than is left gives the remaining six bytes; the next read is empty, and
        // failed() staying false marks that as the end of the file, not an error.
        QCOMPARE(file.read(100), QByteArray("456789"));
        QCOMPARE(file.read(100), QByteArray());
        QVERIFY(!file.failed());
    }
};

QTEST_APPLESS_MAIN(TestRegularFile)
#include "tst_regular_file.moc"
