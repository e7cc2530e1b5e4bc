// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The sample sound of the editor is played by the suite's companion
// multimedia program, which listens on the session bus; or, when the host's
// settings ask for it, the file is handed to the desktop's file opener.
namespace companion {
inline const QString Service = QStringLiteral("com.quenmark.DODID");
inline const QString ObjectPath = QStringLiteral("/System");
inline const QString Interface = QStringLiteral("com.quenmark.Dde");
inline const QString ExecuteMethod = QStringLiteral("Execute");
inline const QString PokeMethod = QStringLiteral("Poke");
// The program started when nobody owns the service.
inline const QString ProgramName = QStringLiteral("dodid");
inline const QString SoundItem = QStringLiteral("SoundFile");
// Sent in this order before the sound file's name.
inline const QStringList Commands{QStringLiteral("[LOAD kor]"), QStringLiteral("[FLOAT=TRUE]"),
                                  QStringLiteral("[RECORDOPTION=TRUE]")};
// The longest one press may keep the window waiting for the companion, all
// calls on the bus together.
inline constexpr int PressTimeLimitMs = 2000;
} // namespace companion

// Plays a sound file through the companion. The file must be found by
// ResolveFilePath, else nothing happens and the result is 0.
//
// With "kor.ini" [MM] USEFILEMANAGER = -1 the resolved path goes to
// RunWithFileManager instead. Otherwise the companion is sent the three
// commands, then the name as given is poked into its "SoundFile" item. When
// the service has no owner, the program "dodid" (found by ResolveFilePath) is
// started and the service asked again at once, without waiting for the new
// program to be ready: a press right after the start therefore does nothing,
// a later one succeeds. A command the companion refuses or does not answer
// ends the press with 0 and nothing is poked; the poke's own outcome is not
// checked. No message is shown in any case.
//
// Returns -1 when the file was handed on, 0 when not.
qint16 PlayTheSoundFile(const QString &name);

// Opens the file with the desktop's file opener: xdg-open, found on PATH,
// started with the path as its one argument (a relative path is made
// absolute first, so that a name starting with '-' is not read as an
// option). Returns -1, also when xdg-open cannot be started.
qint16 RunWithFileManager(const QString &path);
