// The file commands: create a toolbar, change its description, remove a
// toolbar (its files move to .del and .bmd) and undo a removal. Removing and
// restoring are file operations: they clear the panel's undo history, as a
// load does; a new description is an undoable edit of the header.

#include "editor/tool_bar_form.h"

#include "editor/attribute_rules.h"
#include "editor/directory_list.h"
#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_model.h"
#include "editor/tb_panel.h"
#include "messages/message_pool.h"
#include "platform/file_names.h"
#include "profiles/profile_file.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_moves.h"

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUndoStack>

namespace {

const QString kNone = QStringLiteral("<none>");

bool samePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty()
           && QFileInfo(resolveCasePath(a)).absoluteFilePath() == QFileInfo(resolveCasePath(b)).absoluteFilePath();
}

} // namespace

void ToolBarForm::connectFileCommands()
{
    connect(m_Command2, &QPushButton::clicked, this, &ToolBarForm::onCreateClick);
    connect(m_ToolBarList, &QListWidget::itemDoubleClicked, this, [this] { onToolBarListDoubleClick(); });
    // F2 on the list renames as the double click does (Enter leaves the window).
    auto *rename = new QAction(m_ToolBarList);
    rename->setObjectName(QStringLiteral("RenameAction"));
    rename->setShortcut(Qt::Key_F2);
    rename->setShortcutContext(Qt::WidgetShortcut);
    m_ToolBarList->addAction(rename);
    connect(rename, &QAction::triggered, this, [this] { onToolBarListDoubleClick(); });
    connect(m_removebutton, &QPushButton::clicked, this, &ToolBarForm::onRemoveClick);
    connect(m_undobutton, &QPushButton::clicked, this, &ToolBarForm::onUndoRemoveClick);
    connect(m_removebox, &QListWidget::itemClicked, this, [this] { onRemoveChoice(m_removebox->currentRow()); });
    connect(m_undobox, &QListWidget::itemClicked, this, [this] { onUndoChoice(m_undobox->currentRow()); });
    for (QListWidget *list : {m_removebox, m_undobox})
        list->installEventFilter(this);
}

// The lists are also used by keyboard: Enter chooses the highlighted row,
// Escape (or leaving the list) closes it as "<none>" does.
bool ToolBarForm::fileListKey(QObject *watched, QEvent *event)
{
    auto *list = qobject_cast<QListWidget *>(watched);
    if (list != m_removebox && list != m_undobox)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (list == m_removebox)
                onRemoveChoice(list->currentRow());
            else
                onUndoChoice(list->currentRow());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeFileList(list);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && list->isVisible()
               && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        closeFileList(list);
    }
    return false;
}

// An open list covers its button; the row selected on opening acts on
// nothing, only the user's own choice does.
void ToolBarForm::openFileList(QListWidget *list, const QStringList &rows)
{
    QPushButton *button = list == m_removebox ? m_removebutton : m_undobutton;
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItem(kNone);
    list->addItems(rows);
    list->setGeometry(button->x(), button->y(), button->width(), 4 * button->height());
    button->setEnabled(false);
    button->hide();
    list->setEnabled(true);
    list->show();
    list->raise();
    list->setCurrentRow(0);
    list->setFocus(Qt::OtherFocusReason);
}

void ToolBarForm::closeFileList(QListWidget *list)
{
    QPushButton *button = list == m_removebox ? m_removebutton : m_undobutton;
    const QSignalBlocker quiet(list);
    // A keyboard user goes on from the button the list covered, not from
    // whatever follows it in the Tab order.
    const bool hadFocus = list->hasFocus();
    list->hide();
    list->setEnabled(false);
    list->clear();
    button->setEnabled(true);
    button->show();
    if (hadFocus)
        button->setFocus(Qt::OtherFocusReason);
}

void ToolBarForm::onRemoveClick()
{
    if (m_ToolBarList->count() == 0)
        return;
    QStringList rows;
    for (int i = 0; i < m_ToolBarList->count(); ++i)
        rows << m_ToolBarList->item(i)->text();
    openFileList(m_removebox, rows);
}

