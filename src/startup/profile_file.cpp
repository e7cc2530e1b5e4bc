/*
 * Reads values from INI text by section and key, and writes them back by editing the text in
 * place. There are two ways to read: ProfileDocument parses a file once into hash tables for
 * repeated lookups, while ReadProfileString and ReadProfileInt load the file on each call and scan
 * for one key. Both use the same line, name and value helpers and must give the same answers, so a
 * rule changed in one has to change in the other. A loaded ProfileDocument is a snapshot and does
 * not see later writes.
 */
#include "startup/profile_file.h"
#include "startup/profile_document.h"

#include "platform/ansi_codec.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/special_folder.h"
#include "platform/text_trim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace profile {

// Folds A to Z only, so names that differ in the case of an accented letter stay different
// whatever the locale.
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
    // Nothing is put between folder and name, so commonAppDataFolder() has to end in a slash.
    const QString path = file.contains(u'/') ? file : commonAppDataFolder() + file;
    return resolveCasePath(path);
}

static const QByteArray kBom("\xEF\xBB\xBF");

// The byte-order mark decides the encoding and is left out of the text; otherwise the first line
// would not begin with "[". The writer asks for utf8 so that it can put the mark back.
QString decodeFile(const QByteArray &bytes, bool *utf8)
{
    const bool isUtf8 = bytes.startsWith(kBom);
    if (utf8)
        *utf8 = isUtf8;
    return isUtf8 ? QString::fromUtf8(bytes.mid(kBom.size())) : decodeAnsi(bytes);
}

// A name or value ends at a NUL character.
static QStringView cutAtNul(QStringView text)
{
    // Callers cut first and trim afterwards, so blanks just before the NUL go as well.
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.first(nul);
}

// Only spaces are trimmed from the names asked for.
static QString requestedName(const QString &name)
{
    return asciiLower(trimSpaces(name));
}

// Positions are offsets into the text that was split, and they no longer fit once that text is
// changed.
struct Line
{
    qsizetype start; // first character of the line
    qsizetype end;   // one past its last character, before the line end
    qsizetype next;  // first character after its line end (CR LF, LF or CR)
};

// For "a\r\nb" at 0 this gives start 0, end 1, next 3. When pos is inside the text, next is
// greater than pos, which is what lets the loops over lines finish. A last line without a line end
// has next equal to end.
static Line lineAt(const QString &text, qsizetype pos)
{
    const qsizetype size = text.size();
    qsizetype end = pos;
    while (end < size && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    qsizetype next = end;
    if (next < size)
        next += (text[next] == u'\r' && next + 1 < size && text[next + 1] == u'\n') ? 2 : 1;
    return {pos, end, next};
}

// Calls f(line) for every line that is not empty once its blanks are
// trimmed. Stops early when f returns false.
template<typename F>
static void forEachLine(const QString &text, F f)
{
    for (qsizetype pos = 0; pos < text.size();) {
        const Line l = lineAt(text, pos);
        // Moved on before the line is looked at, so a skipped blank line cannot hold up the loop.
        // Because blank lines are skipped, f may call front() without a test.
        pos = l.next;
        const QStringView line = trimBlanks(QStringView(text).sliced(l.start, l.end - l.start));
        if (!line.isEmpty() && !f(line))
            return;
    }
}

// The name of a section header line "[name]": up to the first "]", or the
// line end when there is none.
static QStringView sectionName(QStringView header)
{
    // The caller has already seen "[" as the first character. "[ Main ] rest" gives "Main", and so
    // does "[Main".
    QStringView name = header.sliced(1);
    const qsizetype close = name.indexOf(u']');
    if (close >= 0)
        name = name.first(close);
    return trimBlanks(cutAtNul(name));
}

// The name of a key line, or nothing for a line without "=".
static std::optional<QStringView> keyName(QStringView line)
{
    // The first "=" divides the line, so "a=b=c" is the key a with the value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return trimBlanks(cutAtNul(line.first(eq)));
}

// Call this only for a line in which keyName found a name; without an "=" the whole line would
// come back as the value.
static QStringView keyValue(QStringView line)
{
    return trimBlanks(cutAtNul(line.sliced(line.indexOf(u'=') + 1)));
}

// Takes off one pair, and only when both ends are the same mark. A lone quote is shorter than 2
// and stays, and blanks inside the quotes are kept because trimming came earlier.
static QString unquote(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.sliced(1, value.size() - 2).toString();
    return value.toString();
}

static QString cutToCapacity(QString text, int capacity)
{
    // The capacity counts a closing NUL as the Windows functions do: 4 leaves room for 3
    // characters, and 0 or less for none.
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
    // The prefixes are lower case and need a character after the 0. "0x1F" gives 31 and "0b101"
    // gives 5, while "010" stays decimal and gives 10.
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
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967295" ends as -1.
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
        // The first character that is no digit of the base ends the number, so "12px" gives 12 and
        // "px" gives 0.
        if (digit < 0 || digit >= base)
            break;
        acc = acc * quint32(base) + quint32(digit);
    }
    // Subtracting from 0 negates modulo 2^32: 5 becomes 4294967291, which reads as -5 when signed.
    if (negative)
        acc = 0u - acc;
    return static_cast<qint32>(acc);
}

