// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/problem.h"

#include <QStringList>

#include <array>

namespace {

using enum ProblemKind;
using enum Severity;

// The message ids TBMD00001 and on are PALIX's own, in a block the suite
// does not use; the README lists them.
constexpr std::array<ProblemKindInfo, 45> kKinds = {{
    {PathUnusable, "path-unusable", Error, "TBMD00001", "%1 cannot be checked: %2."},
    {DefinitionUnreadable, "definition-unreadable", Error, "TBMD00002", "The definition file cannot be read: %1"},
    {SectionMissing, "section-missing", Error, "TBMD00003",
     "The file has no [TOOLBAR] section: the toolbar manager finds no toolbar in it."},
    {SectionDuplicate, "section-duplicate", Warning, "TBMD00004",
     "[%1] appears a second time: only the section on line %2 is read, never the lines under this one."},
    {KeyDuplicate, "key-duplicate", Warning, "TBMD00005",
     "The key %1 appears a second time in [TOOLBAR]: only the value on line %2 is read."},
    {NumMissing, "num-missing", Error, "TBMD00006",
     "NUM is missing or empty: the toolbar shows none of the %1 buttons the file defines."},
    {NumNotANumber, "num-not-a-number", Error, "TBMD00007",
     "NUM is \"%1\", which is not a whole number: it is read as %2."},
    {NumNegative, "num-negative", Error, "TBMD00008",
     "NUM is %1: the toolbar shows none of the %2 buttons the file defines."},
    {NumTooLarge, "num-too-large", Error, "TBMD00009",
     "NUM is %1, but a toolbar holds at most %2 buttons: only %2 are read."},
    {NumBeyondKeys, "num-beyond-keys", Error, "TBMD00010",
     "NUM counts %1 buttons, but there is no key for %2, so the toolbar shows blank buttons there."},
    {KeyMissing, "key-missing", Error, "TBMD00011",
     "There is no key for %1 of the %2 that NUM counts, so the toolbar shows blank buttons there."},
    {KeyBeyondNum, "key-beyond-num", Note, "TBMD00012",
     "The key %1 is at or beyond NUM (%2): the toolbar manager never shows its button."},
    {FlagValue, "flag-value", Warning, "TBMD00013",
     "%1 is \"%2\"; the toolbar manager knows only -1 (yes) and 0 (no)."},
    {ValueAtLimit, "value-at-limit", Warning, "TBMD00014",
     "The value of key %1 is %2 characters long, the most a toolbar file gives back: it was probably cut."},
    {ValueTooLong, "value-too-long", Error, "TBMD00015",
     "The value of key %1 is %2 characters long, but only the first %3 are read."},
    {Utf8Mark, "utf8-mark", Error, "TBMD00016",
     "The file starts with a UTF-8 mark, which the toolbar manager takes for text: it loses the line the mark is on."},
    {Utf16Mark, "utf16-mark", Warning, "TBMD00017",
     "The file is UTF-16 text; the suite's other tools write Windows-1252."},
    {UndecodableText, "undecodable-text", Warning, "TBMD00018",
     "This line holds bytes that are no character in %1."},
    {Utf8Text, "utf8-text", Warning, "TBMD00019",
     "The file looks like UTF-8 text without a mark: the toolbar manager reads it as Windows-1252 and shows \"%1\"."},
    {SaveUnfinished, "save-unfinished", Error, "TBMD00020",
     "A save of this toolbar was cut short (%1 is beside it): its new files are complete, but not all in place."},
    {SaveLeftover, "save-leftover", Warning, "TBMD00021",
     "%1 is left over from a save of this toolbar that never completed; the files in place are the old ones."},
    {DefinitionUnparsable, "definition-unparsable", Error, "TBMD00022",
     "Button %1: \"%2\" is not a button definition (group,code=value,bubble help,full help)."},
    {ActionUnknown, "action-unknown", Error, "TBMD00023",
     "Button %1: the action code \"%2\" is not one the toolbar knows; the editor shows it as %3."},
    {ValueEmpty, "value-empty", Warning, "TBMD00024", "Button %1: the %2 action has no value."},
    {GroupNotANumber, "group-not-a-number", Warning, "TBMD00025", "Button %1: the group \"%2\" is not a number."},
    {PositionSuffix, "position-suffix", Warning, "TBMD00026",
     "Button %1 ends in \"%2\", which the editor takes for its own position mark: an edit of this button in the editor drops it."},
    {ProgramNotFound, "program-not-found", Note, "TBMD00027",
     "Button %1: the program \"%2\" is not found on this machine."},
    {MediaNotFound, "media-not-found", Note, "TBMD00028",
     "Button %1: the %2 file \"%3\" is not found on this machine."},
    {StripMissing, "strip-missing", Error, "TBMD00029", "The strip %1 is missing, so the buttons have no pictures of their own."},
    {StripUnreadable, "strip-unreadable", Error, "TBMD00030", "The strip cannot be read as a bitmap, so the buttons have no pictures of their own. %1"},
    {StripTooNarrow, "strip-too-narrow", Error, "TBMD00031",
     "The strip is %1 pixels wide, and %2 buttons need %3: the pictures of %4 come out white."},
    {StripTooLow, "strip-too-low", Error, "TBMD00032",
     "The strip is %1 pixels high, and a button needs %2: the lower rows of the buttons show white."},
    {StripExtraCells, "strip-extra-cells", Note, "TBMD00033",
     "The strip holds %1 pictures for %2 buttons: the toolbar never shows its pictures numbered %3."},
    {DescriptionDuplicate, "description-duplicate", Warning, "TBMD00034",
     "The description \"%1\" is also that of %2: the toolbar list shows both alike."},
    {ToolSetBitmapMissing, "toolset-bitmap-missing", Error, "TBMD00035",
     "Tool set %1: the bitmap %2 is missing: its tools show white."},
    {ToolSetBitmapUnreadable, "toolset-bitmap-unreadable", Error, "TBMD00036",
     "Tool set %1: the bitmap %2 cannot be read: %3"},
    {ToolSetTooFewTools, "toolset-too-few-tools", Error, "TBMD00037",
     "Tool set %1: the entry counts %2 tools, but %3 holds %4: the tools numbered %5 show white."},
    {ActiveToolbarMissing, "active-toolbar-missing", Error, "TBMD00038",
     "The host's active toolbar %1 does not exist."},
    {EntrySkipped, "entry-skipped", Note, "TBMD00039", "%1 is not listed as a toolbar: %2."},
    {RepairFailed, "repair-failed", Error, "TBMD00040", "The repair %1 could not be made: %2"},
    {StripTruncated, "strip-truncated", Error, "TBMD00600",
     "The strip is cut short: the file ends after %1 bytes of pixels, where its header needs at least %2, so the "
     "pictures of %3 lose pixels and show white there. A save of the toolbar would write that white into the file: restore the strip from a copy first."},
    {StripShared, "strip-shared", Error, "TBMD00601",
     "The strip %1 is also the strip of %2, whose name differs only in letter case: a save or repair of either "
     "changes the pictures of both. Rename one toolbar's two files."},
    {VisibleMissing, "visible-missing", Warning, "TBMD00602",
     "There is no VISIBLE key: the toolbar is read as not shown (VISIBLE 0)."},
    {FunctionUnknown, "function-unknown", Warning, "TBMD00603",
     "Button %1: \"%2\" is not a toolbar function; the toolbar manager knows %3."},
    {FolderEmpty, "folder-empty", Warning, "TBMD00604", "%1 holds no toolbar: there is no definition file (.def) in it."},
}};

// Evaluated while compiling: row i has to hold the kind whose number is i, counted from 0. This
// also catches a row left out at the end, because std::array fills the gap with zeros: with 44
// rows written, the last element would hold kind 0, PathUnusable, where 44 is expected.
constexpr bool inEnumOrder()
{
    for (size_t i = 0; i < kKinds.size(); ++i) {
        // The enum sets no values of its own, so its kinds number from 0 in the order they are
        // declared, and the cast gives the index of the row.
        if (size_t(kKinds[i].kind) != i)
            return false;
    }
    return true;
}
// InfoOf takes the kind as an index without looking at the row's own kind. Two rows swapped would
// give problems the id, severity and message of another kind, so the build stops here instead.
static_assert(inEnumOrder(), "the table lists the kinds in the order of the enum");
// FolderEmpty is number 44, so the table needs 45 rows. A kind added at the end of the enum has to
// take its place here, along with a new row and a larger array size; with the old name left in,
// this test would still pass while the new kind had no row.
static_assert(kKinds.size() == size_t(ProblemKind::FolderEmpty) + 1, "every kind has its row");

} // namespace

