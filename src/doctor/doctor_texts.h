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
// A test for existence that follows links fails here as it does for a missing name, though the
// folder lists the link; this text tells the two apart.
inline constexpr DoctorText DanglingLink{"TBMD00108", "it is a link to nothing"};
// A full sentence, unlike the clauses around it, so it does not fit where they are set into a
// longer one.
inline constexpr DoctorText NotABitmap{"TBMD00109", "It is a picture, but not a Windows bitmap (BMP)."};
inline constexpr DoctorText NotAFolder{"TBMD00110", "it is neither a folder nor a toolbar definition file"};

// What a repair did.
inline constexpr DoctorText SaveFinished{"TBMD00201",
                                         "The interrupted save was finished: its new files are in place."};
inline constexpr DoctorText SaveUndone{"TBMD00202",
                                       "The leftovers of a save that never completed were removed; the old files stay."};
// Quotes stand around the old value because NUM is text in the file and may be empty or no number
// at all; the new one is a number.
inline constexpr DoctorText NumSet{"TBMD00203", "NUM was \"%1\" and is now %2."};
// The pictures are named because they lie in the strip by position: new keys without them would
// give buttons the wrong pictures.
inline constexpr DoctorText Renumbered{"TBMD00204",
                                       "The button keys were numbered again without gaps (keys %1), their pictures with them; "
                                       "NUM is now %2."};
inline constexpr DoctorText StripMade{"TBMD00205", "The strip was made with the default picture for its %1 buttons."};
// %1 takes a whole phrase, not a bare number: with ButtonNamed it reads "for button 3 (key 2)".
inline constexpr DoctorText StripGrown{"TBMD00206", "The strip got the default picture for %1."};
// How a grown strip treated a last picture it held part of (%1 the button,
// %2 the columns it held, %3 the columns it lacked).
inline constexpr DoctorText PartKept{"TBMD00605",
                                     "Button %1 kept the %2 columns of its picture that the strip held and got the "
                                     "default picture's other %3."};
// The 18 is fixed in the text, so a new picture width means changing this text and its pool entry
// too.
inline constexpr DoctorText PartReplaced{"TBMD00606",
                                         "Button %1 had only %2 of its picture's 18 columns in the strip: the default "
                                         "picture replaced them."};

// Why a repair was not made.
inline constexpr DoctorText ChangedMeanwhile{"TBMD00211",
                                             "the toolbar's files changed while it was repaired; nothing was written"};
inline constexpr DoctorText SaveUnderWay{"TBMD00212", "another program is saving in the folder; try again"};
inline constexpr DoctorText StripNotReady{"TBMD00213",
                                          "the strip is missing, unreadable or too small, so the pictures could not "
                                          "move with the buttons; repair the strip first"};
// Of two lines with the same key, one is read and the other is hidden behind it. Renaming the one
// that is read leaves the other as the sole holder of the old key, so a button nobody has seen
// would turn up in the toolbar.
inline constexpr DoctorText KeyTwice{"TBMD00216",
                                     "the key %1 appears twice in the section: renaming keys would bring forward the "
                                     "line that is never read; remove one of them first"};
inline constexpr DoctorText StripTooLowToGrow{"TBMD00214",
                                              "the strip is lower than a button; draw its pictures again"};
// Concerns a write, not the cut itself: a strip written again would have its full length, and
// nothing would show that pixels had been lost.
inline constexpr DoctorText StripCutShortNoWrite{"TBMD00607",
                                                "the strip is cut short (%1 lose pixels): writing it would make that "
                                                "loss permanent; restore the strip from a copy first"};
inline constexpr DoctorText StripSharedNoWrite{"TBMD00608",
                                              "the strip %1 is also the strip of %2: writing it would change that "
                                              "toolbar's pictures too; rename one toolbar's files first"};
inline constexpr DoctorText LeftoversFirst{"TBMD00215",
                                           "an interrupted save in the folder must be finished or undone first "
                                           "(recover-save)"};

// Buttons as the window counts them (from 1), with their keys in the file.
inline constexpr DoctorText OneButton{"TBMD00609", "%1 (key %2)"};
// The button number is the key plus one: key 4 is shown as button 5.
inline constexpr DoctorText ButtonNamed{"TBMD00610", "button %1 (key %2)"};
// The two button numbers come first, then the two keys: 4, 6, 3, 5 reads "buttons 4-6 (keys 3-5)".
inline constexpr DoctorText ButtonsNamed{"TBMD00611", "buttons %1-%2 (keys %3-%4)"};

