// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/default_application.h"

#include <QCoreApplication>
#include <QAbstractEventDispatcher>
#include <QFile>
#include <QPointer>
#include <QTimer>

// GIO's headers name struct members "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {

std::shared_ptr<GAppInfo> adopt(GAppInfo *info)
{
    return std::shared_ptr<GAppInfo>(info, [](GAppInfo *i) {
        if (i)
            g_object_unref(i);
    });
}

// An entry GIO can start as a process of ours, and that the desktop has not
// deleted.
bool usable(GAppInfo *info)
{
    return info && G_IS_DESKTOP_APP_INFO(info) && !g_desktop_app_info_get_is_hidden(G_DESKTOP_APP_INFO(info));
}

QString idOf(GAppInfo *info)
{
    return QString::fromUtf8(g_app_info_get_id(info));
}

// Whether this thread's Qt event loop runs GLib's main context (Qt's GLib
// event dispatcher, the default on Linux unless QT_NO_GLIB is set).
bool eventLoopRunsGlib()
{
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

} // namespace

std::optional<ApplicationLaunch> DefaultApplicationFor(const QString &mimeType, const QString &file)
{
    const QByteArray type = mimeType.toUtf8();
    std::shared_ptr<GAppInfo> chosen = adopt(g_app_info_get_default_for_type(type.constData(), FALSE));
    if (chosen && !usable(chosen.get())) {
        const QString passedOver = idOf(chosen.get());
        chosen.reset();
        GList *all = g_app_info_get_all_for_type(type.constData());
        for (GList *it = all; it && !chosen; it = it->next) {
            auto *info = static_cast<GAppInfo *>(it->data);
            if (usable(info) && idOf(info) != passedOver)
                chosen = adopt(G_APP_INFO(g_object_ref(info)));
        }
        g_list_free_full(all, g_object_unref);
    }
    if (!chosen)
        return std::nullopt;

    ApplicationLaunch launch;
    launch.desktopId = idOf(chosen.get());
    launch.name = QString::fromUtf8(g_app_info_get_name(chosen.get()));
    launch.file = file;
    launch.entry = chosen;
    return launch;
}

LaunchedApplication::LaunchedApplication(QObject *parent) : QObject(parent) {}

// The GLib watches of the processes stay: they collect them when they end,
// and find this object gone.
LaunchedApplication::~LaunchedApplication() = default;

void LaunchedApplication::watch(const QList<qint64> &processIds)
{
    m_running = int(processIds.size());
    if (m_running == 0) {
        QTimer::singleShot(0, this, &LaunchedApplication::finished);
        return;
    }
    for (qint64 pid : processIds) {
        g_child_watch_add_full(
            G_PRIORITY_DEFAULT, GPid(pid),
            [](GPid child, gint, gpointer data) {
                g_spawn_close_pid(child);
                if (LaunchedApplication *self = *static_cast<QPointer<LaunchedApplication> *>(data))
                    self->processEnded();
            },
            new QPointer<LaunchedApplication>(this),
            [](gpointer data) { delete static_cast<QPointer<LaunchedApplication> *>(data); });
    }
    // The watches are served by GLib's main context, which Qt's event loop
    // runs only with its GLib dispatcher; otherwise this object runs it.
    if (!eventLoopRunsGlib()) {
        m_pump = new QTimer(this);
        m_pump->setInterval(50);
        connect(m_pump, &QTimer::timeout, this, [] {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        });
        m_pump->start();
    }
}

void LaunchedApplication::processEnded()
{
    if (m_running == 0 || --m_running > 0)
        return;
    if (m_pump)
        m_pump->stop();
    emit finished();
}

LaunchedApplication *StartApplication(const ApplicationLaunch &launch, QObject *parent, QString *error)
{
    if (!launch.entry || !G_IS_DESKTOP_APP_INFO(launch.entry.get())) {
        if (error)
            *error = QCoreApplication::translate("Reason", "No desktop entry names the program.", "TBMW00326");
        return nullptr;
    }
    GFile *file = g_file_new_for_path(QFile::encodeName(launch.file).constData());
    GList *uris = g_list_append(nullptr, g_file_get_uri(file));
    g_object_unref(file);

    // Not reaped by GLib: each process is ours to watch until it ends.
    QList<qint64> processIds;
    GError *failure = nullptr;
    const gboolean started = g_desktop_app_info_launch_uris_as_manager(
        G_DESKTOP_APP_INFO(launch.entry.get()), uris, nullptr,
        GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr,
        [](GDesktopAppInfo *, GPid pid, gpointer data) { static_cast<QList<qint64> *>(data)->append(pid); },
        &processIds, &failure);
    g_list_free_full(uris, g_free);
    if (!started) {
        if (error)
            *error = failure ? QString::fromUtf8(failure->message) : QCoreApplication::translate("Reason", "The program could not be started.", "TBMW00327");
        g_clear_error(&failure);
        return nullptr;
    }
    auto *application = new LaunchedApplication(parent);
    application->watch(processIds);
    return application;
}
