// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history's files: keeping a replaced pair, cutting a toolbar's history
// to its bounds, and reading the versions back.

#include "toolbars/toolbar_history.h"

#include "platform/file_names.h"
#include "profiles/profile_document.h"
#include "toolbars/toolbar_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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
    static const QString name = [] {
        if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_name)
            return QString::fromLocal8Bit(pw->pw_name);
        return qEnvironmentVariable("USER");
    }();
    return name;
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

// The pair's digest: a CRC-32 and an Adler-32 run over both files and
// their lengths, in hex. Not for secrets, only to tell pairs apart (and a
// kept file changed on disk): a save waits for it, and MD5 or SHA would
// cost it several times more.
QByteArray pairDigest(const QByteArray &definition, const std::optional<QByteArray> &strip)
{
    const QByteArray lengths = QByteArray::number(definition.size()) + '/'
                               + (strip ? QByteArray::number(strip->size()) : QByteArray("none"));
    uLong crc = crc32(0L, Z_NULL, 0);
    uLong adler = adler32(0L, Z_NULL, 0);
    for (const QByteArray *part : {&lengths, &definition, strip ? &*strip : nullptr}) {
        if (!part)
            continue;
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(part->constData()), size_t(part->size()));
        adler = adler32_z(adler, reinterpret_cast<const Bytef *>(part->constData()), size_t(part->size()));
    }
    return QByteArray::number(quint32(crc), 16).rightJustified(8, '0')
           + QByteArray::number(quint32(adler), 16).rightJustified(8, '0') + '-' + lengths;
}

// A file written beside its place and renamed into it, so that a reader
// never sees half of it; no sync to disk (a history may lose its last
// version in a crash, a save must not wait for it).
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    static const QByteArray pid = QByteArray::number(getpid());
    const QByteArray target = QFile::encodeName(path);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray temporary = target.left(slash + 1) + '.' + target.mid(slash + 1) + '.' + pid + ".tmp";
    const auto failed = [&](bool written) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        if (written)
            ::unlink(temporary.constData());
        return false;
    };
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return failed(false);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return failed(true);
        }
        done += n;
    }
    if (::close(fd) != 0 || ::rename(temporary.constData(), target.constData()) != 0)
        return failed(true);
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

// A version's file: a header of "key=value" lines, a blank line, then the
// definition's bytes and the strip's, their lengths given in the header.
QByteArray versionFile(const QDateTime &time, const QString &replacedBy, const QString &digest,
                       const QByteArray &definition, const std::optional<QByteArray> &strip)
{
    QByteArray bytes = "palix-version=1\ntime=" + time.toUTC().toString(Qt::ISODateWithMs).toUtf8()
                       + "\nreplaced-by=" + oneLine(replacedBy).toUtf8() + "\nuser=" + oneLine(userName()).toUtf8()
                       + "\ndigest=" + digest.toUtf8() + "\ndefinition=" + QByteArray::number(definition.size())
                       + "\nstrip=" + (strip ? QByteArray::number(strip->size()) : QByteArray("none")) + "\n\n";
    bytes.reserve(bytes.size() + definition.size() + (strip ? strip->size() : 0));
    bytes += definition;
    if (strip)
        bytes += *strip;
    return bytes;
}

// What a version's file holds, its lengths checked against its size.
struct VersionFile
{
    HistoryVersion version;
    qsizetype dataStart = 0;
    qsizetype definitionLength = 0;
    qsizetype stripLength = 0;
};

std::optional<VersionFile> parseVersionFile(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf("\n\n");
    if (!bytes.startsWith("palix-version=1\n") || end < 0)
        return std::nullopt;
    VersionFile f;
    bool lengthsRead = false;
    bool stripRead = false;
    for (const QByteArray &line : bytes.left(end).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (key == "time") {
            f.version.time = QDateTime::fromString(QString::fromUtf8(value), Qt::ISODateWithMs).toUTC();
        } else if (key == "replaced-by") {
            f.version.replacedBy = QString::fromUtf8(value);
        } else if (key == "user") {
            f.version.user = QString::fromUtf8(value);
        } else if (key == "digest") {
            f.version.digest = QString::fromUtf8(value);
        } else if (key == "definition") {
            f.definitionLength = value.toLongLong(&lengthsRead);
        } else if (key == "strip") {
            f.version.hasStrip = value != "none";
            stripRead = true;
            if (f.version.hasStrip)
                f.stripLength = value.toLongLong(&stripRead);
        }
    }
    f.dataStart = end + 2;
    if (!f.version.time.isValid() || !lengthsRead || !stripRead || f.definitionLength < 0 || f.stripLength < 0
        || f.dataStart + f.definitionLength + f.stripLength != bytes.size())
        return std::nullopt;
    return f;
}