static QString resultOrDefault(const std::optional<QString> &value, const QString &defaultValue,
                               int capacity, int *length)
{
    QString result;
    // A key that is present with an empty value gives the empty string here, not the default. Only
    // the default loses its trailing spaces; a quoted value keeps those inside its quotes.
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
    // Unlike the string reader, this takes the default for an empty value too. A value that has
    // text but no number gives 0.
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
    // Tested before opening, since opening a pipe can already block.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile f(path);
    // The size is tested before readAll, so an oversized file is never loaded into memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > ProfileDocument::MaxFileSize)
        return std::nullopt;
    return f.readAll();
}

ProfileDocument ProfileDocument::load(const QString &file)
{
    const auto bytes = readProfileBytes(file);
    // A file that cannot be read gives an empty document, in which each lookup ends in the
    // caller's default.
    return bytes ? fromBytes(*bytes) : ProfileDocument();
}

ProfileDocument ProfileDocument::fromBytes(const QByteArray &bytes)
{
    ProfileDocument doc;
    // The section that key lines go to. It is null before the first header and inside a repeated
    // section, and key lines met then are dropped.
    QHash<QString, QString> *current = nullptr;
    forEachLine(decodeFile(bytes), [&](QStringView line) {
        if (line.front() == u'[') {
            const QString key = asciiLower(sectionName(line));
            if (doc.m_sectionIndex.contains(key)) {
                current = nullptr; // only the first of duplicate sections counts
            } else {
                // The index is the size before the append, and the pointer is taken after it,
                // because growing the list may move its elements.
                doc.m_sectionIndex.insert(key, int(doc.m_sections.size()));
                doc.m_sections.append(QHash<QString, QString>());
                current = &doc.m_sections.last();
            }
        } else if (current && line.front() != u';') {
            if (const auto name = keyName(line)) {
                const QString key = asciiLower(*name);
                // The first of duplicate keys counts: "[A] x=1 X=2 [a] y=3", one item per line,
                // leaves section a with x=1 and no y. The value is stored with its quotes, which
                // value() takes off.
                if (!current->contains(key))
                    current->insert(key, keyValue(line).toString());
            }
        }
        return true;
    });
    return doc;
}

