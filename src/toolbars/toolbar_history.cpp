// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history's files: keeping a replaced pair, cutting a toolbar's history
// to its bounds, and reading the versions back.

#include "toolbars/toolbar_history.h"

#include "platform/file_names.h"
#include "profiles/profile_document.h"
#include "toolbars/toolbar_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString kSourceFile = QStringLiteral("source");
const QString kVersionSuffix = QStringLiteral(".version");
constexpr int kIdLength = 12;
// The most a kept file may be read back with: a toolbar's files are small.
constexpr qint64 kMaxKeptFile = 64 * 1024 * 1024;

QString userName()
{
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The toolbar's folder in the history: its file name (safe characters
// only) and a digest of its path, compared without letter case as file
// names are.
QString toolbarFolder(const QString &history, const QString &definitionPath)
{
    const QString path = cleanAbsolute(definitionPath);
    const QByteArray key = QCryptographicHash::hash(path.toLower().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString name = QFileInfo(path).completeBaseName().toLower().left(40);
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    return history + u'/' + name + u'-' + QString::fromLatin1(key);
}

QByteArray pairDigest(const QByteArray &definition, const std::optional<QByteArray> &strip)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("def ");
    hash.addData(QByteArray::number(definition.size()));
    hash.addData(" ");
    hash.addData(definition);
    if (strip) {
        hash.addData(" bmp ");
        hash.addData(QByteArray::number(strip->size()));
        hash.addData(" ");
        hash.addData(*strip);
    } else {
        hash.addData(" no bmp");
    }
    return hash.result().toHex();
}

// A file written beside its place and renamed into it, so that a reader
// never sees half of it; no sync to disk (a history may lose its last
// version in a crash, a save must not wait for it).
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString temporary = QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName()
                              + u'.' + QString::number(getpid()) + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        file.close();
        QFile::remove(temporary);
        return false;
    }
    file.close();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return false;
    }
    return true;
}

QByteArray readSmallFile(const QString &path, bool *ok)
{
    QFile file(path);
    const QFileInfo info(path);
    *ok = info.isFile() && info.size() <= kMaxKeptFile && file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QByteArray versionText(const QDateTime &time, const QString &replacedBy, const QString &digest, bool strip)
{
    return "time=" + time.toUTC().toString(Qt::ISODateWithMs).toUtf8() + "\nreplaced-by="
           + oneLine(replacedBy).toUtf8() + "\nuser=" + oneLine(userName()).toUtf8() + "\ndigest=" + digest.toUtf8()
           + "\nstrip=" + (strip ? "yes" : "no") + "\n";
}

std::optional<HistoryVersion> readVersion(const QString &folder, const QString &id, const QString &definitionPath)
{
    bool ok = false;
    const QByteArray text = readSmallFile(folder + u'/' + id + kVersionSuffix, &ok);
    if (!ok)
        return std::nullopt;
    HistoryVersion v;
    v.id = id;
    v.definitionPath = definitionPath;
    v.definitionCopy = folder + u'/' + id + QStringLiteral(".def");
    bool strip = false;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        if (key == "time")
            v.time = QDateTime::fromString(value, Qt::ISODateWithMs).toUTC();
        else if (key == "replaced-by")
            v.replacedBy = value;
        else if (key == "user")
            v.user = value;
        else if (key == "digest")
            v.digest = value;
        else if (key == "strip")
            strip = value == QLatin1String("yes");
    }
    if (!v.time.isValid() || !QFileInfo(v.definitionCopy).isFile())
        return std::nullopt;
    if (strip)
        v.stripCopy = folder + u'/' + id + QStringLiteral(".bmp");
    return v;
}

QString sourceOf(const QString &folder)
{
    bool ok = false;
    const QByteArray text = readSmallFile(folder + u'/' + kSourceFile, &ok);
    if (!ok || !text.startsWith("definition="))
        return {};
    return QString::fromUtf8(text.mid(11)).section(u'\n', 0, 0);
}