void ToolBarForm::onRemoveChoice(int row)
{
    if (row <= 0 || row > m_arrays.ToolbarPaths.size()) {
        closeFileList(m_removebox);
        return;
    }
    const int i = row - 1;
    const QString def = m_arrays.ToolbarPaths[i];
    closeFileList(m_removebox);
    // The one removal the running toolbar manager would notice is asked
    // first; any other acts at once (Undo Remove brings it back).
    if (samePath(def, m_values.ActiveToolbarPath)
        && QMessageBox::question(this, QStringLiteral("PALIX"),
                                 GetMessageText(m_values, QStringLiteral("TBMM00902"),
                                                QStringLiteral("This is the host's active toolbar. Remove it?")),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // A removal shows the first toolbar afterwards: the shown one's unsaved
    // edits (a new toolbar's whole content among them) are offered for
    // saving first, and a save asked for that fails stops the removal.
    if (toolbarShown()) {
        commitPendingEdits();
        collectEditCopy();
        if (!CheckForChanges())
            return;
    }

    // An entry without files (a new toolbar that was never saved) has
    // nothing to move aside.
    const QFileInfo onDisk(resolveCasePath(def));
    if (onDisk.exists() || onDisk.isSymLink()) {
        const ToolbarMove move = MoveToolbarFiles(def.chopped(4), QStringLiteral(".def"), QStringLiteral(".bmp"),
                                                  QStringLiteral(".del"), QStringLiteral(".bmd"));
        if (!move.moved) {
            // Nothing was moved: the list, the shown toolbar and its entry
            // stay as they were.
            showMoveFailure(move.failedFile, move.error);
            return;
        }
    }
    {
        // The selection moving off a taken entry loads nothing: what is
        // shown next is settled below.
        const QSignalBlocker quiet(m_ToolBarList);
        delete m_ToolBarList->takeItem(i);
    }
    m_arrays.ToolbarPaths.removeAt(i);
    if (m_ToolBarList->count() > 0) {
        // The first toolbar is shown; the one shown before was offered for
        // saving above.
        m_values.CurrentToolbarIndex = -1;
        m_toolbarOnPanel = false;
        ClearButtonPanel();
        {
            const QSignalBlocker quiet(m_ToolBarList);
            m_ToolBarList->setCurrentRow(0);
        }
        LoadSelectedToolbar();
        m_ToolBarDescription->setText(m_arrays.ToolbarPaths.value(0));
    } else {
        // No toolbar left: the editor holds none.
        clearpanel();
        m_arrays.ToolbarPaths.clear();
        m_values.CurrentToolbarIndex = -1;
        m_toolbarOnPanel = false;
        m_ToolBarDescription->clear();
        m_undo->clear();
    }
}

// A move that failed was undone: the user learns which file and why.
void ToolBarForm::showMoveFailure(const QString &file, const QString &error)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("PALIX"),
                    GetMessageText(m_values, QStringLiteral("TBMX00002"), QStringLiteral("Error Deleting file"))
                        + QStringLiteral("\n\n") + file + u'\n' + error,
                    QMessageBox::Ok, this);
    box.exec();
}

void ToolBarForm::onUndoRemoveClick()
{
    const QStringList removed = listMatchingFiles(m_Dir1->path(), QStringLiteral("*.del"));
    if (removed.isEmpty())
        return;
    openFileList(m_undobox, removed);
}