// Why a bitmap gives no picture (the Windows loader refuses it too).
inline constexpr DoctorText BmpHeaderCutShort{"TBMD00612", "The file is cut short inside its header."};
// A bitmap header starts with its own length, and the shortest kind is 12 bytes; %1 is a length
// below that.
inline constexpr DoctorText BmpHeaderTooShort{"TBMD00613",
                                              "Its header is %1 bytes long, shorter than any bitmap header."};
inline constexpr DoctorText BmpHeaderUnsupported{"TBMD00614",
                                                 "Its header is %1 bytes long, a kind Windows does not read. Save it "
                                                 "again from a paint program as a plain Windows bitmap."};
inline constexpr DoctorText BmpOs2Header{"TBMD00615",
                                         "It has an OS/2 2.x header, which Windows does not read. Save it again from "
                                         "a paint program as a Windows bitmap."};
inline constexpr DoctorText BmpPlanes{"TBMD00616", "Its header gives %1 colour planes; Windows reads only 1."};
inline constexpr DoctorText BmpDepth{"TBMD00617",
                                     "It has %1 bits per pixel, which Windows does not read. Save it again from a "
                                     "paint program with 24 bits per pixel."};
// Both numbers are given because a packing is valid with certain depths: compression 1, a
// run-length packing, goes with 8 bits per pixel and not with 24.
inline constexpr DoctorText BmpCompression{"TBMD00618",
                                           "Its pixels are packed in a way Windows does not show (compression %1 with "
                                           "%2 bits per pixel). Save it again from a paint program, uncompressed."};
inline constexpr DoctorText BmpNoSize{"TBMD00619", "Its header gives a size of %1 x %2 pixels: it has no picture."};
inline constexpr DoctorText BmpTooLarge{"TBMD00620", "It is %1 x %2 pixels, more than a strip can be."};
// For a file without a single pixel byte. StripCutShortNoWrite is for a strip that still has
// pixels but has lost some.
inline constexpr DoctorText BmpPixelsMissing{"TBMD00621",
                                             "The file is cut short: it ends before the first byte of its pixels."};
inline constexpr DoctorText NameNotUtf8{"TBMD00622", "its name is not UTF-8 text, so PALIX cannot open it; rename it"};

// The command line.
inline constexpr DoctorText FolderInUse{"TBMX00926",
                                        "The folder %1 is kept in use by another program (a save that stopped, or a "
                                        "network disk that does not answer), so nothing there was repaired or "
                                        "checked. Try again later."};
// %1 is the name as typed, %2 the known names joined with commas. RunCheckCommand prints it after
// "palix: ", hence the small first letter.
inline constexpr DoctorText UnknownRepair{"TBMD00302", "there is no repair '%1'; the repairs are: %2"};
inline constexpr DoctorText NoDataFolder{"TBMD00304",
                                         "No data folder can be found: neither XDG_DATA_HOME nor HOME names an "
                                         "absolute folder. Name the folders to check."};

// The summary on standard error.
inline constexpr DoctorText Summary{"TBMD00625", "%1, %2, %3 in %4"};
// One and many are separate texts, each with its number inside, so that a translation can change
// the whole phrase. CheckSummary then puts the finished phrases into Summary as %1 to %4.
inline constexpr DoctorText OneError{"TBMD00626", "%1 error"};
inline constexpr DoctorText Errors{"TBMD00627", "%1 errors"};
inline constexpr DoctorText OneWarning{"TBMD00628", "%1 warning"};
inline constexpr DoctorText Warnings{"TBMD00629", "%1 warnings"};
inline constexpr DoctorText OneNote{"TBMD00630", "%1 note"};
inline constexpr DoctorText Notes{"TBMD00631", "%1 notes"};
inline constexpr DoctorText OneToolbar{"TBMD00632", "%1 toolbar"};
inline constexpr DoctorText Toolbars{"TBMD00633", "%1 toolbars"};
inline constexpr DoctorText UnknownProblem{"TBMD00634", "there is no problem '%1'; the problems are: %2"};
inline constexpr DoctorText ExplainTakesNoPaths{"TBMD00686", "--explain takes one problem id and no paths"};
// %1 is the other format, as in --format=sarif; json itself does not lead here.
inline constexpr DoctorText JsonAndFormat{"TBMD00687", "--json and --format=%1 cannot be given together"};
// The formats are spelled out here, while the lists of problems and repairs are built at run time:
// a new format must be added to this text by hand.
inline constexpr DoctorText UnknownFormat{"TBMD00635", "there is no format '%1'; the formats are: text, json, sarif"};

} // namespace doctortext
