// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A soak of the program's own save (CommitAndSave) among others writing the
// same toolbar, and the save's median time. Not a timed test: it runs for
// minutes and prints counts and figures; CI only builds it.
//
//   soak_saves [--seconds S] [--pause-us U] [--blind] [--base-from-disk]
//              [--writer-saves N] [--writer-pause-us U] [--median-saves N]
//              [--only two|writer|median] [--in FOLDER] [--no-swap]
//
// The toolbar has three buttons. Button 0 is the other program's, button 1
// process A's, button 2 process B's; each holds a tag and a counter
// ("A 17") in its bubble text, and the strip's cell k is coloured with the
// counter of button k, so that a definition and a strip of different saves
// show. A process saves as the window does: it keeps what it loaded (the
// digests of the files read just before reading them) or what it last
// wrote itself as its base, edits its own button to the next counter value
// and saves against that base. A conflict is a question: it is counted as
// "asked", the process reads the disk again (a new base), puts its own edit
// on what it read and saves again. It never answers "overwrite".
//
// 1. Two processes, A and B, save back to back for S seconds (default 300;
//    --pause-us: random pauses between commands; --blind: saves that do
//    not look, --base-from-disk: a base read from the disk after each save;
//    both show that the count finds what such saves lose).
//    Every save a process is told succeeded is logged with its content: its
//    own counter c and the other side's counter o it carried. A save of A
//    (c, o) is "lost without a question" when some successful save of B
//    (d, o') exists such that neither carries the other: o' < c and o < d.
//    Both went to disk, one after the other (the folder lock orders them);
//    the later one replaced the earlier one's edit (or a descendant of it)
//    with a content that does not include it, and its writer was not asked,
//    since an asked writer reads the disk again and carries what it found.
//    The same holds with A and B swapped. A save whose content never reached
//    disk is caught the same way by the other side's later saves, and, for
//    the last save of each side, by the final check: the files on disk must
//    hold both sides' last counters, in the definition and in the strip.
//    Also counted: a side reading a counter of the other that is lower than
//    one it had read before (the disk went back).
// 2. One process saves 100 times (one CommitAndSave each, a conflict asked
//    and read again as above) while another program replaces the .def by
//    rename (written whole as a temporary file, renamed over) in a tight
//    loop (or pausing up to U microseconds between versions, so that more
//    saves get through), carrying its own counter on button 0. An inotify
//    watch of the folder follows every name the .def's content passes
//    through (each writer version and each save's new file has its own
//    identity). Counted: successful saves whose new file replaced a writer
//    version other than the one the save's base holds ("replaced without
//    being asked", must be 0), and the writer's latest versions the save
//    deleted otherwise (for example one taken out while a conflicting save
//    was being put back; must be 0). An older version the writer had
//    itself replaced since is no loss when the save deletes it.
//    --no-swap: the saves act as on a file system that cannot swap two names
//    (some network and FUSE file systems), where the target is looked at
//    once more just before each rename.
// 3. One process saves back to back N times (default 500), alternately with
//    the look under the lock (the window's base) and without an expectation
//    (replaced whatever is there, the old path); the median of each.

#include "notify/commit_and_save.h"
#include "platform/file_digest.h"
#include "platform/file_group.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kDefinition = QStringLiteral("soak.def");
const QByteArray kNewFile = ".soak.def.palix-new";
const QByteArray kWriterTemp = ".soak-writer-";

qint64 nowNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The counters a toolbar's buttons carry; -1: a button that does not carry
// one ("A -": the other program's version, which keeps no save's edit).
struct Counters
{
    qint64 w = 0; // the other program (button 0)
    qint64 a = 0; // process A (button 1)
    qint64 b = 0; // process B (button 2)
    bool valid = true;
    qint64 &of(int button) { return button == 0 ? w : button == 1 ? a : b; }
    qint64 of(int button) const { return button == 0 ? w : button == 1 ? a : b; }
};

const char kTags[] = {'W', 'A', 'B'};

QStringList buttonsOf(const Counters &c)
{
    QStringList buttons;
    for (int k = 0; k < 3; ++k) {
        const QString value = c.of(k) < 0 ? QStringLiteral("-") : QString::number(c.of(k));
        buttons << QStringLiteral("%1,H=/soak,%2 %3,").arg(k).arg(QChar(kTags[k])).arg(value);
    }
    return buttons;
}

