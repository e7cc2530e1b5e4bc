// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/file_digest.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QFileSystemWatcher;
class QTimer;

// What the shown toolbar's two files held when it was loaded or last saved
// (a digest of each), and a watch on them and on the listed folder. Changes
// are compared by content, so the program's own saves never count as another's; a burst of
// events (a save is several steps) is reported once, when it has settled.
class ShownFilesWatch : public QObject
{
    Q_OBJECT

public:
    enum class Change { None, Changed, Removed };

    explicit ShownFilesWatch(QObject *parent = nullptr);

    // The shown toolbar's files as they are now are the ones it came from
    // (empty path: no toolbar shown); they are remembered and watched with
    // the folder.
    void note(const QString &shownPath, const QString &listedFolder);
    // The same, with the content the window has of them: what it read
    // (digests taken before the read, so that a change while it read counts
    // as a change) or what it wrote itself. What is on disk after the
    // window's own save may already be another's.
    void note(const QString &shownPath, const QString &listedFolder, const PairDigests &content);
    // What the shown toolbar's files held when it was loaded or last saved.
    PairDigests base() const { return {m_definition, m_strip}; }
    // What the files at a definition's path hold now.
    static PairDigests digestsAt(const QString &definitionPath);
    // Watches again (a file replaced by a rename is a new file to watch).
    void rewatch();
    // What settled is to be reported again a moment later (it could not be
    // taken in now).
    void settleLater();
    QString shownPath() const { return m_shownPath; }
    // How the files at the shown path differ now from what was noted.
    Change change() const;

signals:
    void settled();

private:
    static void watchForFolder(const QString &folder, QStringList *paths, int links = 0);

    QString m_shownPath;
    QString m_listedFolder;
    std::optional<QByteArray> m_definition;
    std::optional<QByteArray> m_strip;
    QFileSystemWatcher *m_watcher;
    QTimer *m_settle;
};
