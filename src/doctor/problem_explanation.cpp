// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/problem_explanation.h"

#include <array>

// The explanations, one per kind in the order of the enum (checked below),
// each with its message id.

namespace {

// Supplies the long explanation of a kind of problem, and finds a kind from its id. The texts sit
// in a constant table whose index is the enum value, so a lookup is one array access without a
// search; a compile-time check after the table keeps that index right. ProblemExplanation takes an
// entry and hands its message id and English text to the run, which gives back the text to show.
// ProblemKindWithId goes the other way, from an id to the kind, and asks InfoOf for the ids, not
// this table. Nothing here changes at run time.
struct Explanation
{
    // The lookup goes by position and does not read this field. It is here so that inKindOrder can
    // compare each entry with its index.
    ProblemKind kind;
    // The ids run in step with the kinds: the number is 640 plus the position, so StripTruncated,
    // at position 40, has TBMD00680. The compile-time check compares only the kinds, so a wrong id
    // still compiles and has to be caught by eye.
    const char *messageId;
    // The default handed to the run along with the id. Like the id it points to a string literal,
    // which lives as long as the program, so no entry owns or frees anything.
    const char *english;
};

// The size is written by hand. One entry too many does not compile; with one too few the last
// element is filled with zeros, its kind reads as value 0, and inKindOrder refuses it at index 44.
// A new kind needs its entry at the same place as in the enum and a size raised by one. Texts that
// name a repair (set-num, renumber, make-strip, grow-strip, recover-save) have to agree with what
// RepairOf returns for that kind, or the advice leads to a repair that is not made.
constexpr std::array<Explanation, 45> kExplanations = {{
    {ProblemKind::PathUnusable, "TBMD00640",
     "A folder or file named on the command line cannot be checked: it is missing, is not a folder or a definition file, or cannot be read. Check the spelling of the path and its permissions."},
    {ProblemKind::DefinitionUnreadable, "TBMD00641",
     "The definition file exists but cannot be read as a toolbar (it is not a regular file, is larger than a toolbar file can be, or reading it failed), so the toolbar manager and the editor show no buttons for it. Check the file's permissions, or restore it from a copy."},
    {ProblemKind::SectionMissing, "TBMD00642",
     "The file has no [TOOLBAR] line, so nothing in it is read: the toolbar manager finds no toolbar. Add the line [TOOLBAR] above NUM, DESC, VISIBLE, HELP and the button keys."},
    {ProblemKind::SectionDuplicate, "TBMD00643",
     "A section header appears twice. Readers take only the first section of a name, so the keys under the second are never read. Move those keys into the first section and remove the second header."},
    {ProblemKind::KeyDuplicate, "TBMD00644",
     "A key appears twice in [TOOLBAR]. Only its first value is read; the second line changes nothing. Remove the line that is not meant."},
    {ProblemKind::NumMissing, "TBMD00645",
     "NUM says how many buttons the toolbar has. Without it the toolbar shows no button at all, whatever keys follow. Set NUM to the number of buttons (palix --check --repair-with set-num does it)."},
    {ProblemKind::NumNotANumber, "TBMD00646",
     "NUM is not a plain whole number; it is read by its leading digits only, which rarely gives the count meant. Write NUM as a plain number (--repair-with set-num)."},
    {ProblemKind::NumNegative, "TBMD00647",
     "NUM is negative, so the toolbar shows no button. Set NUM to the number of buttons (--repair-with set-num)."},
    {ProblemKind::NumTooLarge, "TBMD00648",
     "NUM is above the most buttons a toolbar holds, so only that many are read. Set NUM to the number of buttons (--repair-with set-num)."},
    {ProblemKind::NumBeyondKeys, "TBMD00649",
     "NUM counts more buttons than there are keys: the buttons without a key show blank and do nothing. Lower NUM to the last key plus one (--repair-with set-num), or add the missing keys."},
    {ProblemKind::KeyMissing, "TBMD00650",
     "Between the first key and the last one below NUM, some keys are missing: those buttons show blank. Number the keys again without gaps (--repair-with renumber moves their pictures too), or add the missing keys."},
    {ProblemKind::KeyBeyondNum, "TBMD00651",
     "A button key is at or beyond NUM, so the toolbar manager never shows that button. Raise NUM if the button is meant to be shown, or remove the key."},
    {ProblemKind::FlagValue, "TBMD00652",
     "VISIBLE and HELP are yes/no values: the toolbar manager knows only -1 (yes) and 0 (no), and takes anything else for no. Write -1 or 0."},
    {ProblemKind::ValueAtLimit, "TBMD00653",
     "A value is exactly as long as a toolbar file gives back (254 characters), so it was probably cut when it was saved. Check its end, and shorten it."},
    {ProblemKind::ValueTooLong, "TBMD00654",
     "A value is longer than a toolbar file gives back: only its first 254 characters are read, and the rest is lost at the next save. Shorten it."},
    {ProblemKind::Utf8Mark, "TBMD00655",
     "The file starts with a UTF-8 byte-order mark. Windows readers take the mark for text, so the first line (usually [TOOLBAR]) is not recognised. Save the file as Windows-1252 without the mark."},
    {ProblemKind::Utf16Mark, "TBMD00656",
     "The file is UTF-16 text. The suite's other tools read and write Windows-1252, so they may not read it. Save it as Windows-1252."},
    {ProblemKind::UndecodableText, "TBMD00657",
     "A line holds bytes that are no character in the file's encoding; they show as odd characters. Retype the text of that line."},
    {ProblemKind::Utf8Text, "TBMD00658",
     "The file holds UTF-8 text without a mark. The toolbar manager reads it as Windows-1252, so letters beyond ASCII show as pairs of odd characters. Save the file as Windows-1252."},
    {ProblemKind::SaveUnfinished, "TBMD00659",
     "A save of this toolbar was cut short after its new files were complete. The files in place may be a mix of old and new. Finish it: palix --check --repair (recover-save), or open the folder in the editor."},
    {ProblemKind::SaveLeftover, "TBMD00660",
     "A save of this toolbar never completed; the files in place are the old ones, and a hidden work file is left over. Remove it: palix --check --repair (recover-save)."},
    {ProblemKind::DefinitionUnparsable, "TBMD00661",
     "A button definition is group,code=value,bubble help,full help. This one lacks commas or the action, so the button does nothing. Correct it in the editor or the file."},
    {ProblemKind::ActionUnknown, "TBMD00662",
     "The action code is not one of the fifteen the toolbar knows, so the editor shows another type for it and the toolbar manager may do nothing. Choose the action type again in the editor."},
    {ProblemKind::ValueEmpty, "TBMD00663",
     "The action has no value (no keys, program or file), so the button does nothing. Give it a value."},
    {ProblemKind::GroupNotANumber, "TBMD00664",
     "A button's group is a number; this one is not, and is read as 0. Write a plain number."},
    {ProblemKind::PositionSuffix, "TBMD00665",
     "The definition ends in a text like :(3), which the editor uses as its own position mark: an edit of this button in the editor drops it. Remove it from the definition, or change its form."},
    {ProblemKind::ProgramNotFound, "TBMD00666",
     "The program the button runs is not found on this machine (its folder, the current folder, then PATH). The machines the folder serves may have it; otherwise correct the name."},
    {ProblemKind::MediaNotFound, "TBMD00667",
     "The sound, video or picture file the button plays is not found on this machine. The machines the folder serves may have it; otherwise correct the name or copy the file."},
    {ProblemKind::StripMissing, "TBMD00668",
     "The toolbar has no strip (the .bmp beside the .def), so every button shows the default picture. Make one: palix --check --repair (make-strip), then draw the pictures."},
    {ProblemKind::StripUnreadable, "TBMD00669",
     "The strip cannot be read as a bitmap the Windows loader takes, so the toolbar manager shows no pictures and the editor the default picture. Save it again from a paint program as a plain 24-bit Windows bitmap."},
    {ProblemKind::StripTooNarrow, "TBMD00670",
     "The strip holds fewer pictures than the toolbar has buttons: the buttons beyond its edge show white. palix --check --repair (grow-strip) gives them the default picture."},
    {ProblemKind::StripTooLow, "TBMD00671",
     "The strip is lower than a button's 17 rows: the lower rows of every button show white. Draw the pictures again on a strip of full height."},
    {ProblemKind::StripExtraCells, "TBMD00672",
     "The strip holds more pictures than the toolbar has buttons; the extra ones are never shown. They do no harm; a save from the editor drops them."},
    {ProblemKind::DescriptionDuplicate, "TBMD00673",
     "Two toolbars of the folder have the same description, and the toolbar list shows only descriptions: they cannot be told apart. Give one of them another description."},
    {ProblemKind::ToolSetBitmapMissing, "TBMD00674",
     "A tool set of the catalogue names a bitmap that is not there, so its tools show white. Copy the bitmap into the catalogue's folder or correct the entry."},
    {ProblemKind::ToolSetBitmapUnreadable, "TBMD00675",
     "A tool set's bitmap cannot be read, so its tools show white. Save it again from a paint program as a plain Windows bitmap."},
    {ProblemKind::ToolSetTooFewTools, "TBMD00676",
     "A tool set's entry counts more tools than its bitmap holds; the tools beyond its edge show white. Lower the count or widen the bitmap."},
    {ProblemKind::ActiveToolbarMissing, "TBMD00677",
     "The settings name an active toolbar that does not exist, so the host's toolbar manager has nothing to show. Choose another toolbar or restore the file."},
    {ProblemKind::EntrySkipped, "TBMD00678",
     "A .def entry of the folder is not listed as a toolbar: it is hidden, a folder, a link to nothing, not a regular file, or its name cannot be opened. Rename it or remove it if it is meant to be a toolbar."},
    {ProblemKind::RepairFailed, "TBMD00679",
     "A repair asked for could not be made, and nothing of that toolbar was written. The message says why; act on it and repair again."},
    {ProblemKind::StripTruncated, "TBMD00680",
     "The strip file ends before the pixels its header promises, so the buttons named lose pixels and show white there. The loss is not permanent yet: a save of the toolbar, or any repair of its strip, would write the white into the file. Restore the strip from a copy (a backup, or the machine the folder came from) before saving."},
    {ProblemKind::StripShared, "TBMD00681",
     "Two definition files whose names differ only in letter case (t.def and T.DEF) read one strip, because file names are matched regardless of letter case. A save or repair of either rewrites the pictures of both. Rename one toolbar's two files; a folder copied from a system that tells the two names apart can hold this."},
    {ProblemKind::VisibleMissing, "TBMD00682",
     "The file has no VISIBLE key, so the toolbar is read as not shown (VISIBLE 0). Add VISIBLE=-1 to show it, or VISIBLE=0 to say that it is hidden on purpose."},
    {ProblemKind::FunctionUnknown, "TBMD00683",
     "A ToolBar DDE button (T=) names a function the toolbar manager does not know, so the button does nothing. Use one of MAINTAIN, HIDE, SHOW, HELP, NOHELP, MINIMIZE or RESTORE."},
    {ProblemKind::FolderEmpty, "TBMD00684",
     "The folder checked holds no definition file, so there is nothing to check. Check the path: the toolbar folder of a suite's data folder is usually Toolbar or toolbar."},
}};

// Runs in the compiler only, through the static_assert below, so a table out of step with the enum
// stops the build instead of showing a user the text of another problem.
constexpr bool inKindOrder()
{
    for (size_t i = 0; i < kExplanations.size(); ++i) {
        // Two swapped entries, an entry given twice and a kind left out all end here. If the enum
        // gained a kind at value 5 and the table did not, entry 5 would carry the kind of value 6,
        // and 6 != 5 fails.
        if (size_t(kExplanations[i].kind) != i)
            return false;
    }
    // The loop proves only that the entries present are in order; this compares their number with
    // the enum. It takes FolderEmpty as the last kind: 44 + 1 = 45. A new kind therefore goes
    // before FolderEmpty, or this line has to name the new last one.
    return kExplanations.size() == size_t(ProblemKind::FolderEmpty) + 1;
}
// ProblemExplanation indexes the table without a check of its own and relies on this assertion.
static_assert(inKindOrder(), "every kind has its explanation, in the order of the kinds");

} // namespace

