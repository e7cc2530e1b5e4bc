// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/report/folder_report_dialog.h"

#include "doctor/doctor_run.h"
#include "doctor/folder_check.h"
#include "doctor/repair_plan.h"
#include "editor/lock_wait_note.h"
#include "editor/report/folder_report_host.h"
#include "editor/report/report_texts.h"
#include "toolbars/artwork.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <atomic>
#include <optional>

namespace {

// A problem row holds the problem's index in problems(); a toolbar row the
// definition file of its toolbar (empty for a file that is no toolbar's).
constexpr int ProblemRole = Qt::UserRole + 1;
constexpr int ToolbarRole = Qt::UserRole + 2;
// A toolbar row's key: the toolbar's definition file, or the file a
// problem of no toolbar is about.
constexpr int KeyRole = Qt::UserRole + 3;

// Shown so many repairs in the confirmation; the rest are counted.
constexpr int ConfirmationLines = 12;

// Takes what follows the last slash. With no slash lastIndexOf gives -1, so mid(0) returns the
// whole text: "tools/a.bmp" and "a.bmp" both give "a.bmp".
QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The severity's picture from the program's message-box artwork, or the
// style's own when that is missing.
QIcon severityIcon(Severity severity, const QStyle *style)
{
    // The starting values are the pair for a note, which is why the Note case below only breaks.
    // The file and the style's pixmap are changed together, so the fallback shows the same
    // severity as the artwork would.
    const char *file = "images/icon-information.png";
    QStyle::StandardPixmap standard = QStyle::SP_MessageBoxInformation;
    switch (severity) {
    case Severity::Error:
        file = "images/icon-stop.png";
        standard = QStyle::SP_MessageBoxCritical;
        break;
    case Severity::Warning:
        file = "images/icon-exclamation.png";
        standard = QStyle::SP_MessageBoxWarning;
        break;
    case Severity::Note:
        break;
    }
    const QImage image = ArtworkImage(QLatin1String(file));
    return image.isNull() ? style->standardIcon(standard) : QIcon(QPixmap::fromImage(image));
}

} // namespace

// A check on its thread. The thread writes the counts as it goes (read by
// the window's timer) and the rest before it ends (read once it has).
struct FolderReportDialog::Job : CheckProgress
{
    // The two counts are atomic because the window reads them while the thread still writes. The
    // labels and problems are plain containers, so the window may touch them only after it has
    // waited for the thread.
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    QHash<QString, QString> labels;
    QList<Problem> problems;

    // Runs on the checking thread. Relaxed order is enough for figures that are only displayed; it
    // does not promise that the window sees both stores together, so updateProgress limits the
    // number it shows to the total.
    void toolbarChecked(const CheckedToolbar &toolbar, int toolbarsDone, int toolbarsTotal) override
    {
        labels.insert(toolbar.definitionPath, toolbar.listLabel);
        total.store(toolbarsTotal, std::memory_order_relaxed);
        done.store(toolbarsDone, std::memory_order_relaxed);
    }
};