Counters countersOf(const QStringList &buttons)
{
    Counters c;
    if (buttons.size() != 3) {
        c.valid = false;
        return c;
    }
    for (int k = 0; k < 3; ++k) {
        const QString text = buttons[k].section(u',', 2, 2);
        if (!text.startsWith(QChar(kTags[k])) || text.size() < 3) {
            c.valid = false;
            continue;
        }
        bool ok = false;
        const qint64 n = text.mid(2).toLongLong(&ok);
        c.of(k) = ok ? n : -1;
        if (!ok && text.mid(2) != QLatin1String("-"))
            c.valid = false;
    }
    return c;
}

QRgb colourOf(qint64 n)
{
    const quint32 v = quint32(n < 0 ? 0xffffff : n & 0xffffff);
    return qRgb(int(v >> 16), int((v >> 8) & 255), int(v & 255));
}

QByteArray stripOf(const Counters &c)
{
    QList<QImage> cells;
    for (int k = 0; k < 3; ++k) {
        QImage cell(ButtonImageWidth, ButtonImageHeight, QImage::Format_RGB32);
        cell.fill(colourOf(c.of(k)));
        cells << cell;
    }
    return EncodeBmp24(ComposeStrip(cells));
}

ToolbarArrays arraysOf(const QString &definition, const Counters &c)
{
    ToolbarArrays arrays;
    arrays.ToolbarPaths = {definition};
    arrays.EditHeader = {QStringLiteral("3"), QStringLiteral("soak"), QStringLiteral("-1"), QStringLiteral("-1")};
    arrays.EditButtons = buttonsOf(c);
    arrays.ToolbarHeader = arrays.EditHeader;
    arrays.ButtonDefinitions = arrays.EditButtons;
    return arrays;
}

PairDigests digestsAt(const QString &definition)
{
    return {FileDigest(definition), FileDigest(StripPathOfDefinition(definition))};
}

// Reads the toolbar as the window does: the base is what the files held
// just before the read.
Counters load(const QString &definition, PairDigests *base)
{
    *base = digestsAt(definition);
    ToolbarArrays arrays;
    ReadToolbarFile(definition, arrays);
    return countersOf(arrays.ButtonDefinitions);
}

enum class Outcome { Saved, Asked, LockTimedOut, Failed };

struct Attempt
{
    Outcome outcome;
    Counters content; // what this save wrote or would have written
    Counters base;    // what its base holds (read, or its own last save)
    qint64 t0, t1;
};

SaveResult save(const QString &definition, const Counters &content, const std::optional<PairDigests> &base)
{
    StartupValues values;
    values.LoadedToolbarPath = definition;
    values.CurrentToolbarIndex = 0;
    ToolbarArrays arrays = arraysOf(definition, content);
    const QByteArray strip = stripOf(content);
    SaveExpectation expectation;
    expectation.base = base;
    return CommitAndSave(values, arrays, definition, 0,
                         [&strip](QByteArray *bytes, QString *) {
                             *bytes = strip;
                             return true;
                         },
                         expectation);
}

// One side's saves. `button`: the button it edits; stops starting commands
// at `endNs`, or after `commands` commands when that is above 0 (then each
// command is one save: a conflict is asked and read again, and the next
// command puts the edit on what was read).
// How a side saves: `blind` gives the save no expectation (the files are
// replaced whatever they hold: the path of a save that does not look), to
// show what the counts are like when saves do not look; `pauseUs` > 0 waits
// a random 0 to pauseUs microseconds between commands.
struct SaverStyle
{
    bool blind = false;
    // After a save, the base is what is on disk then (which may already be
    // the other side's files), not what the save wrote.
    bool baseFromDisk = false;
    int pauseUs = 0;
};

