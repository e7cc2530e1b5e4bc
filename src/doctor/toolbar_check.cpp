// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/toolbar_check.h"

#include "doctor/doctor_texts.h"
#include "platform/ansi_codec.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "profiles/profile_document.h"
#include "toolbars/bmp_file.h"
#include "toolbars/button_definition.h"
#include "toolbars/picture_file.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>

#include <algorithm>

namespace {

// Checks one toolbar, its definition file and the strip of pictures beside it, and lists what is
// wrong as Problems. CheckToolbar drives it: it reports leftovers of interrupted saves, has
// ReadToolbarForCheck read the file once into a ToolbarReading, and lets a ToolbarChecker go
// through encoding, sections, header, buttons and strip, all adding to one list that is stamped
// with the toolbar and sorted at the end. The reading keeps both the raw lines, for line numbers
// and duplicates, and the values as a toolbar reader sees them. Helpers list folders, find
// leftovers and find definitions that share a strip. This code only reads from disk.
const QString kNewSuffix = QStringLiteral(".palix-new");
const QString kMarkerSuffix = QStringLiteral(".palix-commit");
// Neither ends in the other, so a name matches at most one suffix. Only the full marker proves
// that a save had all its new files; a part marker counts as an ordinary leftover.
const QString kPartMarkerSuffix = QStringLiteral(".palix-commit-part");

// A key named by a plain decimal number, as the reader asks for a button's
// key ("0", "17"; not "07" or "+1").
std::optional<int> buttonNumber(const QString &name)
{
    // Nine digits at most keep the number within an int (999999999), so toInt below cannot
    // overflow. The length test before the zero test lets "0" itself through.
    if (name.isEmpty() || name.size() > 9 || (name.size() > 1 && name.front() == u'0'))
        return std::nullopt;
    for (const QChar c : name) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return name.toInt();
}

// Only ASCII digits count; QChar::isDigit would also accept the digits of other scripts. A sign or
// a blank makes the answer false, and so does empty text.
bool isPlainDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// asciiLower, sharing the text itself when it holds no capital (button
// keys never do): a check of a big folder lowers tens of thousands of keys.
QString lowered(const QString &name)
{
    for (const QChar c : name) {
        if (c >= u'A' && c <= u'Z')
            return profile::asciiLower(name);
    }
    return name;
}

QString baseNameOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // Cuts at the first dot, so "a.b.def" gives "a". Without a dot indexOf gives -1, and left(-1)
    // returns the whole name.
    return name.left(name.indexOf(u'.'));
}

// The 1-based line of a byte offset in a Windows-1252 file, counting line
// ends as the profile reader does (CR LF, LF or CR).
int lineOfOffset(const QByteArray &bytes, qsizetype offset)
{
    int line = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// The first word holding a byte of 0x80 or above, when the whole file is
// valid UTF-8 that is not plain ASCII: a file written as UTF-8 without its
// mark, which every reader takes for Windows-1252.
std::optional<std::pair<qsizetype, QString>> utf8LookingWord(const QByteArray &bytes)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (uchar(bytes[i]) >= 0x80) {
            first = i;
            break;
        }
    }
    // fromUtf8 puts U+FFFD in place of a malformed sequence, so the text encodes back to the same
    // bytes only when all of them were valid UTF-8. An ordinary Windows-1252 file with a single
    // accented letter between ASCII letters fails this and is not reported.
    if (first < 0 || QString::fromUtf8(bytes).toUtf8() != bytes)
        return std::nullopt;
    const auto separates = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '='; };
    qsizetype b = first, e = first;
    // Widens from the first high byte to the separators around it. Both loops stop at 40 bytes, so
    // that a long value without blanks does not fill the message.
    while (b > 0 && !separates(bytes[b - 1]) && first - b < 40)
        --b;
    while (e < bytes.size() && !separates(bytes[e]) && e - b < 40)
        ++e;
    // Decoded as Windows-1252 on purpose: the message shows the word as a reader sees it, with the
    // bytes C3 A9 as two characters and not as one accented letter.
    return std::pair{first, decodeAnsi(QByteArrayView(bytes).sliced(b, e - b))};
}

// The name of the program a Windows action runs: the value's first word (or
// its quoted start), and the names the lookup may find it under: the suite
// adds ".exe" to a value without a dot, and on Linux a program has none.
QStringList programNames(const QString &value)
{
    const QString v = value.trimmed();
    QString program;
    if (v.startsWith(u'"')) {
        const qsizetype close = v.indexOf(u'"', 1);
        // For "a b" in quotes followed by arguments, the closing quote is at index 4 and mid(1, 3)
        // gives a b. A quote that is never closed takes the rest of the value.
        program = close < 0 ? v.mid(1) : v.mid(1, close - 1);
    } else {
        static const QRegularExpression blank(QStringLiteral("[ \\t]"));
        const qsizetype end = v.indexOf(blank);
        program = end < 0 ? v : v.left(end);
    }
    // The name as written stays first, because checkButton names the first one in its message.
    // "calc" gives calc and calc.exe, "calc.exe" gives calc.exe and calc, and "tool.com" only
    // itself. The size test keeps a bare ".exe" from adding an empty name.
    QStringList names{program};
    if (!program.contains(u'.'))
        names.append(program + QStringLiteral(".exe"));
    else if (program.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) && program.size() > 4)
        names.append(program.chopped(4));
    return names;
}