std::optional<QString> ProfileDocument::value(const QString &section, const QString &key) const
{
    // The tables hold lower-case names, so the names asked for must be folded in the same way to
    // match.
    const auto s = m_sectionIndex.constFind(requestedName(section));
    if (s == m_sectionIndex.cend())
        return std::nullopt;
    const QHash<QString, QString> &keys = m_sections[*s];
    const auto k = keys.constFind(requestedName(key));
    if (k == keys.cend())
        return std::nullopt;
    return unquote(*k);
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

// Compares without building a lower-case copy for each line scanned.
bool equalsAsciiCaseless(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x += 32;
        if (y >= u'A' && y <= u'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

// Looks one key up by scanning the text once, stopping at the end of the
// first section of that name. Same rules as ProfileDocument::fromBytes.
std::optional<QString> findValue(const QString &text, const QString &section, const QString &key)
{
    const QString wantSection = requestedName(section);
    const QString wantKey = requestedName(key);
    bool inSection = false;
    std::optional<QString> found;
    forEachLine(text, [&](QStringView line) {
        if (line.front() == u'[') {
            // The wanted section has ended without the key. A later section of the same name must
            // not be searched, as fromBytes ignores it too.
            if (inSection)
                return false; // only the first of duplicate sections counts
            inSection = equalsAsciiCaseless(sectionName(line), wantSection);
        } else if (inSection && line.front() != u';') {
            const auto name = keyName(line);
            if (name && equalsAsciiCaseless(*name, wantKey)) {
                found = unquote(keyValue(line));
                return false;
            }
        }
        return true;
    });
    return found;
}

std::optional<QString> loadAndFind(const QString &file, const QString &section, const QString &key)
{
    const auto bytes = readProfileBytes(file);
    return bytes ? findValue(decodeFile(*bytes), section, key) : std::nullopt;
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

// The next position comes from the line just added, which the loop body appends before the step
// expression runs.
QVector<Line> splitLines(const QString &text)
{
    QVector<Line> lines;
    for (qsizetype pos = 0; pos < text.size(); pos = lines.last().next)
        lines.append(lineAt(text, pos));
    return lines;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}


} // namespace

namespace {

// Applies one write to the text of a file, as WriteProfileString would.
void applyWrite(QString &text, const QString &section, const QString &key, const QString &value)
{
    const QString wantSection = asciiLower(trimSpaces(section));
    const QString wantKey = asciiLower(trimSpaces(key));
    const QVector<Line> lines = splitLines(text);
    // The views point into text, so they may be used only until text is assigned below.
    const auto content = [&](const Line &l) {
        return trimBlanks(QStringView(text).sliced(l.start, l.end - l.start));
    };

    // Find the first section of that name, and within it the key, or the
    // place after its last key line.
    qsizetype sectionLine = -1;
    qsizetype keyLine = -1;
    // Starts at the header and moves with each line that is neither blank nor a comment. A new key
    // therefore goes above the comments and blank lines that close the section, which often belong
    // to the next one.
    qsizetype lastEntryLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView c = content(lines[i]);
        if (c.isEmpty())
            continue;
        if (c.front() == u'[') {
            if (sectionLine >= 0)
                break;
            if (asciiLower(sectionName(c)) == wantSection) {
                sectionLine = i;
                lastEntryLine = i;
            }
            continue;
        }
        if (sectionLine < 0 || c.front() == u';')
            continue;
        lastEntryLine = i;
        const auto name = keyName(c);
        if (name && asciiLower(*name) == wantKey) {
            keyLine = i;
            break;
        }
    }

    static const QString crlf = QStringLiteral("\r\n");
    if (keyLine >= 0) {
        const Line &l = lines[keyLine];
        const QStringView c = content(l);
        // The name keeps the letter case it has in the file. Blanks around it and around "=" go: "
        // Width = 5" set to 7 becomes "Width=7". The line end stays, since l.end lies before it.
        const QString fileKey = trimBlanks(c.first(c.indexOf(u'='))).toString();
        text = text.left(l.start) + fileKey + u'=' + value + text.mid(l.end);
    } else if (sectionLine >= 0) {
        const Line &l = lines[lastEntryLine];
        const QString newLine = trimSpaces(key).toString() + u'=' + value + crlf;
        // Only the file's last line can lack a line end. Without this one the new key would run on
        // behind that line's text.
        if (l.next == l.end) // the file's last line has no line end yet
            text = text.left(l.end) + crlf + newLine;
        else
            text = text.left(l.next) + newLine + text.mid(l.next);
    } else {
        // The header needs a line of its own. In an empty text, section A with x set to 1 gives
        // "[A]", a line end, "x=1" and a line end.
        if (!text.isEmpty() && !text.endsWith(u'\r') && !text.endsWith(u'\n'))
            text += crlf;
        text += u'[' + trimSpaces(section).toString() + u']' + crlf + trimSpaces(key).toString() + u'=' + value + crlf;
    }
}

} // namespace

// All the pairs go into the text in memory and the file is replaced once, so a failed check leaves
// the file as it was and no reader sees half the keys. A null error is allowed for the checks made
// here.
bool WriteProfileStrings(const QString &file, const QString &section,
                         const QList<std::pair<QString, QString>> &keyValues, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (file.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    // Checked for all pairs before anything is read, because a break inside a value would start a
    // new line that reads as a key or header of its own.
    bool lineBreak = hasLineBreak(section);
    for (const auto &[key, value] : keyValues)
        lineBreak = lineBreak || hasLineBreak(key) || hasLineBreak(value);
    if (lineBreak)
        return fail(QStringLiteral("A text holds a line break, which one line of the file cannot carry."));
    const QString path = fileNamePath(file);
    const QFileInfo info(path);
    if (!info.dir().exists())
        return fail(QStringLiteral("The folder %1 does not exist.").arg(info.absolutePath()));
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("%1 is not a file.").arg(path));

    QString text;
    // Stays false when the file does not exist, so a new file is written as Windows-1252 without a
    // mark.
    bool utf8 = false;
    if (info.exists()) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return fail(in.errorString());
        if (in.size() > ProfileDocument::MaxFileSize)
            return fail(QStringLiteral("The file is too large to be a settings file."));
        text = decodeFile(in.readAll(), &utf8);
    }

    // Each call splits the text again, because the one before has moved the lines. If a key is
    // given twice, the later value replaces the earlier.
    for (const auto &[key, value] : keyValues)
        applyWrite(text, section, key, value);

    QByteArray bytes;
    if (utf8) {
        bytes = kBom + text.toUtf8();
    } else {
        // Encoding covers the whole text and comes before the write, so one character that does
        // not fit stops the write with the old file in place.
        const auto encoded = encodeAnsi(text);
        if (!encoded)
            return fail(QStringLiteral("A text holds a character that Windows-1252 files cannot hold."));
        bytes = *encoded;
    }

    return WriteFileAtomically(path, bytes, error);
}

bool WriteProfileString(const QString &file, const QString &section, const QString &key,
                        const QString &value)
{
    return WriteProfileStrings(file, section, {{key, value}});
}