std::vector<Attempt> runSaver(const QString &definition, int button, qint64 startNs, qint64 endNs, int commands,
                              const SaverStyle &style = {})
{
    std::srand(unsigned(getpid()));
    while (nowNs() < startNs)
        ;
    std::vector<Attempt> log;
    PairDigests base;
    Counters model = load(definition, &base);
    Counters baseContent = model;
    qint64 counter = 0;
    for (int done = 0; commands > 0 ? done < commands : nowNs() < endNs; ++done) {
        if (style.pauseUs > 0 && done > 0)
            usleep(useconds_t(std::rand() % (style.pauseUs + 1)));
        model.of(button) = ++counter;
        for (;;) {
            Attempt attempt{Outcome::Failed, model, baseContent, nowNs(), 0};
            const SaveResult result = save(definition, model, style.blind ? std::nullopt : std::optional(base));
            attempt.t1 = nowNs();
            if (result.saved)
                attempt.outcome = Outcome::Saved;
            else if (result.conflict)
                attempt.outcome = Outcome::Asked;
            else if (result.lockTimedOut)
                attempt.outcome = Outcome::LockTimedOut;
            log.push_back(attempt);
            if (result.saved) {
                base = style.baseFromDisk ? digestsAt(definition) : result.written;
                baseContent = model;
                break;
            }
            if (result.conflict) {
                model = load(definition, &base);
                baseContent = model;
                model.of(button) = counter;
                if (commands > 0)
                    break;
                continue;
            }
            if (!result.lockTimedOut) {
                std::fprintf(stderr, "save failed: %s: %s\n", qPrintable(result.failedFile), qPrintable(result.error));
                break;
            }
        }
    }
    return log;
}

void writeLog(const QString &path, const std::vector<Attempt> &log)
{
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "w");
    for (const Attempt &a : log)
        std::fprintf(f, "%d %lld %lld %lld %lld %lld %lld %lld %lld\n",
                     int(a.outcome), a.content.w, a.content.a, a.content.b, a.base.w, a.base.a, a.base.b, a.t0, a.t1);
    std::fclose(f);
}

std::vector<Attempt> readLog(const QString &path)
{
    std::vector<Attempt> log;
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "r");
    if (!f)
        return log;
    Attempt a{};
    int outcome;
    while (std::fscanf(f, "%d %lld %lld %lld %lld %lld %lld %lld %lld",
                       &outcome, &a.content.w, &a.content.a, &a.content.b, &a.base.w, &a.base.a, &a.base.b, &a.t0,
                       &a.t1)
           == 9) {
        a.outcome = Outcome(outcome);
        log.push_back(a);
    }
    std::fclose(f);
    return log;
}

// Runs the function in a child process, which writes its log to the path.
pid_t forkSaver(const QString &logPath, const std::function<std::vector<Attempt>()> &run)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        writeLog(logPath, run());
        _exit(0);
    }
    return pid;
}

bool waitOk(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void writeInitial(const QString &definition)
{
    Counters zero;
    const SaveResult r = save(definition, zero, std::nullopt);
    if (!r.saved) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(definition), qPrintable(r.error));
        std::exit(2);
    }
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

double median(std::vector<qint64> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return ms(v[v.size() / 2]);
}

double percentile(std::vector<qint64> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return ms(v[std::min(v.size() - 1, size_t(p * double(v.size())))]);
}

// Saves of `mine` (editing button `own`) lost without a question against
// the saves of `other` (editing button `theirs`): see the opening comment.
std::vector<const Attempt *> lostSaves(const std::vector<Attempt> &mine, int own, const std::vector<Attempt> &other,
                                       int theirs)
{
    std::vector<const Attempt *> saved;
    for (const Attempt &a : other)
        if (a.outcome == Outcome::Saved)
            saved.push_back(&a);
    // The other side's counters rise along its log: for the saves from
    // index i on, the lowest counter of mine they carry.
    std::vector<qint64> lowestOfMine(saved.size() + 1, INT64_MAX);
    for (size_t i = saved.size(); i-- > 0;)
        lowestOfMine[i] = std::min(lowestOfMine[i + 1], saved[i]->content.of(own));
    std::vector<const Attempt *> lost;
    for (const Attempt &a : mine) {
        if (a.outcome != Outcome::Saved)
            continue;
        const qint64 c = a.content.of(own);
        const qint64 o = a.content.of(theirs);
        // The other side's saves with a counter above the one this save carried.
        const auto later = std::upper_bound(saved.begin(), saved.end(), o,
                                            [theirs](qint64 v, const Attempt *s) { return v < s->content.of(theirs); });
        if (lowestOfMine[size_t(later - saved.begin())] < c)
            lost.push_back(&a);
    }
    return lost;
}