bool isMediaAction(QChar code)
{
    // The codes differ by letter case, so the code must not be lowered or raised before this test.
    return QStringView(u"SsVvoIG").contains(code);
}

QString listNameOf(QChar code)
{
    for (const ActionType &t : ActionTypes) {
        if (QChar(t.code) == code)
            return QString::fromUtf16(t.listName);
    }
    // A code not in the table gets the name of the first type. checkButton asks only after it has
    // found the code among the known ones.
    return QString::fromUtf16(ActionTypes[0].listName);
}

QString encodingName(ProfileEncoding encoding)
{
    switch (encoding) {
    case ProfileEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case ProfileEncoding::Utf16:
        return QStringLiteral("UTF-16");
    case ProfileEncoding::Ansi:
        break;
    }
    return QStringLiteral("Windows-1252");
}

QString failureText(DoctorRun &run, ToolbarReading::Failure failure)
{
    switch (failure) {
    case ToolbarReading::Failure::Missing:
        return run.text(doctortext::DoesNotExist);
    case ToolbarReading::Failure::NotRegular:
        return run.text(doctortext::NotRegularFile);
    case ToolbarReading::Failure::TooLarge:
        return run.text(doctortext::TooLarge);
    // None shares the general text only to complete the switch; CheckToolbar asks for a text only
    // when there was a failure.
    case ToolbarReading::Failure::Unreadable:
    case ToolbarReading::Failure::None:
        break;
    }
    return run.text(doctortext::CannotBeRead);
}

// Holds references only: the run, the reading and the list of problems have to outlive it. The
// methods do not depend on each other's results, but all except checkEncoding expect a reading
// with a [TOOLBAR] section. They leave Problem::toolbar unset; CheckToolbar fills it in when they
// are done.
class ToolbarChecker
{
public:
    ToolbarChecker(DoctorRun &run, const ToolbarReading &r, QList<Problem> &out) : m_run(run), r(r), m_out(out) {}

    void checkEncoding();
    void checkSections();
    void checkHeader();
    void checkButton(int i, const QString &definition, int line);
    void checkStrip(const QStringList &sharers, const QString &stripOnDisk);

private:
    void add(ProblemKind kind, int line, int button, const QStringList &arguments)
    {
        m_out.append(m_run.problem(kind, r.definitionPath, line, button, arguments));
    }
    int lineOf(const char *lowered) const
    {
        const ProfileEntry *e = r.key(QLatin1String(lowered));
        return e ? e->line : 0;
    }

    DoctorRun &m_run;
    const ToolbarReading &r;
    QList<Problem> &m_out;
};

void ToolbarChecker::checkEncoding()
{
    switch (r.lines.encoding) {
    case ProfileEncoding::Utf8:
        add(ProblemKind::Utf8Mark, 1, -1, {});
        break;
    case ProfileEncoding::Utf16:
        add(ProblemKind::Utf16Mark, 1, -1, {});
        break;
    case ProfileEncoding::Ansi:
        break;
    }
    for (const int line : r.lines.undecodableLines)
        add(ProblemKind::UndecodableText, line, -1, {encodingName(r.lines.encoding)});
    // A file with a mark is decoded by that mark, so only a file taken for Windows-1252 can hold
    // UTF-8 unnoticed. One problem for the first such word stands for the whole file.
    if (r.lines.encoding == ProfileEncoding::Ansi) {
        if (const auto word = utf8LookingWord(r.bytes))
            add(ProblemKind::Utf8Text, lineOfOffset(r.bytes, word->first), -1, {word->second});
    }
}

// Sections and keys that appear twice: only the first of each is read.
void ToolbarChecker::checkSections()
{
    QHash<QString, int> firstSection;
    for (const ProfileEntry &e : r.lines.entries) {
        if (e.kind != ProfileEntry::Header)
            continue;
        const QString name = lowered(e.name);
        const auto first = firstSection.constFind(name);
        if (first == firstSection.cend())
            firstSection.insert(name, e.line);
        else
            add(ProblemKind::SectionDuplicate, e.line, -1, {e.name, QString::number(*first)});
    }
    for (int i = r.section + 1; i < r.sectionEnd; ++i) {
        const ProfileEntry &e = r.lines.entries[i];
        // The key map holds the index of the first entry of each name. An entry that finds another
        // index than its own is therefore a repeat, and the message gives the line of the one that
        // is read.
        const int first = r.keys.value(lowered(e.name), i);
        if (first != i) {
            const auto number = buttonNumber(e.name);
            add(ProblemKind::KeyDuplicate, e.line, number ? *number : -1,
                {e.name, QString::number(r.lines.entries[first].line)});
        }
    }
}