void ToolBarForm::onUndoChoice(int row)
{
    const QString name = row > 0 && m_undobox->item(row) ? m_undobox->item(row)->text() : QString();
    closeFileList(m_undobox);
    if (name.isEmpty())
        return;
    const QString del = JoinPath(m_Dir1->path(), name);
    const QString base = del.chopped(4);
    const QString def = base + QStringLiteral(".def");
    const QFileInfo existing(resolveCasePath(def));
    if (existing.exists() || existing.isSymLink()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("PALIX"),
                        GetMessageText(m_values, QStringLiteral("TBMX00003"), QStringLiteral("File Already Exists")),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    const ToolbarMove move = MoveToolbarFiles(base, QStringLiteral(".del"), QStringLiteral(".bmd"),
                                              QStringLiteral(".def"), QStringLiteral(".bmp"));
    if (!move.moved) {
        showMoveFailure(move.failedFile, move.error);
        return;
    }
    // Listed at the end, not loaded.
    const QString restored = resolveCasePath(def);
    const QString label = ToolbarListLabel(ReadProfileString(restored, QStringLiteral("TOOLBAR"), QStringLiteral("DESC"),
                                                      QString(), 255),
                                    restored);
    const QSignalBlocker quiet(m_ToolBarList);
    addToolbarEntry(label, restored);
    m_arrays.ToolbarPaths.append(restored);
    if (m_toolbarOnPanel)
        m_ToolBarList->setCurrentRow(m_values.CurrentToolbarIndex);
}

void ToolBarForm::onCreateClick()
{
    if (toolbarShown()) {
        commitPendingEdits();
        collectEditCopy();
        if (!CheckForChanges())
            return; // the save asked for failed: the shown toolbar stays
    }
    const int n = m_ToolBarList->count();
    QString defaultDescription;
    // A new file never replaces an existing one, whatever its letter case.
    const QString path = FreeToolbarPath(NewToolbarPath(m_Dir1->path(), m_arrays.ToolbarPaths, &defaultDescription));

    bool keep = false;
    if (toolbarShown()) {
        const QString question = LookupPoolMessage(m_values.MessagePoolFile, QStringLiteral("TBMM00014"));
        const QString caption = question.isEmpty() ? QStringLiteral("Create New Toolbar")
                                                   : GetMessageText(m_values, QStringLiteral("TBMM00015"),
                                                                    QStringLiteral("Create New Toolbar"));
        keep = QMessageBox::question(this, caption, question.isEmpty() ? QStringLiteral("Keep Current Buttons?") : question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    }
    const QString description = askDescription(QStringLiteral("Create New Toolbar"),
                                               QStringLiteral("Toolbar Definition  ") + QString::number(n));

    m_arrays.ToolbarPaths.append(path);
    {
        const QSignalBlocker quiet(m_ToolBarList);
        addToolbarEntry(ToolbarListLabel(description, path), path);
        m_ToolBarList->setCurrentRow(n);
    }
    m_ToolBarDescription->setText(path);
    m_values.CurrentToolbarIndex = qint16(n);
    m_toolbarOnPanel = true;

    if (keep) {
        // The shown buttons go into the new pair at once, through the same
        // save as the Save button.
        collectEditCopy();
        SaveToolbar();
    } else {
        clearpanel();
        m_arrays.EditHeader = {};
        m_arrays.EditButtons.clear();
        m_arrays.ToolbarHeader = {};
        m_arrays.ButtonDefinitions.clear();
    }
    m_arrays.ToolbarHeader.NUM = QStringLiteral("0");
    m_arrays.ToolbarHeader.DESC.clear();
    const ToolbarHeaderTexts header{QStringLiteral("0"), description, QStringLiteral("0"), QStringLiteral("0")};
    // The new toolbar starts its own history.
    m_model->setHeader(header);
    m_arrays.EditHeader = header;
    m_undo->clear();
}

// The description box: a description is one line of at most the length a
// definition file gives back, so the box takes no more, and a line break
// pasted into it becomes a blank. Cancel gives an empty text.
QString ToolBarForm::askDescription(const QString &title, const QString &defaultText)
{
    QInputDialog box(this);
    box.setWindowTitle(title);
    box.setLabelText(QStringLiteral("Enter New Description"));
    box.setInputMode(QInputDialog::TextInput);
    if (auto *line = box.findChild<QLineEdit *>())
        line->setMaxLength(MaxValueLength);
    box.setTextValue(defaultText);
    if (box.exec() != QDialog::Accepted)
        return QString();
    return WithBlanksForBreaks(box.textValue(), false).left(MaxValueLength);
}

// A double click on an entry offers to change its description, starting
// from the entry's own text.
void ToolBarForm::onToolBarListDoubleClick()
{
    const int row = m_ToolBarList->currentRow();
    if (row < 0 || !toolbarShown() || row != m_values.CurrentToolbarIndex)
        return;
    const QString old = m_ToolBarList->item(row)->text();
    const QString answer = askDescription(QStringLiteral("PALIX"), old);
    if (answer.isEmpty() || answer == old)
        return;
    ToolbarHeaderTexts header = m_model->header();
    header.DESC = answer;
    m_undo->push(new EditHeaderCommand(m_model, header, tr("Description")));
}