// The check is held as a function that startCheck copies into its thread; by default it is
// CheckFolder. m_texts is a run kept only for looking up texts, and it has to exist before the
// body, which calls text() from its second line on. Checks and repairs make runs of their own.
FolderReportDialog::FolderReportDialog(const StartupValues &values, FolderReportHost *host, QWidget *parent)
    : QDialog(parent), m_values(values), m_host(host),
      m_check([](DoctorRun &run, const QString &folder, CheckProgress &progress) {
          return CheckFolder(run, folder, &progress);
      }),
      m_texts(std::make_unique<DoctorRun>(values))
{
    setObjectName(QStringLiteral("FolderReport"));
    setWindowTitle(text(reporttext::Title));
    // The dialog frees itself once closed, so whoever opened it must not keep a plain pointer to
    // it past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    resize(800, 480);

    m_folderLabel = new QLabel(this);
    m_folderLabel->setObjectName(QStringLiteral("ReportFolder"));
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folderLabel->setWordWrap(true);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("ReportTree"));
    m_tree->setAccessibleName(text(reporttext::TreeName));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({text(reporttext::ProblemColumn), text(reporttext::PlaceColumn)});
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setTextElideMode(Qt::ElideRight);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The filter sees the list's keys before the list does; eventFilter needs that to take Enter.
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { showItem(item); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { showDetails(item); });

    // The whole of what the list may cut short: the row's message, its
    // severity and id, its place, or the toolbar's file.
    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("ReportDetails"));
    m_details->setWordWrap(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_details->setMinimumHeight(3 * fontMetrics().lineSpacing());
    m_details->setFrameShape(QFrame::StyledPanel);
    m_details->setMargin(4);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ReportStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const auto button = [this](const char *name, const DoctorText &caption) {
        auto *b = new QPushButton(text(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // The caption's "&" marks the shortcut letter and is not to be read out: "&Close" becomes
        // "Close".
        b->setAccessibleName(QString(b->text()).remove(u'&'));
        return b;
    };
    m_repairButton = button("RepairButton", reporttext::Repair);
    m_checkAgainButton = button("CheckAgainButton", reporttext::CheckAgain);
    m_closeButton = button("CloseButton", reporttext::Close);
    connect(m_repairButton, &QPushButton::clicked, this, &FolderReportDialog::onRepair);
    connect(m_checkAgainButton, &QPushButton::clicked, this, [this] { checkFolder(m_folder); });
    // QDialog::reject goes through done(), so this button also ends a running check.
    connect(m_closeButton, &QPushButton::clicked, this, &FolderReportDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_repairButton);
    buttons->addWidget(m_checkAgainButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_folderLabel);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_details);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    // The list has the focus when the report comes up.
    m_tree->setFocus();

    m_progressDelay = new QTimer(this);
    m_progressDelay->setSingleShot(true);
    // A check that ends within half a second shows no progress dialog, because onCheckEnded stops
    // this timer first.
    m_progressDelay->setInterval(500);
    connect(m_progressDelay, &QTimer::timeout, this, &FolderReportDialog::showProgressDialog);
    m_progressPoll = new QTimer(this);
    m_progressPoll->setInterval(100);
    connect(m_progressPoll, &QTimer::timeout, this, &FolderReportDialog::updateProgress);
}

FolderReportDialog::~FolderReportDialog()
{
    // The thread has no parent and a QThread must not be destroyed while it runs, so it is ended
    // here too, for a dialog destroyed without passing through done().
    stopCheck();
}

QString FolderReportDialog::text(const DoctorText &t) const
{
    return m_texts->text(t);
}

// A request during a check does not interrupt it. The folder is remembered and onCheckEnded starts
// again with it, so several requests in the meantime lead to one further check, of the folder
// asked for last.
void FolderReportDialog::checkFolder(const QString &folder)
{
    m_folder = folder;
    m_folderLabel->setText(FillPlaceholders(text(reporttext::FolderLabel), {folder}));
    if (checking()) {
        m_checkAgain = true;
        return;
    }
    startCheck();
}

void FolderReportDialog::startCheck()
{
    // The job is shared by the dialog, the thread's function and the progress dialog's cancel
    // handler, so it lives until the last of them lets go.
    m_job = std::make_shared<Job>();
    // Everything the thread needs is captured by name as its own copy or share, and `this` is not
    // captured: the thread must not touch the dialog's members, which the window changes
    // meanwhile.
    m_thread = QThread::create([job = m_job, check = m_check, values = m_values, folder = m_folder] {
        DoctorRun run(values);
        job->problems = check(run, folder, *job);
    });
    // The signal comes from the other thread, so the slot is queued and runs in the window's event
    // loop. It can therefore arrive after stopCheck has already removed the thread.
    connect(m_thread, &QThread::finished, this, &FolderReportDialog::onCheckEnded);
    // What is listed stays until the new report replaces it, but cannot be
    // acted on meanwhile; the list gets the focus back afterwards.
    m_focusListAfter = !focusWidget() || focusWidget() == m_tree;
    // Disabling a widget takes the focus from it, so where the focus was had to be noted before
    // this.
    m_tree->setEnabled(false);
    m_repairButton->setEnabled(false);
    m_checkAgainButton->setEnabled(false);
    m_status->setText(text(reporttext::CheckingFolder));
    m_clock.start();
    m_progressDelay->start();
    m_thread->start();
}

void FolderReportDialog::showProgressDialog()
{
    if (!checking())
        return;
    // Minimum and maximum both 0 give a bar that only shows activity; it stays so until the first
    // toolbar has been counted and the total is known.
    m_progress = new QProgressDialog(text(reporttext::CheckingFolder), text(reporttext::Cancel), 0, 0, this);
    m_progress->setObjectName(QStringLiteral("CheckProgress"));
    m_progress->setWindowTitle(text(reporttext::Title));
    // Without these two the dialog would reset and hide itself on reaching the maximum, although
    // the thread may still have work to do after the last toolbar.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(0);
    if (auto *bar = m_progress->findChild<QProgressBar *>())
        bar->setAccessibleName(text(reporttext::CheckingFolder));
    // The job is captured so that Cancel stops the check this dialog was opened for, whatever
    // m_job holds by then. Cancel only asks: the list stays disabled until the thread has ended
    // and onCheckEnded runs.
    connect(m_progress, &QProgressDialog::canceled, this, [this, job = m_job] {
        job->requestStop();
        // It has hidden itself; a new value would show it again.
        m_progressPoll->stop();
        takeKeyboardBack();
    });
    // Fills in the current figures before the dialog appears instead of leaving them to the first
    // tick of the timer.
    updateProgress();
    // It takes the keyboard from the report (Escape cancels), never from
    // the window the user went on to.
    m_progressTookKeyboard = isActiveWindow();
    m_progress->show();
    if (m_progressTookKeyboard)
        m_progress->activateWindow();
    m_progressPoll->start();
}

void FolderReportDialog::updateProgress()
{
    if (!m_progress || !m_job || m_progress->wasCanceled())
        return;
    const int total = m_job->total.load(std::memory_order_relaxed);
    const int done = m_job->done.load(std::memory_order_relaxed);
    if (total <= 0)
        return;
    m_progress->setMaximum(total);
    m_progress->setValue(done);
    // Names the toolbar being worked on, not the number finished: with 3 of 10 done it gives 4 and
    // 10. The limit keeps the last step at 10 of 10 instead of 11.
    m_progress->setLabelText(FillPlaceholders(text(reporttext::Checking),
                                              {QString::number(std::min(done + 1, total)), QString::number(total)}));
}

// The progress dialog has gone: the keyboard it took comes back to the
// report (once the platform has taken note), unless the user went elsewhere.
void FolderReportDialog::takeKeyboardBack()
{
    // The flag is cleared at the first call. After a cancel both the cancel handler and
    // onCheckEnded come here, and the keyboard is to be handed back once only.
    if (!m_progressTookKeyboard)
        return;
    m_progressTookKeyboard = false;
    // The dialog is the timer's context, so the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        QWidget *active = QApplication::activeWindow();
        if (!active || active == m_progress)
            activateWindow();
    });
}