void ToolbarChecker::checkHeader()
{
    const int n = r.buttonCount;
    const int keyCount = int(r.buttonKeys.size());

    // Values a read gives back cut short.
    const auto checkLength = [&](const ProfileEntry &e, int button) {
        // The reading's raw lines keep the full value, so the real length can be told even when a
        // reader would cut it. Exactly at the limit the value may be whole or already cut, hence a
        // problem of its own.
        if (e.value.size() > MaxValueLength)
            add(ProblemKind::ValueTooLong, e.line, button,
                {e.name, QString::number(e.value.size()), QString::number(MaxValueLength)});
        else if (e.value.size() == MaxValueLength)
            add(ProblemKind::ValueAtLimit, e.line, button, {e.name, QString::number(e.value.size())});
    };
    for (const char *name : {"num", "desc", "visible", "help"}) {
        if (const ProfileEntry *e = r.key(QLatin1String(name)))
            checkLength(*e, -1);
    }
    for (const auto &[number, entry] : r.buttonKeys) {
        // Keys at or beyond NUM are not shown, so their length is not checked; they are reported
        // further down as beyond NUM.
        if (number < n)
            checkLength(r.lines.entries[entry], number);
    }

    // NUM: how many buttons the toolbar shows.
    const ProfileEntry *num = r.key(QStringLiteral("num"));
    const int numLine = num ? num->line : 0;
    // Cleared only in the last branch, where NUM is a plain count within range.
    bool numProblem = true;
    if (!num || num->value.isEmpty()) {
        add(ProblemKind::NumMissing, numLine, -1, {QString::number(keyCount)});
    } else {
        static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
        const QString &text = num->value;
        // The branches go from form to sign to size, and the first that fits is the only one
        // reported. "+5" passes as a number.
        if (!wholeNumber.match(text).hasMatch()) {
            add(ProblemKind::NumNotANumber, numLine, -1, {text, QString::number(n)});
        } else if (text.startsWith(u'-') && text.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")))) {
            add(ProblemKind::NumNegative, numLine, -1, {text, QString::number(keyCount)});
        } else if (bool ok = false; text.toLongLong(&ok) > MaxToolbarButtons || !ok) {
            add(ProblemKind::NumTooLarge, numLine, -1, {text, QString::number(MaxToolbarButtons)});
        } else {
            numProblem = false;
        }
    }

    // Buttons NUM counts without a key of their own show blank.
    const int highest = r.highestButtonKeyBelow(n);
    if (highest < n - 1)
        add(ProblemKind::NumBeyondKeys, numLine, highest + 1,
            {QString::number(n), ButtonsByKeys(m_run, highest + 1, n - 1)});
    // Reports each gap once, not each missing key. With keys 0 and 3 below NUM, i stops at 1, last
    // moves on to 2, and one problem names keys 1 to 2. The key at highest exists, which ends the
    // inner loop; the blanks after it were reported above.
    for (int i = 0; i < highest;) {
        if (r.buttonKeys.count(i)) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < highest && !r.buttonKeys.count(last + 1))
            ++last;
        add(ProblemKind::KeyMissing, numLine, i, {ButtonsByKeys(m_run, i, last), QString::number(n)});
        i = last + 1;
    }
    // Keys beyond NUM are never shown. When NUM itself reads as nothing,
    // its own problem already says so for all of them.
    if (!(numProblem && n == 0)) {
        for (auto k = r.buttonKeys.lower_bound(n); k != r.buttonKeys.end(); ++k)
            add(ProblemKind::KeyBeyondNum, r.lines.entries[k->second].line, k->first,
                {QString::number(k->first), QString::number(n)});
    }

    // Without HELP the toolbar shows its help (the default is -1); without
    // VISIBLE it is not shown, which is rarely what was meant.
    if (!r.key(QStringLiteral("visible")))
        add(ProblemKind::VisibleMissing, 0, -1, {});
    for (const auto &[lowered, name] : {std::pair{"visible", "VISIBLE"}, std::pair{"help", "HELP"}}) {
        const ProfileEntry *e = r.key(QLatin1String(lowered));
        // Compared as text, so "1", "-01" and an empty value are reported as well, though some of
        // them could be converted to a number.
        if (e && e->value != QStringLiteral("-1") && e->value != QStringLiteral("0"))
            add(ProblemKind::FlagValue, e->line, -1, {QLatin1String(name), e->value});
    }

    // The count comes from NUM and the array from the reader, so both limit the loop. A button
    // without a key is skipped, since its blank definition was already reported as a missing key.
    for (int i = 0; i < n && i < r.arrays.ButtonDefinitions.size(); ++i) {
        const auto key = r.buttonKeys.find(i);
        if (key != r.buttonKeys.end())
            checkButton(i, r.arrays.ButtonDefinitions[i], r.lines.entries[key->second].line);
    }
}

