#include "editor/tool_bar_form.h"

#include "editor/attribute_rules.h"
#include "editor/available_tool_panel.h"
#include "editor/directory_list.h"
#include "editor/drag_payload.h"
#include "editor/editor_accessibility.h"
#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_model.h"
#include "editor/tb_panel.h"
#include "editor/trash_picture.h"
#include "messages/message_pool.h"
#include "messages/modal_message_form.h"
#include "messages/screen_translation.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "startup/center_form.h"
#include "startup/startup_timing.h"
#include "toolbars/button_definition.h"
#include "toolbars/tool_set_catalogue.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUndoStack>

ToolBarForm::ToolBarForm(StartupValues &values, ToolbarArrays &arrays, QWidget *parent)
    : QWidget(parent), m_values(values), m_arrays(arrays), m_model(new ToolbarModel(this)),
      m_undo(new QUndoStack(this))
{
    InstallEditorAccessibility();
    setProperty(DragTokenProperty, NewDragToken());
    buildControls();
    StartupStep("controls built");
    buildUndoActions();
    connect(m_model, &ToolbarModel::buttonsChanged, this, &ToolBarForm::onModelButtonsChanged);
    connect(m_model, &ToolbarModel::shownChanged, this, &ToolBarForm::onModelShownChanged);
    connect(m_model, &ToolbarModel::headerChanged, this, &ToolBarForm::onModelHeaderChanged);

    connect(m_Dir1, &DirectoryList::pathChanged, this, &ToolBarForm::onDirectoryChange);
    connect(m_ToolBarList, &QListWidget::currentRowChanged, this, &ToolBarForm::onToolBarListClick);
    connect(m_CancelCommand, &QPushButton::clicked, this, &ToolBarForm::onRestoreClick);
    connect(m_Command1, &QPushButton::clicked, this, &ToolBarForm::onSaveClick);
    connect(m_ExitCommand, &QToolButton::clicked, this, &ToolBarForm::onExitCommand);
    connect(m_ExitButton, &QPushButton::clicked, this, &ToolBarForm::onExitCommand);
    connect(m_Group, &QLineEdit::textChanged, this, &ToolBarForm::onGroupChange);
    connect(m_ReturnValue, &QLineEdit::textChanged, this, &ToolBarForm::onReturnValueChange);
    connect(m_BubbleHelp, &QLineEdit::textChanged, this, &ToolBarForm::onBubbleHelpChange);
    connect(m_FullHelp, &QLineEdit::textChanged, this, &ToolBarForm::onFullHelpChange);
    connect(m_BubbleHelp, &QLineEdit::editingFinished, this, [this] { finishHelpField(m_BubbleHelp); });
    connect(m_FullHelp, &QLineEdit::editingFinished, this, [this] { finishHelpField(m_FullHelp); });
    connect(m_TypeList, &QListWidget::currentRowChanged, this, &ToolBarForm::onTypeListClick);
    connect(m_ShowOption, &QCheckBox::toggled, this, &ToolBarForm::onShowOptionClick);
    connect(m_HelpOption, &QCheckBox::toggled, this, &ToolBarForm::onHelpOptionClick);
    connect(m_Picture1, &QToolButton::clicked, m_ShowOption, &QCheckBox::toggle);
    connect(m_HelpPicture, &QToolButton::clicked, m_HelpOption, &QCheckBox::toggle);
    connect(m_Command3D3, &QToolButton::clicked, this, [this] { PlayTheSoundFile(QStringLiteral("zulintro.wav")); });
    connect(m_FileList, &QListWidget::currentRowChanged, this, [this] { showToolSetOfSelection(); });
    connect(m_TBPanel, &ToolbarPanel::buttonCreated, this,
            [this](ToolButton *b) { connectButton(b->index()); });
    connectButton(0);
    connectPanel();
    connectFileCommands();
    connectImageSources();
    m_Group->installEventFilter(this);
    m_SingleFileImage->installEventFilter(this);
    qApp->installEventFilter(this);

    Load();
}

