// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/profile_file.h"
#include "profiles/profile_document.h"
#include "profiles/profile_lines.h"

#include "platform/ansi_codec.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/special_folder.h"
#include "platform/text_trim.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <optional>
#include <vector>

namespace profile {

QString asciiLower(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}


QString fileNamePath(const QString &file)
{
    if (file.isEmpty())
        return file;
    const QString path = file.contains(u'/') ? file : commonAppDataFolder() + file;
    return resolveCasePath(path);
}

// The encoding of a profile file, from its first bytes: UTF-8 or UTF-16LE
// when it starts with that byte-order mark, Windows-1252 otherwise.
enum class Encoding { Ansi, Utf8, Utf16 };

static const QByteArray kUtf8Mark("\xEF\xBB\xBF");
static const QByteArray kUtf16Mark("\xFF\xFE");

static Encoding encodingOf(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return Encoding::Utf8;
    if (bytes.startsWith(kUtf16Mark))
        return Encoding::Utf16;
    return Encoding::Ansi;
}

static const QByteArray &markOf(Encoding encoding)
{
    static const QByteArray none;
    return encoding == Encoding::Utf8 ? kUtf8Mark : encoding == Encoding::Utf16 ? kUtf16Mark : none;
}

// UTF-16LE bytes as text; an odd last byte is no character and is left out.
static QString fromUtf16Le(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(char16_t(uchar(bytes[2 * i]) | uchar(bytes[2 * i + 1]) << 8));
    return text;
}

static QByteArray toUtf16Le(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        bytes[2 * i] = char(text[i].unicode() & 0xFF);
        bytes[2 * i + 1] = char(text[i].unicode() >> 8);
    }
    return bytes;
}

// The text after the byte-order mark, in the file's encoding.
static QString decodeBody(Encoding encoding, QByteArrayView body)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QString::fromUtf8(body);
    case Encoding::Utf16:
        return fromUtf16Le(body);
    case Encoding::Ansi:
        break;
    }
    return decodeAnsi(body);
}

QString decodeFile(const QByteArray &bytes)
{
    const Encoding encoding = encodingOf(bytes);
    return decodeBody(encoding, QByteArrayView(bytes).sliced(markOf(encoding).size()));
}

// A name or value ends at a NUL character.
static QStringView cutAtNul(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.first(nul);
}

// Only spaces are trimmed from the names asked for.
static QString requestedName(const QString &name)
{
    return asciiLower(trimSpaces(name));
}

struct Line
{
    qsizetype start; // first character of the line
    qsizetype end;   // one past its last character, before the line end
    qsizetype next;  // first character after its line end (CR LF, LF or CR)
};

// The line starting at pos, in decoded text or in a file's code units.
template<typename Text>
static Line lineAt(const Text &text, qsizetype pos)
{
    const qsizetype size = text.size();
    qsizetype end = pos;
    while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
        ++end;
    qsizetype next = end;
    if (next < size)
        next += (text.at(next) == u'\r' && next + 1 < size && text.at(next + 1) == u'\n') ? 2 : 1;
    return {pos, end, next};
}

static bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// A file's text as its code units: bytes, or 16-bit units in a UTF-16 file.
// The writer works on these so that every line it does not replace is copied
// unit for unit, whatever it holds (bytes that are not valid UTF-8 too).
// Everything the writer looks for (line ends, blanks, "[", "=", ";") is ASCII,
// one unit in each encoding, and never part of a multi-byte UTF-8 sequence,
// valid or not, so lines and names split at the same places as in the text
// the reader decodes.
class FileUnits
{
public:
    FileUnits(Encoding encoding, QByteArrayView body)
        : m_encoding(encoding), m_body(body), m_unitSize(encoding == Encoding::Utf16 ? 2 : 1)
    {
    }

    qsizetype size() const { return m_body.size() / m_unitSize; }

    char16_t at(qsizetype i) const
    {
        if (m_unitSize == 1)
            return uchar(m_body[i]);
        return char16_t(uchar(m_body[2 * i]) | uchar(m_body[2 * i + 1]) << 8);
    }

    QByteArrayView raw(qsizetype from, qsizetype to) const
    {
        return m_body.sliced(from * m_unitSize, (to - from) * m_unitSize);
    }

    QString text(qsizetype from, qsizetype to) const { return decodeBody(m_encoding, raw(from, to)); }

