// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/toolbar_archive.h"

#include "platform/ansi_codec.h"
#include "platform/atomic_file.h"
#include "platform/file_group.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "profiles/profile_document.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_names.h"
#include "toolbars/toolbar_strip.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>
#include <sys/stat.h>

namespace {

// The members, in the order they are written.
enum Member { Manifest, Definition, Strip, MemberCount };
// Packs a toolbar's definition and strip with a small manifest into a zip archive in memory, and
// takes such an archive apart again. Reading goes from the outside in: archive size, zip
// structure, each entry's name and kind, sizes and packing, and only then the data, the manifest's
// format and the toolbar itself. Export reads its own result back through the same checks before
// anything is written to disk. Import touches the folder only after the whole archive has passed,
// then picks a name free for both files. The arrays here are indexed by Member, so the names must
// stay in its order.
const std::array<const char *, MemberCount> kMemberNames = {"manifest.ini", "toolbar.def", "toolbar.bmp"};

const QString kManifestSection = QStringLiteral("KORTB");
const QString kToolbarSection = QStringLiteral("TOOLBAR");

// Closes an archive without writing it, so an early return while building drops the half-made
// archive. An archive that zip_close has closed must be released first, or it would be freed
// twice.
struct ZipDiscard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// Gives back one reference to a source. Once zip_open_from_source succeeds, the archive holds that
// reference, so the owner must release the pointer or take another reference with zip_source_keep.
struct ZipSourceFree
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;

QString errorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString archiveErrorText(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// A text from an archive as it may be shown on one line: control
// characters as "?", long texts cut.
QString shown(const QString &text)
{
    // A text of 100 characters comes out as its first 80 and "..."; one of exactly 80 stays whole.
    QString line = text.left(80);
    for (QChar &c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    return text.size() > line.size() ? line + QStringLiteral("...") : line;
}

// A member's name as stored, shown so that it can be found: bytes that are
// not UTF-8 and control characters as \xHH, long names cut.
QString shownName(const QByteArray &name)
{
    const QByteArray head = name.left(80);
    QString out;
    qsizetype i = 0;
    while (i < head.size()) {
        const uchar c = uchar(head[i]);
        const int length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        const QByteArray one = length > 0 ? head.mid(i, length) : QByteArray();
        const QString decoded = QString::fromUtf8(one);
        if (length > 0 && one.size() == length && decoded.toUtf8() == one && c >= 0x20 && c != 0x7F) {
            out += decoded;
            i += length;
        } else {
            out += QStringLiteral("\\x") + QString::number(c, 16).rightJustified(2, u'0');
            ++i;
        }
    }
    return name.size() > head.size() ? out + QStringLiteral("...") : out;
}

// Why a member name is refused, or nothing. Names are never used as paths,
// but a name that could lead anywhere else marks an archive made to harm.
QString nameProblem(const QByteArray &name)
{
    const QString text = QStringLiteral("\"%1\"").arg(shownName(name));
    if (name.isEmpty())
        return QCoreApplication::translate("Reason", "A member has no name.", "TBMW00341");
    const bool drive = name.size() >= 2 && name[1] == ':' && QChar::fromLatin1(name[0]).isLetter();
    if (name.startsWith('/') || name.startsWith('\\') || drive)
        return QCoreApplication::translate("Reason", "The member %1 has an absolute path.", "TBMW00342").arg(text);
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    if (QString::fromLatin1(name).split(separators).contains(QStringLiteral("..")))
        return QCoreApplication::translate("Reason", "The member %1 leads out of its folder (\"..\").", "TBMW00343").arg(text);
    return {};
}

// Why a member's entry is refused before its data is read, or nothing.
QString entryProblem(zip_t *archive, zip_uint64_t index, const QByteArray &name)
{
    const QString text = QStringLiteral("\"%1\"").arg(shownName(name));
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return QCoreApplication::translate("Reason", "The member %1 cannot be read: %2", "TBMW00344").arg(text, archiveErrorText(archive));
    const quint32 type = (attributes >> 16) & S_IFMT;
    // Windows archivers mark a link with the reparse-point bit.
    if ((system == ZIP_OPSYS_UNIX && type == S_IFLNK) || (attributes & 0x400) != 0)
        return QCoreApplication::translate("Reason", "The member %1 is a symbolic link.", "TBMW00345").arg(text);
    // The MS-DOS folder bit, which every system sets in the low byte.
    if (name.endsWith('/') || name.endsWith('\\') || (attributes & 0x10) != 0
        || (system == ZIP_OPSYS_UNIX && type == S_IFDIR))
        return QCoreApplication::translate("Reason", "The member %1 is a folder.", "TBMW00346").arg(text);
    if (system == ZIP_OPSYS_UNIX && type != 0 && type != S_IFREG)
        return QCoreApplication::translate("Reason", "The member %1 is not a plain file.", "TBMW00347").arg(text);
    return {};
}

// Why a member's sizes or packing are refused, or nothing.
QString packingProblem(const zip_stat_t &stat, const char *name)
{
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((stat.valid & needed) != needed)
        return QCoreApplication::translate("Reason", "The sizes of %1 are unknown.", "TBMW00348").arg(QLatin1String(name));
    if (stat.encryption_method != ZIP_EM_NONE)
        return QCoreApplication::translate("Reason", "%1 is encrypted.", "TBMW00349").arg(QLatin1String(name));
    if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
        return QCoreApplication::translate("Reason", "%1 is packed with method %2; only stored and deflated members are taken.", "TBMW00350")
            .arg(QLatin1String(name))
            .arg(stat.comp_method);
    if (stat.size > zip_uint64_t(MaxArchiveMemberBytes))
        return QCoreApplication::translate("Reason", "%1 unpacks to %2 bytes; a member holds at most %3 bytes (16 MB).", "TBMW00351")
            .arg(QLatin1String(name))
            .arg(stat.size)
            .arg(MaxArchiveMemberBytes);
    return {};
}

// A member's data, unpacked in memory: exactly the size its entry gives
// (one byte more is never kept), and read to its end so that the library
// checks its CRC.
std::optional<QByteArray> readMember(zip_t *archive, zip_uint64_t index, zip_uint64_t size, const char *name,
                                     QString *error)
{
    const std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        *error = QCoreApplication::translate("Reason", "%1 cannot be unpacked: %2", "TBMW00353").arg(QLatin1String(name), archiveErrorText(archive));
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const zip_int64_t n = zip_fread(file.get(), bytes.data() + done, zip_uint64_t(bytes.size() - done));
        if (n < 0) {
            *error = QCoreApplication::translate("Reason", "%1 cannot be unpacked: %2", "TBMW00353")
                         .arg(QLatin1String(name), QString::fromLocal8Bit(zip_file_strerror(file.get())));
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += qsizetype(n);
    }
    if (done != qsizetype(size)) {
        *error = QCoreApplication::translate("Reason", "%1 unpacks to %2 bytes, not the %3 its entry gives.", "TBMW00354")
                     .arg(QLatin1String(name), done > qsizetype(size) ? QCoreApplication::translate("Reason", "more than %1", "TBMW00355").arg(size)
                                                                     : QString::number(done))
                     .arg(size);
        return std::nullopt;
    }
    bytes.truncate(done);
    return bytes;
}

// Why a definition and a strip do not make a toolbar, or nothing; the
// description (DESC) in *description.
QString toolbarProblem(const QByteArray &definition, const QByteArray &strip, QString *description)
{
    if (definition.size() > MaxArchiveMemberBytes || strip.size() > MaxArchiveMemberBytes)
        return QCoreApplication::translate("Reason", "A toolbar file is larger than %1 bytes (16 MB).", "TBMW00356").arg(MaxArchiveMemberBytes);
    const ProfileDocument document = ProfileDocument::fromBytes(definition);
    const auto header = document.values(kToolbarSection, {QStringLiteral("NUM"), QStringLiteral("DESC"),
                                                          QStringLiteral("VISIBLE"), QStringLiteral("HELP")});
    if (!header[0] && !header[1] && !header[2] && !header[3])
        return QStringLiteral("The definition is not a toolbar: it has no [TOOLBAR] section with NUM, DESC, "
                              "VISIBLE or HELP.");
    if (DecodeBmp(strip).isNull())
        return QCoreApplication::translate("Reason", "The strip is not a bitmap the toolbar's strip reader takes.", "TBMW00357");
    *description = ProfileDocument::stringOrDefault(header[1], QString(), MaxValueLength + 1);
    return {};
}

// A manifest value: always in quotes, which a read takes off again, so blanks
// and quotes at its ends are kept. Line breaks (which a name may hold on
// Linux) would end the line: they become "_".
QString manifestValue(QString value)
{
    // A name of "a", a line feed and "b" becomes "a_b" in quotes. Without this the rest of the
    // name would be read as a manifest line of its own.
    for (QChar &c : value)
        if (c == u'\r' || c == u'\n')
            c = u'_';
    return u'"' + value + u'"';
}

QByteArray manifestBytes(const QString &fileName, const QString &description)
{
    // The two values go in with a single arg call, which fills %3 and %4 in one pass. With
    // separate calls, a file name holding "%4" would have the description put into it.
    const QString text = QStringLiteral("[%1]\r\nformat=%2\r\nname=%3\r\ndescription=%4\r\n")
                             .arg(kManifestSection)
                             .arg(ToolbarArchiveFormat)
                             .arg(manifestValue(fileName), manifestValue(description));
    // The UTF-8 byte order mark goes in front, so the text declares its encoding and names outside
    // ASCII can be told from a local code page.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// A zip archive of the members, each deflated.
std::optional<QByteArray> zipBytes(const std::array<QByteArray, MemberCount> &members, QString *error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &zipError));
    zip_t *raw = buffer ? zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &zipError) : nullptr;
    if (!raw) {
        *error = QCoreApplication::translate("Reason", "The archive cannot be made: %1", "TBMW00358").arg(errorText(&zipError));
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    zip_error_fini(&zipError);
    // The archive takes over the buffer: kept, so that its bytes outlive it.
    zip_source_keep(buffer.get());
    ZipArchive archive(raw);
    for (int i = 0; i < MemberCount; ++i) {
        zip_source_t *data = zip_source_buffer(archive.get(), members[i].constData(), members[i].size(), 0);
        const zip_int64_t index = data ? zip_file_add(archive.get(), kMemberNames[i], data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data)
                zip_source_free(data);
            *error = QCoreApplication::translate("Reason", "The archive cannot be made: %1", "TBMW00358").arg(archiveErrorText(archive.get()));
            return std::nullopt;
        }
        if (zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9)
                != 0
            || zip_file_set_external_attributes(archive.get(), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                zip_uint32_t(S_IFREG | 0644) << 16)
                   != 0) {
            *error = QCoreApplication::translate("Reason", "The archive cannot be made: %1", "TBMW00358").arg(archiveErrorText(archive.get()));
            return std::nullopt;
        }
    }
    if (zip_close(archive.get()) != 0) {
        *error = QCoreApplication::translate("Reason", "The archive cannot be made: %1", "TBMW00358").arg(archiveErrorText(archive.get()));
        return std::nullopt;
    }
    archive.release(); // closed: zip_close freed it

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || zip_source_open(buffer.get()) != 0) {
        *error = QCoreApplication::translate("Reason", "The archive cannot be made: %1", "TBMW00358").arg(errorText(zip_source_error(buffer.get())));
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t n = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (n != zip_int64_t(stat.size)) {
        *error = QCoreApplication::translate("Reason", "The archive cannot be made: %1", "TBMW00358").arg(errorText(zip_source_error(buffer.get())));
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> readOutsideFile(const QString &path, qint64 maxBytes, const QString &what, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QCoreApplication::translate("Reason", "%1 %2 does not exist.", "TBMW00359").arg(what, path);
        return std::nullopt;
    }
    if (!info.isFile()) {
        *error = QCoreApplication::translate("Reason", "%1 %2 is not a regular file.", "TBMW00360").arg(what, path);
        return std::nullopt;
    }
    if (info.size() > maxBytes) {
        *error = QCoreApplication::translate("Reason", "%1 %2 is %3 bytes; at most %4 are taken.", "TBMW00361").arg(what, path).arg(info.size()).arg(maxBytes);
        return std::nullopt;
    }
    auto bytes = ReadRegularFile(path, maxBytes);
    if (!bytes)
        *error = QCoreApplication::translate("Reason", "%1 %2 cannot be read.", "TBMW00362").arg(what, path);
    return bytes;
}

// Where an imported toolbar goes in the folder (see ImportToolbarArchive).
QString importPath(const QString &folder, const QString &fileName, const QStringList &listed)
{
    if (UsableToolbarFileName(fileName)) {
        const QString kept = JoinPath(folder, fileName);
        if (ToolbarNameFree(kept) && !ToolbarNameListed(kept, listed))
            return kept;
    }
    return FreeNewToolbarPath(folder, listed);
}

} // namespace