void FolderReportDialog::onCheckEnded()
{
    // A queued call that arrives after stopCheck finds no thread and has nothing to do.
    if (!m_thread)
        return;
    // The finished signal is sent shortly before the thread has really ended. Waiting makes the
    // deletion valid, and what the thread wrote to the job can be read from here on.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_progressDelay->stop();
    m_progressPoll->stop();
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
        takeKeyboardBack();
    }
    // Taking the job out leaves m_job empty, so a late updateProgress returns at once and the
    // startCheck at the end can set a new one.
    const std::shared_ptr<Job> job = std::move(m_job);
    // Read before the list is filled, so the time shown is not lengthened by building the rows.
    const qint64 elapsed = m_clock.elapsed();

    // Repairs that failed are listed as problems of their own beside what the check found. As they
    // become part of m_problems, they are also counted below.
    fillTree(job->problems + m_repairFailures, job->labels);

    // Indexed by the severity's number, in the order the texts use elsewhere: 0 note, 1 warning, 2
    // error. The summary is given them the other way round, errors first.
    int counts[3] = {0, 0, 0};
    for (const Problem &p : std::as_const(m_problems))
        ++counts[int(p.severity)];
    const int total = job->total.load();
    QStringList status;
    if (job->stopped) {
        status.append(FillPlaceholders(text(reporttext::Stopped),
                                       {QString::number(job->done.load()), QString::number(total)}));
    } else {
        // One decimal place: 1234 ms becomes "1.2 s".
        const QString seconds = QString::number(double(elapsed) / 1000.0, 'f', 1) + QStringLiteral(" s");
        status.append(m_problems.isEmpty()
                          ? FillPlaceholders(text(reporttext::Clean), {QString::number(total), seconds})
                          : FillPlaceholders(text(reporttext::Summary),
                                             {QString::number(total), seconds, QString::number(counts[2]),
                                              QString::number(counts[1]), QString::number(counts[0])}));
    }
    if (!m_repairResult.isEmpty())
        status.append(m_repairResult);
    m_status->setText(status.join(u'\n'));
    // The outcome of a repair belongs to the one check that follows it; kept longer, it would show
    // up again after the next "check again".
    m_repairFailures.clear();
    m_repairResult.clear();

    m_tree->setEnabled(true);
    m_repairButton->setEnabled(true);
    m_checkAgainButton->setEnabled(true);
    if (m_focusListAfter)
        m_tree->setFocus(Qt::OtherFocusReason);
    // Sent when the list, the status and the buttons are in their final state, and before a check
    // that was asked for meanwhile disables them again.
    emit checkFinished();
    if (m_checkAgain) {
        m_checkAgain = false;
        startCheck();
    }
}

