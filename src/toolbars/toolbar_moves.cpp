// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/toolbar_moves.h"

#include "platform/atomic_file.h"
#include "platform/file_names.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// A toolbar's files are small; anything far larger is not one of them.
constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

struct FileState
{
    QString path;
    std::optional<QByteArray> bytes; // nothing: no regular file there
    // A symbolic link moves as the link (its target stays where it is); a
    // file's copy gets its permissions.
    bool link = false;
    QFileDevice::Permissions permissions = {};
};

FileState readState(const QString &path, QString *error)
{
    FileState state{resolveCasePath(path), std::nullopt};
    const QFileInfo info(state.path);
    if (!info.exists() && !info.isSymLink())
        return state;
    state.link = info.isSymLink();
    state.permissions = info.permissions();
    if (!info.isFile()) {
        if (error)
            *error = QCoreApplication::translate("Reason", "It is not a regular file.", "TBMW00300");
        return state;
    }
    QFile f(state.path);
    if (info.size() > kMaxFileBytes || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = info.size() > kMaxFileBytes ? QCoreApplication::translate("Reason", "It is too large for a toolbar file.", "TBMW00301")
                                                 : f.errorString();
        return state;
    }
    state.bytes = f.read(kMaxFileBytes);
    return state;
}

bool sameBytes(const QString &path, const QByteArray &bytes)
{
    QString ignored;
    const FileState now = readState(path, &ignored);
    return now.bytes && *now.bytes == bytes;
}

bool renameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Puts a file back as it was: its bytes, or no file.
void putBack(const FileState &state)
{
    if (state.bytes) {
        WriteFileAtomically(state.path, *state.bytes);
        QFile::setPermissions(state.path, state.permissions);
    } else if (QFileInfo(state.path).isFile()) {
        QFile::remove(state.path);
    }
}

// A name that ends in an extension of capitals ("A.DEF") gives its new
// names capitals too ("A.DEL"), as the suite names its files.
QString extensionLike(const QString &extension, const QString &example)
{
    const QString own = example.right(extension.size());
    const bool capitals = own.size() == extension.size() && own == own.toUpper() && own != own.toLower();
    return capitals ? extension.toUpper() : extension;
}

} // namespace

ToolbarMove MoveToolbarFiles(const QString &base, const QString &fromDef, const QString &fromBmp,
                             const QString &toDef, const QString &toBmp)
{
    ToolbarMove result;
    const QString def = resolveCasePath(base + fromDef);
    const QString bmp = resolveCasePath(base + fromBmp);
    const bool bmpThere = QFileInfo::exists(bmp) || QFileInfo(bmp).isSymLink();
    const QString pairs[2][2] = {{base + fromDef, base + extensionLike(toDef, def)},
                                 {base + fromBmp, base + extensionLike(toBmp, bmpThere ? bmp : def)}};

    // What is there now, under both names.
    FileState sources[2];
    FileState targets[2];
    for (int i = 0; i < 2; ++i) {
        QString error;
        sources[i] = readState(pairs[i][0], &error);
        if (!sources[i].bytes && !error.isEmpty()) {
            result.failedFile = sources[i].path;
            result.error = error;
            return result;
        }
        error.clear();
        targets[i] = readState(pairs[i][1], &error);
        const QFileInfo targetInfo(targets[i].path);
        if (sources[i].bytes && !targets[i].bytes && (targetInfo.exists() || targetInfo.isSymLink())) {
            // Something that is not a plain file is in the way: it is not ours
            // to replace.
            result.failedFile = targets[i].path;
            result.error = error.isEmpty() ? QCoreApplication::translate("Reason", "Something else is in the way.", "TBMW00302") : error;
            return result;
        }
    }
    if (!sources[0].bytes) {
        result.failedFile = sources[0].path;
        result.error = QCoreApplication::translate("Reason", "The file does not exist.", "TBMW00303");
        return result;
    }

    // A strip under the new names that is not the one moving (an older
    // removed toolbar's, or a stray file) must not end up beside the moved
    // definition: when the toolbar has no strip, it is set aside under a
    // hidden name before anything else, put back when the move fails and
    // deleted once the move is done. (A folder of that name is no strip and
    // stays.)
    QString asideFrom;
    QString aside;
    {
        const QFileInfo stale(targets[1].path);
        if (!sources[1].bytes && (stale.exists() || stale.isSymLink()) && !stale.isDir()) {
            asideFrom = targets[1].path;
            aside = stale.path() + QStringLiteral("/.") + stale.fileName() + QStringLiteral(".palix-aside");
            if (!renameOver(asideFrom, aside)) {
                result.failedFile = asideFrom;
                result.error = QString::fromLocal8Bit(std::strerror(errno));
                return result;
            }
        }
    }
    const auto putAsideBack = [&] {
        if (!aside.isEmpty())
            renameOver(aside, asideFrom);
    };

    const auto undoCopies = [&](int upTo) {
        for (int i = 0; i <= upTo; ++i)
            if (sources[i].bytes)
                putBack(targets[i]);
    };

    // Copy and check both files first (a link is renamed below instead).
    for (int i = 0; i < 2; ++i) {
        if (!sources[i].bytes || sources[i].link)
            continue;
        QString error;
        if (!WriteFileAtomically(targets[i].path, *sources[i].bytes, &error)
            || !sameBytes(targets[i].path, *sources[i].bytes)) {
            undoCopies(i);
            putAsideBack();
            result.failedFile = targets[i].path;
            result.error = error.isEmpty() ? QCoreApplication::translate("Reason", "The copy does not match the original.", "TBMW00304") : error;
            return result;
        }
        QFile::setPermissions(targets[i].path, sources[i].permissions);
    }
    // Then delete the originals, or move the links to their new names; a
    // failure puts back what was deleted or moved and takes the copies away
    // again.
    for (int i = 0; i < 2; ++i) {
        if (!sources[i].bytes)
            continue;
        QFile original(sources[i].path);
        const bool done = sources[i].link ? renameOver(sources[i].path, targets[i].path) : original.remove();
        if (!done) {
            const QString why = sources[i].link ? QString::fromLocal8Bit(std::strerror(errno)) : original.errorString();
            for (int j = 0; j < i; ++j) {
                if (!sources[j].bytes)
                    continue;
                if (sources[j].link) {
                    renameOver(targets[j].path, sources[j].path);
                } else {
                    WriteFileAtomically(sources[j].path, *sources[j].bytes);
                    QFile::setPermissions(sources[j].path, sources[j].permissions);
                }
            }
            undoCopies(1);
            putAsideBack();
            result.failedFile = sources[i].path;
            result.error = why;
            return result;
        }
    }
    if (!aside.isEmpty())
        QFile::remove(aside);
    result.moved = true;
    return result;
}

QString FreeToolbarPath(const QString &path)
{
    const auto taken = [](const QString &p) {
        const QFileInfo info(resolveCasePath(p));
        return info.exists() || info.isSymLink();
    };
    if (!taken(path))
        return path;
    const QFileInfo info(path);
    static const QRegularExpression numbered(QStringLiteral("^toolbar(\\d+)\\.def$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = numbered.match(info.fileName());
    qint64 n = m.hasMatch() ? m.captured(1).toLongLong() : 0;
    QString candidate = path;
    while (taken(candidate))
        candidate = info.path() + QStringLiteral("/toolbar") + QString::number(++n) + QStringLiteral(".def");
    return candidate;
}
