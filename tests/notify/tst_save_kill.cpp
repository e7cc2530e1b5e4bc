// A save killed at any moment (SIGKILL: a crash, a power cut) leaves, once
// the next start has recovered the folder, the complete old pair or the
// complete new pair, and nothing for a later start to trip on.

#include "platform/file_group.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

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
            QVERIFY(child.waitForReadyRead(60000));
            QThread::usleep(random.bounded(20000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());

            if (RecoverInterruptedReplacements(dir.path()))
                ++recovered;
            const QStringList hidden = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            QVERIFY2(hidden.isEmpty() || hidden == QStringList({"kill.bmp", "kill.def"}), qPrintable(hidden.join(u' ')));
            QVERIFY(QFileInfo::exists(definition));
            ToolbarArrays arrays;
            ReadToolbarFile(definition, arrays);
            const QImage strip = ReadStrip(StripPathOfDefinition(definition));
            QVERIFY(!strip.isNull());
            const QString version = arrays.ToolbarHeader.DESC;
            QVERIFY2(version == u"v0" || version == u"v1", qPrintable(version));
            const QRgb expected = version == u"v1" ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(arrays.ButtonDefinitions[i], QStringLiteral("%1,H=/%2,,").arg(i).arg(version));
                QCOMPARE(strip.pixel(18 * i + 9, 8), expected);
            }
        }
        qInfo("%d kills, %d needed recovery", kills, recovered);
    }
};

QTEST_GUILESS_MAIN(TestSaveKill)
#include "tst_save_kill.moc"
