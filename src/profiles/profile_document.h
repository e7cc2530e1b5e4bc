// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// One snapshot of a profile file, parsed once so that a caller that reads
// many keys of the same file in one go (a toolbar with many buttons) does not
// parse it again for every key. Lookups follow the same rules as
// ReadProfileString.
//
// The file's bytes are kept as read, and names and values are offsets into
// them; only what is asked for is decoded. Loading finds the sections in one
// pass over the lines; a section's keys go into a hash index the first time
// value() asks for one of them, or values() reads many in one pass without
// it. A file of millions of lines costs no allocation per line, and a lookup
// is a probe, not a scan. Lookups fill the index as they go: one document is
// for one thread at a time.
class ProfileDocument
{
public:
    // Files larger than this are not treated as profiles: they read as absent
    // and are never rewritten.
    static constexpr qint64 MaxFileSize = 32 * 1024 * 1024;

    static ProfileDocument load(const QString &file);
    static ProfileDocument fromBytes(const QByteArray &bytes);

    // The trimmed, unquoted value of a present key (which may be empty).
    std::optional<QString> value(const QString &section, const QString &key) const;

    // The values of many keys of one section, in the order asked: one pass
    // over the section's lines (stopping once every key is found) against a
    // table of the names asked for, so a section of millions of lines is not
    // indexed whole for a few thousand reads.
    std::vector<std::optional<QString>> values(const QString &section, const QStringList &keys) const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue,
                       int capacity, int *length = nullptr) const;
    // What readString gives for a value found by values().
    static QString stringOrDefault(const std::optional<QString> &value, const QString &defaultValue,
                                   int capacity, int *length = nullptr);
    qint32 readInt(const QString &section, const QString &key, qint32 defaultValue) const;

private:
    // A part of the file, in code units: a name, or a trimmed value (quotes
    // still on).
    struct Span
    {
        quint32 start = 0;
        quint32 size = 0;
    };

    // Indexes into a list the document owns, found by the hash of their name
    // (open addressing, linear probing). The caller compares names.
    class NameTable
    {
    public:
        // The slot holding the index whose name matches, or the empty slot
        // where it would go.
        template<typename Matches>
        size_t probe(quint32 hash, Matches matches) const;
        // The index in a slot, -1 for an empty one.
        qint32 at(size_t slot) const { return m_slots[slot].index; }
        // Puts an index into the empty slot that probe() gave.
        void fill(size_t slot, quint32 hash, qint32 index);

    private:
        void grow();

        struct Slot
        {
            quint32 hash = 0;
            qint32 index = -1;
        };
        std::vector<Slot> m_slots = std::vector<Slot>(16);
        size_t m_used = 0;
    };

    // The first section of a name: its body is every line up to the next
    // header. Its keys are indexed when it is first asked for, so a long
    // section that nobody reads costs one pass over its lines.
    struct Section
    {
        Span name;
        quint32 bodyStart = 0;
        quint32 bodyEnd = 0;
        bool indexed = false;
    };
    struct Key
    {
        Span name;
        Span value;
        qint32 section;
    };

    bool spanEquals(Span span, QStringView want) const;
    QString textOf(Span span) const;
    qint32 sectionOf(QStringView lowered) const;
    void indexKeys(qint32 section) const;

    QByteArray m_bytes; // the whole file; spans count its code units after the byte-order mark
    mutable std::vector<Section> m_sections;
    NameTable m_sectionTable;      // -> m_sections
    mutable std::vector<Key> m_keys; // the first of each key of the sections indexed so far
    mutable NameTable m_keyTable;  // (section, name) -> m_keys
};

// Writes several keys of one section in one atomic replacement of the file,
// with the same result as WriteProfileString called for each pair in turn.
// The file is read and searched once, whatever the number of keys.
// On failure, error (when given) receives the reason, for the user.
bool WriteProfileStrings(const QString &file, const QString &section,
                         const QList<std::pair<QString, QString>> &keyValues,
                         QString *error = nullptr);

// What WriteProfileStrings would write, without writing it: the file's new
// bytes in *bytes and its path as found on disk in *path. False, with the
// reason in *error, when the write would be refused.
bool ProfileBytesWithStrings(const QString &file, const QString &section,
                             const QList<std::pair<QString, QString>> &keyValues, QByteArray *bytes,
                             QString *path, QString *error = nullptr);

// What WriteProfileStrings would make of a file holding these bytes: the
// same rules, applied to bytes in memory rather than to a file on disk.
bool EditedProfileBytes(const QByteArray &bytes, const QString &section,
                        const QList<std::pair<QString, QString>> &keyValues, QByteArray *result,
                        QString *error = nullptr);

// Helpers shared by the reader and the writer.
namespace profile {
QString asciiLower(QStringView text);
QString fileNamePath(const QString &file);
// The text of a file's bytes: UTF-8 or UTF-16LE after that byte-order mark,
// Windows-1252 otherwise.
QString decodeFile(const QByteArray &bytes);
} // namespace profile