struct SideFigures
{
    qint64 commands = 0, saves = 0, asked = 0, timeouts = 0, failed = 0, wentBack = 0;
    std::vector<qint64> saveNs;
};

SideFigures figuresOf(const std::vector<Attempt> &log, int theirs)
{
    SideFigures f;
    qint64 seen = 0;
    for (const Attempt &a : log) {
        switch (a.outcome) {
        case Outcome::Saved:
            ++f.saves;
            f.saveNs.push_back(a.t1 - a.t0);
            break;
        case Outcome::Asked:
            ++f.asked;
            break;
        case Outcome::LockTimedOut:
            ++f.timeouts;
            break;
        case Outcome::Failed:
            ++f.failed;
            break;
        }
        if (a.base.of(theirs) < seen)
            ++f.wentBack;
        seen = std::max(seen, a.base.of(theirs));
    }
    return f;
}

int runTwo(const QString &folder, int seconds, const SaverStyle &style)
{
    const QString definition = folder + u'/' + kDefinition;
    writeInitial(definition);
    const qint64 start = nowNs() + 200000000;
    const qint64 end = start + qint64(seconds) * 1000000000;
    const QString logA = folder + QStringLiteral("/../soak-a.log");
    const QString logB = folder + QStringLiteral("/../soak-b.log");
    std::printf("two processes saving %s for %d s%s in %s\n",
                style.pauseUs > 0 ? qPrintable(QStringLiteral("with 0-%1 us pauses").arg(style.pauseUs))
                                  : "back to back",
                seconds,
                style.blind          ? ", saves without an expectation (not looking)"
                : style.baseFromDisk ? ", base read from the disk after each save"
                                     : "",
                qPrintable(folder));
    const pid_t a = forkSaver(logA, [&] { return runSaver(definition, 1, start, end, 0, style); });
    const pid_t b = forkSaver(logB, [&] { return runSaver(definition, 2, start, end, 0, style); });
    const bool ok = waitOk(a) & waitOk(b);
    const std::vector<Attempt> la = readLog(logA), lb = readLog(logB);
    const SideFigures fa = figuresOf(la, 2), fb = figuresOf(lb, 1);
    const std::vector<const Attempt *> lostA = lostSaves(la, 1, lb, 2), lostB = lostSaves(lb, 2, la, 1);

    // The final look: both sides' last counters, in both files.
    qint64 lastA = 0, lastB = 0;
    for (const Attempt &x : la)
        if (x.outcome == Outcome::Saved)
            lastA = std::max(lastA, x.content.a);
    for (const Attempt &x : lb)
        if (x.outcome == Outcome::Saved)
            lastB = std::max(lastB, x.content.b);
    PairDigests ignored;
    const Counters onDisk = load(definition, &ignored);
    const QImage strip = ReadStrip(StripPathOfDefinition(definition));
    const bool stripAgrees = !strip.isNull()
                             && strip.pixel(ButtonImageWidth * 1 + 1, 1) == colourOf(onDisk.a)
                             && strip.pixel(ButtonImageWidth * 2 + 1, 1) == colourOf(onDisk.b);
    const bool finalOk = onDisk.valid && onDisk.a == lastA && onDisk.b == lastB && stripAgrees;

    for (const auto &[name, f, lost] : {std::tuple{"A", &fa, &lostA}, std::tuple{"B", &fb, &lostB}}) {
        std::printf("  %s: %lld saves told succeeded, %lld asked (conflict, read again), %lld"
                    " lock waits given up, %lld failed; save median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                    name, f->saves, f->asked, f->timeouts, f->failed, median(f->saveNs), percentile(f->saveNs, 0.99),
                    percentile(f->saveNs, 1.0));
        std::printf("  %s: lost without a question: %zu; other side's counter read lower than before: %lld\n",
                    name, lost->size(), f->wentBack);
        for (size_t i = 0; i < std::min<size_t>(lost->size(), 5); ++i)
            std::printf("    lost: counter %lld (carried the other's %lld)\n",
                        (*lost)[i]->content.of(name[0] == 'A' ? 1 : 2), (*lost)[i]->content.of(name[0] == 'A' ? 2 : 1));
    }
    // A wait for the lock given up: how long it lasted, and how many saves
    // the other side made meanwhile (the lock is not handed over in turn).
    for (const auto &[name, mine, other] : {std::tuple{"A", &la, &lb}, std::tuple{"B", &lb, &la}}) {
        for (const Attempt &x : *mine) {
            if (x.outcome != Outcome::LockTimedOut)
                continue;
            qint64 meanwhile = 0;
            for (const Attempt &y : *other)
                meanwhile += y.outcome == Outcome::Saved && y.t0 >= x.t0 && y.t1 <= x.t1;
            std::printf("    %s gave up waiting for the lock after %.0f ms; the other side saved %lld times meanwhile\n",
                        name, ms(x.t1 - x.t0), meanwhile);
        }
    }
    std::printf("  on disk at the end: A %lld, B %lld (last saves A %lld, B %lld"
                "), strip %s: %s\n",
                onDisk.a, onDisk.b, lastA, lastB, stripAgrees ? "agrees" : "DISAGREES", finalOk ? "ok" : "LOST");
    const size_t lost = lostA.size() + lostB.size() + (finalOk ? 0 : 1) + size_t(fa.wentBack + fb.wentBack);
    std::printf("  two processes: lost without a question: %zu\n", lost);
    return ok && lost == 0 ? 0 : 1;
}

