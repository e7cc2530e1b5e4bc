#pragma once

#include "startup/startup_values.h"
#include "toolbars/toolbar_arrays.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

class AvailableToolPanel;
class DirectoryList;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolButton;
class ToolbarPanel;
class TrashPicture;
struct ToolbarButton;
class ToolbarModel;
class QUndoStack;
enum class ButtonPart;

// The state the editor window keeps while it is open.
struct EditorState
{
    // True while the attribute fields may hold edits not yet stored into the
    // shown button.
    bool ChangedFlag = false;
    qint16 ShownButtonIndex = -1;
    qint16 SelectedButtonIndex = -1;
    QString WorkToolPath;
    QString ActionCodes;
    // The tool-set catalogue's entries as read.
    QStringList ToolSets;
};

// The editor window: the toolbars of a folder, the shown toolbar's buttons,
// one button's attributes, and the tool sets. Every control carries the
// objectName the rest of the program (and the translation table) uses.
class ToolBarForm : public QWidget
{
    Q_OBJECT
public:
    ToolBarForm(StartupValues &values, ToolbarArrays &arrays, QWidget *parent = nullptr);
    ~ToolBarForm() override;

    const EditorState &state() const { return m_state; }
    // The buttons' pictures differ from those of the toolbar's files (as
    // loaded or last saved): an edited image, or pictures that changed
    // places among buttons whose definitions are alike.
    bool imagesEdited() const;
    ToolbarPanel *panel() const { return m_TBPanel; }
    // The shown toolbar and the history of its edits.
    ToolbarModel *model() const { return m_model; }
    QUndoStack *undoStack() const { return m_undo; }

    // The unsaved-changes check and its prompt. False when the user asked to
    // save and the save failed: whatever asked (a close, a switch) must stop,
    // so that the edits stay.
    bool CheckForChanges();
    bool Cmess();

    void ClearButtonPanel();
    void ClearAttributeFields();
    // The edit copy's buttons with the strip of ToolbarBitmapPath become the
    // shown toolbar; its history starts empty.
    void LoadButtons();
    // The edit copy from the shown toolbar: its header texts, and the
    // buttons collected as the panel's tags.
    void collectEditCopy();

    // Attribute editing.
    void ShowButtonAttributes(int i);
    void StoreButtonAttributes();

    // Choosing, loading and restoring.
    // False when the shown toolbar's save was asked for and failed.
    bool LoadSelectedToolbar();
    void RestoreToolbar();
    void clearpanel();
    QString directoryPath() const;

    // The save sequence with its failure message; true when both files were
    // written.
    bool SaveToolbar();

    // The panel's operations, each one undoable step. MoveButton shows
    // shownAfter; DeleteButton shows the last remaining button.
    void MoveButton(int target, int source, int shownAfter);
    void DeleteButton(int index);
    void ToggleDeleteMode();
    bool deleteMode() const { return m_deleteMode; }

    // Image sources. Which editor edits an image: the desktop's default
    // editor for BMP files (the built-in one when none is registered), or
    // the built-in one.
    enum class ImageEditor { Default, BuiltIn };
    void chooseSingleImage();
    void takeSingleImageFile(const QString &path);
    // Sends a button's (kind Button), a tool's or the single image's picture
    // to an editor; what comes back goes to that button, or to the single
    // image.
    void editImage(int kind, int index, ImageEditor editor);
    void showImageHelp();

    // The sample sound through the companion program, or the file opener
    // when the host's settings ask for it; -1 when handed on, else 0.
    qint16 PlayTheSoundFile(const QString &name);
    qint16 RunWithFileManager(const QString &path);

signals:
    // A drag is about to start (its event loop runs until the drop).
    void dragStarting();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Load();
    void connectButton(int index);
    bool toolbarShown() const;
    bool fieldsComplete() const;
    void markChanged();
    void commitPendingEdits();
    QString shownTag() const;
    void setShownTag(const QString &tag, ButtonPart part);
    void onModelButtonsChanged(int first, int last);
    void onModelShownChanged(int index);
    void onModelHeaderChanged();
    void buildUndoActions();
    void focusButton(int index);
    void onTBtnNavigation(int index, int key);
    void enableAttributeFields(bool enabled);
    void finishHelpField(QLineEdit *field);
    QString definitionFromFields(const QLineEdit *changed = nullptr, const QString &candidate = QString()) const;
    static int partBit(ButtonPart part) { return 1 << int(part); }
    void showLengthNote(bool full);
    bool checkDefinitionsStorable();
    bool selectActiveToolbarEntry();
    void showToolSetOfSelection();
    void showSaveFailure(const QString &file, const QString &error);