// Rebuilds the list as toolbar rows with their problems beneath, in the order in which each
// toolbar's first problem comes. Rows refer to problems by index, so m_problems and the rows must
// be replaced together and m_problems must not be reordered while the rows stand.
void FolderReportDialog::fillTree(const QList<Problem> &problems, const QHash<QString, QString> &labels)
{
    // The row the user was on, found again in the new report: the same
    // problem, else its toolbar.
    QString wasToolbar;
    // A copy, because m_problems is overwritten before the new rows are compared with it.
    std::optional<Problem> wasProblem;
    if (const QTreeWidgetItem *current = m_tree->currentItem()) {
        const QTreeWidgetItem *group = current->parent() ? current->parent() : current;
        wasToolbar = group->data(0, KeyRole).toString();
        const QVariant index = current->data(0, ProblemRole);
        if (index.isValid() && index.toInt() < m_problems.size())
            wasProblem = m_problems[index.toInt()];
    }
    m_problems = problems;
    QTreeWidgetItem *again = nullptr;

    m_tree->clear();
    m_details->clear();
    QHash<QString, QTreeWidgetItem *> groups;
    // A toolbar's picture is that of its worst problem, which is known only after the loop: a
    // warning, an error and a note give the error's picture.
    QHash<QTreeWidgetItem *, Severity> worst;
    const QString words[3] = {text(reporttext::Note), text(reporttext::Warning), text(reporttext::Error)};
    QIcon icons[3];
    for (int s = 0; s < 3; ++s)
        icons[s] = severityIcon(Severity(s), style());

    for (int i = 0; i < m_problems.size(); ++i) {
        const Problem &p = m_problems[i];
        // A problem of no toolbar goes under its file (the catalogue, a
        // leftover, the settings).
        const QString key = p.toolbar.isEmpty() ? p.file : p.toolbar;
        QTreeWidgetItem *group = groups.value(key);
        if (!group) {
            const QString file = fileNameOf(key);
            const QString label = labels.value(p.toolbar);
            group = new QTreeWidgetItem(m_tree);
            // The label is added only where it tells more than the file name: for "a.def" the
            // label "a" gives "a.def", the label "Mail" gives "Mail (a.def)".
            group->setText(0, label.isEmpty() || label == QFileInfo(key).completeBaseName()
                                  ? file
                                  : label + QStringLiteral(" (") + file + u')');
            group->setToolTip(0, key);
            // ToolbarRole stays empty for a file of no toolbar, which tells showItem that there is
            // nothing to open; KeyRole is filled in either case, so the row can be found again
            // after the next check.
            group->setData(0, ToolbarRole, p.toolbar);
            group->setData(0, KeyRole, key);
            groups.insert(key, group);
            if (key == wasToolbar && !again)
                again = group;
            worst.insert(group, p.severity);
        }
        worst[group] = std::max(worst[group], p.severity);

        const QString word = words[int(p.severity)];
        auto *row = new QTreeWidgetItem(group);
        row->setIcon(0, icons[int(p.severity)]);
        row->setText(0, p.message);
        row->setText(1, placeOf(p));
        row->setData(0, ProblemRole, i);
        // The picture says the severity on screen; a screen reader says it
        // in words.
        row->setData(0, Qt::AccessibleTextRole, word + QStringLiteral(": ") + p.message);
        row->setToolTip(0, word + QStringLiteral(" (") + p.id + QStringLiteral("): ") + p.message);
        // The message is not compared. A problem whose line or button number has shifted counts as
        // another one, and the current row then falls back to its toolbar. A matching problem
        // takes precedence over the toolbar row chosen above.
        if (wasProblem && key == wasToolbar && p.id == wasProblem->id && p.file == wasProblem->file
            && p.line == wasProblem->line && p.button == wasProblem->button)
            again = row;
    }
    for (auto it = worst.cbegin(); it != worst.cend(); ++it)
        it.key()->setIcon(0, icons[int(it.value())]);
    m_tree->expandAll();
    // Neither the problem nor its toolbar is in the new report, or there was no current row: the
    // first toolbar is taken.
    if (!again && m_tree->topLevelItemCount() > 0)
        again = m_tree->topLevelItem(0);
    if (again) {
        // Makes the row current without selecting it. Otherwise onRepair would take a row the user
        // had not chosen for a selection.
        m_tree->setCurrentItem(again, 0, QItemSelectionModel::NoUpdate);
        m_tree->scrollToItem(again);
    }
}