// One button can have up to three problems: a position suffix, a group that is no number, and one
// about its action. An unparsable definition ends the check at once, because the later tests need
// the action's code and value.
void ToolbarChecker::checkButton(int i, const QString &definition, int line)
{
    // The button as messages name it, made only for a problem.
    const auto number = [&] { return ButtonOfKey(m_run, i); };
    // The editor reads a definition with its position suffix after it.
    // (The suffix is cut again at the first ":(": a definition without one
    // reads the same without it.)
    const ButtonAttributes a = definition.contains(QLatin1String(":(")) ? ParseButtonDefinition(definition + PositionSuffix(i))
                                                                         : ParseButtonDefinition(definition);
    // The action: the text between the first two commas.
    const qsizetype first = definition.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : definition.indexOf(u',', first + 1);
    // In "1,T=SHOW,tip,help" the commas are at 1 and 8, and mid(2, 6) gives "T=SHOW". Without a
    // second comma the length -1 takes the rest of the text.
    const QStringView action = first < 0 ? QStringView()
                                         : QStringView(definition).mid(first + 1, second < 0 ? -1 : second - first - 1);
    if (definition.count(u',') < 3 || !action.contains(u'=') || a.actionCode.isEmpty()) {
        add(ProblemKind::DefinitionUnparsable, line, i, {number(), definition});
        return;
    }
    // Built once and kept for later buttons; the list of names that is filled along the way is not
    // needed here.
    static const QString codes = [] {
        QStringList names;
        return FillActionTypes(names);
    }();
    const QString code = a.actionCode;
    if (PositionOfTag(definition) >= 0)
        add(ProblemKind::PositionSuffix, line, i, {number(), definition.mid(definition.lastIndexOf(QStringLiteral(":(")))});
    const QString group = a.group.trimmed();
    // An empty group is accepted without a problem; only text that is there and is not all digits
    // is reported.
    if (!group.isEmpty() && !isPlainDigits(group))
        add(ProblemKind::GroupNotANumber, line, i, {number(), a.group});
    // The length is tested first, so that a longer code is not accepted for its first letter. The
    // message names the type that ActionTypeIndex falls to, and the value is not looked at because
    // its meaning depends on the type.
    if (code.size() != 1 || !codes.contains(code[0])) {
        add(ProblemKind::ActionUnknown, line, i,
            {number(), code, QString::fromUtf16(ActionTypes[ActionTypeIndex(code, codes)].listName)});
        return;
    }
    const QString value = a.returnValue.trimmed();
    // Leaving here keeps an empty name from reaching the file lookups below.
    if (value.isEmpty()) {
        add(ProblemKind::ValueEmpty, line, i, {number(), listNameOf(code[0])});
        return;
    }
    if (code[0] == u'W') {
        const QStringList names = programNames(value);
        // One spelling that resolves is enough. Only when none does is there a problem, and it
        // shows the name as the user wrote it.
        const bool found = std::any_of(names.cbegin(), names.cend(),
                                       [&](const QString &name) { return !m_run.resolveFilePath(name).isEmpty(); });
        if (!found)
            add(ProblemKind::ProgramNotFound, line, i, {number(), names.first()});
    } else if (isMediaAction(code[0]) && m_run.resolveFilePath(value).isEmpty()) {
        add(ProblemKind::MediaNotFound, line, i, {number(), listNameOf(code[0]), value});
    } else if (code[0] == u'T') {
        static const QStringList functions{QStringLiteral("MAINTAIN"), QStringLiteral("HIDE"), QStringLiteral("SHOW"),
                                           QStringLiteral("HELP"),     QStringLiteral("NOHELP"), QStringLiteral("MINIMIZE"),
                                           QStringLiteral("RESTORE")};
        if (!functions.contains(value, Qt::CaseInsensitive))
            add(ProblemKind::FunctionUnknown, line, i, {number(), value, functions.join(QStringLiteral(", "))});
    }
}