// A record's name: the time the version was replaced (UTC, so that names
// sort as times do), then its id. The save's path reads the folder's names
// only, never the files.
const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");

QString recordName(const QDateTime &time, const QString &id)
{
    return time.toUTC().toString(kStampFormat) + u'_' + id + kVersionSuffix;
}

// The time stamp and id a record's name gives (the stamps compare as the
// times do, with no time-zone work); an empty stamp for a name that is no
// record.
std::pair<QString, QString> recordOf(const QString &name)
{
    static const qsizetype stampLength = kStampFormat.size();
    if (!name.endsWith(kVersionSuffix) || name.size() <= stampLength + 1 + kVersionSuffix.size()
        || name.at(stampLength) != u'_' || !name.at(0).isDigit())
        return {};
    return {name.left(stampLength), name.mid(stampLength + 1).chopped(kVersionSuffix.size())};
}

std::optional<HistoryVersion> readVersion(const QString &folder, const QString &record, const QString &definitionPath)
{
    const auto [stamp, id] = recordOf(record);
    bool ok = false;
    const QByteArray bytes = !stamp.isEmpty() ? readSmallFile(folder + u'/' + record, &ok) : QByteArray();
    const std::optional<VersionFile> f = ok ? parseVersionFile(bytes) : std::nullopt;
    if (!f)
        return std::nullopt;
    HistoryVersion v = f->version;
    v.id = id;
    v.definitionPath = definitionPath;
    v.file = folder + u'/' + record;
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

// The names in a toolbar's folder, as the folder lists them: no file is
// looked at (a save passes here, and QDir would look at each).
QStringList namesIn(const QString &folder, bool *listed = nullptr)
{
    QStringList names;
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (listed)
        *listed = dir != nullptr;
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        names << QFile::decodeName(entry->d_name);
    }
    closedir(dir);
    return names;
}

QList<HistoryVersion> versionsIn(const QString &folder, const QString &definitionPath)
{
    QList<HistoryVersion> versions;
    for (const QString &name : namesIn(folder))
        if (const auto v = readVersion(folder, name, definitionPath))
            versions.append(*v);
    // Newest first, as the files' names order them.
    std::sort(versions.begin(), versions.end(), [](const HistoryVersion &a, const HistoryVersion &b) {
        return QFileInfo(a.file).fileName() > QFileInfo(b.file).fileName();
    });
    return versions;
}