void FolderReportDialog::showDetails(QTreeWidgetItem *item)
{
    if (!item) {
        m_details->clear();
        return;
    }
    // A toolbar row has no problem index; its tooltip holds the full path, shown under its text.
    const QVariant index = item->data(0, ProblemRole);
    if (!index.isValid()) {
        m_details->setText(item->text(0) + u'\n' + item->toolTip(0));
        return;
    }
    const Problem &p = m_problems[index.toInt()];
    const QString words[3] = {text(reporttext::Note), text(reporttext::Warning), text(reporttext::Error)};
    QString head = words[int(p.severity)] + QStringLiteral(" (") + p.id + u')';
    const QString place = placeOf(p);
    if (!place.isEmpty())
        head += QStringLiteral(", ") + place;
    m_details->setText(head + u'\n' + p.message);
}

// "Line 7, button 2 (key 1)", "a.bmp, button 2": the line in the file and
// the button counted from 1 as the window names it; a file other than the
// toolbar's definition (its strip) by name.
QString FolderReportDialog::placeOf(const Problem &p) const
{
    QStringList parts;
    // A problem of no toolbar already stands under its own file, so the file is not named again
    // here.
    const bool otherFile = !p.toolbar.isEmpty() && p.file != p.toolbar;
    if (otherFile)
        parts.append(fileNameOf(p.file));
    // Line numbers count from 1 and button indexes from 0; a line of 0 or a button of -1 means
    // that there is none, and the part is left out.
    if (p.line > 0)
        parts.append(FillPlaceholders(text(reporttext::Line), {QString::number(p.line)}));
    if (p.button >= 0) {
        parts.append(FillPlaceholders(text(reporttext::Button), {QString::number(p.button + 1)}));
        // The message names a button of the definition by its key, which
        // counts from 0.
        if (!otherFile)
            parts.last() += QStringLiteral(" (") + FillPlaceholders(text(reporttext::Key), {QString::number(p.button)}) + u')';
    }
    // A place that starts with a word (not a file name) starts a sentence.
    if (!otherFile && !parts.isEmpty())
        parts[0][0] = parts[0][0].toUpper();
    return parts.join(QStringLiteral(", "));
}