void ToolbarChecker::checkStrip(const QStringList &sharers, const QString &stripOnDisk)
{
    // The caller can pass the strip's path when it already knows it, which saves the search for
    // its letter case on disk.
    const QString resolved = stripOnDisk.isEmpty() ? resolveCasePath(StripPathOfDefinition(r.resolvedPath)) : stripOnDisk;
    // Named as the definition was, with the strip's own letter case.
    const QString given = StripPathOfDefinition(r.definitionPath);
    const QString file = given.left(given.lastIndexOf(u'/') + 1) + QFileInfo(resolved).fileName();
    // Hides the member of the same name: problems added through it carry the strip as their file
    // and have no line. CheckToolbar relies on that file name to sort them after those of the
    // definition.
    const auto add = [&](ProblemKind kind, int button, const QStringList &arguments) {
        m_out.append(m_run.problem(kind, file, 0, button, arguments));
    };
    // Another definition reads this strip too: its pictures change with
    // every save of this one, and the other way round. The problem is the
    // definition's, so that each toolbar sharing the strip shows it.
    for (const QString &other : sharers)
        m_out.append(m_run.problem(ProblemKind::StripShared, r.definitionPath, 0, -1,
                                   {QFileInfo(resolved).fileName(), other}));
    // Read first: whether the file is there is asked only when it gave
    // nothing.
    bool readable = false;
    // Its size and whether it is whole are what is asked: its pixels are
    // not decoded (the reader's report is the same without them).
    const BmpDecoding read = InspectBmpFile(resolved, &readable);
    // A strip that exists but could not be read is not missing; it goes on to the test for a
    // refusal.
    if (!readable && !QFileInfo::exists(resolved)) {
        add(ProblemKind::StripMissing, -1, {QFileInfo(resolved).fileName()});
        return;
    }
    if (read.refusal != BmpRefusal::None) {
        add(ProblemKind::StripUnreadable, -1, {WhyNotABitmap(m_run, resolved)});
        return;
    }
    const int n = r.buttonCount;
    // Whole pictures only: a strip two and a half buttons wide gives 2.
    const int cells = int(read.width) / ButtonImageWidth;
    if (read.cutShort()) {
        const int first = FirstCellCutShort(read, n);
        // The cut may touch only pictures beyond the last button, and then no button loses
        // anything. The range ends at the last button or the last picture, whichever comes first,
        // with a partly present picture counted: at two and a half widths and 5 buttons, min(5, 3)
        // - 1 ends it at key 2.
        if (first < n)
            add(ProblemKind::StripTruncated, first,
                {QString::number(read.pixelBytesGiven), QString::number(read.pixelBytesNeeded),
                 ButtonsByKeys(m_run, first, std::min(n, cells + (int(read.width) % ButtonImageWidth ? 1 : 0)) - 1)});
    }
    // Compared in pixels and not in cells. With 4 buttons on a strip two and a half wide, cells is
    // 2, and keys 2 to 3 are named, the half picture among them.
    if (n > 0 && int(read.width) < ButtonImageWidth * n)
        add(ProblemKind::StripTooNarrow, cells,
            {QString::number(int(read.width)), QString::number(n), QString::number(ButtonImageWidth * n),
             ButtonsByKeys(m_run, cells, n - 1)});
    if (n > 0 && int(read.height) < ButtonImageHeight)
        add(ProblemKind::StripTooLow, -1, {QString::number(int(read.height)), QString::number(ButtonImageHeight)});
    // A shared strip's other pictures may be the other toolbar's.
    if (cells > n && sharers.isEmpty())
        add(ProblemKind::StripExtraCells, n, {QString::number(cells), QString::number(n), NumberRange(n + 1, cells)});
}

} // namespace

// The name has to be given in lower case already, as the map holds it. The pointer goes into the
// reading's own list of entries, so it is valid only while the reading lives and its lines are
// unchanged; null means that the section has no such key.
const ProfileEntry *ToolbarReading::key(const QString &lowered) const
{
    const auto found = keys.constFind(lowered);
    return found == keys.cend() ? nullptr : &lines.entries[*found];
}

int ToolbarReading::highestButtonKeyBelow(int bound) const
{
    // lower_bound finds the first key at or above the bound, and the one before it is the answer.
    // With keys 0, 3 and 9 and the bound 5 it finds 9 and steps back to 3. When nothing lies
    // before it, an empty map included, stepping back would be invalid, hence the test.
    auto k = buttonKeys.lower_bound(bound);
    if (k == buttonKeys.begin())
        return -1;
    return (--k)->first;
}

