// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A toolbar as one file (.kortb): exported and imported back byte for byte,
// added under a free name without replacing anything, and hostile archives
// refused with a reason before anything is written.

#include "toolbars/toolbar_archive.h"

#include "platform/file_group.h"

#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_strip.h"

#include "test_support.h"

#include <QCryptographicHash>
#include <QMap>
#include <QtTest>

#include <zip.h>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using testsupport::readBytes;
using testsupport::writeBytes;

using Folder = testsupport::FolderFiles;
using testsupport::folderState;

namespace {

QByteArray definitionBytes(const QByteArray &description, int buttons = 2)
{
    // The description goes in untouched, so a caller can pass quotes or Windows-1252 bytes and
    // test how they are read. An empty one leaves the line "DESC=" with nothing after it.
    QByteArray bytes = "[TOOLBAR]\r\nNUM=" + QByteArray::number(buttons) + "\r\nDESC=" + description
                       + "\r\nVISIBLE=-1\r\nHELP=-1\r\n";
    // The blank after \xE9 also ends the hex escape; a letter from a to f in its place would be
    // taken as part of the number.
    for (int i = 0; i < buttons; ++i)
        bytes += QByteArray::number(i) + "=1,H=caf\xE9 " + QByteArray::number(i) + ",,\r\n";
    return bytes;
}

// Has to give the same bytes on each call with the same count, because exportFromMemory and others
// compare a read strip with a second call. Another count gives another picture, which is how a
// test tells its own strip from the imported one.
QByteArray stripBytes(int buttons = 2)
{
    QList<QImage> images;
    // Seeds start at 1 and differ per button, so the cells are not all built from the same pattern
    // number.
    for (int i = 0; i < buttons; ++i)
        images.append(testsupport::patterned(i + 1));
    return EncodeBmp24(ComposeStrip(images));
}

// One member of an archive made here, as any zip program could make it.
struct Entry
{
    QByteArray name;
    // Not copied by zipOf: the archive points into this array until it is closed, so the entry has
    // to live that long.
    QByteArray data;
    // Used by zipOf alone; zipWithDataDescriptors writes its members stored whatever stands here.
    zip_int32_t method = ZIP_CM_DEFLATE;
    // Type and permission bits, both needed: the type bits are what make a member a link or a
    // device. Ignored for a folder entry and when dosAttributes is set.
    quint32 unixMode = S_IFREG | 0644;
    // Takes precedence: a folder entry is added by its name, and its data, method and attributes
    // are not used.
    bool folder = false;
    bool encrypted = false;
    // Zero stands for "not set", so an entry marked as made on Windows with no attributes at all
    // cannot be expressed.
    quint32 dosAttributes = 0; // when set, the entry is marked as made on Windows, with these
};

// Builds the archive in memory with libzip. Adding members merely records them; zip_close reads,
// packs and writes them into the buffer, which is then copied out. A failure to build ends the
// program through qFatal, since a test run on a half-made archive would prove nothing.
QByteArray zipOf(const QList<Entry> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // Starts as an empty source; ZIP_TRUNCATE then makes libzip begin a new archive instead of
    // looking for one in it.
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive)
        qFatal("zip_open_from_source: %s", zip_error_strerror(&error));
    // The archive owns one reference to the buffer and drops it on closing. This second reference
    // keeps the finished bytes readable afterwards; zip_source_free at the end gives it back.
    zip_source_keep(buffer);
    for (const Entry &entry : entries) {
        zip_int64_t index;
        if (entry.folder) {
            index = zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 means libzip neither owns nor frees the memory. The source is
            // read when the archive is closed, so the entries must stay unchanged until then.
            zip_source_t *data = zip_source_buffer(archive, entry.data.constData(), entry.data.size(), 0);
            index = zip_file_add(archive, entry.name.constData(), data, ZIP_FL_ENC_UTF_8);
            zip_set_file_compression(archive, index, entry.method, 0);
            // Where the attributes sit depends on the system named with them: DOS attributes are
            // the low bits, while a Unix mode is the high 16 bits. A symbolic link with mode
            // S_IFLNK | 0777, 0xA1FF, thus becomes 0xA1FF0000.
            if (entry.dosAttributes)
                zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_DOS, entry.dosAttributes);
            else
                zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, entry.unixMode << 16);
        }
        if (index < 0)
            qFatal("zip_file_add: %s", zip_strerror(archive));
        // The password does not matter: the case that uses this expects the member to be refused
        // for being encrypted, not for a wrong password.
        if (entry.encrypted)
            zip_file_set_encryption(archive, index, ZIP_EM_AES_256, "secret");
    }
    // Before this call the buffer holds no archive. On success it also releases the archive
    // handle, so that may not be used below.
    if (zip_close(archive) != 0)
        qFatal("zip_close: %s", zip_strerror(archive));
    zip_stat_t stat;
    zip_source_stat(buffer, &stat);
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    zip_source_open(buffer);
    zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