QList<HistoryVersion> versionsIn(const QString &folder, const QString &definitionPath)
{
    QList<HistoryVersion> versions;
    const QStringList names = QDir(folder).entryList({u'*' + kVersionSuffix}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString id = name.chopped(kVersionSuffix.size());
        if (id.startsWith(u'.'))
            continue;
        if (const auto v = readVersion(folder, id, definitionPath))
            versions.append(*v);
    }
    std::sort(versions.begin(), versions.end(), [](const HistoryVersion &a, const HistoryVersion &b) {
        return a.time != b.time ? a.time > b.time : a.id < b.id;
    });
    return versions;
}

void removeVersion(const QString &folder, const QString &id)
{
    // The record first: a version without it is not listed.
    QFile::remove(folder + u'/' + id + kVersionSuffix);
    QFile::remove(folder + u'/' + id + QStringLiteral(".def"));
    QFile::remove(folder + u'/' + id + QStringLiteral(".bmp"));
}

// At most MaxHistoryVersions, none older than HistoryDays; and the files of
// keeps that never completed (no record, older than an hour: not one that
// another program is writing now).
void cutToBounds(const QString &folder, const QString &definitionPath, const QDateTime &now)
{
    const QList<HistoryVersion> versions = versionsIn(folder, definitionPath);
    const QDateTime oldest = now.addDays(-HistoryDays);
    QStringList kept;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        if (i >= MaxHistoryVersions || versions[i].time < oldest)
            removeVersion(folder, versions[i].id);
        else
            kept << versions[i].id;
    }
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        if (name == kSourceFile || kept.contains(file.completeBaseName()))
            continue;
        if (file.lastModified().toUTC() < now.addSecs(-3600))
            QFile::remove(file.filePath());
    }
}

} // namespace

QString HistoryFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home))
            return {};
        state = home + QStringLiteral("/.local/state");
    }
    return QDir::cleanPath(state + QStringLiteral("/palix/history"));
}

HistoryKeep KeepReplacedVersion(const QString &definitionPath, const std::optional<QByteArray> &oldDefinition,
                                const std::optional<QByteArray> &oldStrip, const QString &replacedBy,
                                const QDateTime &now)
{
    HistoryKeep keep;
    if (!oldDefinition)
        return keep;
    const QString history = HistoryFolder();
    if (history.isEmpty()) {
        keep.error = QStringLiteral("no folder for it: neither XDG_STATE_HOME nor HOME names an absolute folder");
        return keep;
    }
    const QString folder = toolbarFolder(history, definitionPath);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        keep.error = QStringLiteral("%1 cannot be made").arg(folder);
        return keep;
    }
    const QString source = cleanAbsolute(definitionPath);
    if (sourceOf(folder) != source
        && !writeFile(folder + u'/' + kSourceFile, "definition=" + source.toUtf8() + "\n", &keep.error)) {
        keep.error = folder + QStringLiteral(": ") + keep.error;
        return keep;
    }
    const QString digest = QString::fromLatin1(pairDigest(*oldDefinition, oldStrip));
    const QString id = digest.left(kIdLength);
    const QString base = folder + u'/' + id;
    keep.duplicate = readVersion(folder, id, source).has_value();
    // A pair kept before is kept once: only its record changes (the later
    // time, what replaced it this time).
    const bool written =
        (keep.duplicate || writeFile(base + QStringLiteral(".def"), *oldDefinition, &keep.error))
        && (keep.duplicate || !oldStrip || writeFile(base + QStringLiteral(".bmp"), *oldStrip, &keep.error))
        && writeFile(base + kVersionSuffix, versionText(now, replacedBy, digest, oldStrip.has_value()), &keep.error);
    if (!written) {
        if (!keep.duplicate)
            removeVersion(folder, id);
        keep.error = folder + QStringLiteral(": ") + keep.error;
        keep.duplicate = false;
        return keep;
    }
    keep.kept = true;
    cutToBounds(folder, source, now);
    return keep;
}

QList<HistoryVersion> ToolbarVersions(const QString &definitionPath)
{
    const QString history = HistoryFolder();
    if (history.isEmpty())
        return {};
    const QString folder = toolbarFolder(history, definitionPath);
    const QString source = sourceOf(folder);
    return source.isEmpty() ? QList<HistoryVersion>() : versionsIn(folder, source);
}