// Reads the bytes once and works from that copy, so the raw lines and the values a reader gets
// describe the same state of the file. After a failure only the paths and the reason are set. A
// file without a [TOOLBAR] section is no failure: section stays negative and the key maps stay
// empty.
ToolbarReading ReadToolbarForCheck(const QString &definitionPath, const QString &onDisk)
{
    ToolbarReading r;
    r.definitionPath = definitionPath;
    r.resolvedPath = onDisk.isEmpty() ? resolveCasePath(definitionPath) : onDisk;
    // Opened first (a regular file only); why it could not be is asked
    // only then.
    RegularFile file(r.resolvedPath);
    std::optional<QByteArray> bytes;
    if (file.isOpen() && file.size() <= ProfileDocument::MaxFileSize) {
        // Asks for one byte more than allowed, so that a file which grew after its size was taken
        // is noticed and not silently cut.
        bytes = file.read(ProfileDocument::MaxFileSize + 1);
        if (file.failed() || bytes->size() > ProfileDocument::MaxFileSize)
            bytes.reset();
    }
    if (!bytes) {
        const QFileInfo info(r.resolvedPath);
        // The order matters, since each test presumes that the one before it passed. A link to
        // nothing counts as missing, because QFileInfo::exists follows links.
        r.failure = !info.exists()                               ? ToolbarReading::Failure::Missing
                    : !info.isFile()                             ? ToolbarReading::Failure::NotRegular
                    : info.size() > ProfileDocument::MaxFileSize ? ToolbarReading::Failure::TooLarge
                                                                 : ToolbarReading::Failure::Unreadable;
        return r;
    }
    r.bytes = *bytes;
    r.lines = ScanProfileLines(r.bytes);
    // The values come from the toolbar reader itself, so the checks judge what a toolbar would be
    // given; the scan above adds the line numbers and the entries that reader passes over.
    ReadToolbarDocument(ProfileDocument::fromBytes(r.bytes), r.arrays);
    r.buttonCount = ButtonCount(r.arrays.ToolbarHeader.NUM);

    const QList<ProfileEntry> &entries = r.lines.entries;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == ProfileEntry::Header && profile::asciiLower(entries[i].name) == u"toolbar") {
            r.section = i;
            // Stops at the first match: a later section of the same name is not read, and
            // checkSections reports it.
            break;
        }
    }
    if (r.section < 0)
        return r;
    r.sectionEnd = r.section + 1;
    // Ends one past the last key, at the next entry that is no key or at the end of the list, so
    // the range from section + 1 holds keys only.
    while (r.sectionEnd < entries.size() && entries[r.sectionEnd].kind == ProfileEntry::Key)
        ++r.sectionEnd;
    r.keys.reserve(r.sectionEnd - r.section);
    for (int i = r.section + 1; i < r.sectionEnd; ++i) {
        const QString name = lowered(entries[i].name);
        // The first entry of a name wins, in both maps. checkSections finds repeats by comparing
        // with these indexes.
        if (r.keys.contains(name))
            continue;
        r.keys.insert(name, i);
        if (const auto number = buttonNumber(entries[i].name))
            r.buttonKeys.emplace(*number, i);
    }
    return r;
}

// Decodes a file name so that bytes which are not UTF-8 keep their value instead of becoming
// U+FFFD. The usual case, a name that is valid throughout, is settled by the first comparison.
QString NameOfBytes(const QByteArray &bytes)
{
    QString name = QString::fromUtf8(bytes);
    if (name.toUtf8() == bytes)
        return name;
    // Byte by byte: runs that are UTF-8 as they are, each other byte as a
    // lone surrogate (0xDC00 + byte), which no UTF-8 name holds.
    name.clear();
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar c = uchar(bytes[i]);
        // The lead byte tells how long its sequence should be; 0 stands for a byte that cannot
        // begin one.
        const int length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (length > 0 && i + length <= bytes.size()) {
            const QByteArray one = bytes.mid(i, length);
            const QString decoded = QString::fromUtf8(one);
            // For "a", E9, ".def" the lead byte E9 promises three bytes, but E9 with ".d" does not
            // encode back to itself. E9 becomes U+DCE9, and decoding goes on at the dot, so one
            // bad byte does not swallow the characters after it.
            if (decoded.toUtf8() == one) {
                name += decoded;
                i += length;
                continue;
            }
        }
        // Bytes below 0x80 always decode by themselves above, so only values from 0xDC80 to 0xDCFF
        // arise here.
        name += QChar(char16_t(0xDC00 + c));
        ++i;
    }
    return name;
}

bool HoldsRawBytes(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            return true;
    }
    return false;
}

QByteArray BytesOfName(const QString &name)
{
    if (!HoldsRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    QString run;
    for (const QChar c : name) {
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) {
            bytes += run.toUtf8();
            run.clear();
            bytes += char(c.unicode() - 0xDC00);
        } else {
            run += c;
        }
    }
    return bytes + run.toUtf8();
}

// Includes hidden entries, which the search for leftovers depends on. A folder that cannot be
// opened gives an empty list, the same as an empty folder, so a caller that has to tell them apart
// must check the folder itself.
QStringList EntriesOf(const QString &folder)
{
    // Read as bytes: Qt's listing gives a name that is not UTF-8 with U+FFFD
    // in place of its bytes, which no file is named.
    QStringList names;
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray bytes(entry->d_name);
            if (bytes != "." && bytes != "..")
                names.append(NameOfBytes(bytes));
        }
        ::closedir(dir);
    }
    // readdir promises no order; sorting makes the results the same from one run to the next.
    std::sort(names.begin(), names.end());
    return names;
}

QList<SaveLeftover> SaveLeftoversAmong(const QString &folder, const QStringList &names)
{
    QList<SaveLeftover> leftovers;
    for (const QString &name : names) {
        if (!name.startsWith(u'.'))
            continue;
        for (const QString *suffix : {&kNewSuffix, &kMarkerSuffix, &kPartMarkerSuffix}) {
            // The name needs at least one character between its leading dot and the suffix.
            // ".t.def.palix-new" has 16 characters, the suffix 10, and mid(1, 5) gives the target
            // "t.def".
            if (name.size() > suffix->size() + 1 && name.endsWith(*suffix, Qt::CaseInsensitive)) {
                // The disk is asked only for names that fit, and a folder with such a name is not
                // taken for a leftover.
                if (QFileInfo(folder + u'/' + name).isFile())
                    leftovers.append({name, name.mid(1, name.size() - 1 - suffix->size()), suffix == &kMarkerSuffix});
                break;
            }
        }
    }
    return leftovers;
}