    // Whether each unit of [from, to) is one character of the text, so that
    // it can be compared without decoding: always in UTF-16, and for ASCII
    // bytes in the other encodings.
    bool unitsAreCharacters(qsizetype from, qsizetype to) const
    {
        if (m_unitSize == 2)
            return true;
        for (qsizetype i = from; i < to; ++i) {
            if (uchar(m_body[i]) >= 0x80)
                return false;
        }
        return true;
    }

    // Whether the file can store the text: Windows-1252 has 256 characters;
    // UTF-8 and UTF-16 hold every character, but no half of a surrogate pair.
    bool canHold(QStringView text) const
    {
        return m_encoding == Encoding::Ansi ? isAnsiRepresentable(text) : !hasLoneSurrogate(text);
    }

    // Only for text that canHold() accepts.
    QByteArray encode(QStringView text) const
    {
        switch (m_encoding) {
        case Encoding::Utf8:
            return text.toUtf8();
        case Encoding::Utf16:
            return toUtf16Le(text);
        case Encoding::Ansi:
            break;
        }
        return encodeAnsi(text).value_or(QByteArray());
    }

private:
    Encoding m_encoding;
    QByteArrayView m_body;
    qsizetype m_unitSize;
};


// What the reader makes of one line, in the file's code units: a section
// header with its name, a key line with its name and value, or nothing (an
// empty line, a comment, a line without "=").
struct Entry
{
    enum Kind { Nothing, Header, Key } kind = Nothing;
    qsizetype nameStart = 0, nameEnd = 0;
    qsizetype valueStart = 0, valueEnd = 0; // trimmed, quotes still on
};

// Narrows [from, to) by the blanks at both ends.
static void trimRange(const FileUnits &u, qsizetype &from, qsizetype &to)
{
    while (from < to && isBlank(u.at(from)))
        ++from;
    while (to > from && isBlank(u.at(to - 1)))
        --to;
}

// Narrows [from, to) to the part before its first NUL, less blanks at both ends.
static void cutAtNulAndTrim(const FileUnits &u, qsizetype &from, qsizetype &to)
{
    for (qsizetype i = from; i < to; ++i) {
        if (u.at(i) == 0) {
            to = i;
            break;
        }
    }
    trimRange(u, from, to);
}

static Entry entryOf(const FileUnits &u, const Line &l)
{
    Entry x;
    qsizetype b = l.start, e = l.end;
    trimRange(u, b, e);
    if (b == e)
        return x;
    const char16_t first = u.at(b);
    if (first == u'[') {
        // The name runs to the first "]", or to the line end without one.
        qsizetype close = b + 1;
        while (close < e && u.at(close) != u']')
            ++close;
        x.kind = Entry::Header;
        x.nameStart = b + 1;
        x.nameEnd = close;
        cutAtNulAndTrim(u, x.nameStart, x.nameEnd);
        return x;
    }
    if (first == u';')
        return x;
    qsizetype eq = b;
    while (eq < e && u.at(eq) != u'=')
        ++eq;
    if (eq == e)
        return x;
    x.kind = Entry::Key;
    x.nameStart = b;
    x.nameEnd = eq;
    cutAtNulAndTrim(u, x.nameStart, x.nameEnd);
    x.valueStart = eq + 1;
    x.valueEnd = e;
    cutAtNulAndTrim(u, x.valueStart, x.valueEnd);
    return x;
}

// Names compare with ASCII letters folded to lower case, and nothing else.
static char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

static bool equalsAsciiCaseless(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldAscii(a[i].unicode()) != foldAscii(b[i].unicode()))
            return false;
    return true;
}

