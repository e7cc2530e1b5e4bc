// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/sources/image_round_trips.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "toolbars/bmp_file.h"
#include "toolbars/picture_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A picture an editor saves is never this large; the bound keeps a huge or
// endless file from being read.
constexpr qint64 MaxWorkFileBytes = 16 * 1024 * 1024;

// How long a work file must stay quiet after a change before it is read: an
// editor may write it in several steps.
constexpr int SettleMs = 150;

// An editor that ends sooner than this without having saved is taken to
// have handed the file to a copy of itself that was running already.
constexpr qint64 HandOffMs = 5000;

} // namespace

ImageRoundTrips::ImageRoundTrips(QObject *parent) : QObject(parent), m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ImageRoundTrips::fileChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ImageRoundTrips::folderChanged);
}

ImageRoundTrips::~ImageRoundTrips()
{
    bool editorsOpen = false;
    for (Send *send : std::as_const(m_sends)) {
        // Left running, and no longer ours to report on.
        if (send->process)
            send->process->disconnect(this);
        // An editor that runs on (or the copy it handed its file to) may
        // still save there.
        if (send->process || send->watching)
            editorsOpen = true;
        else
            QFile::remove(send->path);
        delete send;
    }
    if (!editorsOpen && !m_folder.isEmpty()) {
        // Kept pictures (the single image may name one) go with the window.
        QDir(m_folder).removeRecursively();
    }
}

// The window's own folder for work files, made on first use: private to the
// user, on the machine's temporary folder rather than beside the toolbars,
// which other programs and machines share.
QString ImageRoundTrips::folder()
{
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir()) {
        // A TMPDIR that names no folder gives no temporary folder (not the
        // root folder in its place).
        const QString temporary = QDir::tempPath();
        if (temporary.isEmpty() || !QFileInfo(temporary).isDir())
            return QString();
        QTemporaryDir dir(temporary + QStringLiteral("/palix-XXXXXX"));
        if (!dir.isValid())
            return QString();
        dir.setAutoRemove(false);
        m_folder = dir.path();
    }
    return m_folder;
}

// Named for the editor's title bar; the number tells sends apart.
QString ImageRoundTrips::nextWorkFile()
{
    if (folder().isEmpty())
        return QString();
    return m_folder + QStringLiteral("/worktool-%1.bmp").arg(m_sent + 1);
}

QString ImageRoundTrips::newWorkFile()
{
    const QString path = nextWorkFile();
    if (!path.isEmpty())
        ++m_sent;
    return path;
}

QString ImageRoundTrips::keep(const QImage &picture)
{
    const QString path = newWorkFile();
    const QByteArray bytes = EncodeBmp24(picture);
    if (path.isEmpty() || bytes.isEmpty() || !WriteFileAtomically(path, bytes))
        return QString();
    return path;
}

bool ImageRoundTrips::send(const QImage &picture, quint64 target, const ApplicationLaunch &launch, QString *error)
{
    const QString path = newWorkFile();
    const QByteArray bytes = EncodeBmp24(picture);
    QString why;
    if (path.isEmpty())
        why = QCoreApplication::translate("Reason", "No folder for work files could be made in %1.", "TBMW00218").arg(QDir::tempPath());
    else if (bytes.isEmpty())
        why = QCoreApplication::translate("Reason", "The picture could not be encoded.", "TBMW00219");
    else
        WriteFileAtomically(path, bytes, &why);
    if (!why.isEmpty() || !QFileInfo(path).isFile()) {
        if (error)
            *error = why;
        return false;
    }

    auto *s = new Send;
    s->target = target;
    s->path = path;
    s->lastBytes = bytes;
    s->settle = new QTimer(this);
    s->settle->setSingleShot(true);
    s->settle->setInterval(SettleMs);
    connect(s->settle, &QTimer::timeout, this, [this, s] { check(s); });
    m_sends.append(s);
    m_watcher->addPath(path);
    if (!m_watcher->directories().contains(m_folder))
        m_watcher->addPath(m_folder);

    const QString editorName = launch.name.isEmpty() ? launch.desktopId : launch.name;
    QString reason;
    s->started.start();
    s->process = StartApplication(launch, this, &reason);
    if (!s->process) {
        stopWatching(s);
        // Told once the caller is done with the send.
        QTimer::singleShot(0, this, [this, editorName, reason] { emit editorFailed(editorName, reason); });
        return true;
    }
    s->process->setObjectName(QStringLiteral("ImageEditorProcess"));
    connect(s->process, &LaunchedApplication::finished, this, [this, s] { editorEnded(s); });
    return true;
}

int ImageRoundTrips::watched() const
{
    int n = 0;
    for (const Send *s : m_sends)
        n += s->watching ? 1 : 0;
    return n;
}

QList<quint64> ImageRoundTrips::watchedTargets() const
{
    QList<quint64> targets;
    for (const Send *s : m_sends)
        if (s->watching)
            targets.append(s->target);
    return targets;
}

void ImageRoundTrips::fileChanged(const QString &path)
{
    for (Send *s : std::as_const(m_sends))
        if (s->watching && s->path == path)
            s->settle->start();
}

// A save by rename replaces a watched file: watch the new one, and read
// whatever may have changed.
void ImageRoundTrips::folderChanged()
{
    for (Send *s : std::as_const(m_sends)) {
        if (!s->watching)
            continue;
        if (!m_watcher->files().contains(s->path) && QFileInfo::exists(s->path))
            m_watcher->addPath(s->path);
        s->settle->start();
    }
}

// Reads a send's file when its content differs from what was sent or taken
// last; a file caught half written is read again on its next change.
void ImageRoundTrips::check(Send *send)
{
    if (!send->watching)
        return;
    const std::optional<QByteArray> bytes = ReadRegularFile(send->path, MaxWorkFileBytes);
    if (!bytes || *bytes == send->lastBytes)
        return;
    const QImage picture = ReadPictureFile(send->path);
    if (picture.isNull())
        return;
    send->lastBytes = *bytes;
    emit pictureSaved(send->target, picture, send->path);
}

void ImageRoundTrips::editorEnded(Send *send)
{
    send->settle->stop();
    const QByteArray before = send->lastBytes;
    check(send);
    const bool handedOff = send->started.elapsed() < HandOffMs && send->lastBytes == before;
    send->process->deleteLater();
    send->process = nullptr;
    if (!handedOff)
        stopWatching(send);
}

void ImageRoundTrips::stopWatching(Send *send)
{
    send->watching = false;
    send->settle->stop();
    m_watcher->removePath(send->path);
}