// The usual zip CRC-32, worked out bit by bit without a table. It starts from all ones and inverts
// the result, so empty input gives 0 and "123456789" gives 0xCBF43926.
quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        // 0u - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied just when a 1 is shifted out, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A zip archive of stored members as a streaming writer makes it (Info-ZIP
// "zip -fd"): each local header holds no CRC and no sizes (flag bit 3), a
// data descriptor after the data gives them, the central directory too.
// With badCrc the descriptor and the directory state a CRC the data does
// not have.
QByteArray zipWithDataDescriptors(const QList<Entry> &entries, bool badCrc = false)
{
    // Values wider than 16 bits are cut to their low half, which le32 relies on. The signature
    // 0x04034b50 comes out low byte first as 50 4b 03 04, the "PK" start of a local header.
    const auto le16 = [](QByteArray &b, quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto le32 = [&](QByteArray &b, quint32 v) {
        le16(b, v & 0xFFFF);
        le16(b, v >> 16);
    };
    // The two parts grow side by side, because each directory record repeats the CRC and sizes of
    // its member and needs the position its local header got.
    QByteArray out, directory;
    for (const Entry &e : entries) {
        // Flipping one bit guarantees a CRC that differs from the right one. Descriptor and
        // directory get the same wrong value, so they agree with each other and the mismatch shows
        // only against the data.
        const quint32 crc = crc32Of(e.data) ^ (badCrc ? 1u : 0u);
        // Taken before the header is written, as the directory has to point at the header's first
        // byte, not at the data.
        const quint32 offset = quint32(out.size());
        le32(out, 0x04034b50);
        le16(out, 20);
        le16(out, 0x0008); // sizes and CRC in the data descriptor
        le16(out, 0);      // stored
        le32(out, 0);      // time, date
        // This CRC and both sizes stay zero; flag bit 3 tells a reader to look for them elsewhere.
        le32(out, 0);      // CRC
        le32(out, 0);      // sizes
        le32(out, 0);
        // The name's length, then the length of the extra field. The name follows right after
        // these two, with the data directly behind it.
        le16(out, quint32(e.name.size()));
        le16(out, 0);
        out += e.name + e.data;
        // The descriptor: its signature, the CRC, then packed and unpacked size. The two sizes are
        // equal because the member is stored.
        le32(out, 0x08074b50);
        le32(out, crc);
        le32(out, quint32(e.data.size()));
        le32(out, quint32(e.data.size()));
        le32(directory, 0x02014b50);
        // The high byte 3 names Unix as the maker, which gives the high half of the external
        // attributes below its meaning as a file mode.
        le16(directory, (3 << 8) | 20); // made on Unix
        le16(directory, 20);
        le16(directory, 0x0008);
        le16(directory, 0);
        le32(directory, 0);
        le32(directory, crc);
        le32(directory, quint32(e.data.size()));
        le32(directory, quint32(e.data.size()));
        // Five 16-bit fields in the order the format fixes: name length, extra length, comment
        // length, disk number and internal attributes. Leaving one out would shift the attributes
        // and the offset after them.
        le16(directory, quint32(e.name.size()));
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le32(directory, (S_IFREG | 0644u) << 16);
        le32(directory, offset);
        directory += e.name;
    }
    // Where the directory will begin, to be stated in the end record; it must be read before the
    // directory is appended.
    const quint32 start = quint32(out.size());
    out += directory;
    // The end record a reader looks for first. The 32-bit zero after the signature covers two
    // 16-bit disk numbers; then come the member count twice, the directory's size and start, and
    // an empty comment.
    le32(out, 0x06054b50);
    le32(out, 0);
    le16(out, quint32(entries.size()));
    le16(out, quint32(entries.size()));
    le32(out, quint32(directory.size()));
    le32(out, start);
    le16(out, 0);
    return out;
}

// A body replaces everything after the section line, the format line included, so a caller who
// changes just the name must repeat "format=1". Leaving it out is itself a test case.
QByteArray manifest(const QByteArray &body = "format=1\r\nname=\"tools.def\"\r\n")
{
    return "[KORTB]\r\n" + body;
}

// The order matters to callers: tests use index 0 for the manifest, 1 for the definition and 2 for
// the strip, both to alter them and to compare the result.
QList<Entry> goodEntries()
{
    return {{"manifest.ini", manifest()}, {"toolbar.def", definitionBytes("Tools")}, {"toolbar.bmp", stripBytes()}};
}

// Sets a little-endian field of a member's local header and of its central
// directory entry: offsets from each header's start.
void patchEntry(QByteArray &zip, const QByteArray &name, int localOffset, int centralOffset, int width, quint32 value)
{
    // Overwrites bytes in place and never inserts, so the offsets recorded in the archive stay
    // right.
    const auto put = [&](qsizetype at) {
        for (int i = 0; i < width; ++i)
            zip[at + i] = char((value >> (8 * i)) & 0xff);
    };
    // Walks over each "PK" in the archive, stepping one byte past a hit so that the search goes
    // on. The four-byte signature and the name together then decide which kind of header it is, if
    // any.
    for (qsizetype at = 0; (at = zip.indexOf("PK", at)) >= 0; ++at) {
        // The name follows the fixed part of a header, which is 30 bytes long in a local header
        // and 46 in a directory entry.
        if (zip.mid(at, 4) == QByteArray("PK\x03\x04", 4) && zip.mid(at + 30, name.size()) == name)
            put(at + localOffset);
        else if (zip.mid(at, 4) == QByteArray("PK\x01\x02", 4) && zip.mid(at + 46, name.size()) == name)
            put(at + centralOffset);
    }
}

} // namespace