// Hashes of names as the lookups compare them: ASCII letters in lower case.
// FNV-1a, finished with a mixer so that names differing in a last digit
// spread over the whole table.
static quint32 mixHash(quint32 h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

static constexpr quint32 kHashStart = 2166136261u;

static quint32 hashStep(quint32 h, char16_t c)
{
    return (h ^ foldAscii(c)) * 16777619u;
}

static quint32 nameHash(QStringView name, quint32 seed = 0)
{
    quint32 h = kHashStart ^ seed;
    for (const QChar c : name)
        h = hashStep(h, c.unicode());
    return mixHash(h);
}

// The same hash and comparison for a name in the file, read straight from its
// code units when each unit is a character (an ASCII name, or any name in a
// UTF-16 file), decoded otherwise.
static quint32 nameHash(const FileUnits &u, qsizetype from, qsizetype to, quint32 seed = 0)
{
    if (!u.unitsAreCharacters(from, to))
        return nameHash(u.text(from, to), seed);
    quint32 h = kHashStart ^ seed;
    for (qsizetype i = from; i < to; ++i)
        h = hashStep(h, u.at(i));
    return mixHash(h);
}

static bool nameEquals(const FileUnits &u, qsizetype from, qsizetype to, QStringView want)
{
    if (!u.unitsAreCharacters(from, to))
        return equalsAsciiCaseless(u.text(from, to), want);
    if (to - from != want.size())
        return false;
    for (qsizetype i = from; i < to; ++i)
        if (foldAscii(u.at(i)) != foldAscii(want[i - from].unicode()))
            return false;
    return true;
}

// Keys of different sections live in one table: the section is part of the hash.
static quint32 keySeed(qint32 section)
{
    return quint32(section) * 0x9E3779B9u;
}

// The name of a section header line "[name]": up to the first "]", or the
// line end when there is none.
static QStringView sectionName(QStringView header)
{
    QStringView name = header.sliced(1);
    const qsizetype close = name.indexOf(u']');
    if (close >= 0)
        name = name.first(close);
    return trimBlanks(cutAtNul(name));
}

// The name of a key line, or nothing for a line without "=".
static std::optional<QStringView> keyName(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return trimBlanks(cutAtNul(line.first(eq)));
}

static QString unquote(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.sliced(1, value.size() - 2).toString();
    return value.toString();
}

static QString cutToCapacity(QString text, int capacity)
{
    if (capacity <= 0)
        return {};
    if (text.size() > capacity - 1)
        text.truncate(capacity - 1);
    return text;
}

// Parses a signed 32-bit number the way the profile integer reader does.
static qint32 parseProfileInt(QStringView text)
{
    text = trimBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i + 1 < text.size() && text[i] == u'0') {
        const QChar p = text[i + 1];
        if (p == u'x')
            base = 16;
        else if (p == u'o')
            base = 8;
        else if (p == u'b')
            base = 2;
        if (base != 10)
            i += 2;
    }
    quint32 acc = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0 || digit >= base)
            break;
        acc = acc * quint32(base) + quint32(digit);
    }
    if (negative)
        acc = 0u - acc;
    return static_cast<qint32>(acc);
}

static QString resultOrDefault(const std::optional<QString> &value, const QString &defaultValue,
                               int capacity, int *length)
{
    QString result;
    if (value) {
        result = *value;
    } else {
        result = defaultValue;
        while (result.endsWith(u' '))
            result.chop(1);
    }
    result = cutToCapacity(result, capacity);
    if (length)
        *length = int(result.size());
    return result;
}

static qint32 intOrDefault(const std::optional<QString> &value, qint32 defaultValue)
{
    return !value || value->isEmpty() ? defaultValue : parseProfileInt(*value);
}

} // namespace profile

using namespace profile;

// The bytes of a profile file, or nothing when it is missing, not a regular
// file (a device or a pipe would never end) or too large to be a profile.
static std::optional<QByteArray> readProfileBytes(const QString &file)
{
    if (file.isEmpty())
        return std::nullopt;
    const QString path = fileNamePath(file);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > ProfileDocument::MaxFileSize)
        return std::nullopt;
    return f.readAll();
}

ProfileDocument ProfileDocument::load(const QString &file)
{
    const auto bytes = readProfileBytes(file);
    return bytes ? fromBytes(*bytes) : ProfileDocument();
}

template<typename Matches>
size_t ProfileDocument::NameTable::probe(quint32 hash, Matches matches) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &s = m_slots[i];
        if (s.index < 0 || (s.hash == hash && matches(s.index)))
            return i;
    }
}

void ProfileDocument::NameTable::fill(size_t slot, quint32 hash, qint32 index)
{
    m_slots[slot] = {hash, index};
    if (++m_used * 2 > m_slots.size())
        grow();
}

