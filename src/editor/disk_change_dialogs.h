// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

struct StartupValues;

// What the window says when the shown toolbar's files were changed or
// removed by another program (or window) since they were loaded.

// Which version counts: mine (saved over theirs), theirs (read again), both
// (merged), or neither (stay). Merge is the default where it succeeds
// without a conflict (mergeIsClean), Cancel otherwise.
enum class DiskAnswer { Overwrite, Reload, Merge, Cancel };
DiskAnswer AskAboutChangedFiles(QWidget *window, const StartupValues &values, bool mergeIsClean = false);


// The files are gone: true when the user lets a save write them again.
bool ConfirmWritingRemovedFiles(QWidget *window, const StartupValues &values);

class QTimer;

// A short note over the foot of the panel for a few seconds: that the shown
// toolbar was read again from its files, or why a paste or drop was refused
// (it asks nothing, so it is no box). A long or translated text wraps
// within the window's width; a new note replaces the one shown and gets
// its own few seconds.
class DiskNote : public QLabel
{
    Q_OBJECT
public:
    explicit DiskNote(QWidget *parent);
    void showReadAgain(const StartupValues &values);
    // A note that stays over the foot of the panel until it is hidden (a
    // state of the shown toolbar, such as a strip cut short).
    void showStaying(const QString &text);
    // A save went on though the version it replaced could not be kept in
    // the history (a full disk, a state folder that cannot be written).
    void showHistoryNote(const StartupValues &values, const QString &why);
    void showNote(const QString &text);

private:
    QTimer *m_hide;
};