// The reference points into a constant table that lives as long as the program, so callers may
// keep it. The index is not checked at run time: the kind has to be one of the enumerators, not a
// number cast from outside their range.
const ProblemKindInfo &InfoOf(ProblemKind kind)
{
    return kKinds[size_t(kind)];
}

// Numbers from 0 to one less than this can be cast to ProblemKind and passed to InfoOf, which is
// how to go through all kinds. It is read from the table, so it grows with it.
int ProblemKindCount()
{
    return int(kKinds.size());
}

QString SeverityName(Severity severity)
{
    // There is no default branch, so that compilers which warn about unhandled enumerators can
    // point here when a severity is added.
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("error");
    case Severity::Warning:
        return QStringLiteral("warning");
    // Leaves the switch for the return at the end, which also gives the function a result for a
    // value outside the enum.
    case Severity::Note:
        break;
    }
    return QStringLiteral("note");
}

// Copies the text from left to right and never looks again at what it has written. With the
// arguments "3" and "%1 x", the text "Button %1: %2" becomes "Button 3: %1 x"; replacing one
// number after another could fill in the "%1" that came with an argument.
QString FillPlaceholders(const QString &text, const QStringList &arguments)
{
    QString out;
    // Only a first guess that saves some growing; longer arguments still fit, as the string grows
    // when needed.
    out.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The length is tested before the next character is read, so a "%" at the very end is
        // plain text. "%0" and "%%" are copied as they stand. Only one digit is taken: "%10" is
        // the first argument followed by "0".
        if (c == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            // Turns the digit into an index from 0, so "%1" gives 0 and "%9" gives 8.
            const int n = text[i + 1].unicode() - u'1';
            // A placeholder without an argument is not dropped: control falls through to the plain
            // copy below, and "%3" with two arguments stays visible in the message.
            if (n < arguments.size()) {
                out += arguments[n];
                // Steps over the digit, and the loop's own step then moves past it to the text
                // behind. Without it the digit would be copied after the argument, making "%1"
                // with "abc" into "abc1".
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
