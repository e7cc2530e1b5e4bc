// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/default_application.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

// The pictures a window sends to outside image editors. Every send has a
// work file of its own, in a folder of this window's own, so that neither a
// second send nor another window can put its picture into this send's
// target. A send's file is watched while its editor runs: each save the
// user makes there (a content that differs from what was sent or taken last)
// is reported once, for the send's target. The watch ends when the editor
// ends, except for an editor that ends at once without touching the file:
// that one handed the file to a copy already running, and the watch goes on
// until the window closes.
class ImageRoundTrips : public QObject
{
    Q_OBJECT
public:
    explicit ImageRoundTrips(QObject *parent = nullptr);
    // Editors still open keep running with the user's work, and so do their
    // work files; the others' files go.
    ~ImageRoundTrips() override;

    // Writes the picture to a new work file and starts the editor on it;
    // `target` comes back with every save. False with the reason in *error
    // when the work file could not be written (nothing is started then).
    bool send(const QImage &picture, quint64 target, const ApplicationLaunch &launch, QString *error);

    // A new work file holding the picture, watched by nobody (a picture from
    // the built-in editor that has no button to go to). Empty when it could
    // not be written.
    QString keep(const QImage &picture);

    // The work file the next send will have, for the desktop lookup that
    // makes its launch. Empty when no folder for work files can be made.
    QString nextWorkFile();

    // How many sends are still watched.
    int watched() const;
    // The targets of the sends still watched (an editor may still save
    // into them).
    QList<quint64> watchedTargets() const;

signals:
    // A save in the editor of a send: the picture and the work file it is in.
    void pictureSaved(quint64 target, const QImage &picture, const QString &workFile);
    // The editor of a send could not be started.
    void editorFailed(const QString &editorName, const QString &reason);

private:
    struct Send
    {
        quint64 target = 0;
        QString path;
        QByteArray lastBytes; // as sent, or as last taken
        LaunchedApplication *process = nullptr;
        QElapsedTimer started;
        QTimer *settle = nullptr;
        bool watching = true;
    };

    QString folder();
    QString newWorkFile();
    void fileChanged(const QString &path);
    void folderChanged();
    void check(Send *send);
    void editorEnded(Send *send);
    void stopWatching(Send *send);

    QString m_folder;
    int m_sent = 0;
    QFileSystemWatcher *m_watcher;
    QList<Send *> m_sends;
};
