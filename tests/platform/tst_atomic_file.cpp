// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/atomic_file.h"

#include "test_support.h"

#include <QProcess>
#include <QtTest>

#include <cstring>

using testsupport::readBytes;
using testsupport::writeBytes;

class TestAtomicFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void replacesTheFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("a.def"));
        QVERIFY(writeBytes(path, "old"));
        QVERIFY(WriteFileAtomically(path, "new bytes"));
        QCOMPARE(readBytes(path), QByteArray("new bytes"));
    }

    void missingFolderFails()
    {
        QString error;
        QVERIFY(!WriteFileAtomically(m_dir.filePath(QStringLiteral("none/a.def")), "x", &error));
        QVERIFY(!error.isEmpty());
    }

    // A full disk must not leave a short file in place of the old one, nor be
    // reported as written.
    void fullDiskKeepsTheOldFile()
    {
        const QString mountPoint = m_dir.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(mountPoint));
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint}) != 0)
            QSKIP("needs root: mounting a small tmpfs (for a full disk) was refused");
        // Unmounted however the test ends, a failed check included.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint}); });
        const QString path = mountPoint + QStringLiteral("/strip.bmp");
        // Nearly full; the new bytes are few enough to wait in the write
        // buffer, so only flushing it finds the disk full.
        QVERIFY(writeBytes(path, QByteArray(56 * 1024, 'o')));
        QString error;
        const bool written = WriteFileAtomically(path, QByteArray(10 * 1024, 'n'), &error);
        const QByteArray after = readBytes(path);
        QVERIFY(!written);
        // The reason is the disk's, not a blank "Unknown error".
        QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(error));
        QCOMPARE(after, QByteArray(56 * 1024, 'o'));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