void ProfileDocument::NameTable::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot &s : old) {
        if (s.index < 0)
            continue;
        size_t i = s.hash & mask;
        while (m_slots[i].index >= 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

static FileUnits unitsOf(const QByteArray &bytes)
{
    const Encoding encoding = encodingOf(bytes);
    return FileUnits(encoding, QByteArrayView(bytes).sliced(markOf(encoding).size()));
}

bool ProfileDocument::spanEquals(Span span, QStringView want) const
{
    return nameEquals(unitsOf(m_bytes), span.start, span.start + span.size, want);
}

QString ProfileDocument::textOf(Span span) const
{
    return unitsOf(m_bytes).text(span.start, span.start + span.size);
}

// The first section of an ASCII-lowered name, or -1.
qint32 ProfileDocument::sectionOf(QStringView lowered) const
{
    const size_t slot = m_sectionTable.probe(nameHash(lowered), [&](qint32 i) {
        return spanEquals(m_sections[i].name, lowered);
    });
    return m_sectionTable.at(slot);
}

ProfileDocument ProfileDocument::fromBytes(const QByteArray &bytes)
{
    // Offsets are 32 bits; no profile comes near (see MaxFileSize).
    if (bytes.size() > qsizetype(std::numeric_limits<qint32>::max()))
        return ProfileDocument();
    // The file's bytes stay as they are (shared, not copied); only the
    // values asked for, and names that are not plain ASCII, are decoded.
    ProfileDocument doc;
    doc.m_bytes = bytes;
    const FileUnits u = unitsOf(doc.m_bytes);
    qint32 open = -1; // the section whose body the lines belong to, if any
    for (qsizetype pos = 0; pos < u.size();) {
        const Line l = lineAt(u, pos);
        pos = l.next;
        const Entry x = entryOf(u, l);
        if (x.kind != Entry::Header)
            continue;
        if (open >= 0)
            doc.m_sections[open].bodyEnd = quint32(l.start);
        const quint32 hash = nameHash(u, x.nameStart, x.nameEnd);
        const size_t slot = doc.m_sectionTable.probe(hash, [&](qint32 i) {
            return doc.spanEquals(doc.m_sections[i].name, u.text(x.nameStart, x.nameEnd));
        });
        if (doc.m_sectionTable.at(slot) >= 0) {
            open = -1; // only the first of duplicate sections counts
        } else {
            open = qint32(doc.m_sections.size());
            Section section;
            section.name = {quint32(x.nameStart), quint32(x.nameEnd - x.nameStart)};
            section.bodyStart = quint32(l.next);
            doc.m_sections.push_back(section);
            doc.m_sectionTable.fill(slot, hash, open);
        }
    }
    if (open >= 0)
        doc.m_sections[open].bodyEnd = quint32(u.size());
    return doc;
}

void ProfileDocument::indexKeys(qint32 s) const
{
    Section &section = m_sections[s];
    section.indexed = true;
    const FileUnits u = unitsOf(m_bytes);
    for (qsizetype pos = section.bodyStart; pos < qsizetype(section.bodyEnd);) {
        const Line l = lineAt(u, pos);
        pos = l.next;
        const Entry x = entryOf(u, l);
        if (x.kind != Entry::Key)
            continue;
        const quint32 hash = nameHash(u, x.nameStart, x.nameEnd, keySeed(s));
        const size_t slot = m_keyTable.probe(hash, [&](qint32 i) {
            const Key &k = m_keys[i];
            return k.section == s && spanEquals(k.name, u.text(x.nameStart, x.nameEnd));
        });
        if (m_keyTable.at(slot) < 0) { // the first of duplicate keys wins
            m_keyTable.fill(slot, hash, qint32(m_keys.size()));
            m_keys.push_back({{quint32(x.nameStart), quint32(x.nameEnd - x.nameStart)},
                              {quint32(x.valueStart), quint32(x.valueEnd - x.valueStart)},
                              s});
        }
    }
}

std::optional<QString> ProfileDocument::value(const QString &section, const QString &key) const
{
    const qint32 s = sectionOf(requestedName(section));
    if (s < 0)
        return std::nullopt;
    if (!m_sections[s].indexed)
        indexKeys(s);
    const QString wanted = requestedName(key);
    const size_t slot = m_keyTable.probe(nameHash(wanted, keySeed(s)), [&](qint32 i) {
        const Key &k = m_keys[i];
        return k.section == s && spanEquals(k.name, wanted);
    });
    const qint32 k = m_keyTable.at(slot);
    if (k < 0)
        return std::nullopt;
    return unquote(textOf(m_keys[k].value));
}

std::vector<std::optional<QString>> ProfileDocument::values(const QString &section,
                                                             const QStringList &keys) const
{
    std::vector<std::optional<QString>> result(size_t(keys.size()));
    const qint32 s = sectionOf(requestedName(section));
    if (s < 0)
        return result;
    if (m_sections[s].indexed) {
        for (qsizetype i = 0; i < keys.size(); ++i)
            result[size_t(i)] = value(section, keys[i]);
        return result;
    }
    // The names asked for, each once, in a table small enough to stay in
    // the cache while the section's lines go by.
    QStringList wanted;
    std::vector<qint32> wantedOf(size_t(keys.size()));
    NameTable table;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString name = requestedName(keys[i]);
        const quint32 hash = nameHash(name);
        const size_t slot = table.probe(hash, [&](qint32 w) { return wanted[w] == name; });
        qint32 w = table.at(slot);
        if (w < 0) {
            w = qint32(wanted.size());
            table.fill(slot, hash, w);
            wanted.append(name);
        }
        wantedOf[size_t(i)] = w;
    }
    std::vector<std::optional<Span>> found(size_t(wanted.size()));
    qsizetype missing = wanted.size();
    const FileUnits u = unitsOf(m_bytes);
    const Section &body = m_sections[s];
    for (qsizetype pos = body.bodyStart; missing > 0 && pos < qsizetype(body.bodyEnd);) {
        const Line l = lineAt(u, pos);
        pos = l.next;
        const Entry x = entryOf(u, l);
        if (x.kind != Entry::Key)
            continue;
        const qint32 w = table.at(table.probe(nameHash(u, x.nameStart, x.nameEnd), [&](qint32 i) {
            return nameEquals(u, x.nameStart, x.nameEnd, wanted[i]);
        }));
        if (w >= 0 && !found[size_t(w)]) { // the first of duplicate keys wins
            found[size_t(w)] = Span{quint32(x.valueStart), quint32(x.valueEnd - x.valueStart)};
            --missing;
        }
    }
    for (size_t i = 0; i < result.size(); ++i) {
        if (const auto &span = found[size_t(wantedOf[i])])
            result[i] = unquote(textOf(*span));
    }
    return result;
}

QString ProfileDocument::stringOrDefault(const std::optional<QString> &value, const QString &defaultValue,
                                         int capacity, int *length)
{
    return resultOrDefault(value, defaultValue, capacity, length);
}

QString ProfileDocument::readString(const QString &section, const QString &key,
                                    const QString &defaultValue, int capacity, int *length) const
{
    return resultOrDefault(value(section, key), defaultValue, capacity, length);
}

qint32 ProfileDocument::readInt(const QString &section, const QString &key,
                                qint32 defaultValue) const
{
    return intOrDefault(value(section, key), defaultValue);
}

namespace {

// Looks one key up by scanning the file once, stopping at the end of the
// first section of that name. Same rules as ProfileDocument::fromBytes.
std::optional<QString> findValue(const QByteArray &bytes, const QString &section, const QString &key)
{
    const QString wantSection = requestedName(section);
    const QString wantKey = requestedName(key);
    const FileUnits u = unitsOf(bytes);
    bool inSection = false;
    for (qsizetype pos = 0; pos < u.size();) {
        const Line l = lineAt(u, pos);
        pos = l.next;
        const Entry x = entryOf(u, l);
        if (x.kind == Entry::Header) {
            if (inSection)
                break; // only the first of duplicate sections counts
            inSection = nameEquals(u, x.nameStart, x.nameEnd, wantSection);
        } else if (x.kind == Entry::Key && inSection && nameEquals(u, x.nameStart, x.nameEnd, wantKey)) {
            return unquote(u.text(x.valueStart, x.valueEnd));
        }
    }
    return std::nullopt;
}

std::optional<QString> loadAndFind(const QString &file, const QString &section, const QString &key)
{
    const auto bytes = readProfileBytes(file);
    return bytes ? findValue(*bytes, section, key) : std::nullopt;
}

} // namespace

QString ReadProfileString(const QString &file, const QString &section, const QString &key,
                          const QString &defaultValue, int capacity, int *length)
{
    return resultOrDefault(loadAndFind(file, section, key), defaultValue, capacity, length);
}

qint32 ReadProfileInt(const QString &file, const QString &section, const QString &key,
                      qint32 defaultValue)
{
    return intOrDefault(loadAndFind(file, section, key), defaultValue);
}

namespace {

bool hasLineBreak(const QString &s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

// A key line of the section being written: where the line is and where the
// key name as spelled in the file is, so that a replacement keeps it.
struct KeyLine
{
    qsizetype start;
    qsizetype keyStart;
    qsizetype keyEnd;
    qsizetype end;
};

// The first section of the name being written, found in one pass.
struct FoundSection
{
    bool found = false;
    Line lastEntry{}; // the header or the last line that is neither blank nor a comment
    QVector<KeyLine> keyLines;
    QHash<QString, qsizetype> keyIndex; // ASCII-lowered name -> first line of that name
};

FoundSection findSection(const FileUnits &units, const QString &wantSection)
{
    FoundSection s;
    for (qsizetype pos = 0; pos < units.size();) {
        const Line l = lineAt(units, pos);
        pos = l.next;
        qsizetype b = l.start, e = l.end;
        trimRange(units, b, e);
        if (b == e)
            continue;
        const char16_t first = units.at(b);
        if (first == u'[') {
            if (s.found)
                break; // only the first of duplicate sections counts
            if (asciiLower(sectionName(units.text(b, e))) == wantSection) {
                s.found = true;
                s.lastEntry = l;
            }
            continue;
        }
        if (!s.found || first == u';')
            continue;
        s.lastEntry = l;
        qsizetype eq = b;
        while (eq < e && units.at(eq) != u'=')
            ++eq;
        if (eq == e)
            continue;
        const QString name = asciiLower(trimBlanks(cutAtNul(units.text(b, eq))));
        if (s.keyIndex.contains(name))
            continue;
        qsizetype keyEnd = eq;
        while (keyEnd > b && isBlank(units.at(keyEnd - 1)))
            --keyEnd;
        s.keyIndex.insert(name, s.keyLines.size());
        s.keyLines.append({l.start, b, keyEnd, l.end});
    }
    return s;
}

// Lines a write adds in one place: after the last entry of an existing
// section, or as a new section at the end of the file. Each new key line goes
// after the last added line that reads as a key; an added line that reads as
// a comment or a header (a key spelled ";x" or "[x") is no entry of the
// section, so later keys go before it, as they would when written one by one.
struct AddedLines
{
    QString header; // "[name]" for a new section, empty in an existing one
    QStringList lines;
    qsizetype insertAt = 0;
    QHash<QString, qsizetype> keys; // ASCII-lowered name -> its first added line

    bool replace(const QString &wantKey, const QString &value)
    {
        const auto k = keys.constFind(wantKey);
        if (k == keys.cend())
            return false;
        const QStringView c = trimBlanks(lines[*k]);
        const QString replaced = trimBlanks(c.first(c.indexOf(u'='))).toString() + u'=' + value;
        lines[*k] = replaced;
        return true;
    }

    void add(const QString &line)
    {
        lines.insert(insertAt, line);
        const QStringView c = trimBlanks(line);
        if (c.isEmpty() || c.front() == u'[' || c.front() == u';')
            return;
        if (const auto name = keyName(c)) {
            const QString key = asciiLower(*name);
            if (!keys.contains(key))
                keys.insert(key, insertAt);
        }
        ++insertAt;
    }
};

} // namespace

bool WriteProfileStrings(const QString &file, const QString &section,
                         const QList<std::pair<QString, QString>> &keyValues, QString *error)
{
    QByteArray bytes;
    QString path;
    return ProfileBytesWithStrings(file, section, keyValues, &bytes, &path, error)
           && WriteFileAtomically(path, bytes, error);
}

bool ProfileBytesWithStrings(const QString &file, const QString &section,
                             const QList<std::pair<QString, QString>> &keyValues, QByteArray *result,
                             QString *resultPath, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (file.isEmpty())
        return fail(QCoreApplication::translate("Reason", "No file name was given.", "TBMW00333"));
    bool lineBreak = hasLineBreak(section);
    for (const auto &[key, value] : keyValues)
        lineBreak = lineBreak || hasLineBreak(key) || hasLineBreak(value);
    if (lineBreak)
        return fail(QCoreApplication::translate("Reason", "A text holds a line break, which one line of the file cannot carry.", "TBMW00334"));
    const QString path = fileNamePath(file);
    const QFileInfo info(path);
    if (!info.dir().exists())
        return fail(QCoreApplication::translate("Reason", "The folder %1 does not exist.", "TBMW00329").arg(info.absolutePath()));
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("%1 is not a file.").arg(path));

    QByteArray bytes;
    if (info.exists()) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return fail(in.errorString());
        if (in.size() > ProfileDocument::MaxFileSize)
            return fail(QCoreApplication::translate("Reason", "The file is too large to be a settings file.", "TBMW00335"));
        bytes = in.readAll();
    }
    if (!EditedProfileBytes(bytes, section, keyValues, result, error))
        return false;
    *resultPath = path;
    return true;
}