volatile sig_atomic_t writerStop = 0;

// The other program: writes its version whole under a temporary name and
// renames it over the definition, again and again, until told to stop.
[[noreturn]] void runWriter(const QString &folder, int pauseUs)
{
    std::srand(unsigned(getpid()));
    std::signal(SIGTERM, [](int) { writerStop = 1; });
    const QString definition = folder + u'/' + kDefinition;
    const QByteArray target = QFile::encodeName(definition);
    for (qint64 n = 1; !writerStop; ++n) {
        // As the program writes it, with the writer's counter and no save's edit.
        const QByteArray bytes = "[TOOLBAR]\r\nNUM=3\r\nDESC=soak\r\nVISIBLE=-1\r\nHELP=-1\r\n0=0,H=/soak,W "
                                 + QByteArray::number(n) + ",\r\n1=1,H=/soak,A -,\r\n2=2,H=/soak,B 0,\r\n";
        const QByteArray temp = QFile::encodeName(folder) + '/' + kWriterTemp + QByteArray::number(n) + ".tmp";
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            _exit(3);
        if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            _exit(3);
        ::close(fd);
        if (::rename(temp.constData(), target.constData()) != 0)
            _exit(3);
        if (pauseUs > 0)
            usleep(useconds_t(std::rand() % (pauseUs + 1)));
    }
    _exit(0);
}

// Identities of contents: the first file, a writer version, or the new file
// of a save attempt (the n-th the save made).
struct Token
{
    char kind = 0; // 'I', 'W', 'S'
    qint64 n = 0;
};