std::optional<HistoryVersion> FindToolbarVersion(const QString &definitionPath, const QString &idPrefix,
                                                 QString *error)
{
    const QList<HistoryVersion> versions = ToolbarVersions(definitionPath);
    std::optional<HistoryVersion> found;
    if (!idPrefix.isEmpty()) {
        for (const HistoryVersion &v : versions) {
            if (!v.id.startsWith(idPrefix, Qt::CaseInsensitive))
                continue;
            if (found) {
                *error = QStringLiteral("more than one version starts with %1").arg(idPrefix);
                return std::nullopt;
            }
            found = v;
        }
    }
    if (!found)
        *error = versions.isEmpty() ? QStringLiteral("no versions are kept of %1").arg(definitionPath)
                                    : QStringLiteral("no version %1 is kept of %2").arg(idPrefix, definitionPath);
    return found;
}

bool ReadVersionFiles(const HistoryVersion &version, QByteArray *definition, std::optional<QByteArray> *strip,
                      QString *error)
{
    bool ok = false;
    *definition = readSmallFile(version.definitionCopy, &ok);
    if (!ok) {
        *error = QStringLiteral("%1 cannot be read").arg(version.definitionCopy);
        return false;
    }
    strip->reset();
    if (!version.stripCopy.isEmpty()) {
        *strip = readSmallFile(version.stripCopy, &ok);
        if (!ok) {
            *error = QStringLiteral("%1 cannot be read").arg(version.stripCopy);
            return false;
        }
    }
    if (QString::fromLatin1(pairDigest(*definition, *strip)) != version.digest) {
        *error = QStringLiteral("the kept files of version %1 were changed").arg(version.id);
        return false;
    }
    return true;
}

VersionSummary SummaryOfVersion(const HistoryVersion &version)
{
    bool ok = false;
    const QByteArray bytes = readSmallFile(version.definitionCopy, &ok);
    ToolbarArrays arrays;
    ReadToolbarDocument(ProfileDocument::fromBytes(bytes), arrays);
    VersionSummary summary;
    summary.description = arrays.ToolbarHeader.DESC;
    summary.buttons = std::min<int>(ButtonCount(arrays.ToolbarHeader.NUM), int(arrays.ButtonDefinitions.size()));
    return summary;
}

QList<GoneToolbar> GoneToolbars(const QString &folder)
{
    QList<GoneToolbar> gone;
    const QString history = HistoryFolder();
    if (history.isEmpty())
        return gone;
    const QString wanted = cleanAbsolute(resolveCasePath(folder)).toLower();
    const QFileInfoList toolbars = QDir(history).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &t : toolbars) {
        const QString source = sourceOf(t.filePath());
        if (source.isEmpty() || QFileInfo(source).absolutePath().toLower() != wanted)
            continue;
        const QFileInfo file(resolveCasePath(source));
        if (file.exists() || file.isSymLink())
            continue;
        const QList<HistoryVersion> versions = versionsIn(t.filePath(), source);
        if (!versions.isEmpty())
            gone.append({source, versions});
    }
    return gone;
}

HistoryKeep KeepReplacedFiles(const QList<ReplacedFile> &targets, const QString &replacedBy)
{
    const ReplacedFile *definition = nullptr;
    const ReplacedFile *strip = nullptr;
    for (const ReplacedFile &t : targets) {
        if (t.path.endsWith(QLatin1String(".def"), Qt::CaseInsensitive))
            definition = &t;
        else if (t.path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
            strip = &t;
    }
    if (!definition)
        return {};
    return KeepReplacedVersion(definition->path, definition->bytes, strip ? strip->bytes : std::nullopt, replacedBy);
}

std::function<void(const QList<ReplacedFile> &)> HistoryHook(const QString &replacedBy, HistoryKeep *keep)
{
    return [replacedBy, keep](const QList<ReplacedFile> &targets) { *keep = KeepReplacedFiles(targets, replacedBy); };
}