bool EditedProfileBytes(const QByteArray &bytes, const QString &section,
                        const QList<std::pair<QString, QString>> &keyValues, QByteArray *result, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    bool lineBreak = hasLineBreak(section);
    for (const auto &[key, value] : keyValues)
        lineBreak = lineBreak || hasLineBreak(key) || hasLineBreak(value);
    if (lineBreak)
        return fail(QCoreApplication::translate("Reason", "A text holds a line break, which one line of the file cannot carry.", "TBMW00334"));

    // The file keeps its encoding and its byte-order mark.
    const Encoding encoding = encodingOf(bytes);
    const QByteArray &mark = markOf(encoding);
    if (encoding == Encoding::Utf16 && (bytes.size() - mark.size()) % 2 != 0)
        return fail(QCoreApplication::translate("Reason", "The file ends in the middle of a UTF-16 character.", "TBMW00336"));
    const FileUnits units(encoding, QByteArrayView(bytes).sliced(mark.size()));
    bool holdable = units.canHold(section);
    for (const auto &[key, value] : keyValues)
        holdable = holdable && units.canHold(key) && units.canHold(value);
    if (!holdable) {
        return fail(encoding == Encoding::Ansi
                        ? QCoreApplication::translate("Reason", "A text holds a character that Windows-1252 files cannot hold.", "TBMW00337")
                        : QCoreApplication::translate("Reason", "A text holds half of a surrogate pair, which is no character.", "TBMW00338"));
    }

    // One pass finds the section and its keys; then every pair is applied in
    // turn, as separate writes would apply them, to the lines found and the
    // lines added so far.
    const QString wantSection = asciiLower(trimSpaces(section));
    const FoundSection found = findSection(units, wantSection);
    QVector<std::optional<QString>> replacedValues(found.keyLines.size());
    AddedLines addedToFound;
    std::vector<AddedLines> newSections;
    // The new section that reads back under the name asked for, if any. A
    // name that no header can give ("a]b") gets a new section on each write.
    std::optional<size_t> readableNewSection;
    const QString header = u'[' + trimSpaces(section).toString() + u']';
    for (const auto &[key, value] : keyValues) {
        const QString wantKey = asciiLower(trimSpaces(key));
        const QString newLine = trimSpaces(key).toString() + u'=' + value;
        if (found.found) {
            const auto k = found.keyIndex.constFind(wantKey);
            if (k != found.keyIndex.cend())
                replacedValues[*k] = value;
            else if (!addedToFound.replace(wantKey, value))
                addedToFound.add(newLine);
        } else if (readableNewSection) {
            AddedLines &s = newSections[*readableNewSection];
            if (!s.replace(wantKey, value))
                s.add(newLine);
        } else {
            AddedLines s;
            s.header = header;
            s.add(newLine);
            newSections.push_back(std::move(s));
            if (asciiLower(sectionName(header)) == wantSection)
                readableNewSection = newSections.size() - 1;
        }
    }

    // Copy the file unit for unit between the lines that change.
    static const QString crlf = QStringLiteral("\r\n");
    QByteArray out;
    out.reserve(bytes.size() + 64 * keyValues.size());
    out += mark;
    qsizetype pos = 0;
    const auto copyUpTo = [&](qsizetype to) {
        out += units.raw(pos, to);
        pos = to;
    };
    for (qsizetype i = 0; i < found.keyLines.size(); ++i) {
        if (!replacedValues[i])
            continue;
        const KeyLine &k = found.keyLines[i];
        copyUpTo(k.start);
        out += units.raw(k.keyStart, k.keyEnd);
        out += units.encode(QString(u'=' + *replacedValues[i]));
        pos = k.end; // the line's own line end stays
    }
    if (!addedToFound.lines.isEmpty()) {
        const Line &l = found.lastEntry;
        copyUpTo(l.next);
        if (l.next == l.end) // the file's last line has no line end yet
            out += units.encode(crlf);
        for (const QString &line : std::as_const(addedToFound.lines))
            out += units.encode(QString(line + crlf));
    }
    copyUpTo(units.size());
    if (!newSections.empty()) {
        const qsizetype n = units.size();
        if (n > 0 && units.at(n - 1) != u'\r' && units.at(n - 1) != u'\n')
            out += units.encode(crlf);
        for (const AddedLines &s : newSections) {
            out += units.encode(QString(s.header + crlf));
            for (const QString &line : s.lines)
                out += units.encode(QString(line + crlf));
        }
    }

    *result = std::move(out);
    return true;
}

