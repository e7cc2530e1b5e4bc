// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A save killed at any moment (SIGKILL: a crash, a power cut) leaves, once
// the next start has recovered the folder, the complete old pair or the
// complete new pair, and nothing for a later start to trip on. Also when a
// second save starts over what a killed one left and is killed in turn.

#include "platform/file_group.h"
#include "saving_child.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

// Waits for the child to print the line; false when it ends or takes a minute.
bool waitForLine(QProcess &child, const QByteArray &line)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        while (child.canReadLine())
            if (child.readLine().trimmed() == line)
                return true;
        if (!child.waitForReadyRead(int(60000 - timer.elapsed())))
            return false;
    }
    return false;
}

void kill(QProcess &child)
{
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
}

// What is wrong with the toolbar's pair once its folder is recovered: empty
// when both files are there, whole and of one version, and nothing else is.
QString pairFault(const QString &definition)
{
    const QString folder = QFileInfo(definition).path();
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    if (names != QStringList({"kill.bmp", "kill.def"}))
        return QStringLiteral("the folder holds: ") + names.join(u' ');
    ToolbarArrays arrays;
    ReadToolbarFile(definition, arrays);
    const QImage strip = ReadStrip(StripPathOfDefinition(definition));
    if (strip.isNull())
        return QStringLiteral("the strip is unreadable");
    const QString version = arrays.ToolbarHeader.DESC;
    if (version.size() != 2 || version[0] != u'v' || version[1] < u'0' || version[1] > u'3')
        return QStringLiteral("the definition's DESC is \"%1\"").arg(version);
    if (arrays.ButtonDefinitions.size() != 3)
        return QStringLiteral("the definition has %1 buttons").arg(arrays.ButtonDefinitions.size());
    const QRgb expected = VersionColour(version[1].digitValue());
    for (int i = 0; i < 3; ++i) {
        if (arrays.ButtonDefinitions[i] != QStringLiteral("%1,H=/%2,,").arg(i).arg(version))
            return QStringLiteral("button %1 of %2 is %3").arg(i).arg(version, arrays.ButtonDefinitions[i]);
        if (strip.pixel(18 * i + 9, 8) != expected)
            return QStringLiteral("cell %1 of the strip is not the colour of %2").arg(i).arg(version);
    }
    return {};
}

} // namespace

class TestSaveKill : public QObject
{
    Q_OBJECT

private slots:
    void killedSavesLeaveAMatchingPair()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString definition = dir.filePath(QStringLiteral("kill.def"));
        QRandomGenerator random(20261216);
        const int kills = 300;
        int recovered = 0;
        for (int k = 0; k < kills; ++k) {
            QProcess child;
            child.start(QStringLiteral(SAVING_CHILD), {definition});
            QVERIFY(child.waitForStarted());
            // Once its first save is complete, kill it wherever it is.
            QVERIFY(waitForLine(child, "saved"));
            QThread::usleep(random.bounded(20000));
            kill(child);

            if (RecoverInterruptedReplacements(dir.path()))
                ++recovered;
            const QString fault = pairFault(definition);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("after kill %1: %2").arg(k).arg(fault)));
        }
        qInfo("%d kills, %d needed recovery", kills, recovered);
    }

    // The second save starts on what the first one left (no read of the
    // folder in between, as when both save to a typed path outside the shown
    // folder) and is killed during that first save of its own. Its versions
    // differ from the first child's, so a pair mixed from both shows.
    void twoKillsInARowLeaveAMatchingPair()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString definition = dir.filePath(QStringLiteral("kill.def"));
        QRandomGenerator random(20261217);
        const int rounds = 30;
        int markersLeft = 0;
        for (int r = 0; r < rounds; ++r) {
            // The first child is killed until it leaves a save half done
            // (its marker in the folder): the case the second save must
            // not build on.
            qint64 firstSaveUs = 0;
            for (int tries = 0; tries < 20; ++tries) {
                QProcess first;
                first.start(QStringLiteral(SAVING_CHILD), {definition, QStringLiteral("0")});
                QVERIFY(first.waitForStarted());
                QVERIFY(waitForLine(first, "starting"));
                QElapsedTimer saveTime;
                saveTime.start();
                QVERIFY(waitForLine(first, "saved"));
                // How long a first save takes here: the second child is
                // killed early within that time after it starts its own.
                firstSaveUs = std::max<qint64>(saveTime.nsecsElapsed() / 1000, 1000);
                QThread::usleep(random.bounded(20000));
                kill(first);
                if (!QDir(dir.path()).entryList({QStringLiteral(".*.palix-commit")}, QDir::Files | QDir::Hidden).isEmpty()) {
                    ++markersLeft;
                    break;
                }
            }

            QProcess second;
            second.start(QStringLiteral(SAVING_CHILD), {definition, QStringLiteral("2")});
            QVERIFY(second.waitForStarted());
            QVERIFY(waitForLine(second, "starting"));
            QThread::usleep(random.bounded(quint32(firstSaveUs / 2)));
            kill(second);

            RecoverInterruptedReplacements(dir.path());
            const QString fault = pairFault(definition);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("after round %1: %2").arg(r).arg(fault)));
        }
        qInfo("%d rounds, %d began with a marker left", rounds, markersLeft);
    }

    // Another window reads the folder (and so recovers it) while a save is
    // under way: it leaves the saver's files alone, so every save succeeds,
    // and the pair is whole once the saver stops.
    void recoveryBesideARunningSaveLeavesItAlone()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString definition = dir.filePath(QStringLiteral("kill.def"));
        QProcess saver;
        saver.start(QStringLiteral(SAVING_CHILD), {definition});
        QVERIFY(saver.waitForStarted());
        QVERIFY(waitForLine(saver, "saved"));
        QElapsedTimer timer;
        timer.start();
        int recoveries = 0;
        bool ended = false;
        while (timer.elapsed() < 1000 && !ended) {
            RecoverInterruptedReplacements(dir.path());
            ++recoveries;
            ended = saver.waitForFinished(0);
        }
        // A save that lost its files to the recovery ends the child.
        QVERIFY2(!ended, qPrintable(QStringLiteral("the saver stopped after %1 recoveries").arg(recoveries)));
        kill(saver);
        RecoverInterruptedReplacements(dir.path());
        const QString fault = pairFault(definition);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        qInfo("%d recoveries beside the saver", recoveries);
    }
};

QTEST_GUILESS_MAIN(TestSaveKill)
#include "tst_save_kill.moc"