QList<SaveLeftover> SaveLeftoversIn(const QString &folder)
{
    return SaveLeftoversAmong(folder, EntriesOf(folder));
}

// Compares file names without their folders, so the leftovers passed in have to come from the
// definition's own folder. A leftover of the strip belongs to the toolbar as much as one of the
// definition.
bool LeftoverBelongsTo(const SaveLeftover &leftover, const QString &definitionPath)
{
    const QString definition = QFileInfo(definitionPath).fileName();
    const QString strip = QFileInfo(StripPathOfDefinition(definitionPath)).fileName();
    return leftover.target.compare(definition, Qt::CaseInsensitive) == 0
           || leftover.target.compare(strip, Qt::CaseInsensitive) == 0;
}

// Gives an empty text when there is no refusal or when the file is not a bitmap at all.
// WhyNotABitmap takes that as a sign to look for a reason elsewhere.
QString BmpRefusalText(DoctorRun &run, const BmpDecoding &read)
{
    namespace t = doctortext;
    const auto fill = [&](const DoctorText &text, const QStringList &arguments) {
        return FillPlaceholders(run.text(text), arguments);
    };
    switch (read.refusal) {
    case BmpRefusal::None:
    case BmpRefusal::NotABitmap:
        break;
    case BmpRefusal::HeaderCutShort:
        return run.text(t::BmpHeaderCutShort);
    case BmpRefusal::HeaderTooShort:
        return fill(t::BmpHeaderTooShort, {QString::number(read.headerSize)});
    case BmpRefusal::HeaderUnsupported:
        return fill(t::BmpHeaderUnsupported, {QString::number(read.headerSize)});
    case BmpRefusal::Os2Header:
        return run.text(t::BmpOs2Header);
    case BmpRefusal::PlanesNotOne:
        return fill(t::BmpPlanes, {QString::number(read.planes)});
    case BmpRefusal::DepthUnsupported:
        return fill(t::BmpDepth, {QString::number(read.bitsPerPixel)});
    case BmpRefusal::CompressionUnsupported:
        return fill(t::BmpCompression, {QString::number(read.compression), QString::number(read.bitsPerPixel)});
    case BmpRefusal::NoSize:
        return fill(t::BmpNoSize, {QString::number(read.width), QString::number(read.height)});
    case BmpRefusal::TooLarge:
        return fill(t::BmpTooLarge, {QString::number(read.width), QString::number(read.height)});
    case BmpRefusal::PixelsMissing:
        return run.text(t::BmpPixelsMissing);
    }
    return {};
}

// Asks the bitmap reader first, because its report names the exact field that is wrong. Without
// such a text the general picture reader gives its reason, and if that reader can load the file
// after all, it is a picture but no bitmap the strip can use.
QString WhyNotABitmap(DoctorRun &run, const QString &path)
{
    bool readable = false;
    const BmpDecoding read = ReadBmpFileWithReport(path, &readable);
    if (readable) {
        const QString why = BmpRefusalText(run, read);
        if (!why.isEmpty())
            return why;
    }
    QString reason;
    if (!ReadPictureFile(path, &reason).isNull())
        reason = run.text(doctortext::NotABitmap);
    return reason;
}

int FirstCellCutShort(const BmpDecoding &read, int cells)
{
    if (!read.cutShort())
        return cells;
    int first = cells;
    // The row with the fewest pixels decides: if one row ends after two and a half pictures, the
    // picture at index 2 is the first to lose some. Rows below a button's height are not looked
    // at, since no button shows them. The result is cells when no picture is hit.
    for (int y = 0; y < ButtonImageHeight && y < read.rowsGiven.size(); ++y)
        first = std::min(first, read.rowsGiven[y] / ButtonImageWidth);
    // A cell beyond the picture's right edge is too narrow, not cut short.
    return first;
}

// People count buttons from 1 and the file counts its keys from 0, so the message is given both:
// key 0 is button 1.
QString ButtonOfKey(DoctorRun &run, int key)
{
    return FillPlaceholders(run.text(doctortext::OneButton), {QString::number(key + 1), QString::number(key)});
}

// Takes keys, both ends included, with firstKey not above lastKey. Keys 7 to 9 fill the
// placeholders with 8, 10, 7 and 9: the button numbers first, then the keys.
QString ButtonsByKeys(DoctorRun &run, int firstKey, int lastKey)
{
    if (firstKey == lastKey)
        return FillPlaceholders(run.text(doctortext::ButtonNamed), {QString::number(firstKey + 1), QString::number(firstKey)});
    return FillPlaceholders(run.text(doctortext::ButtonsNamed),
                            {QString::number(firstKey + 1), QString::number(lastKey + 1), QString::number(firstKey),
                             QString::number(lastKey)});
}