std::optional<ToolbarArchiveContents> ReadToolbarArchive(const QByteArray &archive, QString *error)
{
    QString why;
    const auto refuse = [&](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (archive.isEmpty())
        return refuse(QCoreApplication::translate("Reason", "The file is empty.", "TBMW00363"));
    if (archive.size() > MaxArchiveFileBytes)
        return refuse(QCoreApplication::translate("Reason", "It is %1 bytes; a toolbar archive has at most %2.", "TBMW00364")
                          .arg(archive.size())
                          .arg(MaxArchiveFileBytes));

    zip_error_t zipError;
    zip_error_init(&zipError);
    ZipSource source(zip_source_buffer_create(archive.constData(), archive.size(), 0, &zipError));
    // Without the library's consistency checks, which refuse a sound
    // archive written with data descriptors (its local headers hold no sizes):
    // the central directory is what is read, every member is read to its
    // end so that its CRC is checked, and the names are checked below.
    zip_t *raw = source ? zip_open_from_source(source.get(), ZIP_RDONLY, &zipError) : nullptr;
    if (!raw) {
        const QString reason = errorText(&zipError);
        zip_error_fini(&zipError);
        return refuse(QCoreApplication::translate("Reason", "It is not a zip archive that can be read: %1.", "TBMW00366").arg(reason));
    }
    zip_error_fini(&zipError);
    source.release(); // the archive owns it now
    const ZipArchive zip(raw);

    // The entries first, before any data is unpacked. Every member beyond
    // the three is unexpected or doubled: the first such is named, and no
    // more than four entries are ever looked at.
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    std::array<zip_int64_t, MemberCount> indexes;
    indexes.fill(-1);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *rawName = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!rawName)
            return refuse(QCoreApplication::translate("Reason", "A member's name cannot be read: %1", "TBMW00368").arg(archiveErrorText(zip.get())));
        const QByteArray name(rawName);
        if (!(why = nameProblem(name)).isEmpty() || !(why = entryProblem(zip.get(), zip_uint64_t(i), name)).isEmpty())
            return refuse(why);
        int member = 0;
        while (member < MemberCount && name != kMemberNames[member])
            ++member;
        if (member == MemberCount)
            return refuse(QCoreApplication::translate("Reason", "The member \"%1\" does not belong in a toolbar archive.", "TBMW00369")
                              .arg(shownName(name)));
        if (indexes[member] >= 0)
            return refuse(QCoreApplication::translate("Reason", "It holds %1 twice.", "TBMW00370").arg(QLatin1String(kMemberNames[member])));
        indexes[member] = i;
    }
    std::array<zip_stat_t, MemberCount> stats;
    for (int member = 0; member < MemberCount; ++member) {
        if (indexes[member] < 0)
            return refuse(QCoreApplication::translate("Reason", "It has no %1.", "TBMW00371").arg(QLatin1String(kMemberNames[member])));
        zip_stat_init(&stats[member]);
        if (zip_stat_index(zip.get(), zip_uint64_t(indexes[member]), 0, &stats[member]) != 0)
            return refuse(QCoreApplication::translate("Reason", "%1 cannot be read: %2", "TBMW00372")
                              .arg(QLatin1String(kMemberNames[member]), archiveErrorText(zip.get())));
        if (!(why = packingProblem(stats[member], kMemberNames[member])).isEmpty())
            return refuse(why);
    }
    zip_uint64_t unpacked = 0;
    for (const zip_stat_t &stat : stats)
        unpacked += stat.size; // each at most MaxArchiveMemberBytes: no overflow
    if (unpacked > zip_uint64_t(MaxArchiveUnpackedBytes))
        return refuse(QCoreApplication::translate("Reason",
                                                  "Its members unpack to %1 bytes together; a toolbar archive holds at "
                                                  "most %2 (32 MB).",
                                                  "TBMD00685")
                          .arg(unpacked)
                          .arg(MaxArchiveUnpackedBytes));

    std::array<QByteArray, MemberCount> data;
    for (int member = 0; member < MemberCount; ++member) {
        auto bytes = readMember(zip.get(), zip_uint64_t(indexes[member]), stats[member].size, kMemberNames[member], &why);
        if (!bytes)
            return refuse(why);
        data[member] = std::move(*bytes);
    }

    const ProfileDocument manifest = ProfileDocument::fromBytes(data[Manifest]);
    const std::optional<QString> format = manifest.value(kManifestSection, QStringLiteral("format"));
    if (!format)
        return refuse(QCoreApplication::translate("Reason", "Its manifest.ini names no format in [%1]: it is not a toolbar archive.", "TBMW00374")
                          .arg(kManifestSection));
    if (*format != QString::number(ToolbarArchiveFormat))
        return refuse(QCoreApplication::translate("Reason", "It is in format \"%1\"; this program reads format %2.", "TBMW00375")
                          .arg(shown(*format))
                          .arg(ToolbarArchiveFormat));

    ToolbarArchiveContents contents;
    if (!(why = toolbarProblem(data[Definition], data[Strip], &contents.description)).isEmpty())
        return refuse(why);
    contents.definition = std::move(data[Definition]);
    contents.strip = std::move(data[Strip]);
    contents.fileName = manifest.value(kManifestSection, QStringLiteral("name")).value_or(QString());
    return contents;
}