ToolBarForm::~ToolBarForm()
{
    // The controls go after this part of the window: nothing they signal on
    // the way out (a field losing the focus) may reach the handlers, and
    // their validators (which measure the shown button's definition) are
    // asked nothing more.
    qApp->removeEventFilter(this);
    for (QLineEdit *field : {m_Group, m_ReturnValue, m_BubbleHelp, m_FullHelp})
        field->setValidator(nullptr);
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    delete m_ExitButton;
}

void ToolBarForm::connectButton(int index)
{
    ToolButton *b = m_TBPanel->TBtn(index);
    connect(b, &PictureControl::pressed, this, [this](int i, Qt::MouseButton m) { onTBtnMouseDown(i, m); });
    connect(b, &PictureControl::doubleClicked, this, &ToolBarForm::onTBtnDoubleClick);
    connect(b, &PictureControl::activated, this, [this](int i) {
        if (i < m_model->count())
            focusButton(i);
    });
    connect(b, &ToolButton::commandKey, this, &ToolBarForm::onTBtnCommandKey);
    connect(b, &ToolButton::contextMenuRequested, this, &ToolBarForm::showButtonMenu);
    connect(b, &PictureControl::focusedIn, this, &ToolBarForm::onTBtnGotFocus);
    connect(b, &ToolButton::navigationKey, this, &ToolBarForm::onTBtnNavigation);
}

// The window's load sequence.
void ToolBarForm::Load()
{
    m_state.ShownButtonIndex = -1;
    m_state.SelectedButtonIndex = -1;

    m_Dir1->blockSignals(true);
    m_Dir1->setPath(m_values.ToolbarDirectory);
    m_Dir1->blockSignals(false);
    StartupStep("folder tree set");
    onDirectoryChange(m_Dir1->path());
    StartupStep("toolbar list filled");

    TranslateForm(this);

    QStringList typeNames;
    m_state.ActionCodes = FillActionTypes(typeNames);
    m_TypeList->clear();
    m_TypeList->addItems(typeNames);
    m_TypeList->setCurrentRow(-1);

    // The panel shows the toolbar start-up read; the list entry is matched to
    // it below.
    if (m_values.CurrentToolbarIndex < 0) {
        m_TBPanel->TBtn(0)->hide();
    } else {
        CopyWorkArrays(m_arrays);
        LoadButtons();
    }
    StartupStep("buttons on the panel");

    m_TrashPicture->raise();
    m_SingleFileImage->setFixedSize(24, 22);
    CenterForm(this);

    // The start image: onetool.bmp of the toolbar folder, copied to
    // worktool.bmp beside it (in whatever letter case the folder and the
    // files have), becomes the single image.
    m_state.WorkToolPath = resolveCasePath(m_values.DataPath + QStringLiteral("/toolbar/worktool.bmp"));
    m_singleImage = DefaultImage();
    m_singleSource = QImage();
    m_SingleFileImage->setPixmap(QPixmap::fromImage(m_singleImage));
    const QString oneTool = resolveCasePath(m_values.DataPath + QStringLiteral("/toolbar/onetool.bmp"));
    const std::optional<QByteArray> startImage = QFileInfo(oneTool).isFile() ? ReadRegularFile(oneTool, 16 << 20)
                                                                              : std::nullopt;
    if (startImage && WriteFileAtomically(m_state.WorkToolPath, *startImage))
        m_SingleFileName->setText(m_state.WorkToolPath);
    else
        m_SingleFileName->clear();

    ClearAttributeFields();

    if (m_FileList->count() == 0) {
        m_FileList->blockSignals(true);
        for (const QString &text : getfilelist(m_values, m_state.ToolSets)) {
            // A screen reader reads the visible name, not the entry number
            // hidden after it.
            auto *item = new QListWidgetItem(text, m_FileList);
            item->setData(Qt::AccessibleTextRole, text.section(u'\t', 0, 0));
        }
        m_FileList->blockSignals(false);
    } else {
        m_FileList->setCurrentRow(0);
    }
    showToolSetOfSelection();
    StartupStep("tool sources listed");

    m_state.ChangedFlag = false;

    if (m_ToolBarList->count() > 0) {
        // The first entry loaded the ordinary way has its first button shown
        // already; showing it again would rebuild its tag (a sample value in
        // place of an empty one) before the user did anything.
        if (selectActiveToolbarEntry())
            return;
    } else {
        m_values.CurrentToolbarIndex = -1;
    }
    if (m_values.CurrentToolbarIndex < 0)
        return;

    m_toolbarOnPanel = true;
    ShowButtonAttributes(0);
    m_ToolBarDescription->setText(m_arrays.ToolbarPaths.value(m_ToolBarList->currentRow()));
}

