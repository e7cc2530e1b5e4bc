// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/problem.h"
#include "platform/file_lookup_cache.h"
#include "platform/folder_lock.h"
#include "startup/startup_values.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// A text of the folder check other than a problem's message: an id in the
// message pool and its English text.
struct DoctorText
{
    const char *messageId;
    const char *english;
};

// One run of the folder check or its repairs: the start-up values (for the
// message pool and the host's settings) and what the run looks up once and
// then keeps: message texts and the places of programs and media files.
// One run is for one thread.
class DoctorRun
{
public:
    explicit DoctorRun(const StartupValues &values);

    const StartupValues &values() const { return m_values; }

    // A text in the user's language, read from the message pool once per run.
    QString text(const char *messageId, const char *english);
    QString text(const DoctorText &text) { return this->text(text.messageId, text.english); }

    Problem problem(ProblemKind kind, const QString &file, int line, int button, const QStringList &arguments);

    // ResolveFilePath, asked once per name and run: the lookup the editor
    // and the companion use for programs and media files.
    QString resolveFilePath(const QString &name);

    // How many toolbars the run has checked (for the summary).
    void countToolbar() { ++m_toolbars; }
    int toolbarsChecked() const { return m_toolbars; }
    // How long a repair waits for a folder's lock before it writes: the
    // user's bound, by default.
    const LockWait &lockWait() const { return m_lockWait; }
    void setLockWait(const LockWait &wait) { m_lockWait = wait; }
    // The folder's lock, unless it could not be had once already in this
    // run (nothing is then waited for again); nothing when it cannot be had
    // now, and the folder is noted as kept in use by another program.
    std::unique_ptr<FolderLock> lockFolder(const QString &folder);
    // The folders whose lock could not be had, in the order met.
    const QStringList &foldersInUse() const { return m_foldersInUse; }

private:
    int m_toolbars = 0;
    StartupValues m_values;
    // By the message id's address: the ids are literals that live as long
    // as the program, and a lookup then needs no new string.
    QHash<const char *, QString> m_texts;
    QHash<int, QString> m_ids; // problem ids by kind
    QHash<QString, QString> m_places;
    FileLookupCache m_lookup;
    LockWait m_lockWait = UserLockWait();
    QStringList m_foldersInUse;
};