    // Handlers.
    void onDirectoryChange(const QString &path);
    void onToolBarListClick();
    void onRestoreClick();
    void onSaveClick();
    void onExitCommand();
    void onGroupChange();
    void onReturnValueChange();
    void onHelpFieldChange(QLineEdit *field, QString (*updateTag)(const QString &, const QString &, int),
                           ButtonPart part);
    void onBubbleHelpChange();
    void onFullHelpChange();
    void onTypeListClick();
    void RebuildFromFields(ButtonPart part);
    void onShowOptionClick(bool checked);
    void onHelpOptionClick(bool checked);
    void onTBtnMouseDown(int index, Qt::MouseButton button);
    void onTBtnDoubleClick(int index);
    void onTBtnCommandKey(int index, int key, Qt::KeyboardModifiers modifiers);
    void connectPanel();
    void startDrag(int kind, int index);
    ToolbarButton newButtonFrom(int kind, int index) const;
    bool refusedAsFull();
    void addTool(int k, int before);
    void addNewButton(int kind, int index, int before);
    void onPanelDrop(int kind, int index, int target);
    void onTrashDrop(int kind, int index);
    void showButtonMenu(int index, QPoint globalPos);
    void showToolMenu(int k, QPoint globalPos);
    void connectFileCommands();
    bool fileListKey(QObject *watched, QEvent *event);
    void openFileList(QListWidget *list, const QStringList &rows);
    void closeFileList(QListWidget *list);
    void onCreateClick();
    void onToolBarListDoubleClick();
    QString askDescription(const QString &title, const QString &defaultText);
    void onRemoveClick();
    void onRemoveChoice(int row);
    void onUndoRemoveClick();
    void onUndoChoice(int row);
    void showMoveFailure(const QString &file, const QString &error);
    void listToolbars(const QString &folder);
    void addToolbarEntry(const QString &label, const QString &path);
    void onTBtnGotFocus(int index);
    void connectImageSources();
    bool imageSourceEvent(QObject *watched, QEvent *event);
    void clearSingleImage();
    void setSingleImage(const QImage &picture, const QString &name);
    QImage singleSourcePicture() const;
    void takeEditedImage(quint64 target, const QImage &picture, const QString &workFile);

    StartupValues &m_values;
    ToolbarArrays &m_arrays;
    EditorState m_state;
    // The pictures of the shown toolbar's strip as loaded or last saved, one
    // per slot.
    QList<QImage> m_storedImages;
    ToolbarModel *m_model = nullptr;
    QUndoStack *m_undo = nullptr;
    // True while a field's edit goes into the model: the fields already show
    // it and are not filled again.
    bool m_pushingEdit = false;
    // Delete mode: buttons do not drag, a double click deletes.
    bool m_deleteMode = false;
    // The picture of the single image file (the DefaultImage when none).
    QImage m_singleImage;
    // The chosen file's whole picture (null until read).
    mutable QImage m_singleSource;
    bool m_choosingImage = false;
    // The pictures sent to outside image editors, each with a work file of
    // its own.
    class ImageRoundTrips *m_roundTrips = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    bool m_closing = false;
    // True while the fields are filled or cleared from code (showing a
    // button): their change handlers then show, and never edit.
    bool m_fillingFields = false;
    // The parts of the shown button the user has edited since it was shown,
    // and the help fields into which the user put a comma or a line break
    // (their text is trimmed when stored); bits of ButtonPart.
    int m_editedParts = 0;
    int m_trimmedParts = 0;
    QLabel *m_LengthNote = nullptr;
    // The action code of the shown button: the code as read, until the user
    // picks a type (a code the type list does not know stays as it is).
    QString m_shownCode;
    // A toolbar is on the panel (cleared by a folder change); the file-name
    // box may be emptied by the user and does not tell.
    bool m_toolbarOnPanel = false;
    // The folder whose toolbars the list shows.
    QString m_listedFolder;

    DirectoryList *m_Dir1 = nullptr;
    QListWidget *m_ToolBarList = nullptr;
    QLineEdit *m_ToolBarDescription = nullptr;
    QPushButton *m_Command1 = nullptr;
    QPushButton *m_Command2 = nullptr;
    QPushButton *m_removebutton = nullptr;
    QListWidget *m_removebox = nullptr;
    QPushButton *m_undobutton = nullptr;
    QListWidget *m_undobox = nullptr;
    QPushButton *m_CancelCommand = nullptr;
    QCheckBox *m_ShowOption = nullptr;
    QToolButton *m_Picture1 = nullptr;
    QCheckBox *m_HelpOption = nullptr;
    QToolButton *m_HelpPicture = nullptr;
    QToolButton *m_Command3D3 = nullptr;
    ToolbarPanel *m_TBPanel = nullptr;
    QScrollArea *m_TBPanelScroll = nullptr;
    TrashPicture *m_TrashPicture = nullptr;
    QGroupBox *m_ToolAttributesFrame = nullptr;
    QLabel *m_SelectedImage = nullptr;
    QLineEdit *m_Group = nullptr;
    QListWidget *m_TypeList = nullptr;
    QLabel *m_TypeHelp = nullptr;
    QLineEdit *m_ReturnValue = nullptr;
    QLineEdit *m_BubbleHelp = nullptr;
    QLineEdit *m_FullHelp = nullptr;
    QLabel *m_ToolNumber = nullptr;
    QGroupBox *m_ToolSourceFrame = nullptr;
    QListWidget *m_FileList = nullptr;
    AvailableToolPanel *m_AvailableToolPanel = nullptr;
    QLabel *m_SingleFileImage = nullptr;
    QLineEdit *m_SingleFileName = nullptr;
    QToolButton *m_GetImageButton = nullptr;
    QPushButton *m_Command3D1 = nullptr;
    QToolButton *m_PBrushCommand = nullptr;
    QToolButton *m_ExitCommand = nullptr;
    QPushButton *m_ExitButton = nullptr;
};
