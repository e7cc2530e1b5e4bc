// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/doctor_run.h"

// The texts of the folder report in the window, each with its id in the
// message pool (the folder check's block, listed in the README).
namespace reporttext {

// Pairs each text of the folder report with an id in the message pool and the English wording. The
// ids run without a gap from TBMD00501 to TBMD00535 in the order of declaration, one to a text, so
// a new text needs an id of its own. Numbered places such as %1 follow the QString::arg
// convention: a translation may move them within the sentence but has to keep their numbers.
inline constexpr DoctorText CheckFolderButton{"TBMD00501", "Check Folder..."};
inline constexpr DoctorText Title{"TBMD00502", "Folder Check"};
inline constexpr DoctorText ProblemColumn{"TBMD00503", "Problem"};
inline constexpr DoctorText PlaceColumn{"TBMD00504", "Place"};
// In a Qt button the ampersand makes the next letter the shortcut, here Alt+R; CheckAgain uses A,
// so the two do not clash.
inline constexpr DoctorText Repair{"TBMD00505", "&Repair"};
inline constexpr DoctorText CheckAgain{"TBMD00506", "Check &Again"};
inline constexpr DoctorText Close{"TBMD00507", "Close"};
inline constexpr DoctorText Error{"TBMD00508", "Error"};
inline constexpr DoctorText Warning{"TBMD00509", "Warning"};
inline constexpr DoctorText Note{"TBMD00510", "Note"};
inline constexpr DoctorText Line{"TBMD00511", "line %1"};
inline constexpr DoctorText Button{"TBMD00512", "button %1"};
inline constexpr DoctorText Checking{"TBMD00513", "Checking toolbar %1 of %2..."};
inline constexpr DoctorText Cancel{"TBMD00514", "Cancel"};
inline constexpr DoctorText Summary{"TBMD00515",
                                    "Toolbars checked: %1, in %2. Errors: %3, warnings: %4, notes: %5."};
// Has the same first two places as Summary and drops its three counts, so %1 and %2 must keep one
// meaning in both texts.
inline constexpr DoctorText Clean{"TBMD00516", "Toolbars checked: %1, in %2. No problems found."};
inline constexpr DoctorText Stopped{"TBMD00517",
                                    "The check was stopped after %1 of %2 toolbars: the list shows what was found "
                                    "until then."};
inline constexpr DoctorText Confirm{"TBMD00518", "Make these repairs?"};
// Concerns SetNum and Renumber, the two repairs that NothingSafeToRepair tells the user to select
// by hand.
inline constexpr DoctorText ChangesButtons{"TBMD00519",
                                           "Setting NUM and numbering the buttons again change which button the "
                                           "toolbar shows where."};
// At most one toolbar can be meant, since FolderReportHost::editedToolbar() names only the shown
// one.
inline constexpr DoctorText LeftOut{"TBMD00520",
                                    "%1 is shown with edits that are not saved, so it was left out. Save or restore "
                                    "it, then repair again."};
inline constexpr DoctorText RepairsMade{"TBMD00521", "Repairs made: %1."};
inline constexpr DoctorText RepairsFailed{"TBMD00522", "Repairs that could not be made: %1 (listed as problems)."};
inline constexpr DoctorText NothingSelectedToRepair{"TBMD00523", "None of the selected problems has a repair."};
// Belongs to a repair with nothing selected, which takes only the safe repairs;
// NothingSelectedToRepair is its counterpart for a selection.
inline constexpr DoctorText NothingSafeToRepair{"TBMD00524",
                                                "No problem found has a safe repair. To set NUM or number the buttons "
                                                "again, select those problems first."};
inline constexpr DoctorText TreeName{"TBMD00525", "Problems found"};
inline constexpr DoctorText More{"TBMD00526", "... and %1 more."};
inline constexpr DoctorText CheckingFolder{"TBMD00527", "Checking the folder..."};
inline constexpr DoctorText NotShown{"TBMD00528", "The toolbar %1 could not be shown."};
inline constexpr DoctorText FolderLabel{"TBMD00529", "Folder: %1"};
inline constexpr DoctorText Key{"TBMD00530", "key %1"};

// What each repair does, as the confirmation lists it.
inline constexpr DoctorText RecoverSave{"TBMD00531", "finish or undo the save that was cut short"};
// Like the other repair texts it starts in lower case and has no full stop, because it is an entry
// in a list.
inline constexpr DoctorText MakeStrip{"TBMD00532", "make the strip from default pictures"};
inline constexpr DoctorText GrowStrip{"TBMD00533", "give the strip the pictures it lacks"};
inline constexpr DoctorText SetNum{"TBMD00534", "set NUM to the buttons present"};
inline constexpr DoctorText Renumber{"TBMD00535", "number the buttons again without gaps"};

} // namespace reporttext