std::optional<QByteArray> ToolbarArchiveBytes(const QString &fileName, const QByteArray &definition,
                                              const QByteArray &strip, QString *error)
{
    QString why;
    const auto refuse = [&](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QString description;
    if (!(why = toolbarProblem(definition, strip, &description)).isEmpty())
        return refuse(why);
    const std::array<QByteArray, MemberCount> members = {manifestBytes(fileName, description), definition, strip};

    auto bytes = zipBytes(members, &why);
    if (!bytes)
        return refuse(why);

    // What a reader would take back from it.
    const auto back = ReadToolbarArchive(*bytes, &why);
    if (!back)
        return refuse(QCoreApplication::translate("Reason", "The archive made would not be taken back: %1", "TBMW00376").arg(why));
    if (back->definition != definition || back->strip != strip)
        return refuse(QCoreApplication::translate("Reason", "The archive made does not give the toolbar back as it is.", "TBMW00377"));
    return bytes;
}

QString WithArchiveSuffix(const QString &path)
{
    const QLatin1String suffix(ToolbarArchiveSuffix);
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

QString ToolbarFileAt(const QString &path)
{
    // As the replacement follows links: to the end of a chain, at most this
    // far (a longer one, or a loop, is written as the link itself).
    constexpr int MaxLinks = 128;
    QString at = resolveCasePath(path);
    for (int links = 0; links < MaxLinks && QFileInfo(at).isSymLink(); ++links)
        at = resolveCasePath(QFileInfo(at).symLinkTarget());
    const QString suffix = QFileInfo(at).suffix();
    for (const char *toolbarSuffix : {"def", "bmp", "del", "bmd"})
        if (suffix.compare(QLatin1String(toolbarSuffix), Qt::CaseInsensitive) == 0)
            return at;
    return {};
}

bool ExportToolbarArchive(const QString &archivePath, const QString &fileName, const QByteArray &definition,
                          const QByteArray &strip, QString *error)
{
    // An existing archive in another letter case is the one replaced: no
    // second spelling is made beside it.
    const QString target = resolveCasePath(archivePath);
    const QString toolbarFile = ToolbarFileAt(target);
    if (!toolbarFile.isEmpty()) {
        if (error)
            *error = toolbarFile == target
                         ? QCoreApplication::translate("Reason",
                                                       "%1 is a toolbar's file, which an archive never replaces.",
                                                       "TBMX00932")
                               .arg(target)
                         : QCoreApplication::translate(
                               "Reason", "%1 leads to %2, a toolbar's file, which an archive never replaces.",
                               "TBMX00933")
                               .arg(target, toolbarFile);
        return false;
    }
    const auto bytes = ToolbarArchiveBytes(fileName, definition, strip, error);
    if (!bytes)
        return false;
    QString why;
    if (WriteFileAtomically(target, *bytes, &why))
        return true;
    // The reason alone ("No such file or directory") would seem to be about
    // the toolbar.
    if (error)
        *error = QCoreApplication::translate("Reason", "%1 cannot be written: %2", "TBMW00378").arg(target, why);
    return false;
}

bool ExportToolbarFile(const QString &definitionPath, const QString &archivePath, QString *error)
{
    QString why;
    const auto refuse = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // As a read does: a save of the folder (or of the folder a link leads
    // into) cut short is finished or undone first, so the two files match.
    const QString definition = resolveCasePath(definitionPath);
    RecoverInterruptedReplacements(QFileInfo(definition).path());
    const QString linked = LinkedFolder(definition);
    if (!linked.isEmpty())
        RecoverInterruptedReplacements(linked);

    const auto definitionBytes =
        readOutsideFile(definition, MaxArchiveMemberBytes, QCoreApplication::translate("Reason", "The definition file", "TBMW00379"), &why);
    if (!definitionBytes)
        return refuse(why);
    const auto stripBytes = readOutsideFile(resolveCasePath(StripPathOfDefinition(definition)), MaxArchiveMemberBytes,
                                            QCoreApplication::translate("Reason", "The toolbar's strip", "TBMW00380"), &why);
    if (!stripBytes)
        return refuse(why);
    return ExportToolbarArchive(archivePath, QFileInfo(definition).fileName(), *definitionBytes, *stripBytes, error);
}

bool UsableToolbarFileName(const QString &fileName)
{
    if (fileName.size() <= 4 || !fileName.endsWith(QStringLiteral(".def"), Qt::CaseInsensitive)
        || fileName.startsWith(u'.'))
        return false;
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    for (const QChar c : fileName)
        // C1 controls among them: the bytes Windows-1252 leaves undefined
        // read as those.
        if (c.category() == QChar::Other_Control || refused.contains(c))
            return false;
    const QString base = fileName.chopped(4);
    if (base.endsWith(u' ') || base.endsWith(u'.'))
        return false;
    // Names Windows keeps for its devices, with or without an extension.
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(base).hasMatch())
        return false;
    // The name must come back from the file system as it is, with room for
    // the save's hidden work files (".NAME.palix-commit-part") within the
    // 255 bytes a name may have.
    const QByteArray encoded = QFile::encodeName(fileName);
    return isAnsiRepresentable(fileName) && QFile::decodeName(encoded) == fileName && encoded.size() + 19 <= 255;
}

ToolbarImport ImportToolbarArchive(const QString &archivePath, const QString &folder, const LockWait &wait,
                                   const QStringList &listed)
{
    ToolbarImport result;
    const auto bytes = readOutsideFile(archivePath, MaxArchiveFileBytes,
                                       QCoreApplication::translate("Reason", "The archive", "TBMW00381"), &result.error);
    return bytes ? ImportToolbarArchiveBytes(*bytes, folder, wait, listed) : result;
}

ToolbarImport ImportToolbarArchiveBytes(const QByteArray &archive, const QString &folder, const LockWait &wait,
                                        const QStringList &listed)
{
    ToolbarImport result;
    const auto contents = ReadToolbarArchive(archive, &result.error);
    if (!contents)
        return result;
    const QString target = resolveCasePath(QFileInfo(folder).absoluteFilePath());
    if (!QFileInfo(target).isDir()) {
        result.error = QFileInfo::exists(target) ? QCoreApplication::translate("Reason", "%1 is not a folder.", "TBMW00382").arg(target)
                                                 : QCoreApplication::translate("Reason", "The folder %1 does not exist.", "TBMW00329").arg(target);
        return result;
    }
    // The free name is chosen and taken under the folder's lock, as one
    // step: what an earlier save left in the folder is finished or undone
    // first (a save cut off keeps its name and its files), and no save of
    // another window takes the name in between.
    const FolderLock lock(target, wait);
    if (!lock.mayProceed()) {
        result.lockTimedOut = true;
        result.error = QCoreApplication::translate("Reason", "Another program keeps the folder %1 in use.", "TBMW00391").arg(target);
        return result;
    }
    RecoverInterruptedReplacements(target, lock);
    // Other programs take no lock: each file goes only to a name still free
    // (an expectation of no file), and a name taken meanwhile moves the
    // import on to the next free one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString definitionPath = importPath(target, contents->fileName, listed);
        ReplaceOptions options;
        options.expected = {std::nullopt, std::nullopt};
        options.lockHeld = true;
        const FileGroupWrite written = ReplaceFilesTogether(
            {{StripPathOfDefinition(definitionPath), contents->strip}, {definitionPath, contents->definition}},
            options);
        if (written.conflict)
            continue;
        if (!written.written) {
            result.error = QCoreApplication::translate("Reason", "%1 could not be written: %2", "TBMW00384").arg(written.failedFile, written.error);
            return result;
        }
        result.imported = true;
        result.definitionPath = definitionPath;
        result.description = contents->description;
        return result;
    }
    result.error = QCoreApplication::translate("Reason", "Other programs keep taking the free names of the folder %1.", "TBMW00401").arg(target);
    return result;
}