// Collects indexes first so that a problem chosen both by itself and through its toolbar counts
// once. With a toolbar of problems 3 and 4 selected together with rows 4 and 0, the result is
// problems 0, 3 and 4.
QList<Problem> FolderReportDialog::selectedProblems() const
{
    QList<int> indexes;
    const auto take = [&](const QTreeWidgetItem *item) {
        const QVariant index = item->data(0, ProblemRole);
        if (index.isValid() && !indexes.contains(index.toInt()))
            indexes.append(index.toInt());
    };
    for (const QTreeWidgetItem *item : m_tree->selectedItems()) {
        take(item);
        // A toolbar chosen is all its problems chosen.
        for (int c = 0; c < item->childCount(); ++c)
            take(item->child(c));
    }
    // The selection comes in no order to rely on; sorting gives the report's order.
    std::sort(indexes.begin(), indexes.end());
    QList<Problem> problems;
    for (const int i : indexes)
        problems.append(m_problems[i]);
    return problems;
}

void FolderReportDialog::showItem(QTreeWidgetItem *item)
{
    if (!item || checking())
        return;
    QString toolbar = item->data(0, ToolbarRole).toString();
    // -1 asks for the toolbar without a particular button, as for a toolbar row.
    int button = -1;
    const QVariant index = item->data(0, ProblemRole);
    if (index.isValid()) {
        const Problem &p = m_problems[index.toInt()];
        toolbar = p.toolbar;
        button = p.button;
    }
    if (toolbar.isEmpty())
        return;
    if (!m_host->showToolbarButton(toolbar, button))
        m_status->setText(FillPlaceholders(text(reporttext::NotShown), {toolbar}));
}

// Enter on the list shows the problem (the list keeps it from the dialog,
// which would press a button); on a button it presses that button.
bool FolderReportDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries the keypad modifier, which is ignored here; with Ctrl,
        // Shift or Alt the key goes on as usual.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            showItem(m_tree->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Plans the repairs, asks, makes them and checks the folder again, so that the list shows the