// The run is needed because the text comes through its message lookup, so the same kind can give
// different words from one run to another. The kind has to be a real enum value: one made by a
// cast from a number out of range would index past the table.
QString ProblemExplanation(DoctorRun &run, ProblemKind kind)
{
    const Explanation &e = kExplanations[size_t(kind)];
    // Both parts go along, so that the caller gets the English text when the message pool has none
    // for the id.
    return run.text(e.messageId, e.english);
}

// Walks through the kinds and compares ids one by one. With a few dozen kinds this needs no index,
// and the ids stay defined in one place, the ProblemKindInfo that InfoOf returns.
std::optional<ProblemKind> ProblemKindWithId(const QString &id)
{
    // The bound comes from ProblemKindCount and not from the table above, so this search depends
    // on the list of kinds alone. The cast is valid because the enum values run from 0 without
    // gaps, which inKindOrder proves for the table's kinds.
    for (int i = 0; i < ProblemKindCount(); ++i) {
        const ProblemKindInfo &info = InfoOf(ProblemKind(i));
        // The comparison is exact, letter case included: "strip-truncated" is found,
        // "Strip-Truncated" is not. A caller that wants to accept other spellings has to change
        // the id before the call.
        if (id == QLatin1String(info.id))
            return info.kind;
    }
    // An unknown id is an ordinary result and not an error here; the caller has to test for it
    // before using the kind.
    return std::nullopt;
}