int runWriterTest(const QString &folder, int commands, int pauseUs)
{
    const QString definition = folder + u'/' + kDefinition;
    writeInitial(definition);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, QFile::encodeName(folder).constData(),
                                       IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)
                         < 0) {
        std::perror("inotify");
        return 2;
    }
    if (pauseUs > 0)
        std::printf("%d saves while another program renames over the .def, pausing 0-%d us between versions, in %s\n",
                    commands, pauseUs, qPrintable(folder));
    else
        std::printf("%d saves while another program renames over the .def in a tight loop, in %s\n", commands,
                    qPrintable(folder));
    const QString logPath = folder + QStringLiteral("/../soak-writer-saver.log");
    std::fflush(nullptr);
    const pid_t writer = fork();
    if (writer == 0)
        runWriter(folder, pauseUs);
    // The writer's first versions are on disk before the first save.
    usleep(20000);
    const pid_t saver = forkSaver(logPath, [&] { return runSaver(definition, 1, 0, 0, commands); });
    QByteArray events;
    char buffer[1 << 16];
    bool saverDone = false, saverOk = false;
    for (;;) {
        pollfd p{watch, POLLIN, 0};
        poll(&p, 1, 10);
        for (;;) {
            const ssize_t n = read(watch, buffer, sizeof buffer);
            if (n <= 0)
                break;
            events.append(buffer, n);
        }
        if (saverDone)
            break;
        int status = 0;
        if (waitpid(saver, &status, WNOHANG) == saver) {
            saverOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            saverDone = true;
            kill(writer, SIGTERM);
            waitpid(writer, &status, 0);
        }
    }
    close(watch);

    // The events in order, as (mask, cookie, name).
    struct Event
    {
        uint32_t mask, cookie;
        QByteArray name;
    };
    std::vector<Event> list;
    for (qsizetype at = 0; at + qsizetype(sizeof(inotify_event)) <= events.size();) {
        inotify_event e;
        std::memcpy(&e, events.constData() + at, sizeof e);
        // The name is padded with NULs to its length.
        list.push_back({e.mask, e.cookie, QByteArray(events.constData() + at + sizeof e, e.len).split('\0').first()});
        at += qsizetype(sizeof e + e.len);
    }

    const std::vector<Attempt> attempts = readLog(logPath);
    // The attempts that made new files, in order (a lock given up makes none).
    std::vector<size_t> making;
    for (size_t i = 0; i < attempts.size(); ++i)
        if (attempts[i].outcome != Outcome::LockTimedOut)
            making.push_back(i);

    const QByteArray def = QFile::encodeName(kDefinition);
    std::map<QByteArray, Token> holds;
    holds[def] = {'I', 0};
    qint64 made = 0;                                  // new files of saves seen
    std::vector<std::optional<Token>> takenOut(attempts.size()); // by the attempt's last swap
    qint64 overflow = 0, unexpected = 0, writerVersions = 0, savesOverwrittenByWriter = 0;
    qint64 firstSwaps = 0, swapsBack = 0, swapsBackTakingOthers = 0;
    // Writer versions the save deleted, the attempt, and whether the version
    // was the writer's latest then (an older one the writer itself replaced
    // already; the save may leave it over).
    struct Deleted
    {
        Token token;
        qint64 attempt;
        bool latest;
    };
    std::vector<Deleted> deletedBySave;
    qint64 latestWriter = 0; // the writer's last version renamed into place
    // The attempt whose new file was made last.
    const auto current = [&]() -> qint64 {
        return made > 0 && size_t(made) <= making.size() ? qint64(making[size_t(made - 1)]) : -1;
    };
    // Without a swap, the target's old file keeps a second name (a hard
    // link) while the new one is renamed over it.
    const QByteArray kept = ".soak.def.palix-old";
    const auto ours = [&](const QByteArray &name) {
        return name == def || name == kNewFile || name == kept || name.startsWith(kWriterTemp);
    };
    // A name goes (deleted, or renamed over); its content is gone when no
    // other name holds it.
    const auto drop = [&](const QByteArray &name, bool byWriter) {
        const auto it = holds.find(name);
        if (it == holds.end())
            return;
        const Token token = it->second;
        holds.erase(it);
        for (const auto &[other, held] : holds)
            if (held.kind == token.kind && held.n == token.n)
                return;
        if (byWriter) {
            if (token.kind == 'S')
                ++savesOverwrittenByWriter;
        } else if (token.kind != 'S') {
            deletedBySave.push_back({token, current(), token.n >= latestWriter});
        }
    };
    for (size_t i = 0; i < list.size(); ++i) {
        const Event &e = list[i];
        if (e.mask & IN_Q_OVERFLOW) {
            ++overflow;
            continue;
        }
        if (!ours(e.name))
            continue;
        if (e.mask & IN_CREATE) {
            if (e.name == kNewFile) {
                holds[e.name] = {'S', ++made};
            } else if (e.name == kept) {
                if (holds.count(def))
                    holds[e.name] = holds[def];
            } else {
                holds[e.name] = {'W', e.name.mid(kWriterTemp.size()).chopped(4).toLongLong()};
                ++writerVersions;
            }
            continue;
        }
        if (e.mask & IN_DELETE) {
            drop(e.name, false);
            continue;
        }
        if (!(e.mask & IN_MOVED_FROM) || i + 1 >= list.size() || !(list[i + 1].mask & IN_MOVED_TO)
            || list[i + 1].cookie != e.cookie) {
            ++unexpected;
            continue;
        }
        const QByteArray from = e.name, to = list[i + 1].name;
        ++i;
        const bool swap = i + 2 < list.size() && (list[i + 1].mask & IN_MOVED_FROM) && list[i + 1].name == to
                          && (list[i + 2].mask & IN_MOVED_TO) && list[i + 2].name == from
                          && list[i + 1].cookie == list[i + 2].cookie && from == kNewFile;
        if (swap) {
            i += 2;
            std::swap(holds[from], holds[to]);
            if (current() >= 0) {
                const size_t k = size_t(current());
                // A second swap puts back what the first took out; it takes
                // out the save's own new file unless someone wrote meanwhile.
                if (takenOut[k]) {
                    ++swapsBack;
                    if (holds[from].kind != 'S' || holds[from].n != made)
                        ++swapsBackTakingOthers;
                } else {
                    ++firstSwaps;
                }
                takenOut[k] = holds[from];
            }
            continue;
        }
        if (!ours(from) || !ours(to)) {
            ++unexpected;
            continue;
        }
        const bool byWriter = from.startsWith(kWriterTemp);
        // A save's new file renamed over the target (no swap): what the
        // target held is what it replaced.
        if (from == kNewFile && to == def && current() >= 0 && holds.count(def))
            takenOut[size_t(current())] = holds[def];
        if (byWriter && to == def)
            latestWriter = std::max(latestWriter, holds[from].n);
        drop(to, byWriter);
        if (holds.count(from))
            holds[to] = holds[from];
        holds.erase(from);
    }

    // The base of each attempt as an identity: a writer version, the first
    // file, or the attempt's own last save (a content of the save's own).
    const auto baseOf = [](const Attempt &a) -> Token {
        if (a.base.a < 0)
            return {'W', a.base.w};
        if (a.base.a == 0 && a.base.w == 0)
            return {'I', 0};
        return {'S', -1};
    };
    qint64 saved = 0, asked = 0, replacedUnasked = 0, otherLosses = 0;
    std::vector<qint64> saveNs;
    for (size_t k = 0; k < attempts.size(); ++k) {
        const Attempt &a = attempts[k];
        if (a.outcome == Outcome::Asked)
            ++asked;
        if (a.outcome != Outcome::Saved)
            continue;
        ++saved;
        saveNs.push_back(a.t1 - a.t0);
        const Token base = baseOf(a);
        if (!takenOut[k]) {
            ++unexpected; // a save whose new file never took the definition's place
            continue;
        }
        const Token out = *takenOut[k];
        if (out.kind != 'S' && !(out.kind == base.kind && out.n == base.n)) {
            ++replacedUnasked;
            std::printf("    save %zu (base %c%lld) replaced writer version %c%lld\n", k, base.kind,
                        base.n, out.kind, out.n);
        }
    }
    qint64 supersededDeleted = 0;
    for (const auto &[token, k, latest] : deletedBySave) {
        if (!latest) {
            ++supersededDeleted;
            continue;
        }
        const bool asBase = k >= 0 && attempts[size_t(k)].outcome == Outcome::Saved && takenOut[size_t(k)]
                            && takenOut[size_t(k)]->kind == token.kind && takenOut[size_t(k)]->n == token.n;
        if (asBase)
            continue;
        ++otherLosses;
        std::printf("    writer version %c%lld deleted during save %lld (%s)\n", token.kind, token.n, k,
                    k >= 0 && attempts[size_t(k)].outcome == Outcome::Asked ? "that save was asked" : "not asked");
    }
    std::printf("  %lld saves: %lld succeeded, %lld asked; writer versions %lld"
                "; saves later overwritten by the writer %lld; save median %.3f ms\n",
                qint64(attempts.size()), saved, asked, writerVersions, savesOverwrittenByWriter, median(saveNs));
    std::printf("  saves that swapped their new file in %lld; swaps putting a taken-out file back %lld, of which "
                "took out a newer version of the writer's %lld\n",
                firstSwaps, swapsBack, swapsBackTakingOthers);
    std::printf("  events %zu, queue overflows %lld, events not understood %lld, new files seen %lld"
                " of %zu\n",
                list.size(), overflow, unexpected, made, making.size());
    std::printf("  writer test: saves that replaced the writer's version without being asked: %lld\n",
                replacedUnasked);
    std::printf("  writer test: writer's latest versions the save deleted otherwise: %lld (older versions the writer "
                "had replaced itself, left over and deleted: %lld)\n",
                otherLosses, supersededDeleted);
    const bool valid = overflow == 0 && unexpected == 0 && size_t(made) == making.size();
    if (!valid)
        std::printf("  writer test: the watch missed events; the counts are not reliable\n");
    return saverOk && valid && replacedUnasked == 0 && otherLosses == 0 ? 0 : 1;
}

