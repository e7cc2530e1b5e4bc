// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A soak of Remove and Undo Remove beside another program that takes no lock:
// a writer thread replaces t.def by rename in a tight loop while the move
// runs. After each move the writer stops, and its last version must be in
// t.def or t.del: anything else is an update lost without a question. Prints
// the counts and the moves' median time without a writer.
//
//   soak_file_commands [ROUNDS [PAUSE_US [FOLDER [WRITERS_FOLDER]]]]
//
// ROUNDS of each direction (default 100); PAUSE_US, when given, makes the
// writer pause up to that long (at random) between its versions, so that
// some moves find a quiet moment. FOLDER is where the moves run (default a
// temporary folder); WRITERS_FOLDER the same folder as the writer sees it
// (the backing folder of a FUSE mount such as bindfs, which no file watch
// of the mount sees change).

#include "toolbars/toolbar_moves.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray get(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program: whole new versions of the file renamed into its place,
// as fast as it can, until told to stop; the last version it put there.
class Writer
{
public:
    Writer(const QString &path, int pauseUs) : m_path(path)
    {
        m_thread = std::thread([this, pauseUs] {
            const QString part = m_path + QStringLiteral(".writer");
            QRandomGenerator random(20270104);
            for (int n = 1; !m_stop; ++n) {
                if (pauseUs > 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(pauseUs)));
                const QByteArray version = "[TOOLBAR]\r\nDESC=writer " + QByteArray::number(n) + "\r\n";
                if (put(part, version) && std::rename(QFile::encodeName(part).constData(),
                                                      QFile::encodeName(m_path).constData())
                                              == 0)
                    m_last = version;
            }
        });
    }
    QByteArray stop()
    {
        m_stop = true;
        m_thread.join();
        return m_last;
    }

private:
    QString m_path;
    std::atomic<bool> m_stop{false};
    QByteArray m_last;
    std::thread m_thread;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int pauseUs = argc > 2 ? std::max(0, atoi(argv[2])) : 0;
    QTemporaryDir dir;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : dir.path();
    const QString writers = argc > 4 ? QString::fromLocal8Bit(argv[4]) : folder;
    const QString base = folder + QStringLiteral("/t");
    const QString theirs = writers + QStringLiteral("/t.def");
    const QString def = base + QStringLiteral(".def");
    const QString del = base + QStringLiteral(".del");
    const QByteArray mine = "[TOOLBAR]\r\nDESC=mine\r\n";

    int lost = 0, moved = 0, refused = 0;
    for (int r = 0; r < rounds; ++r) {
        // Remove while the writer rewrites the definition.
        QFile::remove(del);
        QFile::remove(base + QStringLiteral(".bmd"));
        put(def, mine);
        put(base + QStringLiteral(".bmp"), QByteArray(4096, 'b'));
        {
            Writer writer(theirs, pauseUs);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const ToolbarMove move = MoveToolbarFiles(base, QStringLiteral(".def"), QStringLiteral(".bmp"),
                                                      QStringLiteral(".del"), QStringLiteral(".bmd"));
            const QByteArray last = writer.stop();
            (move.moved ? moved : refused)++;
            if (!last.isEmpty() && get(def) != last && get(del) != last)
                ++lost;
        }
        // Undo Remove while the writer puts a definition under the name.
        QFile::remove(def);
        QFile::remove(base + QStringLiteral(".bmp"));
        put(del, mine);
        put(base + QStringLiteral(".bmd"), QByteArray(4096, 'b'));
        {
            Writer writer(theirs, pauseUs);
            const ToolbarMove move = MoveToolbarFiles(base, QStringLiteral(".del"), QStringLiteral(".bmd"),
                                                      QStringLiteral(".def"), QStringLiteral(".bmp"));
            const QByteArray last = writer.stop();
            (move.moved ? moved : refused)++;
            if (!last.isEmpty() && get(def) != last)
                ++lost;
        }
    }

    // The moves alone, back and forth.
    put(def, mine);
    put(base + QStringLiteral(".bmp"), QByteArray(4096, 'b'));
    QFile::remove(del);
    QFile::remove(base + QStringLiteral(".bmd"));
    std::vector<double> times;
    for (int r = 0; r < 2 * rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        const bool back = r % 2;
        MoveToolbarFiles(base, back ? QStringLiteral(".del") : QStringLiteral(".def"),
                         back ? QStringLiteral(".bmd") : QStringLiteral(".bmp"),
                         back ? QStringLiteral(".def") : QStringLiteral(".del"),
                         back ? QStringLiteral(".bmp") : QStringLiteral(".bmd"));
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("%d moves beside a writer (pauses up to %d us): %d moved, %d refused, %d updates lost without a "
                "question\n",
                2 * rounds, pauseUs, moved, refused, lost);
    std::printf("median move without a writer: %.2f ms\n", median(times));
    return lost == 0 ? 0 : 1;
}