// Qt Test runs each "_data" function first and then calls the function of the same name once per
// row. The tests work in temporary folders of their own and mostly compare a snapshot of the
// folder before with one after, so that an unexpected file shows up as well as a changed one.
class TestToolbarArchive : public QObject
{
    Q_OBJECT

private slots:
    // Exported and imported into an empty folder, both files come back byte
    // for byte under the exported name, with the description kept.
    void roundTrip_data()
    {
        // Column names and types must match the QFETCH lines of the test. A bare string literal is
        // streamed in as a QString, so values for a QByteArray column have to be wrapped
        // explicitly.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QByteArray>("strip");
        QTest::addColumn<QString>("description");
        QTest::newRow("Windows-1252 texts") << "tools.def" << definitionBytes("Caf\xE9 tools") << stripBytes()
                                            << QStringLiteral("Café tools");
        // The euro sign exists in Windows-1252 but not in Latin-1, so this row would fail if the
        // text were decoded as Latin-1.
        QTest::newRow("the Windows fixture") << "windows_toolbar.def"
                                             << readBytes(testsupport::fixture("windows_toolbar.def"))
                                             << stripBytes(3) << QStringLiteral("Café € tools");
        // The outer double quotes are taken off and the blanks inside them are kept: DESC=" 'odd'
        // " reads as the text between the double quotes. The capitals of .DEF must survive the
        // trip too.
        QTest::newRow("description with blanks and quotes at its ends")
            << "Quoted.DEF" << definitionBytes("\" 'odd' \"") << stripBytes() << QStringLiteral(" 'odd' ");
        QTest::newRow("no description") << "bare.def" << definitionBytes("") << stripBytes(1) << QString();
        // 1000 blank buttons deflate far beyond what a reader takes: the
        // strip is stored as it is instead.
        QTest::newRow("large blank strip") << "blank.def" << definitionBytes("Blank", 1000)
                                           << EncodeBmp24(ComposeStrip(QList<QImage>(1000))) << "Blank";
        // The bitmap is a 7 x 5 picture, no strip for the two buttons defined, and is compressed.
        // It must come back as the same bytes, so neither side may encode it again or demand a
        // matching width.
        QTest::newRow("strip in another BMP form")
            << "rle.def" << definitionBytes("RLE") << readBytes(testsupport::fixture("bmp/bmp8rle.bmp")) << "RLE";
    }
    void roundTrip()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, definition);
        QFETCH(QByteArray, strip);
        QFETCH(QString, description);
        // Stops a row whose strip came out empty, so that it is not mistaken for a fault of the
        // export.
        QVERIFY(!strip.isEmpty());
        QTemporaryDir dir;
        // Nothing here creates the source folder, so writeBytes has to.
        const QString source = dir.filePath(QStringLiteral("source/") + fileName);
        QVERIFY(writeBytes(source, definition));
        // The export is given the definition's path alone and finds the strip beside it, so the
        // strip must be put where StripPathOfDefinition says.
        QVERIFY(writeBytes(StripPathOfDefinition(source), strip));
        const QString archive = dir.filePath(QStringLiteral("out.kortb"));
        QString error;
        QVERIFY2(ExportToolbarFile(source, archive, &error), qPrintable(error));

        const QString target = dir.filePath(QStringLiteral("target"));
        // The import does not create its target folder; missingFolder below holds it to that.
        QVERIFY(QDir().mkpath(target));
        const ToolbarImport imported = ImportToolbarArchive(archive, target);
        QVERIFY2(imported.imported, qPrintable(imported.error));
        QCOMPARE(imported.definitionPath, target + u'/' + fileName);
        QCOMPARE(imported.description, description);
        QCOMPARE(readBytes(imported.definitionPath), definition);
        QCOMPARE(readBytes(StripPathOfDefinition(imported.definitionPath)), strip);
        // The pair and nothing more: an import that succeeded leaves no work file among those
        // listed.
        QCOMPARE(folderState(target).size(), 2);
    }

    // The window exports an edited toolbar from memory: the archive holds
    // the three members, and reading it gives the bytes back.
    void exportFromMemory()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("edited.kortb"));
        // The definition's name travels in the manifest, since the member itself is called
        // toolbar.def in each archive. That is how "edited.def" can come back below.
        const QByteArray definition = definitionBytes("Edited");
        QString error;
        QVERIFY2(ExportToolbarArchive(archive, QStringLiteral("edited.def"), definition, stripBytes(), &error),
                 qPrintable(error));
        const auto contents = ReadToolbarArchive(readBytes(archive), &error);
        QVERIFY2(contents, qPrintable(error));
        QCOMPARE(contents->definition, definition);
        QCOMPARE(contents->strip, stripBytes());
        QCOMPARE(contents->fileName, QStringLiteral("edited.def"));
        QCOMPARE(contents->description, QStringLiteral("Edited"));

        // Any zip reader sees exactly the three members, as plain files.
        zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
        QVERIFY(zip);
        // The names are copied into QStrings here because the pointers libzip returns belong to
        // the open archive and end with it.
        QStringList names;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
            names << QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
        // Closes the archive without writing anything back.
        zip_discard(zip);
        QCOMPARE(names, QStringList({"manifest.ini", "toolbar.def", "toolbar.bmp"}));
    }

    // An export that could not be imported back is refused, and an archive
    // already at the target stays as it was.
    void exportRefusals_data()
    {
        QTest::addColumn<QByteArray>("definition"); // empty: no file
        QTest::addColumn<QByteArray>("strip");      // empty: no file
        QTest::addColumn<QString>("reason");
        QTest::newRow("no definition") << QByteArray() << stripBytes() << "does not exist";
        QTest::newRow("no strip") << definitionBytes("T") << QByteArray() << "strip";
        QTest::newRow("not a toolbar") << QByteArray("[OTHER]\r\nNUM=1\r\n") << stripBytes() << "not a toolbar";
        // The bytes begin with the right two letters, so the refusal has to come from looking
        // further than the signature.
        QTest::newRow("strip not a bitmap") << definitionBytes("T") << QByteArray("BM not really") << "not a bitmap";
    }
    void exportRefusals()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QByteArray, strip);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("t.def"));
        // An empty column means the file is not written at all, which is different from an empty
        // file.
        if (!definition.isEmpty())
            QVERIFY(writeBytes(source, definition));
        if (!strip.isEmpty())
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.bmp")), strip));
        const QString archive = dir.filePath(QStringLiteral("t.kortb"));
        // Something recognisable at the target, so that the last comparison fails if a refused
        // export truncated or replaced it.
        QVERIFY(writeBytes(archive, "older archive"));
        QString error;
        QVERIFY(!ExportToolbarFile(source, archive, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(readBytes(archive), QByteArray("older archive"));
    }

    // An archive never takes the place of a toolbar's file, by its own name
    // or through links (which the replacement would follow), even when the
    // file it leads to is not there yet; whatever was there stays.
    void exportNeverOverAToolbarFile_data()
    {
        QTest::addColumn<QString>("archive");   // the path written to, in the folder
        QTest::addColumn<QStringList>("links"); // "name->target" made first, in order
        QTest::newRow("a definition's name") << "t.def" << QStringList{};
        // Where letter case matters, no file T.BMP exists beside t.bmp, so this must be refused
        // for the kind of name it is and not because a file would be overwritten.
        QTest::newRow("a strip's name in capitals") << "T.BMP" << QStringList{};
        QTest::newRow("a link to the definition") << "x.kortb" << QStringList{"x.kortb->t.def"};
        // Three steps lead from the path given to the strip: x.kortb to y.kortb, on to old.bmd, on
        // to t.bmp. Looking at the first link's target alone would find a harmless .kortb name.
        QTest::newRow("links on to a removed strip")
            << "x.kortb" << QStringList{"old.bmd->t.bmp", "y.kortb->old.bmd", "x.kortb->y.kortb"};
        QTest::newRow("a link to a removed definition not there")
            << "x.kortb" << QStringList{"x.kortb->gone.DEL"};
    }
    void exportNeverOverAToolbarFile()
    {
        QFETCH(QString, archive);
        QFETCH(QStringList, links);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.def")), definitionBytes("T")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.bmp")), stripBytes()));
        for (const QString &link : links) {
            // The target stays relative, as written, so it is resolved from the folder that holds
            // the link.
            const QStringList ends = link.split(QStringLiteral("->"));
            QVERIFY(QFile::link(ends[1], dir.filePath(ends[0])));
        }
        const Folder before = folderState(dir.path());
        QString error;
        // Name, definition and strip are all valid here, which leaves the target path as the one
        // reason to refuse.
        QVERIFY(!ExportToolbarArchive(dir.filePath(archive), QStringLiteral("t.def"), definitionBytes("T"),
                                      stripBytes(), &error));
        QVERIFY2(error.contains(QStringLiteral("a toolbar's file")), qPrintable(error));
        QCOMPARE(folderState(dir.path()), before);
        // Writing through the dangling link would have created this file.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone.DEL"))));
    }

    // The archive's name is kept when none of its files (nor a removed copy
    // of them) exists in any letter case; otherwise (or when it is no usable
    // name) the toolbar gets the name Create would give. Nothing already
    // there changes.
    void freeName_data()
    {
        // In these rows the numbered name starts at the count of .def files present and goes up
        // until neither of its files nor a removed copy is there. With tools.def, toolbar0.def and
        // toolbar1.def it starts at 3; with tools.def and toolbar1.bmp it starts at 1, finds the
        // strip and takes 2. Strips and removed files do not add to the count.
        QTest::addColumn<QStringList>("present"); // files already in the folder
        QTest::addColumn<QByteArray>("name");     // the manifest's name
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{"other.def", "other.bmp"} << QByteArray("tools.def") << "tools.def";
        QTest::newRow("taken") << QStringList{"tools.def", "tools.bmp"} << QByteArray("tools.def") << "toolbar1.def";
        QTest::newRow("taken in another letter case")
            << QStringList{"TOOLS.DEF", "TOOLS.BMP"} << QByteArray("tools.def") << "toolbar1.def";
        // A strip without a definition still blocks the name, as importing would have to replace
        // it. It is no definition, so counting starts at 0.
        QTest::newRow("a stray strip of that name") << QStringList{"tools.bmp"} << QByteArray("tools.def")
                                                    << "toolbar0.def";
        QTest::newRow("numbered names taken")
            << QStringList{"tools.def", "toolbar0.def", "toolbar1.def"} << QByteArray("tools.def") << "toolbar3.def";
        QTest::newRow("the numbered name's strip taken")
            << QStringList{"tools.def", "toolbar1.bmp"} << QByteArray("tools.def") << "toolbar2.def";
        QTest::newRow("the archive's own numbered name taken")
            << QStringList{"toolbar0.def"} << QByteArray("toolbar0.def") << "toolbar1.def";
        // An unusable name is dropped as a whole: the result is a numbered name, not "up.def" with
        // the folder cut off.
        QTest::newRow("name with a folder") << QStringList{} << QByteArray("../up.def") << "toolbar0.def";
        QTest::newRow("absolute name") << QStringList{} << QByteArray("/tmp/abs.def") << "toolbar0.def";
        QTest::newRow("hidden name") << QStringList{} << QByteArray(".hidden.def") << "toolbar0.def";
        QTest::newRow("not a .def name") << QStringList{} << QByteArray("tools.bmp") << "toolbar0.def";
        QTest::newRow("Windows device name") << QStringList{} << QByteArray("nul.def") << "toolbar0.def";
        QTest::newRow("character Windows refuses") << QStringList{} << QByteArray("a?b.def") << "toolbar0.def";
        QTest::newRow("no name") << QStringList{} << QByteArray() << "toolbar0.def";
        // The name has 244 characters and would fit the common limit of 255 bytes by itself. A
        // save's marker adds a leading dot and ".palix-commit", 14 more, which makes 258.
        QTest::newRow("too long for the save's work files")
            << QStringList{} << QByteArray(240, 'x') + ".def" << "toolbar0.def";
        QTest::newRow("non-ASCII name") << QStringList{} << QByteArray("\xC3\xA9t\xC3\xA9.def") << "été.def";
        // C2 81 is valid UTF-8 for U+0081, so the name decodes well and fails just at the
        // Windows-1252 step.
        QTest::newRow("a byte Windows-1252 leaves undefined")
            << QStringList{} << QByteArray("a\xC2\x81.def") << "toolbar0.def";
        QTest::newRow("a name Windows-1252 cannot hold")
            << QStringList{} << QByteArray("\xCE\xA9mega.def") << "toolbar0.def";
        QTest::newRow("a removed toolbar of that name")
            << QStringList{"TOOLS.DEL", "TOOLS.BMD"} << QByteArray("tools.def") << "toolbar0.def";
        QTest::newRow("a removed strip of that name") << QStringList{"tools.bmd"} << QByteArray("tools.def")
                                                      << "toolbar0.def";
        QTest::newRow("the numbered name removed")
            << QStringList{"tools.def", "toolbar1.del"} << QByteArray("tools.def") << "toolbar2.def";
    }
    void freeName()
    {
        QFETCH(QStringList, present);
        QFETCH(QByteArray, name);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // Each file holds its own name as content, so a file that was replaced or swapped with
        // another shows in the comparison.
        for (const QString &file : present)
            QVERIFY(writeBytes(dir.filePath(file), "present " + file.toUtf8()));
        const Folder before = folderState(dir.path());
        QList<Entry> entries = goodEntries();
        // The byte order mark declares the manifest as UTF-8, the encoding the names in the rows
        // are written in: C3 A9 is é. It also checks that the mark does not hide the section line
        // behind it.
        entries[0].data = "\xEF\xBB\xBF" + manifest("format=1\r\nname=" + name + "\r\n");
        const ToolbarImport imported = ImportToolbarArchiveBytes(zipOf(entries), dir.path());
        QVERIFY2(imported.imported, qPrintable(imported.error));
        QCOMPARE(imported.definitionPath, dir.path() + u'/' + expected);

        // The two new files are taken out of the snapshot as they are checked; what remains must
        // equal the folder as it was, which covers every file listed before.
        Folder after = folderState(dir.path());
        QCOMPARE(after.take(expected), entries[1].data);
        QCOMPARE(after.take(StripPathOfDefinition(expected)), entries[2].data);
        QCOMPARE(after, before);
    }

    // A save cut off once its new files were complete (its marker in the
    // folder) keeps its name and its files: the import finishes that save
    // first and goes to the next free name. Also when another save keeps
    // the folder locked as the import starts, longer than a read's recovery
    // waits for it; and a lock that is never let go ends the import after
    // its wait, with nothing written.
    void cutOffSaveKeepsItsName_data()
    {
        QTest::addColumn<QByteArray>("name"); // the manifest's name
        QTest::addColumn<int>("lockedForMs");  // -1: for longer than the import waits
        QTest::newRow("the archive's name") << QByteArray("toolbar0.def") << 0;
        QTest::newRow("the name Create gives") << QByteArray() << 0;
        QTest::newRow("the archive's name, folder locked at first") << QByteArray("toolbar0.def") << 800;
        QTest::newRow("the name Create gives, folder locked at first") << QByteArray() << 800;
        QTest::newRow("folder locked throughout") << QByteArray() << -1;
    }
    // Sets up by hand the state a save leaves when it stops after its marker: two complete work
    // files and the marker, but neither final name. An import that looked only at final names
    // would find toolbar0 free and take it.
    void cutOffSaveKeepsItsName()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, lockedForMs);
        QTemporaryDir dir;
        const QByteArray theirDefinition = definitionBytes("Cut off", 1);
        const QByteArray theirStrip = stripBytes(1);
        // A work file carries the final name with a dot before it and ".palix-new" after it, in
        // the same folder.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".toolbar0.bmp.palix-new")), theirStrip));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".toolbar0.def.palix-new")), theirDefinition));
        // One marker line per file: the final name, a tab, the MD5 of the complete content in hex,
        // and a line feed. The sums are made from the same bytes as the work files, so the two
        // match.
        const auto line = [](const QByteArray &file, const QByteArray &bytes) {
            return file + '\t' + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex() + '\n';
        };
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".toolbar0.bmp.palix-commit")),
                           line("toolbar0.bmp", theirStrip) + line("toolbar0.def", theirDefinition)));
        // Includes the unfinished save, since an import that times out must leave that as it found
        // it too.
        const Folder before = folderState(dir.path());

        // Another save's lock: a descriptor of its own, let go from another
        // thread.
        const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        std::thread release;
        if (lockedForMs != 0) {
            // flock belongs to the open descriptor, not to the process, so this lock stands in the
            // way of the import although both run in one program. LOCK_NB makes the test fail at
            // once, rather than hang, if the lock cannot be had.
            QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
            // With -1 no thread is started, and the lock lasts until the descriptor is closed
            // after the import. From here to the join no QVERIFY may be added: its early return
            // would destroy a running std::thread, which ends the program.
            if (lockedForMs > 0)
                release = std::thread([fd, lockedForMs] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(lockedForMs));
                    ::flock(fd, LOCK_UN);
                });
        }
        QList<Entry> entries = goodEntries();
        entries[0].data = "\xEF\xBB\xBF" + manifest("format=1\r\nname=" + name + "\r\n");
        // Starts from the ordinary wait, which must outlast the 800 ms of the locked rows. The row
        // that never gets the lock shortens it to 300 ms so as not to sit through the whole of it.
        LockWait wait = UserLockWait();
        if (lockedForMs < 0)
            wait.giveUpAfterMs = 300;
        const ToolbarImport imported = ImportToolbarArchiveBytes(zipOf(entries), dir.path(), wait);
        // Joined before the descriptor is closed, so the thread cannot unlock a number that is
        // already closed or in use for something else.
        if (release.joinable())
            release.join();
        ::close(fd);

        Folder after = folderState(dir.path());
        if (lockedForMs < 0) {
            QVERIFY(!imported.imported);
            QVERIFY(imported.lockTimedOut);
            // The message has to name the folder that stayed locked.
            QVERIFY2(imported.error.contains(dir.path()), qPrintable(imported.error));
            QCOMPARE(after, before);
            return;
        }
        QVERIFY2(imported.imported, qPrintable(imported.error));
        // Both kinds of row end here: toolbar0 now belongs to the finished save, and one
        // definition in the folder makes 1 the first number tried.
        QCOMPARE(imported.definitionPath, dir.filePath(QStringLiteral("toolbar1.def")));
        QCOMPARE(after.take(QStringLiteral("toolbar0.def")), theirDefinition);
        QCOMPARE(after.take(QStringLiteral("toolbar0.bmp")), theirStrip);
        QCOMPARE(after.take(QStringLiteral("toolbar1.def")), entries[1].data);
        QCOMPARE(after.take(QStringLiteral("toolbar1.bmp")), entries[2].data);
        // With the two pairs taken out nothing listed may remain, so the finished save has to have
        // cleared away its work files.
        QCOMPARE(after, Folder());
    }

    // Another program (which takes no lock) puts a file under the chosen
    // name after the import looked, as its files take their places: that
    // file stays, and the import goes to the next free name.
    void nameTakenByAnotherProgramMeanwhile_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::newRow("a definition") << "toolbar0.def";
        QTest::newRow("a strip") << "toolbar0.bmp";
    }
    // The hook plays the other program: it runs inside the import, between the look at the name
    // and the files taking their places, a gap that could not be hit reliably from outside.
    void nameTakenByAnotherProgramMeanwhile()
    {
        QFETCH(QString, theirs);
        QTemporaryDir dir;
        int looks = 0;
        // The counter lets the file appear on the first look only; otherwise the second attempt
        // would meet a new file again. A QVERIFY that fails in here leaves just the lambda, not
        // the test.
        SetReplaceHookForTests([&](ReplaceStage stage, const QString &) {
            if (stage == ReplaceStage::AfterLook && looks++ == 0)
                QVERIFY(writeBytes(dir.filePath(theirs), "theirs"));
        });
        QList<Entry> entries = goodEntries();
        entries[0].data = "\xEF\xBB\xBF" + manifest("format=1\r\nname=toolbar0.def\r\n");
        const ToolbarImport imported = ImportToolbarArchiveBytes(zipOf(entries), dir.path());
        // The hook refers to local variables, so it is removed before the first check that could
        // return from the function.
        SetReplaceHookForTests({});
        QVERIFY2(imported.imported, qPrintable(imported.error));
        // One look for toolbar0, which was then taken, and one for toolbar1: a single retry.
        QCOMPARE(looks, 2);
        QCOMPARE(imported.definitionPath, dir.filePath(QStringLiteral("toolbar1.def")));
        Folder after = folderState(dir.path());
        QCOMPARE(after.take(theirs), QByteArray("theirs"));
        QCOMPARE(after.take(QStringLiteral("toolbar1.def")), entries[1].data);
        QCOMPARE(after.take(QStringLiteral("toolbar1.bmp")), entries[2].data);
        QCOMPARE(after, Folder());
    }

    // A link where the archive's name would go takes the name too, even
    // when it leads nowhere (and so is not listed): nothing is written
    // through it.
    void linkTakesTheName()
    {
        QTemporaryDir dir;
        // Never created, so the link made next leads nowhere. Since it is not listed, it does not
        // count as a definition either, and the numbered name expected is toolbar0.
        const QString outside = dir.filePath(QStringLiteral("outside.def"));
        QVERIFY(QFile::link(outside, dir.filePath(QStringLiteral("tools.def"))));
        const ToolbarImport imported = ImportToolbarArchiveBytes(zipOf(goodEntries()), dir.path());
        QVERIFY2(imported.imported, qPrintable(imported.error));
        QCOMPARE(QFileInfo(imported.definitionPath).fileName(), QStringLiteral("toolbar0.def"));
        QVERIFY(!QFileInfo::exists(outside));
    }

    // Sound archives as standard tools write them are taken: a toolbar of
    // blank pictures packed far beyond a hundred to one, and members
    // streamed with data descriptors.
    void takenAsStandardToolsWriteThem_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QByteArray>("strip");
        // Fifty null images make the blank cells. At about 62,000 bytes, the factor of 60 checked
        // below allows the whole archive, definition included, some 1,030 bytes.
        const QByteArray blank = EncodeBmp24(ComposeStrip(QList<QImage>(50)));
        const QByteArray packed = zipOf({{"manifest.ini", manifest()}, {"toolbar.def", definitionBytes("Tools", 50)},
                                         {"toolbar.bmp", blank}});
        // 62 KB of strip in well under 1 KB of archive.
        QVERIFY(packed.size() * 60 < blank.size());
        QTest::newRow("packed more than 100 to 1") << packed << blank;
        QTest::newRow("data descriptors") << zipWithDataDescriptors(goodEntries()) << stripBytes();
        // These two fixtures belong together: the strip inside the archive must be the same bytes
        // as clean.bmp, so changing one means making the other again.
        QTest::newRow("made by Info-ZIP zip -fd")
            << readBytes(testsupport::fixture(QStringLiteral("archives/data-descriptors.kortb")))
            << readBytes(testsupport::fixture(QStringLiteral("doctor/toolbars/clean.bmp")));
    }
    void takenAsStandardToolsWriteThem()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QByteArray, strip);
        QString error;
        const auto contents = ReadToolbarArchive(archive, &error);
        QVERIFY2(contents, qPrintable(error));
        QCOMPARE(contents->strip, strip);
        // The archives built here name tools.def; the one from the fixture names clean.def.
        QVERIFY(contents->fileName == u"tools.def" || contents->fileName == u"clean.def");
    }

    // Hostile or broken archives: refused with a reason, and the folder
    // (which holds a toolbar of the archive's name) is left exactly as it was.
    void hostile_data()
    {
        QTest::addColumn<QByteArray>("archive");
        // A part of the message the import must give. It proves that an archive was refused for
        // the intended fault and not for some other, so rewording a message means changing its row
        // here.
        QTest::addColumn<QString>("reason");
        const QByteArray def = definitionBytes("Tools");
        const QByteArray bmp = stripBytes();
        const QByteArray man = manifest();

        QTest::newRow("empty file") << QByteArray() << "empty";
        QTest::newRow("not a zip") << QByteArray("[TOOLBAR]\r\nNUM=0\r\n") << "not a zip archive";
        // A zip is read from the directory at its end, which the first 200 bytes do not include.
        QTest::newRow("cut short") << zipOf(goodEntries()).left(200) << "not a zip archive";
        QTest::newRow("dot-dot") << zipOf({{"manifest.ini", man}, {"../toolbar.def", def}, {"toolbar.bmp", bmp}})
                                 << "leads out of its folder";
        QTest::newRow("dot-dot inside")
            << zipOf({{"manifest.ini", man}, {"a/../../toolbar.def", def}, {"toolbar.bmp", bmp}})
            << "leads out of its folder";
        // On Linux a backslash is an ordinary character in a name, but on Windows it separates
        // folders, so the import has to treat it as a separator.
        QTest::newRow("dot-dot with backslashes")
            << zipOf({{"manifest.ini", man}, {"..\\toolbar.def", def}, {"toolbar.bmp", bmp}})
            << "leads out of its folder";
        QTest::newRow("absolute") << zipOf({{"manifest.ini", man}, {"/etc/toolbar.def", def}, {"toolbar.bmp", bmp}})
                                  << "absolute path";
        // No slash follows the colon, yet the name still points to a drive, so looking for a
        // leading slash is not enough.
        QTest::newRow("drive letter") << zipOf({{"manifest.ini", man}, {"C:toolbar.def", def}, {"toolbar.bmp", bmp}})
                                      << "absolute path";
        // In a zip a symbolic link is a member whose data is the link's target and whose mode says
        // S_IFLNK.
        QTest::newRow("symbolic link")
            << zipOf({{"manifest.ini", man}, {"toolbar.def", def}, {"toolbar.bmp", "/etc/passwd", ZIP_CM_STORE, S_IFLNK | 0777}})
            << "symbolic link";
        // The attributes contain the reparse-point bit, 0x400, in the low half, where DOS
        // attributes are kept.
        QTest::newRow("Windows link (reparse point)")
            << zipOf({{"manifest.ini", man}, {"toolbar.def", def}, {"toolbar.bmp", bmp, ZIP_CM_DEFLATE, 0, false, false, 0x420}})
            << "symbolic link";
        QTest::newRow("folder")
            << zipOf({{"manifest.ini", man}, {"toolbar.def", def}, {"toolbar.bmp/", {}, 0, 0, true}}) << "is a folder";
        QTest::newRow("device") << zipOf({{"manifest.ini", man}, {"toolbar.def", def}, {"toolbar.bmp", bmp, ZIP_CM_DEFLATE, S_IFCHR | 0644}})
                                << "not a plain file";
        {
            // libzip does not add a second member under a name already present, so the name is
            // changed afterwards. Both names have the same length, which keeps all offsets right,
            // and the CRC covers the data and not the name.
            QByteArray doubled = zipOf({{"manifest.ini", man}, {"toolbar.def", def}, {"toolbar.deX", def}});
            doubled.replace("toolbar.deX", "toolbar.def");
            QTest::newRow("member twice") << doubled << "It holds toolbar.def twice";
        }
        QTest::newRow("no strip") << zipOf({{"manifest.ini", man}, {"toolbar.def", def}}) << "has no toolbar.bmp";
        QTest::newRow("no manifest") << zipOf({{"toolbar.def", def}, {"toolbar.bmp", bmp}}) << "has no manifest.ini";
        // The strip is missing here as well; the message must still be about the member that does
        // not belong.
        QTest::newRow("unexpected member")
            << zipOf({{"manifest.ini", man}, {"toolbar.def", def}, {"notes.txt", "hello"}}) << "does not belong";
        // A fourth member is named, whatever comes first.
        QTest::newRow("four members")
            << zipOf(goodEntries() << Entry{"notes.txt", "hello"}) << "The member \"notes.txt\" does not belong";
        QTest::newRow("a hostile fourth member")
            << zipOf(goodEntries() << Entry{"../../.bashrc", "evil"}) << "The member \"../../.bashrc\" leads out";
        // Made with the hand-written builder because zipOf hands names to libzip as UTF-8, which
        // these bytes are not. The message shows the two odd bytes as \xff and \x0a, so the line
        // feed cannot break it into two lines.
        QTest::newRow("a fourth member named in bytes that are not UTF-8")
            << zipWithDataDescriptors(goodEntries() << Entry{"bad\xff\n.txt", "x"}) << "The member \"bad\\xff\\x0a.txt\" does not belong";
        QTest::newRow("a fourth member among many")
            << zipOf(goodEntries() << Entry{"a", "x"} << Entry{"b", "x"} << Entry{"c", "x"}) << "The member \"a\"";
        // Over the limit of 16 x 1024 x 1024 = 16777216 by the length of the real strip. It is
        // stored, so its size in the archive is large too.
        QTest::newRow("member over 16 MB")
            << zipOf({{"manifest.ini", man}, {"toolbar.def", def},
                      {"toolbar.bmp", bmp + QByteArray(16 * 1024 * 1024, 'x'), ZIP_CM_STORE}})
            << "at most 16777216 bytes";
        // Definition and strip are filled up to exactly 16777216 bytes each, which the limit per
        // member allows. Only with the manifest's 37 bytes does the sum, 33554469, pass 32 MB.
        QTest::newRow("more than 32 MB together")
            << zipOf({{"manifest.ini", man},
                      {"toolbar.def", def + QByteArray(16 * 1024 * 1024 - def.size(), ';')},
                      {"toolbar.bmp", bmp + QByteArray(16 * 1024 * 1024 - bmp.size(), '\0')}})
            << "unpack to 33554";
        QTest::newRow("data descriptors with a wrong CRC")
            << zipWithDataDescriptors(goodEntries(), true) << "cannot be unpacked";
        {
            // The entry says 10 bytes; the data unpacks to many more.
            QByteArray lying = zipOf(goodEntries());
            // The unpacked size is at byte 22 of a local header and at byte 24 of a directory
            // entry. Both are set to 10, so the lie cannot be found by comparing the two and shows
            // only while unpacking.
            patchEntry(lying, "toolbar.def", 22, 24, 4, 10);
            QTest::newRow("more data than its size") << lying << "unpacks to more than 10 bytes";
        }
        {
            // Stored, so that the text "NUM=2" stands readable in the archive and can be changed
            // in place. The recorded CRC is still that of the old text.
            QByteArray damaged = zipOf({{"manifest.ini", man}, {"toolbar.def", def, ZIP_CM_STORE}, {"toolbar.bmp", bmp}});
            damaged.replace("NUM=2", "NUM=3");
            QTest::newRow("damaged data") << damaged << "toolbar.def cannot be unpacked";
        }
        QTest::newRow("encrypted")
            << zipOf({{"manifest.ini", man}, {"toolbar.def", def, ZIP_CM_DEFLATE, S_IFREG | 0644, false, true}, {"toolbar.bmp", bmp}})
            << "toolbar.def is encrypted";
        QTest::newRow("other packing method")
            << zipOf({{"manifest.ini", man}, {"toolbar.def", def, ZIP_CM_BZIP2}, {"toolbar.bmp", bmp}})
            << "packed with method 12";
        QTest::newRow("manifest without a format")
            << zipOf({{"manifest.ini", "[KORTB]\r\nname=tools.def\r\n"}, {"toolbar.def", def}, {"toolbar.bmp", bmp}})
            << "names no format";
        QTest::newRow("newer format")
            << zipOf({{"manifest.ini", manifest("format=2\r\n")}, {"toolbar.def", def}, {"toolbar.bmp", bmp}})
            << "format \"2\"";
        QTest::newRow("definition not a toolbar")
            << zipOf({{"manifest.ini", man}, {"toolbar.def", "[OTHER]\r\nNUM=1\r\n0=1,H=x,,\r\n"}, {"toolbar.bmp", bmp}})
            << "not a toolbar";
        QTest::newRow("binary definition")
            << zipOf({{"manifest.ini", man}, {"toolbar.def", bmp}, {"toolbar.bmp", bmp}}) << "not a toolbar";
        // The signature is right and the 60 bytes after it are all 0xFF, so the header's fields
        // make no sense.
        QTest::newRow("strip not a bitmap")
            << zipOf({{"manifest.ini", man}, {"toolbar.def", def}, {"toolbar.bmp", "BM" + QByteArray(60, '\xff')}})
            << "not a bitmap";
    }
    void hostile()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("toolbars"));
        // The toolbar already there has the archive's name but other content, so a refusal that
        // came too late would show as a changed file.
        QVERIFY(writeBytes(folder + QStringLiteral("/tools.def"), definitionBytes("Mine")));
        QVERIFY(writeBytes(folder + QStringLiteral("/tools.bmp"), stripBytes(1)));
        const Folder before = folderState(folder);
        const QString file = dir.filePath(QStringLiteral("in.kortb"));
        QVERIFY(writeBytes(file, archive));

        const ToolbarImport imported = ImportToolbarArchive(file, folder);
        QVERIFY(!imported.imported);
        QVERIFY2(imported.error.contains(reason), qPrintable(imported.error));
        // The reason has to stay on one line even when it quotes a member's name with a line feed
        // in it.
        QVERIFY2(!imported.error.contains(u'\n'), qPrintable(imported.error));
        QVERIFY(imported.definitionPath.isEmpty());
        QCOMPARE(folderState(folder), before);
        // Looks one level up, hidden files included: that is where a member named "../toolbar.def"
        // would have landed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"in.kortb", "toolbars"}));
    }

    // Files that are no archive to open are refused before any reading.
    void unreadableArchiveFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.kortb" << "does not exist";
        QTest::newRow("folder") << "." << "not a regular file";
        // Reading this device would never reach an end, so the kind of file has to be checked
        // before its content.
        QTest::newRow("device") << "/dev/zero" << "not a regular file";
    }
    void unreadableArchiveFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Relative paths are placed in the temporary folder, where "." means the folder itself; an
        // absolute path such as the device's stays as it is.
        const ToolbarImport imported = ImportToolbarArchive(QDir(dir.path()).absoluteFilePath(path), dir.path());
        QVERIFY(!imported.imported);
        QVERIFY2(imported.error.contains(reason), qPrintable(imported.error));
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // Into a folder that is not there, nothing is made.
    void missingFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("nowhere"));
        const ToolbarImport imported = ImportToolbarArchiveBytes(zipOf(goodEntries()), folder);
        QVERIFY(!imported.imported);
        QVERIFY2(imported.error.contains(QStringLiteral("does not exist")), qPrintable(imported.error));
        QVERIFY(!QFileInfo::exists(folder));
    }
};

// The test class is declared in this source file, so the code moc makes for it has to be included
// after the class.
QTEST_MAIN(TestToolbarArchive)
#include "tst_toolbar_archive.moc"