// Two definitions that read the same strip get the same key. An existing strip is known by its
// path with the letter case found on disk; links are not followed.
QString StripKey(const QString &definitionPath)
{
    const QString strip = StripPathOfDefinition(resolveCasePath(definitionPath));
    const QString resolved = resolveCasePath(strip);
    if (QFileInfo::exists(resolved))
        return QFileInfo(resolved).absoluteFilePath();
    const QFileInfo info(strip);
    // Nothing on disk settles the letter case of a missing strip, so its name is lowered. t.def
    // and T.DEF then still get one key, for the strip that either would create.
    return info.absolutePath() + u'/' + info.fileName().toLower();
}

QStringList StripSharers(const QString &definitionPath)
{
    QStringList sharers;
    // Keeps the slash at the end, so the sharers are named in the same form as the path given. A
    // path without a slash leaves this empty, and the current folder is listed.
    const QString folder = definitionPath.left(definitionPath.lastIndexOf(u'/') + 1);
    const QString own = StripKey(definitionPath);
    const QString self = QFileInfo(resolveCasePath(definitionPath)).fileName();
    for (const QString &name : listMatchingFiles(resolveCasePath(folder.isEmpty() ? QStringLiteral(".") : folder),
                                                 QStringLiteral("*.def"))) {
        // The own name is compared with its letter case, since T.DEF beside t.def is exactly the
        // kind of file looked for. It was resolved on disk first, so a path typed in another case
        // still skips its own file.
        if (name == self || name.compare(QStringLiteral("toolset.def"), Qt::CaseInsensitive) == 0)
            continue;
        // Only a strip of the same name in another letter case can be the
        // same file: the others are not looked at on disk.
        if (StripPathOfDefinition(name).compare(StripPathOfDefinition(self), Qt::CaseInsensitive) != 0)
            continue;
        const QString other = folder + name;
        if (StripKey(other) == own)
            sharers.append(other);
    }
    return sharers;
}

QString NumberRange(int first, int last)
{
    return first == last ? QString::number(first) : QString::number(first) + u'-' + QString::number(last);
}

// The leftovers have to be those of this toolbar, and the sharers those of its strip; both are
// taken as given. The toolbar is counted before it is read, so an unreadable one counts too.
ToolbarCheck CheckToolbar(DoctorRun &run, const QString &definitionPath, const QList<SaveLeftover> &leftovers,
                          const QStringList &sharers, const QString &onDisk, const QString &stripOnDisk)
{
    ToolbarCheck check;
    run.countToolbar();
    QList<Problem> &out = check.problems;

    // A marker says the save got as far as complete new files; without one,
    // what is left never replaced anything.
    const auto marker = std::find_if(leftovers.cbegin(), leftovers.cend(), [](const SaveLeftover &l) { return l.marker; });
    if (marker != leftovers.cend()) {
        // One problem for the whole save, however many files it left, because a single recovery
        // finishes them all. Without a marker each leftover file is listed by itself.
        out.append(run.problem(ProblemKind::SaveUnfinished, definitionPath, 0, -1, {marker->fileName}));
    } else {
        for (const SaveLeftover &l : leftovers)
            out.append(run.problem(ProblemKind::SaveLeftover, definitionPath, 0, -1, {l.fileName}));
    }

    const ToolbarReading r = ReadToolbarForCheck(definitionPath, onDisk);
    if (r.failure != ToolbarReading::Failure::None) {
        // Without a description to read, the file name serves as the label. The problems about
        // leftovers stay in the list, and they may explain why the definition cannot be read.
        check.listLabel = baseNameOf(definitionPath);
        out.append(run.problem(ProblemKind::DefinitionUnreadable, definitionPath, 0, -1, {failureText(run, r.failure)}));
        for (Problem &p : out)
            p.toolbar = definitionPath;
        return check;
    }
    check.listLabel = ToolbarListLabel(r.arrays.ToolbarHeader.DESC, definitionPath);
    if (const ProfileEntry *description = r.key(QStringLiteral("desc")))
        check.descriptionLine = description->line;

    ToolbarChecker checker(run, r, out);
    checker.checkEncoding();
    // Without the section there are no keys and no button count to hold the strip against, so only
    // the encoding is checked; a mark at the start of the file can be the reason that the header
    // is not found.
    if (r.section < 0) {
        out.append(run.problem(ProblemKind::SectionMissing, definitionPath, 0, -1, {}));
    } else {
        checker.checkSections();
        checker.checkHeader();
        checker.checkStrip(sharers, stripOnDisk);
    }
    for (Problem &p : out)
        p.toolbar = definitionPath;
    std::stable_sort(out.begin(), out.end(), [&](const Problem &a, const Problem &b) {
        const bool stripA = a.file != definitionPath, stripB = b.file != definitionPath;
        if (stripA != stripB)
            return stripB;
        return a.line != b.line ? a.line < b.line : a.button < b.button;
    });
    return check;
}