// The list entry to select at start: the one whose file start-up read, so
// that the shown buttons, the selected entry and the file a save writes to
// are one toolbar. When that file is not in the list (the configured toolbar
// lives elsewhere or does not exist), the first entry is selected and loaded
// instead (true then: the load showed its first button and its path).
bool ToolBarForm::selectActiveToolbarEntry()
{
    int match = -1;
    if (m_values.CurrentToolbarIndex >= 0) {
        const QString loaded = QFileInfo(resolveCasePath(m_values.LoadedToolbarPath)).absoluteFilePath();
        for (int i = 0; i < m_arrays.ToolbarPaths.size(); ++i) {
            if (QFileInfo(resolveCasePath(m_arrays.ToolbarPaths[i])).absoluteFilePath() == loaded) {
                match = i;
                break;
            }
        }
    }
    if (match >= 0) {
        m_values.CurrentToolbarIndex = qint16(match);
        // The toolbar is on the panel already. ToolBarDescription is still
        // empty here, so the click handler would not recognise the entry as
        // the one shown and would load it again: select it without the click.
        const QSignalBlocker quiet(m_ToolBarList);
        m_ToolBarList->setCurrentRow(match);
        return false;
    }
    // Load the first entry the ordinary way, without offering to save the
    // toolbar start-up read (it was not edited).
    ClearButtonPanel();
    m_values.CurrentToolbarIndex = -1;
    m_ToolBarList->setCurrentRow(0);
    return true;
}

bool ToolBarForm::toolbarShown() const
{
    return m_toolbarOnPanel;
}

void ToolBarForm::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        m_closing = true;
        if (toolbarShown()) {
            commitPendingEdits();
            collectEditCopy();
            // A save the user asked for that failed keeps the window open on
            // the same toolbar with every edit in place.
            if (!CheckForChanges()) {
                m_closing = false;
                event->ignore();
                return;
            }
        }
    }
    // Otherwise closing cannot be refused: whatever the answer, the window goes.
    event->accept();
    qApp->removeEventFilter(this);
}

void ToolBarForm::onExitCommand()
{
    close();
}

