// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/doctor_run.h"

// The folder check's texts other than problem messages, each with its id in
// the message pool (PALIX's own block, listed in the README).
namespace doctortext {

// Why a file or folder cannot be checked, or is not listed.
inline constexpr DoctorText DoesNotExist{"TBMD00101", "it does not exist"};
inline constexpr DoctorText NotRegularFile{"TBMD00102", "it is not a regular file"};
inline constexpr DoctorText NotDefinitionFile{"TBMD00103", "it is not a toolbar definition file (.def)"};
inline constexpr DoctorText TooLarge{"TBMD00104", "it is larger than a toolbar file can be"};
inline constexpr DoctorText CannotBeRead{"TBMD00105", "it cannot be read"};
inline constexpr DoctorText HiddenName{"TBMD00106", "its name starts with a dot, which hides it"};
inline constexpr DoctorText IsFolder{"TBMD00107", "it is a folder"};
inline constexpr DoctorText DanglingLink{"TBMD00108", "it is a link to nothing"};
inline constexpr DoctorText NotABitmap{"TBMD00109", "It is a picture, but not a Windows bitmap (BMP)."};
inline constexpr DoctorText NotAFolder{"TBMD00110", "it is neither a folder nor a toolbar definition file"};

// What a repair did.
inline constexpr DoctorText SaveFinished{"TBMD00201",
                                         "The interrupted save was finished: its new files are in place."};
inline constexpr DoctorText SaveUndone{"TBMD00202",
                                       "The leftovers of a save that never completed were removed; the old files stay."};
inline constexpr DoctorText NumSet{"TBMD00203", "NUM was \"%1\" and is now %2."};
inline constexpr DoctorText Renumbered{"TBMD00204",
                                       "The buttons were numbered again without gaps (%1), their pictures with them; "
                                       "NUM is now %2."};
inline constexpr DoctorText StripMade{"TBMD00205", "The strip was made with the default picture for its %1 buttons."};
inline constexpr DoctorText StripGrown{"TBMD00206", "The strip got the default picture for the buttons numbered %1."};

// Why a repair was not made.
inline constexpr DoctorText ChangedMeanwhile{"TBMD00211",
                                             "the toolbar's files changed while it was repaired; nothing was written"};
inline constexpr DoctorText SaveUnderWay{"TBMD00212", "another program is saving in the folder; try again"};
inline constexpr DoctorText StripNotReady{"TBMD00213",
                                          "the strip is missing, unreadable or too small, so the pictures could not "
                                          "move with the buttons; repair the strip first"};
inline constexpr DoctorText KeyTwice{"TBMD00216",
                                     "the key %1 appears twice in the section: renaming keys would bring forward the "
                                     "line that is never read; remove one of them first"};
inline constexpr DoctorText StripTooLowToGrow{"TBMD00214",
                                              "the strip is lower than a button; draw its pictures again"};
inline constexpr DoctorText LeftoversFirst{"TBMD00215",
                                           "an interrupted save in the folder must be finished or undone first "
                                           "(recover-save)"};

// The command line.
inline constexpr DoctorText FolderInUse{"TBMX00926",
                                        "The folder %1 is kept in use by another program (a save that stopped, or a "
                                        "network disk that does not answer), so nothing there was repaired or "
                                        "checked. Try again later."};
inline constexpr DoctorText UnknownRepair{"TBMD00302", "There is no repair \"%1\". The repairs are: %2."};
inline constexpr DoctorText NoDataFolder{"TBMD00304",
                                         "No data folder can be found: neither XDG_DATA_HOME nor HOME names an "
                                         "absolute folder. Name the folders to check."};

} // namespace doctortext