bool WriteProfileString(const QString &file, const QString &section, const QString &key,
                        const QString &value)
{
    return WriteProfileStrings(file, section, {{key, value}});
}

// Line scans for reports about a file.

namespace {

ProfileEncoding publicEncoding(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return ProfileEncoding::Utf8;
    case Encoding::Utf16:
        return ProfileEncoding::Utf16;
    case Encoding::Ansi:
        break;
    }
    return ProfileEncoding::Ansi;
}

// Whether the line's units hold anything that is no character of the encoding.
bool undecodable(Encoding encoding, const FileUnits &u, const Line &l)
{
    switch (encoding) {
    case Encoding::Ansi:
        for (qsizetype i = l.start; i < l.end; ++i) {
            const char16_t b = u.at(i);
            if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
                return true;
        }
        return false;
    case Encoding::Utf8: {
        const QByteArrayView raw = u.raw(l.start, l.end);
        return QString::fromUtf8(raw).toUtf8() != raw;
    }
    case Encoding::Utf16:
        return hasLoneSurrogate(u.text(l.start, l.end));
    }
    return false;
}

} // namespace

ProfileLines ScanProfileLines(const QByteArray &bytes)
{
    ProfileLines scan;
    const Encoding encoding = encodingOf(bytes);
    scan.encoding = publicEncoding(encoding);
    const QByteArray &mark = markOf(encoding);
    const FileUnits u = unitsOf(bytes);
    int number = 0;
    for (qsizetype pos = 0; pos < u.size();) {
        const Line l = lineAt(u, pos);
        pos = l.next;
        ++number;
        if (undecodable(encoding, u, l))
            scan.undecodableLines.append(number);
        const Entry x = entryOf(u, l);
        if (x.kind == Entry::Nothing)
            continue;
        ProfileEntry entry;
        entry.line = number;
        entry.name = u.text(x.nameStart, x.nameEnd);
        if (x.kind == Entry::Header) {
            entry.kind = ProfileEntry::Header;
        } else {
            entry.kind = ProfileEntry::Key;
            entry.value = unquote(u.text(x.valueStart, x.valueEnd));
        }
        scan.entries.append(std::move(entry));
    }
    // A UTF-16 file whose last byte is half a character: on the last line,
    // or on a line of its own after the last line end.
    if (encoding == Encoding::Utf16 && (bytes.size() - mark.size()) % 2 != 0) {
        const qsizetype n = u.size();
        const int line = n == 0 || u.at(n - 1) == u'\r' || u.at(n - 1) == u'\n' ? number + 1 : number;
        if (scan.undecodableLines.isEmpty() || scan.undecodableLines.last() != line)
            scan.undecodableLines.append(line);
    }
    scan.lineCount = number;
    return scan;
}

