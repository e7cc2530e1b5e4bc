#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QChar upper(QChar c)
{
    return c.toUpper();
}

bool matchFrom(QStringView name, QStringView pattern)
{
    // Iterative glob with single backtracking point for the last '*'.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || upper(pattern[p]) == upper(name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool wildcardMatch(QStringView name, QStringView pattern)
{
    if (matchFrom(name, pattern))
        return true;
    // "name.*" also takes "name" with no extension at all.
    if (pattern.endsWith(u".*") && !name.contains(u'.'))
        return matchFrom(name, pattern.chopped(2));
    return false;
}

bool directoryOrderLess(const QString &a, const QString &b)
{
    const QString ua = a.toUpper();
    const QString ub = b.toUpper();
    const int c = QStringView(ua).compare(QStringView(ub), Qt::CaseSensitive);
    if (c != 0)
        return c < 0;
    return QFile::encodeName(a) < QFile::encodeName(b);
}

QString resolveCasePath(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/');
    QString resolved = absolute ? QStringLiteral("/") : QString();
    bool missing = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.isEmpty())
            continue;
        QString next = resolved.isEmpty() || resolved.endsWith(u'/') ? resolved + part
                                                                       : resolved + u'/' + part;
        if (!missing && part != u"." && part != u".." && !QFileInfo::exists(next)) {
            const QDir dir(resolved.isEmpty() ? QStringLiteral(".") : resolved);
            QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                | QDir::NoDotAndDotDot);
            std::sort(entries.begin(), entries.end(), directoryOrderLess);
            const auto hit = std::find_if(entries.cbegin(), entries.cend(), [&](const QString &e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (hit != entries.cend())
                next = resolved.isEmpty() || resolved.endsWith(u'/') ? resolved + *hit
                                                                       : resolved + u'/' + *hit;
            else
                missing = true;
        }
        resolved = next;
    }
    if (path.endsWith(u'/') && !resolved.endsWith(u'/'))
        resolved += u'/';
    return resolved;
}

QStringList listMatchingFiles(const QString &folder, const QString &pattern)
{
    const QDir dir(resolveCasePath(folder.isEmpty() ? QStringLiteral(".") : folder));
    if (!dir.exists())
        return {};
    // Toolbars, message pools and tool sets are regular files, or links to
    // them. Hidden names (editor lock files such as ".#a.def", which are
    // dangling links, backups and swap files), dangling links, pipes, sockets,
    // devices and folders are no such file, and a pipe would block its reader.
    // QFileInfo::isFile() follows links and is true for regular files only.
    QStringList names;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::System, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!name.startsWith(u'.') && entry.isFile() && wildcardMatch(name, pattern))
            names.append(name);
    }
    std::sort(names.begin(), names.end(), directoryOrderLess);
    return names;
}

QString firstMatchingFile(const QString &folder, const QString &pattern)
{
    const QStringList names = listMatchingFiles(folder, pattern);
    return names.isEmpty() ? QString() : names.first();
}