int runMedian(const QString &folder, int saves)
{
    const QString definition = folder + u'/' + kDefinition;
    writeInitial(definition);
    std::vector<qint64> looked, blind;
    PairDigests base;
    Counters c = load(definition, &base);
    for (int i = 0; i < 2 * saves; ++i) {
        c.a = i + 1;
        const bool look = i % 2 == 0;
        const qint64 t0 = nowNs();
        const SaveResult r = save(definition, c, look ? std::optional(base) : std::nullopt);
        const qint64 t = nowNs() - t0;
        if (!r.saved) {
            std::fprintf(stderr, "save %d failed: %s\n", i, qPrintable(r.error));
            return 1;
        }
        base = r.written;
        (look ? looked : blind).push_back(t);
    }
    std::printf("save time, %d saves each, alternating, in %s:\n", saves, qPrintable(folder));
    std::printf("  look under the lock (base given): median %.3f ms, p10 %.3f, p90 %.3f\n", median(looked),
                percentile(looked, 0.1), percentile(looked, 0.9));
    std::printf("  no expectation (old path):       median %.3f ms, p10 %.3f, p90 %.3f\n", median(blind),
                percentile(blind, 0.1), percentile(blind, 0.9));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int seconds = 300, writerSaves = 100, writerPauseUs = 0, medianSaves = 500;
    SaverStyle style;
    QString only, in;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seconds" && hasValue)
            seconds = std::atoi(argv[++i]);
        else if (arg == "--writer-saves" && hasValue)
            writerSaves = std::atoi(argv[++i]);
        else if (arg == "--pause-us" && hasValue)
            style.pauseUs = std::atoi(argv[++i]);
        else if (arg == "--blind")
            style.blind = true;
        else if (arg == "--base-from-disk")
            style.baseFromDisk = true;
        else if (arg == "--writer-pause-us" && hasValue)
            writerPauseUs = std::atoi(argv[++i]);
        else if (arg == "--median-saves" && hasValue)
            medianSaves = std::atoi(argv[++i]);
        else if (arg == "--only" && hasValue)
            only = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--in" && hasValue)
            in = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--no-swap")
            SetSwapUnsupportedForTests(true);
        else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--pause-us U] [--blind] [--base-from-disk] "
                                 "[--writer-saves N] [--writer-pause-us U] [--median-saves N] "
                                 "[--only two|writer|median] [--in FOLDER] [--no-swap]\n",
                         argv[0]);
            return 2;
        }
    }
    QTemporaryDir scratch(in.isEmpty() ? QDir::tempPath() + QStringLiteral("/soak-saves-XXXXXX")
                                       : in + QStringLiteral("/soak-saves-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot make a folder to work in: %s\n", qPrintable(scratch.errorString()));
        return 2;
    }
    // What a save keeps of the versions it replaces goes into the work
    // folder too, never into the user's own state folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("state"))));
    int status = 0;
    const auto fresh = [&](const char *name) {
        const QString folder = scratch.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        return folder;
    };
    if (only.isEmpty() || only == QLatin1String("two"))
        status |= runTwo(fresh("two"), seconds, style);
    if (only.isEmpty() || only == QLatin1String("writer"))
        status |= runWriterTest(fresh("writer"), writerSaves, writerPauseUs);
    if (only.isEmpty() || only == QLatin1String("median"))
        status |= runMedian(fresh("median"), medianSaves);
    return status;
}
