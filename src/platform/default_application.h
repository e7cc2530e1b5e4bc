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
//
// The [Default Applications] of every list are tried before any [Added
// Associations]; a [Removed Associations] entry hides that id for the type in
// the lists after its own and in the caches, not in more important lists. A
// desktop id is looked up in $XDG_DATA_HOME/applications, then each
// $XDG_DATA_DIRS/applications ("a-b.desktop" may be "a/b.desktop"); the first
// entry found stands for the id, so a hidden user entry hides the system's.
// MIME types are compared without regard to letter case; parent types are
// not consulted.
std::optional<ApplicationLaunch> DefaultApplicationFor(const QString &mimeType, const QString &file);

// The command line of a desktop entry's Exec value for one file, split into
// the program and its arguments as the desktop entry rules say: the string
// escapes (\s \n \t \r \\) are undone first; arguments are separated by
// blanks; double-quoted arguments take \" \` \$ \\ as escapes inside
// (single quotes and a backslash outside quotes are taken as a shell takes
// them, as other desktops do). Then %f %F %u %U become the file as one
// argument (the file is added at the end when the line names none), %i the
// icon as "--icon" and the icon, %c the name, %k the entry's own path, %% a
// '%'; the deprecated %d %D %n %N %v %m are dropped. Nothing when the line
// cannot be parsed (an open quote, an unknown field code, no program).
std::optional<QStringList> ExpandDesktopExec(const QString &exec, const QString &file, const QString &icon = QString(),
                                             const QString &name = QString(), const QString &entryPath = QString());
