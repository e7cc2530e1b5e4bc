// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/doctor_run.h"

#include "messages/message_pool.h"
#include "platform/resolve_file_path.h"

#include <QFileInfo>

// Builds problems for the checks and keeps what the run looks up: message texts, problem ids, the
// places of files and the folders whose lock could not be had. The first call for a text or place
// does the work and stores the answer; later ones return it, so a place stays the same for the
// whole run. problem() gets its message through text().
DoctorRun::DoctorRun(const StartupValues &values) : m_values(values) {}

QString DoctorRun::text(const char *messageId, const char *english)
{
    auto found = m_texts.constFind(messageId);
    if (found == m_texts.cend())
        found = m_texts.insert(messageId,
                               GetMessageText(m_values, QLatin1String(messageId), QString::fromUtf8(english)));
    return *found;
}

Problem DoctorRun::problem(ProblemKind kind, const QString &file, int line, int button, const QStringList &arguments)
{
    const ProblemKindInfo &info = InfoOf(kind);
    Problem p;
    p.kind = kind;
    p.severity = info.severity;
    auto id = m_ids.constFind(int(kind));
    if (id == m_ids.cend())
        id = m_ids.insert(int(kind), QLatin1String(info.id));
    p.id = *id;
    p.file = file;
    p.line = line;
    p.button = button;
    p.message = FillPlaceholders(text(info.messageId, info.english), arguments);
    return p;
}

QString DoctorRun::resolveFilePath(const QString &name)
{
    auto found = m_places.constFind(name);
    if (found == m_places.cend())
        found = m_places.insert(name, m_lookup.resolve(name));
    return *found;
}

std::unique_ptr<FolderLock> DoctorRun::lockFolder(const QString &folder)
{
    // The absolute path makes a relative and a full spelling of one folder share an entry, so its
    // lock is waited for once.
    const QString key = QFileInfo(folder).absoluteFilePath();
    if (m_foldersInUse.contains(key))
        return nullptr;
    auto lock = std::make_unique<FolderLock>(folder, m_lockWait);
    if (lock->mayProceed())
        return lock;
    m_foldersInUse.append(key);
    return nullptr;
}