// At most MaxHistoryVersions, none older than HistoryDays, by the names of
// the files alone; and what a keep cut short left (a temporary file older
// than an hour: not one that another program is writing now).
void cutToBounds(const QString &folder, const QStringList &names, const QDateTime &now)
{
    QStringList records;
    for (const QString &name : names)
        if (!recordOf(name).first.isEmpty())
            records.append(name);
    // Newest first: the names start with their time.
    std::sort(records.begin(), records.end(), std::greater<>());
    const QString oldest = now.addDays(-HistoryDays).toUTC().toString(kStampFormat);
    for (qsizetype i = 0; i < records.size(); ++i)
        if (i >= MaxHistoryVersions || recordOf(records[i]).first < oldest)
            QFile::remove(folder + u'/' + records[i]);
    for (const QString &name : names) {
        if (!name.startsWith(u'.') || !name.endsWith(QLatin1String(".tmp")))
            continue;
        const QFileInfo file(folder + u'/' + name);
        if (file.lastModified().toMSecsSinceEpoch() < now.toMSecsSinceEpoch() - 3600 * 1000)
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
        keep.error = QCoreApplication::translate("Reason", "no folder for it: neither XDG_STATE_HOME nor HOME names an absolute folder", "TBMW00509");
        return keep;
    }
    const QString folder = toolbarFolder(history, definitionPath);
    // The folder's names tell whether it is there (a save passes here: no
    // more is looked at than that).
    bool listed = false;
    QStringList names = namesIn(folder, &listed);
    if (!listed && (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())) {
        keep.error = QCoreApplication::translate("Reason", "%1 cannot be made", "TBMW00510").arg(folder);
        return keep;
    }
    const QString source = cleanAbsolute(definitionPath);
    if (!names.contains(kSourceFile)
        && !writeFile(folder + u'/' + kSourceFile, "definition=" + source.toUtf8() + "\n", &keep.error)) {
        keep.error = folder + QStringLiteral(": ") + keep.error;
        return keep;
    }
    const QString digest = QString::fromLatin1(pairDigest(*oldDefinition, oldStrip));
    const QString id = digest.left(kIdLength);
    // A pair kept before is kept once: its file is written anew (the later
    // time, what replaced it this time) and the earlier one goes.
    QStringList earlier;
    for (const QString &name : std::as_const(names))
        if (recordOf(name).second == id)
            earlier << name;
    // Versions keep the order they were kept in, also several within one
    // millisecond: a time not after the latest kept is taken one past it.
    QDateTime time = now.toUTC();
    QString latest;
    for (const QString &name : std::as_const(names))
        latest = std::max(latest, recordOf(name).first);
    if (!latest.isEmpty() && latest >= time.toString(kStampFormat)) {
        QDateTime last = QDateTime::fromString(latest, kStampFormat);
        last.setTimeSpec(Qt::UTC);
        time = QDateTime(last.date(), last.time(), Qt::UTC).addMSecs(1);
    }
    const QString record = recordName(time, id);
    if (!writeFile(folder + u'/' + record, versionFile(time, replacedBy, digest, *oldDefinition, oldStrip),
                   &keep.error)) {
        keep.error = folder + QStringLiteral(": ") + keep.error;
        return keep;
    }
    keep.duplicate = !earlier.isEmpty();
    for (const QString &name : std::as_const(earlier)) {
        if (name != record) {
            QFile::remove(folder + u'/' + name);
            names.removeOne(name);
        }
    }
    if (!names.contains(record))
        names << record;
    keep.kept = true;
    cutToBounds(folder, names, now);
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
                *error = QCoreApplication::translate("Reason", "more than one version starts with %1", "TBMW00511").arg(idPrefix);
                return std::nullopt;
            }
            found = v;
        }
    }
    if (!found)
        *error = versions.isEmpty() ? QCoreApplication::translate("Reason", "no versions are kept of %1", "TBMW00512").arg(definitionPath)
                                    : QCoreApplication::translate("Reason", "no version %1 is kept of %2", "TBMW00513").arg(idPrefix, definitionPath);
    return found;
}

bool ReadVersionFiles(const HistoryVersion &version, QByteArray *definition, std::optional<QByteArray> *strip,
                      QString *error)
{
    bool ok = false;
    const QByteArray bytes = readSmallFile(version.file, &ok);
    const std::optional<VersionFile> f = ok ? parseVersionFile(bytes) : std::nullopt;
    if (!f) {
        *error = QCoreApplication::translate("Reason", "%1 cannot be read", "TBMW00514").arg(version.file);
        return false;
    }
    *definition = bytes.mid(f->dataStart, f->definitionLength);
    strip->reset();
    if (f->version.hasStrip)
        *strip = bytes.mid(f->dataStart + f->definitionLength, f->stripLength);
    if (QString::fromLatin1(pairDigest(*definition, *strip)) != f->version.digest) {
        *error = QCoreApplication::translate("Reason", "the kept files of version %1 were changed", "TBMW00515").arg(version.id);
        return false;
    }
    return true;
}

VersionSummary SummaryOfVersion(const HistoryVersion &version)
{
    QByteArray bytes;
    std::optional<QByteArray> strip;
    QString error;
    VersionSummary summary;
    if (!ReadVersionFiles(version, &bytes, &strip, &error))
        return summary;
    ToolbarArrays arrays;
    ReadToolbarDocument(ProfileDocument::fromBytes(bytes), arrays);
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
