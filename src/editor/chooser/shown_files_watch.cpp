// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/chooser/shown_files_watch.h"

#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "toolbars/toolbar_strip.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

namespace {

// Links that point at links (a loop among them too) are followed this far.
constexpr int MaxLinksFollowed = 8;

std::optional<QByteArray> digestOf(const QString &path)
{
    return path.isEmpty() ? std::nullopt : FileDigest(resolveCasePath(path));
}

} // namespace

ShownFilesWatch::ShownFilesWatch(QObject *parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)), m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(200);
    // Starting a running timer begins its 200 ms anew: events at 0, 50 and 120 ms give one
    // settled(), at about 320 ms.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_settle, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
    connect(m_settle, &QTimer::timeout, this, &ShownFilesWatch::settled);
}

void ShownFilesWatch::note(const QString &shownPath, const QString &listedFolder)
{
    note(shownPath, listedFolder, digestsAt(shownPath));
}

void ShownFilesWatch::note(const QString &shownPath, const QString &listedFolder, const PairDigests &content)
{
    m_shownPath = shownPath;
    m_listedFolder = listedFolder;
    m_definition = m_shownPath.isEmpty() ? std::nullopt : content.definition;
    m_strip = m_shownPath.isEmpty() ? std::nullopt : content.strip;
    rewatch();
}

PairDigests ShownFilesWatch::digestsAt(const QString &definitionPath)
{
    if (definitionPath.isEmpty())
        return {};
    return {digestOf(definitionPath), digestOf(StripPathOfDefinition(definitionPath))};
}

void ShownFilesWatch::rewatch()
{
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    QStringList paths;
    if (!m_listedFolder.isEmpty())
        watchForFolder(resolveCasePath(m_listedFolder), &paths);
    if (!m_shownPath.isEmpty()) {
        const QString folder = QFileInfo(resolveCasePath(m_shownPath)).path();
        if (!paths.contains(folder) && QFileInfo(folder).isDir())
            paths << folder;
        for (const QString &file : {resolveCasePath(m_shownPath), resolveCasePath(StripPathOfDefinition(m_shownPath))})
            if (QFileInfo(file).isFile())
                paths << file;
    }
    if (!paths.isEmpty())
        m_watcher->addPaths(paths);
}

// A folder that is gone (or is a file now) is watched for through the
// nearest folder above it that exists, so that its coming back is seen; a
// link on the way (to the folder, or to one above it, in a chain too) is
// followed the same way, since its target may come back elsewhere.
void ShownFilesWatch::watchForFolder(const QString &folder, QStringList *paths, int links)
{
    QString at = folder;
    for (;;) {
        const QFileInfo info(at);
        if (info.isSymLink() && links < MaxLinksFollowed)
            watchForFolder(info.symLinkTarget(), paths, links + 1);
        if (info.isDir()) {
            if (!paths->contains(at))
                paths->append(at);
            return;
        }
        if (info.path() == at)
            return;
        at = info.path();
    }
}

void ShownFilesWatch::settleLater()
{
    m_settle->start();
}

ShownFilesWatch::Change ShownFilesWatch::change() const
{
    if (m_shownPath.isEmpty())
        return Change::None;
    const std::optional<QByteArray> definition = digestOf(m_shownPath);
    // Only a definition that was readable when noted can count as removed.
    if (m_definition && !definition) {
        const QFileInfo gone(resolveCasePath(m_shownPath));
        // Something at the path that gives no digest, such as a file grown too large, is a change
        // and not a removal. The link test covers a link whose target is gone, for which exists()
        // is false.
        return gone.exists() || gone.isSymLink() ? Change::Changed : Change::Removed;
    }
    // Two missing digests compare equal, so a toolbar without a strip then and now is unchanged,
    // while a strip that appears or vanishes is a change.
    if (definition != m_definition || digestOf(StripPathOfDefinition(m_shownPath)) != m_strip)
        return Change::Changed;
    return Change::None;
}