bool ProfileBytesWithKeysRenamed(const QByteArray &bytes, const QString &section,
                                 const QList<std::pair<QString, QString>> &renames, QByteArray *result,
                                 QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const Encoding encoding = encodingOf(bytes);
    const QByteArray &mark = markOf(encoding);
    const FileUnits units(encoding, QByteArrayView(bytes).sliced(mark.size()));
    QHash<QString, QString> newNameOf; // ASCII-lowered old name -> new name
    for (const auto &[oldName, newName] : renames) {
        const QStringView trimmed = trimBlanks(newName);
        if (trimmed.isEmpty() || trimmed.size() != newName.size() || hasLineBreak(newName) || newName.contains(u'=')
            || newName.contains(QChar(0)) || newName.startsWith(u'[') || newName.startsWith(u';')
            || !units.canHold(newName))
            return fail(QStringLiteral("The key name \"%1\" cannot be stored in this file.").arg(newName));
        newNameOf.insert(requestedName(oldName), newName);
    }

    const FoundSection found = findSection(units, asciiLower(trimSpaces(section)));
    if (!found.found)
        return fail(QCoreApplication::translate("Reason", "The file has no section [%1].", "TBMW00339").arg(section));
    QByteArray out;
    out.reserve(bytes.size() + 16 * renames.size());
    out += mark;
    qsizetype pos = 0;
    for (const KeyLine &k : found.keyLines) {
        const QString oldName = asciiLower(trimBlanks(cutAtNul(units.text(k.keyStart, k.keyEnd))));
        const auto renamed = newNameOf.constFind(oldName);
        if (renamed == newNameOf.cend())
            continue;
        out += units.raw(pos, k.keyStart);
        out += units.encode(*renamed);
        pos = k.keyEnd;
    }
    out += units.raw(pos, units.size());
    *result = std::move(out);
    return true;
}
