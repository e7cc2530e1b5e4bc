// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/doctor_run.h"
#include "doctor/problem.h"

#include <QList>
#include <QString>

// The folder check: every toolbar of a folder and the folder itself (what
// the toolbar list shows twice, what it leaves out, the tool-set catalogue,
// the host's active toolbar). Reads only: nothing on disk changes, not even
// an interrupted save, which is reported instead.

// The folder's problems, ordered by file and line. A folder that does not
// exist is one problem.
QList<Problem> CheckFolder(DoctorRun &run, const QString &folder);

// The entries of a tool-set catalogue ("toolset.def") whose bitmaps, looked
// up in the catalogue's folder, are missing, unreadable or hold fewer tools
// than the entry counts.
QList<Problem> CheckCatalogue(DoctorRun &run, const QString &cataloguePath);

// A folder, a definition file or a catalogue, as named on the command line.
QList<Problem> CheckPath(DoctorRun &run, const QString &path);

// The folder the editor shows first: the folder of the host's active toolbar
// (values.ActiveToolbarPath) when it exists, else the toolbar folder.
QString ShownFolder(const StartupValues &values);

// The shown folder, the catalogue of the toolbar folder and the host's
// active toolbar.
QList<Problem> CheckShownFolder(DoctorRun &run);

// Whether a file name is the tool-set catalogue's, which a toolbar folder
// holds beside its toolbars.
bool IsCatalogueName(const QString &fileName);
