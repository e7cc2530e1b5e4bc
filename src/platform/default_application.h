// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QTimer;
struct _GAppInfo;

// A program to start on a file: the desktop entry the desktop's file
// associations name for a content type, as GIO read it.
struct ApplicationLaunch
{
    QString desktopId; // e.g. "org.example.Paint.desktop"
    QString name;      // the entry's Name, for messages
    QString file;      // the file it is to open
    std::shared_ptr<_GAppInfo> entry;
};

// The default application for mimeType, to be started on file, as GIO
// (g_app_info_get_default_for_type) finds it by the XDG rules: mimeapps.list
// in the config and data folders (the current desktops' own lists first),
// then what the installed entries say they open, then the same for the
// type's MIME parents. GIO passes over an entry whose program cannot be
// found; an entry the desktop has deleted (Hidden=true) is passed over here,
// for the next application GIO associates with the type. Nothing when no
// usable entry is registered.
//
// GIO takes the XDG folders from the environment once per process, and
// keeps what it read of them until a watch of its own (on a thread of its
// own, whatever the event loop does) sees a change: a lookup in the first
// few milliseconds after a change may still give the old answer.
std::optional<ApplicationLaunch> DefaultApplicationFor(const QString &mimeType, const QString &file);

// An application started by StartApplication: reports when its process
// ends. Deleting it leaves the application running (its process is still
// collected when it ends).
class LaunchedApplication : public QObject
{
    Q_OBJECT
public:
    ~LaunchedApplication() override;

    // False once every process it started has ended.
    bool isRunning() const { return m_running > 0; }

signals:
    // Every process it started has ended; also sent, at once, for an
    // application the desktop started without a process of ours (D-Bus
    // activation), which this process cannot follow.
    void finished();

private:
    explicit LaunchedApplication(QObject *parent);
    void watch(const QList<qint64> &processIds);
    void processEnded();

    int m_running = 0;
    QTimer *m_pump = nullptr;

    friend LaunchedApplication *StartApplication(const ApplicationLaunch &, QObject *, QString *);
};

// Starts the launch's application on its file through GIO, as the desktop
// starts it: the entry's Exec line with the file as one argument (never
// through a shell), in the entry's Path. The result belongs to parent.
// Nothing, with GIO's reason in *error, when it could not be started.
LaunchedApplication *StartApplication(const ApplicationLaunch &launch, QObject *parent, QString *error);
