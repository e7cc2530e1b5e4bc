#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A program to start on a file: what the desktop's file associations name
// for a content type, ready to be started as a child process with an
// argument list (never through a shell).
struct ApplicationLaunch
{
    QString desktopId;   // e.g. "org.example.Paint.desktop"
    QString name;        // the entry's Name, for messages
    QString program;     // the executable, as the entry's Exec gives it
    QStringList arguments;
};

// The default application for mimeType by the XDG rules (mimeapps.list in
// the config and data folders, desktop-specific lists first, removed
// associations honoured, then the mimeinfo.cache of the data folders), with
// its Exec line expanded for the one file. Nothing when no usable entry is
// registered (missing, hidden, not runnable, or an Exec that cannot be
// parsed).
std::optional<ApplicationLaunch> DefaultApplicationFor(const QString &mimeType, const QString &file);
