// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/doctor_run.h"
#include "doctor/problem.h"

#include <QList>
#include <QString>

#include <atomic>

// The folder check: every toolbar of a folder and the folder itself (what
// the toolbar list shows twice, what it leaves out, the tool-set catalogue,
// the host's active toolbar). Reads only: nothing on disk changes, not even
// an interrupted save, which is reported instead.

// A toolbar of the folder, checked.
struct CheckedToolbar
{
    QString definitionPath; // as the problems name it
    QString listLabel;      // what the toolbar list shows for it
};

// What a check that may take long tells while it runs, and how it is asked
// to stop. The check calls toolbarChecked on its own thread after each
// toolbar, and looks at stopRequested before each: requestStop may come
// from any thread.
class CheckProgress
{
public:
    virtual ~CheckProgress() = default;
    // Toolbar done of total is checked.
    virtual void toolbarChecked(const CheckedToolbar &toolbar, int done, int total)
    {
        Q_UNUSED(toolbar);
        Q_UNUSED(done);
        Q_UNUSED(total);
    }
    void requestStop() { m_stopRequested.store(true, std::memory_order_relaxed); }
    bool stopRequested() const { return m_stopRequested.load(std::memory_order_relaxed); }

    // Set by the check when it ended on a stop request: its problems are
    // those of the toolbars checked until then, without the folder's own
    // (its catalogue, the entries the listing skips).
    bool stopped = false;

private:
    std::atomic<bool> m_stopRequested{false};
};

// The folder's problems, ordered by file and line. A folder that does not
// exist is one problem. With a progress, each toolbar is reported and the
// check stops between toolbars when asked.
QList<Problem> CheckFolder(DoctorRun &run, const QString &folder, CheckProgress *progress = nullptr);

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