// files as they are afterwards. The plan is made from the report on screen, which is why nothing
// is done during a check.
void FolderReportDialog::onRepair()
{
    if (checking())
        return;
    const QList<Problem> selected = selectedProblems();
    RepairPlan plan = PlanRepairs(m_problems, selected);
    if (plan.isEmpty()) {
        m_status->setText(text(selected.isEmpty() ? reporttext::NothingSafeToRepair
                                                  : reporttext::NothingSelectedToRepair));
        return;
    }
    // The shown toolbar's edits are the user's: its files are not written
    // under them.
    const QString edited = m_host->editedToolbar();
    // leaveOut changes the plan and tells whether it held anything for that toolbar, so it must
    // run before the plan is tested for being empty a second time. With no toolbar being edited it
    // is not called.
    const QString leftOut = !edited.isEmpty() && plan.leaveOut(edited)
                                ? FillPlaceholders(text(reporttext::LeftOut), {fileNameOf(edited)})
                                : QString();
    if (plan.isEmpty()) {
        m_status->setText(leftOut);
        return;
    }

    const auto repairWords = [this](RepairKind kind) {
        switch (kind) {
        case RepairKind::RecoverSave:
            return text(reporttext::RecoverSave);
        case RepairKind::MakeStrip:
            return text(reporttext::MakeStrip);
        case RepairKind::GrowStrip:
            return text(reporttext::GrowStrip);
        case RepairKind::SetNum:
            return text(reporttext::SetNum);
        case RepairKind::Renumber:
            break;
        }
        return text(reporttext::Renumber);
    };
    QStringList lines;
    for (const QString &folder : std::as_const(plan.recoverFolders))
        lines.append(folder + QStringLiteral(": ") + repairWords(RepairKind::RecoverSave));
    for (const ToolbarRepairs &t : std::as_const(plan.toolbars)) {
        QStringList words;
        // Walks the table of kinds rather than the toolbar's own repairs, so the words come in the
        // same order for every toolbar.
        for (const RepairKindInfo &info : RepairKinds()) {
            if (t.repairs.contains(info.kind))
                words.append(repairWords(info.kind));
        }
        lines.append(fileNameOf(t.toolbar) + QStringLiteral(": ") + words.join(QStringLiteral("; ")));
    }
    // The counting line takes one of the 12 places: 12 lines are shown in full, while 13 become 11
    // lines and a count of 2.
    if (lines.size() > ConfirmationLines) {
        const qsizetype more = lines.size() - (ConfirmationLines - 1);
        lines = lines.mid(0, ConfirmationLines - 1);
        lines.append(FillPlaceholders(text(reporttext::More), {QString::number(more)}));
    }
    QString details = lines.join(u'\n');
    if (plan.changesButtons())
        details += QStringLiteral("\n\n") + text(reporttext::ChangesButtons);
    if (!leftOut.isEmpty())
        details += QStringLiteral("\n\n") + leftOut;

    QMessageBox box(QMessageBox::Question, text(reporttext::Title), text(reporttext::Confirm), QMessageBox::NoButton,
                    this);
    box.setObjectName(QStringLiteral("RepairConfirmation"));
    box.setInformativeText(details);
    QPushButton *repair = box.addButton(text(reporttext::Repair), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(text(reporttext::Cancel), QMessageBox::RejectRole);
    // Repairs that move buttons are made only when meant.
    box.setDefaultButton(plan.changesButtons() ? cancel : repair);
    // Escape and closing the box count as Cancel, so only a press of the repair button gets past
    // the test below.
    box.setEscapeButton(cancel);
    // Wide enough for a line per toolbar (a message box wraps its texts
    // narrowly).
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(box.fontMetrics().averageCharWidth() * 64, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    if (box.clickedButton() != repair)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Repairs run here on the window's thread, with a run of their own; the lock wait must be set
    // before MakeRepairs uses it.
    DoctorRun run(m_values);
    // A folder another program keeps locked is waited for once, with the
    // note (and its Cancel) after a second.
    LockWaitNote note(this, m_values, m_folder);
    run.setLockWait(note.wait());
    const RepairOutcome outcome = MakeRepairs(run, plan);
    note.finish();
    QApplication::restoreOverrideCursor();
    if (!outcome.done.isEmpty())
        m_host->filesRepaired();

    QStringList result;
    result.append(FillPlaceholders(text(reporttext::RepairsMade), {QString::number(outcome.done.size())}));
    if (!outcome.failures.isEmpty())
        result.append(FillPlaceholders(text(reporttext::RepairsFailed), {QString::number(outcome.failures.size())}));
    if (!leftOut.isEmpty())
        result.append(leftOut);
    // Kept in members because startCheck overwrites the status line; onCheckEnded adds them to the
    // new report and then clears them.
    m_repairResult = result.join(u' ');
    m_repairFailures = outcome.failures;
    // Runs even when every repair failed, as this is what brings the failures into the list.
    startCheck();
}

// Ends the check and discards its result: no list is filled and checkFinished is not sent. The
// window blocks until the check notices the request. A pending repeat is dropped first. m_job is
// set whenever m_thread is, so it needs no test of its own.
void FolderReportDialog::stopCheck()
{
    m_checkAgain = false;
    if (!m_thread)
        return;
    m_job->requestStop();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_job.reset();
}

// Accepting, rejecting and closing the dialog lead here. The timers are stopped so that a progress
// dialog does not come up over a report already gone, and the base class comes last, as it hides
// the dialog and sets off its deletion.
void FolderReportDialog::done(int result)
{
    stopCheck();
    m_progressDelay->stop();
    m_progressPoll->stop();
    if (m_progress)
        m_progress->hide();
    QDialog::done(result);
}