bool ToolBarForm::eventFilter(QObject *watched, QEvent *event)
{
    if (fileListKey(watched, event))
        return true;
    if (imageSourceEvent(watched, event))
        return true;
    // Leaving the group field stores the button's fields when they were
    // edited; passing through it changes nothing.
    if (watched == m_Group) {
        if (event->type() == QEvent::FocusOut)
            commitPendingEdits();
        return false;
    }
    // The single image drags in either mode.
    if (watched == m_SingleFileImage && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        startDrag(int(DragKind::SingleImage), 0);
        return true;
    }
    // The window's undo and redo take their keys from the text fields.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *target = qobject_cast<QWidget *>(watched);
        if (target && target->window() == this
            && (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
                || key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)
                || key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)))
            return true;
    }
    // Enter presses the button that has the focus, or else the window's
    // default button, ExitButton. Keys meant for the window's own dialogs are
    // left alone.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *target = qobject_cast<QWidget *>(watched);
        // The keypad's Enter carries the keypad modifier.
        // The folder tree (it opens the highlighted folder), the tools (they
        // go onto the toolbar), the toolbar's buttons and the trash take
        // Enter themselves.
        const bool ownEnter = target == m_Dir1 || qobject_cast<PictureControl *>(target)
                              || qobject_cast<TrashPicture *>(target);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && target && target->window() == this
            && !ownEnter) {
            auto *button = qobject_cast<QAbstractButton *>(target);
            if (button && !qobject_cast<QCheckBox *>(button))
                button->click();
            else
                m_ExitButton->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Edits count whether or not the file-name box still names a file: with it
// emptied, the prompt still comes, and a Yes then says that a name is needed.
bool ToolBarForm::CheckForChanges()
{
    if (ToolbarDiffers(m_arrays) || imagesEdited())
        return Cmess();
    return true;
}

bool ToolBarForm::imagesEdited() const
{
    return m_model->stripImages() != m_storedImages;
}

bool ToolBarForm::Cmess()
{
    static const QString crlf = QStringLiteral("\r\n");
    const QString first = LookupPoolMessage(m_values.MessagePoolFile, QStringLiteral("TBMM00012"));
    QString text = first.isEmpty() ? QStringLiteral("The toolbar has changed.") : first;
    text += crlf + crlf;
    text += first.isEmpty() ? QStringLiteral("Update?")
                            : GetMessageText(m_values, QStringLiteral("TBMM00013"), QStringLiteral("Update?"));
    const qint16 answer = ShowModalMessage(text, 36, windowTitle(), this);
    repaint();
    if (answer != 6)
        return true;
    return SaveToolbar();
}

void ToolBarForm::ClearButtonPanel()
{
    m_model->reset(m_model->header(), {});
    m_storedImages = m_model->stripImages();
    m_undo->clear();
}

void ToolBarForm::LoadButtons()
{
    m_model->reset(m_arrays.EditHeader, ButtonsOfToolbar(m_arrays, m_values.ToolbarBitmapPath));
    m_storedImages = m_model->stripImages();
    m_undo->clear();
}

void ToolBarForm::collectEditCopy()
{
    CollectPanel(m_model->panelTags(), m_arrays);
}

// The panel shows the model; the fields follow it too, except while a
// field's own edit goes in (they show it already).
void ToolBarForm::onModelButtonsChanged(int first, int last)
{
    m_TBPanel->showButtons(m_model->buttons(), first, last);
    if (m_pushingEdit)
        return;
    const int shown = m_state.ShownButtonIndex;
    if (shown >= m_model->count()) {
        onModelShownChanged(-1);
    } else if (shown >= first && (last < 0 || shown <= last)) {
        ShowButtonAttributes(shown);
        m_state.ChangedFlag = false;
    }
}

void ToolBarForm::onModelShownChanged(int index)
{
    if (m_pushingEdit || index == m_state.ShownButtonIndex)
        return;
    if (index < 0) {
        m_TBPanel->HighLightShape()->hide();
        m_TBPanel->markShown(-1);
        m_state.SelectedButtonIndex = -1;
        m_state.ShownButtonIndex = -1;
        ClearAttributeFields();
    } else {
        ShowButtonAttributes(index);
    }
    m_state.ChangedFlag = false;
}

// The option boxes show the header; setting them from here is no edit. The
// edit copy takes the header at once, as the boxes always wrote it.
void ToolBarForm::onModelHeaderChanged()
{
    m_arrays.EditHeader.DESC = m_model->header().DESC;
    m_arrays.EditHeader.VISIBLE = m_model->header().VISIBLE;
    m_arrays.EditHeader.HELP = m_model->header().HELP;
    const QSignalBlocker quietShow(m_ShowOption);
    const QSignalBlocker quietHelp(m_HelpOption);
    m_ShowOption->setChecked(m_model->header().VISIBLE == u"-1");
    m_HelpOption->setChecked(m_model->header().HELP == u"-1");
    // The shown toolbar's list entry shows its description.
    const int row = m_values.CurrentToolbarIndex;
    if (toolbarShown() && row >= 0 && row < m_ToolBarList->count())
        m_ToolBarList->item(row)->setText(ToolbarListLabel(m_model->header().DESC, m_arrays.ToolbarPaths.value(row)));
}

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, wherever the focus is in the
// window (a text field's own undo would miss the edits it did not see).
void ToolBarForm::buildUndoActions()
{
    QAction *undo = m_undoAction = m_undo->createUndoAction(this);
    undo->setObjectName(QStringLiteral("UndoAction"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction *redo = m_redoAction = m_undo->createRedoAction(this);
    redo->setObjectName(QStringLiteral("RedoAction"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *a : {undo, redo}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
}

void ToolBarForm::ClearAttributeFields()
{
    m_fillingFields = true;
    m_ToolNumber->clear();
    m_Group->clear();
    m_ReturnValue->clear();
    m_BubbleHelp->clear();
    m_FullHelp->clear();
    m_SelectedImage->clear();
    enableAttributeFields(false);
    m_fillingFields = false;
}
