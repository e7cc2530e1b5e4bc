// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a one-file toolbar (.kortb): refused with a one-line reason,
// or read into a toolbar whose strip the strip reader takes. What is read
// exports again and reads back the same, and imports into a folder of its
// own as exactly its two files, whatever names the archive gives.
//
// An input that starts with "KORTB-PARTS\n" holds the three members' bytes
// instead, separated by "\n--8<--\n", and is zipped here first: the zip
// library is not instrumented, so mutations of a whole archive rarely get
// past its checksums to the manifest, the names and the toolbar checks.

#include "fuzz_support.h"

#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_archive.h"
#include "toolbars/toolbar_strip.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <zip.h>

namespace {

// A zip archive of the members, stored: deflating costs a large table per
// member, which under the sanitizers takes most of a run.
QByteArray zipOf(const QList<QByteArray> &members)
{
    static const char *const names[] = {"manifest.ini", "toolbar.def", "toolbar.bmp"};
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr) : nullptr;
    FUZZ_CHECK(archive);
    zip_source_keep(buffer);
    for (int i = 0; i < members.size() && i < 3; ++i) {
        zip_source_t *data = zip_source_buffer(archive, members[i].constData(), members[i].size(), 0);
        const zip_int64_t index = data ? zip_file_add(archive, names[i], data, 0) : -1;
        FUZZ_CHECK(index >= 0 && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0);
    }
    FUZZ_CHECK(zip_close(archive) == 0);
    zip_stat_t stat;
    zip_stat_init(&stat);
    FUZZ_CHECK(zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0);
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    FUZZ_CHECK(zip_source_read(buffer, bytes.data(), stat.size) == zip_int64_t(stat.size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QByteArray parts = "KORTB-PARTS\n";
    if (bytes.startsWith(parts)) {
        static const QByteArray separator = "\n--8<--\n";
        QList<QByteArray> members;
        qsizetype from = parts.size();
        for (qsizetype at; (at = bytes.indexOf(separator, from)) >= 0; from = at + separator.size())
            members.append(bytes.mid(from, at - from));
        members.append(bytes.mid(from));
        bytes = zipOf(members);
    }
    QString error;
    const auto contents = ReadToolbarArchive(bytes, &error);
    if (!contents) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(!error.contains(u'\n') && !error.contains(u'\r'));
        return 0;
    }
    FUZZ_CHECK(contents->definition.size() <= MaxArchiveMemberBytes);
    FUZZ_CHECK(contents->strip.size() <= MaxArchiveMemberBytes);
    FUZZ_CHECK(!DecodeBmp(contents->strip).isNull());

    // Exported again (as the window exports what it shows) and read back.
    const auto again = ToolbarArchiveBytes(contents->fileName, contents->definition, contents->strip, &error);
    FUZZ_CHECK(again.has_value());
    const auto back = ReadToolbarArchive(*again, &error);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->definition == contents->definition && back->strip == contents->strip);
    FUZZ_CHECK(back->description == contents->description);
    FUZZ_CHECK(back->fileName == contents->fileName);

    // Imported into an empty folder: its two files there and nothing else,
    // under the archive's name only when that name is usable.
    // An import flushes its files to the disk, which takes milliseconds;
    // in a memory file system (/dev/shm) it costs nothing.
    static const QString folder = [] {
        QByteArray pattern = (QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                  ? QByteArray("/dev/shm")
                                  : QFile::encodeName(fuzzsupport::scratchFolder()))
                             + "/palix-fuzz-import-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        return QFile::decodeName(pattern);
    }();
    const ToolbarImport imported = ImportToolbarArchiveBytes(bytes, folder);
    FUZZ_CHECK(imported.imported);
    FUZZ_CHECK(QFileInfo(imported.definitionPath).path() == folder);
    const QString definitionName = QFileInfo(imported.definitionPath).fileName();
    FUZZ_CHECK(definitionName
               == (UsableToolbarFileName(contents->fileName) ? contents->fileName : QStringLiteral("toolbar0.def")));
    const QString strip = StripPathOfDefinition(imported.definitionPath);
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    FUZZ_CHECK(names.size() == 2 && names.contains(definitionName) && names.contains(QFileInfo(strip).fileName()));
    QFile definitionFile(imported.definitionPath);
    QFile stripFile(strip);
    FUZZ_CHECK(definitionFile.open(QIODevice::ReadOnly) && definitionFile.readAll() == contents->definition);
    FUZZ_CHECK(stripFile.open(QIODevice::ReadOnly) && stripFile.readAll() == contents->strip);
    FUZZ_CHECK(QFile::remove(imported.definitionPath) && QFile::remove(strip));
    return 0;
}
