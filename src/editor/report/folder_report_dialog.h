// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/problem.h"
#include "startup/startup_values.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CheckProgress;
class DoctorRun;
struct DoctorText;
class FolderReportHost;
class QLabel;
class QProgressDialog;
class QPushButton;
class QThread;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The report of a folder check: the toolbars with problems, each problem
// with its severity's icon, its message and its place. Enter or a double
// click shows the toolbar in the window with that button; Repair makes the
// repairs of the selected problems (of all found, the safe ones, when none
// is selected) after one confirmation, then checks again. The check runs on
// a thread of its own; when it takes longer than half a second a progress
// dialog shows, whose Cancel stops it. Not modal: the window stays usable.
class FolderReportDialog : public QDialog
{
    Q_OBJECT
public:
    // The check the report runs: CheckFolder unless replaced.
    using FolderCheck = std::function<QList<Problem>(DoctorRun &run, const QString &folder, CheckProgress &progress)>;

    FolderReportDialog(const StartupValues &values, FolderReportHost *host, QWidget *parent = nullptr);
    ~FolderReportDialog() override;

    // Checks the folder in the background and shows what it finds; a check
    // under way is let finish.
    void checkFolder(const QString &folder);
    QString folder() const { return m_folder; }
    bool checking() const { return m_thread != nullptr; }
    // What the last check found (and the repairs that failed since).
    const QList<Problem> &problems() const { return m_problems; }

    void setFolderCheck(FolderCheck check) { m_check = std::move(check); }

signals:
    // A check ended (run to its end or stopped) and its report is shown.
    void checkFinished();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Job;

    QString text(const DoctorText &t) const;
    void startCheck();
    void updateProgress();
    void showProgressDialog();
    void takeKeyboardBack();
    void onCheckEnded();
    void fillTree(const QList<Problem> &problems, const QHash<QString, QString> &labels);
    QList<Problem> selectedProblems() const;
    void showItem(QTreeWidgetItem *item);
    void showDetails(QTreeWidgetItem *item);
    void onRepair();
    QString placeOf(const Problem &p) const;
    void stopCheck();

    StartupValues m_values;
    FolderReportHost *m_host;
    FolderCheck m_check;
    // The report's own texts, read from the message pool once.
    std::unique_ptr<DoctorRun> m_texts;
    QString m_folder;
    bool m_checkAgain = false;
    bool m_focusListAfter = true;
    // The rows hold their problem's index.
    QList<Problem> m_problems;
    // What a repair left to say until the check after it has ended.
    QList<Problem> m_repairFailures;
    QString m_repairResult;

    std::shared_ptr<Job> m_job;
    QThread *m_thread = nullptr;
    QElapsedTimer m_clock;
    QTimer *m_progressPoll = nullptr;
    QTimer *m_progressDelay = nullptr;
    QPointer<QProgressDialog> m_progress;
    bool m_progressTookKeyboard = false;

    QLabel *m_folderLabel = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_details = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_repairButton = nullptr;
    QPushButton *m_checkAgainButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
