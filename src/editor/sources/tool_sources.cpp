// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/sources/tool_sources.h"


#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_document.h"
#include "editor/picture_button.h"
#include "editor/selection_is_current.h"
#include "editor/sources/available_tool_panel.h"
#include "editor/transfer_payload.h"
#include "editor/sources/image_round_trips.h"
#include "editor/sources/pixel_editor_dialog.h"
#include "messages/message_pool.h"
#include "messages/modal_message_form.h"
#include "platform/atomic_file.h"
#include "platform/default_application.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "platform/resolve_file_path.h"
#include "startup/startup_values.h"
#include "toolbars/bmp_file.h"
#include "toolbars/picture_file.h"
#include "toolbars/tool_set_catalogue.h"
#include "toolbars/toolbar_strip.h"

#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// A picture file a user copies in is never this large; the bound keeps a
// huge or endless file from being read.
constexpr qint64 MaxCopiedPictureBytes = 16 * 1024 * 1024;

// The ratio is ignored so that a picture of any shape fills the slot; each direction is stretched
// or shrunk by its own factor.
QPixmap slotPixmap(const QImage &picture)
{
    // The slot stretches its picture to 24 x 22 without smoothing.
    return QPixmap::fromImage(picture.scaled(24, 22, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace

// Wires the sources of new buttons to the rest of the window. Tools and the single image leave
// through addRequested or a drag, and pictures to be edited go through editImage(). Edited ones
// come back in takeEditedImage(), at once from the built-in editor or later through m_roundTrips.
// The controls must be built before anything is connected to them; the lists stay empty until
// start().
ToolSources::ToolSources(ToolbarDocument *document, StartupValues &values, QWidget *parent)
    : GroupFrame(QStringLiteral("Tool Source"), parent), m_document(document), m_values(values),
      m_roundTrips(new ImageRoundTrips(this))
{
    setObjectName(QStringLiteral("ToolSourceFrame"));
    buildControls();

    connect(m_FileList, &QListWidget::currentRowChanged, this, [this] { showToolSetOfSelection(); });
    connect(m_AvailableToolPanel, &AvailableToolPanel::dragRequested, this,
            [this](int k) { startDrag(DragKind::Tool, k); });
    connect(m_AvailableToolPanel, &AvailableToolPanel::addRequested, this,
            [this](int k, bool atEnd) { emit addRequested(DragKind::Tool, k, atEnd); });
    connect(m_AvailableToolPanel, &AvailableToolPanel::contextMenuRequested, this, &ToolSources::showToolMenu);
    // The panel can create tool pictures later on, so new ones are connected through toolCreated
    // and those already there by the loop. Activating a tool inserts it before the shown button
    // rather than at the end.
    const auto connectTool = [this](ToolPicture *tool) {
        connect(tool, &PictureControl::activated, this, [this](int k) { emit addRequested(DragKind::Tool, k, false); });
    };
    connect(m_AvailableToolPanel, &AvailableToolPanel::toolCreated, this, connectTool);
    for (int k = 0; k < m_AvailableToolPanel->imgBtnCount(); ++k)
        connectTool(m_AvailableToolPanel->imgBtn(k));

    connect(m_GetImageButton, &QToolButton::clicked, this, &ToolSources::chooseSingleImage);
    connect(m_Command3D1, &QPushButton::clicked, this, &ToolSources::showImageHelp);
    // Works on the button shown in the toolbar; without an open document or a shown button the
    // click does nothing.
    connect(m_PBrushCommand, &QToolButton::clicked, this, [this] {
        if (m_document->isOpen() && m_document->model()->shown() >= 0)
            editImage(DragKind::Button, m_document->model()->shown(), ImageEditor::Default);
    });
    connect(m_roundTrips, &ImageRoundTrips::pictureSaved, this,
            [this](quint64 target, const QImage &picture, const QString &workFile) {
                takeEditedImage(target, picture, workFile);
            });
    // A program that fails to start is reported here and not by send(), which has already returned
    // true by then.
    connect(m_roundTrips, &ImageRoundTrips::editorFailed, this, [this](const QString &name, const QString &reason) {
        QMessageBox::warning(window(), window()->windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00910"),
                                            QStringLiteral("The image editor \"%1\" could not be started.\n\n%2"))
                                 .arg(name, reason));
    });
    // The filter gives these widgets their extra behaviour: keys and clicks in the name box, drags
    // from the picture and drops on the paint button.
    for (QWidget *w : std::initializer_list<QWidget *>{m_SingleFileName, m_SingleFileImage, m_PBrushCommand})
        w->installEventFilter(this);
}

// The round trips object is a child and goes with this widget; its own destructor decides which
// work files stay for editors that are still open.
ToolSources::~ToolSources() = default;

// Places the controls at fixed positions inside the frame. Nothing sets a tab order, so Qt's
// default applies and Tab follows the order in which the controls are created.
void ToolSources::buildControls()
{
    m_FileList = new QListWidget(this);
    m_FileList->setObjectName(QStringLiteral("FileList"));
    m_FileList->setGeometry(8, 20, 170, 84);
    m_FileList->setSortingEnabled(false); // the catalogue gives the items sorted
    // Each item hides its entry number behind TABs: keep it out of sight.
    m_FileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_FileList->setTextElideMode(Qt::ElideNone);
    m_FileList->setToolTip(QStringLiteral("Button sources"));
    m_FileList->setAccessibleName(tr("Button sources", "TBMM00035"));
    MakeSelectionCurrent(m_FileList);
    m_AvailableToolPanel = new AvailableToolPanel(this);
    m_AvailableToolPanel->setObjectName(QStringLiteral("AvailableToolPanel"));
    m_AvailableToolPanel->move(186, 18);
    m_SingleFileImage = new QLabel(this);
    m_SingleFileImage->setObjectName(QStringLiteral("SingleFileImage"));
    m_SingleFileImage->setGeometry(186, 86, 24, 22);
    m_SingleFileImage->setToolTip(QStringLiteral("Single File Image"));
    m_SingleFileImage->setAccessibleName(tr("Single File Image", "TBMM00036"));
    m_SingleFileName = new QLineEdit(this);
    m_SingleFileName->setObjectName(QStringLiteral("SingleFileName"));
    m_SingleFileName->setGeometry(214, 86, 300, 22);
    m_SingleFileName->setToolTip(QStringLiteral("Single File Name"));
    m_SingleFileName->setAccessibleName(tr("Single File Name", "TBMM00037"));
    // The text names the file behind the single image, so it is changed by code together with the
    // picture and never by typing.
    m_SingleFileName->setReadOnly(true);
    m_GetImageButton = PictureButton(this, "GetImageButton", QStringLiteral("get-image"),
                                     tr("Get image file", "TBMW00202"), QSize(24, 22));
    m_GetImageButton->move(518, 86);
    m_Command3D1 = new QPushButton(QStringLiteral("?"), this);
    m_Command3D1->setObjectName(QStringLiteral("Command3D1"));
    m_Command3D1->setGeometry(546, 86, 24, 22);
    m_Command3D1->setToolTip(tr("Help on image sources", "TBMW00203"));
    m_Command3D1->setAccessibleName(m_Command3D1->toolTip());
    m_PBrushCommand = PictureButton(this, "PBrushCommand", QStringLiteral("paint"),
                                    tr("Edit the image in the paint program", "TBMW00204"), QSize(24, 22));
    m_PBrushCommand->move(574, 86);
    // Without this the button would get no drag events, and paintDropEvent() would have nothing to
    // handle.
    m_PBrushCommand->setAcceptDrops(true);
    // These controls can be reached with Tab as well as by a click.
    for (QWidget *w : std::initializer_list<QWidget *>{m_SingleFileName, m_GetImageButton, m_Command3D1, m_PBrushCommand})
        w->setFocusPolicy(Qt::StrongFocus);
}

void ToolSources::start()
{
    // The start image: onetool.bmp of the toolbar folder, copied to
    // worktool.bmp beside it (in whatever letter case the folder and the
    // files have), becomes the single image.
    m_workToolPath = resolveCasePath(m_values.DataPath + QStringLiteral("/toolbar/worktool.bmp"));
    // The slot begins with the default picture. The source is left null on purpose:
    // singleSourcePicture() reads the file named in the box when it is first needed.
    m_singleImage = DefaultImage();
    m_singleSource = QImage();
    m_SingleFileImage->setPixmap(QPixmap::fromImage(m_singleImage));
    const QString oneTool = resolveCasePath(m_values.DataPath + QStringLiteral("/toolbar/onetool.bmp"));
    // A missing file, a folder of that name or a file above the size bound gives no start image.
    const std::optional<QByteArray> startImage =
        QFileInfo(oneTool).isFile() ? ReadRegularFile(oneTool, MaxCopiedPictureBytes) : std::nullopt;
    // The name is shown only once the copy has been written; otherwise the box stays empty and the
    // default picture stands in.
    if (startImage && WriteFileAtomically(m_workToolPath, *startImage))
        m_SingleFileName->setText(m_workToolPath);
    else
        m_SingleFileName->clear();

    // Clearing and filling the list can change the current row, and each change would load a tool
    // set while the list is incomplete. Signals are held back and the set is shown once at the
    // end.
    m_FileList->blockSignals(true);
    m_FileList->clear();
    QString toolbarFolder;
    for (const QString &text : getfilelist(m_values.DataPath, m_toolSets, &toolbarFolder)) {
        // A screen reader reads the visible name, not the entry number
        // hidden after it.
        auto *item = new QListWidgetItem(text, m_FileList);
        // Takes the part before the first TAB: a name followed by TABs and the number 12 is read
        // as the name alone.
        item->setData(Qt::AccessibleTextRole, text.section(u'\t', 0, 0));
    }
    // Must be set before the tool set is shown, which reads the folder from here.
    m_values.ToolbarFolder = toolbarFolder;
    m_FileList->blockSignals(false);
    showToolSetOfSelection();
}

// Passes on the whole item text, with the entry number hidden behind the TABs, not just the
// visible name.
void ToolSources::showToolSetOfSelection()
{
    const QListWidgetItem *item = m_FileList->currentItem();
    m_AvailableToolPanel->ShowToolSet(item ? item->text() : QString(), m_toolSets, m_values.ToolbarFolder);
}

void ToolSources::focusList()
{
    m_FileList->setFocus();
}

int ToolSources::currentTool() const
{
    return m_AvailableToolPanel->currentTool();
}

// Builds a button from a tool or the single image without adding it to the document. A tool index
// with no picture, or any other kind, gives no button, so the caller must check the result.
std::optional<ToolbarButton> ToolSources::newButton(DragKind kind, int index, const QString &code) const
{
    QImage source;
    if (kind == DragKind::Tool) {
        if (!m_AvailableToolPanel->imgBtn(index))
            return std::nullopt;
        source = m_AvailableToolPanel->imgBtn(index)->image();
    } else if (kind == DragKind::SingleImage) {
        // The full, unscaled picture of the chosen file; the "no image"
        // picture when there is none or it cannot be read.
        source = singleSourcePicture();
        if (source.isNull())
            source = m_singleImage;
    } else {
        return std::nullopt;
    }
    // The definition holds only the code: for the code X it reads ",X=,,". The picture is the
    // button-sized block cut from the source.
    return ToolbarButton{u',' + code + QStringLiteral("=,,"), ButtonImageOfTool(source)};
}

// Runs a whole drag and returns when it is over. The picture under the pointer and the one carried
// to other programs can differ: for the single image the pointer shows the slot's picture, while
// the full source is carried if it can be read.
void ToolSources::startDrag(DragKind kind, int index)
{
    QImage picture;
    QImage carried; // what another window or program gets: the whole picture
    if (kind == DragKind::Tool && m_AvailableToolPanel->imgBtn(index)) {
        picture = carried = m_AvailableToolPanel->imgBtn(index)->image();
    } else if (kind == DragKind::SingleImage) {
        picture = m_singleImage;
        carried = singleSourcePicture().isNull() ? m_singleImage : singleSourcePicture();
    }
    auto *drag = new QDrag(this);
    // The payload carries the kind, the index and a token made from this widget, from which the
    // drop side reads what is being dragged.
    QMimeData *payload = NewDragPayload(kind, index, DragTokenOf(this));
    AddPictureData(payload, carried);
    drag->setMimeData(payload);
    if (!picture.isNull())
        drag->setPixmap(QPixmap::fromImage(picture));
    // Must come before exec(), which runs its own event loop and returns only after the drop or
    // the cancel.
    emit dragStarting();
    // Only copying is offered, so a drag never takes the tool or the image away from its source.
    drag->exec(Qt::CopyAction);
}

void ToolSources::showToolMenu(int k, QPoint globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ToolMenu"));
    QAction *add = menu.addAction(tr("Add to toolbar", "TBMW00205"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    QAction *insert = menu.addAction(tr("Insert before the shown button", "TBMW00206"), QKeySequence(Qt::Key_Return));
    // Both entries need a toolbar to add to, so they are disabled while no document is open.
    for (QAction *a : {add, insert})
        a->setEnabled(m_document->isOpen());
    // Closing the menu without a choice returns null, which matches neither action, and nothing is
    // added.
    QAction *chosen = menu.exec(globalPos);
    if (chosen == add)
        emit addRequested(DragKind::Tool, k, true);
    else if (chosen == insert)
        emit addRequested(DragKind::Tool, k, false);
}

// Returning true ends the handling of an event. Events of the name box that are not used go on to
// the base class, while for the paint button the answer of paintDropEvent() is final.
bool ToolSources::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_SingleFileName && singleNameEvent(event))
        return true;
    if (watched == m_PBrushCommand)
        return paintDropEvent(event);
    // The single image drags in either mode.
    if (watched == m_SingleFileImage && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The drag starts on the press itself, without waiting for movement, and this call lasts
        // until it ends. The index is 0 because there is only one single image.
        startDrag(DragKind::SingleImage, 0);
        return true;
    }
    return GroupFrame::eventFilter(watched, event);
}

// A click into the file-name box chooses a file; so do Enter and Space.
// Moving the focus through it with Tab opens nothing, so that the keyboard
// can pass. Insert adds the single image before the shown button and
// Ctrl+Enter at the end, as a drop on the toolbar does.
bool ToolSources::singleNameEvent(QEvent *event)
{
    // The chooser is opened from the event loop, after the focus change is complete; a modal
    // dialog opened inside the event would interrupt it. Returning false lets the box take the
    // focus as usual.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
        QTimer::singleShot(0, this, &ToolSources::chooseSingleImage);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Tested before plain Enter, so that Ctrl+Enter adds and does not open the chooser. The last
    // argument means "at the end": false for Insert, even with Ctrl held, and true for Ctrl+Enter.
    if (key->key() == Qt::Key_Insert || (enter && ctrl)) {
        emit addRequested(DragKind::SingleImage, 0, key->key() != Qt::Key_Insert);
        return true;
    }
    if (enter || key->key() == Qt::Key_Space) {
        chooseSingleImage();
        return true;
    }
    return false;
}

// The image editor's button takes a button, a tool or the single image of
// this window; anything else shows the no-drop cursor.
bool ToolSources::paintDropEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag-enter event is a kind of drag-move event in Qt, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (OwnDragKind(drag->mimeData(), m_PBrushCommand) != DragKind::None) {
            // The action is set to copy whatever the drag source proposed, so the source is not
            // told that its item was moved.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // The event counts as handled even when the drag is refused, so the button's own code
        // cannot change the answer.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const DragKind kind = OwnDragKind(drop->mimeData(), m_PBrushCommand);
        if (kind == DragKind::None) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The index is read now and captured by value, because the drag's data may be gone by the
        // time the timer fires.
        const int index = DragIndexOf(drop->mimeData());
        // The drag's own event loop is still running: start the editor once
        // it has ended.
        QTimer::singleShot(0, this, [this, kind, index] { editImage(kind, index, ImageEditor::Default); });
        return true;
    }
    default:
        return false;
    }
}

// With no source and no file name, singleSourcePicture() stays null, and the users of the single
// image fall back to the default picture set here.
void ToolSources::clearSingleImage()
{
    m_singleSource = QImage();
    m_singleImage = DefaultImage();
    m_SingleFileImage->setPixmap(slotPixmap(m_singleImage));
    m_SingleFileName->clear();
}

// Sets picture and name together. As the source is already filled, the file is not read again, so
// later changes to it do not show. The name may be empty if no work file could be written; the
// picture still works.
void ToolSources::setSingleImage(const QImage &picture, const QString &name)
{
    m_singleSource = picture;
    m_singleImage = picture;
    m_SingleFileImage->setPixmap(slotPixmap(picture));
    m_SingleFileName->setText(name);
}

// The picture the single image stands for: the chosen file's whole picture,
// read once when it was chosen (or when it came back from the editor).
QImage ToolSources::singleSourcePicture() const
{
    // The result is kept for the next call. If the file cannot be read the source stays null, so
    // each later call tries again.
    if (m_singleSource.isNull() && !m_SingleFileName->text().isEmpty())
        m_singleSource = ReadPictureFile(m_SingleFileName->text());
    return m_singleSource;
}

void ToolSources::chooseSingleImage()
{
    // Guards against a second chooser: a mouse click asks for one through a timer, and a key press
    // can ask directly.
    if (m_choosingImage)
        return;
    m_choosingImage = true;
    QFileDialog dialog(window(), QStringLiteral("Get Button BitMap File"), m_values.DataPath);
    dialog.setObjectName(QStringLiteral("CMDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters{
        tr("Bitmaps (*.bmp)", "TBMW00207"),
        tr("Bitmaps (*.dib)", "TBMW00208"),
        tr("Metafiles (*.wmf)", "TBMW00209"),
        tr("PNG pictures (*.png)", "TBMW00210"),
        tr("GIF pictures (*.gif)", "TBMW00211"),
        tr("Icons (*.ico)", "TBMW00212"),
        tr("SVG pictures (*.svg)", "TBMW00213"),
        tr("XPM pictures (*.xpm)", "TBMW00214"),
        tr("All pictures (*.bmp *.dib *.wmf *.png *.gif *.ico *.svg *.xpm)", "TBMW00215"),
    };
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    // Opens at the file in use now, if there is one, rather than at the data folder.
    if (!m_SingleFileName->text().isEmpty())
        dialog.selectFile(m_SingleFileName->text());
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Cleared before the file is taken, since that step may show messages of its own and the
    // chooser is already closed.
    m_choosingImage = false;
    if (!chosen) {
        // Moves the focus out of the name box, so that the next click into it is a focus change
        // again and opens the chooser.
        m_FileList->setFocus();
        return;
    }
    takeSingleImageFile(dialog.selectedFiles().first());
}

// A chosen picture file becomes the single image. A file the suite cannot
// find by its bare name is offered for copying into the data folder; a
// refused or failed copy, like a file that is no picture, clears the slot.
void ToolSources::takeSingleImageFile(const QString &path)
{
    // The stored name is absolute, so it stays valid if the working folder changes.
    const QString f = QFileInfo(path).absoluteFilePath();
    QString error;
    const QImage picture = ReadPictureFile(f, &error);
    if (picture.isNull()) {
        // A failed choice does not bring back the earlier image; the slot goes back to the default
        // picture.
        clearSingleImage();
        QMessageBox::warning(window(), window()->windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00907"),
                                            QStringLiteral("\"%1\" cannot be used as a button picture.\n\n%2"))
                                 .arg(QDir::toNativeSeparators(f), error));
        m_FileList->setFocus();
        return;
    }
    // Set before the question below, so the slot already shows the picture while the user decides.
    // The name stays that of the chosen file even after a copy is made.
    setSingleImage(picture, f);

    const QString bare = QFileInfo(f).fileName();
    const QString inDataFolder = QDir(m_values.DataPath).filePath(bare);
    // No copy is offered when the bare name can already be found, or when the data folder has a
    // file of that name. That file is not compared with the chosen one, and it is not overwritten.
    if (!ResolveFilePath(bare).isEmpty() || QFileInfo(inDataFolder).isFile())
        return;
    if (ShowModalMessage(QStringLiteral("Copy this file to the KOR Install Directory?"), 33, QString(), window()) == 2) {
        clearSingleImage();
        m_FileList->setFocus();
        return;
    }
    // The raw bytes are copied instead of encoding the picture anew, so the copy keeps its format
    // and its exact content.
    const std::optional<QByteArray> bytes = ReadRegularFile(f, MaxCopiedPictureBytes);
    // If reading fails, nothing is written and error has no reason for it, which is why the
    // message below chooses its text by whether there are bytes.
    if (!bytes || !WriteFileAtomically(inDataFolder, *bytes, &error)) {
        clearSingleImage();
        QMessageBox::warning(window(), window()->windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00908"),
                                            QStringLiteral("\"%1\" could not be copied to \"%2\".\n\n%3"))
                                 .arg(QDir::toNativeSeparators(f), QDir::toNativeSeparators(inDataFolder),
                                      bytes ? error : tr("The file could not be read.", "TBMW00216")));
        m_FileList->setFocus();
    }
}

// Sends a picture to an image editor: a toolbar button's (kind Button), a
// tool's, or the single image's. The default editor is the program the
// desktop opens BMP files with, and the built-in one when there is none.
void ToolSources::editImage(DragKind kind, int index, ImageEditor editor)
{
    QImage picture;
    // Zero stands for "no button": the result of editing a tool or the single image goes to the
    // single image slot.
    quint64 target = 0;
    switch (kind) {
    case DragKind::Button:
        if (!m_document->isOpen() || index < 0 || index >= m_document->model()->count())
            return;
        m_document->settle();
        picture = m_document->model()->button(index).image;
        // The id is remembered rather than the index, because buttons may be moved or deleted
        // while the editor is open.
        target = m_document->model()->button(index).id;
        break;
    case DragKind::Tool:
        if (!m_AvailableToolPanel->imgBtn(index))
            return;
        picture = m_AvailableToolPanel->imgBtn(index)->image();
        break;
    case DragKind::SingleImage:
        picture = singleSourcePicture();
        // Without a readable file the picture in the slot is edited, so the editor can start from
        // the default picture.
        if (picture.isNull())
            picture = m_singleImage;
        break;
    default:
        return;
    }
    if (picture.isNull())
        return;

    std::optional<ApplicationLaunch> launch;
    // Asks for the name without using it up. The launch is made for this path, and send() then
    // takes the same one: after two sends both give worktool-3.bmp. No other work file may be made
    // in between.
    const QString workFile = editor == ImageEditor::Default ? m_roundTrips->nextWorkFile() : QString();
    if (editor == ImageEditor::Default && workFile.isEmpty()) {
        QMessageBox::warning(window(), window()->windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00909"),
                                            QStringLiteral("The picture could not be written to \"%1\".\n\n%2"))
                                 .arg(QDir::toNativeSeparators(qEnvironmentVariable("TMPDIR", QDir::tempPath())),
                                      tr("No folder for work files can be made there.", "TBMW00217")));
        return;
    }
    // For the built-in editor the work file is empty, so launch stays unset and the branch below
    // runs, just as when the desktop has no program for BMP files.
    if (!workFile.isEmpty())
        launch = DefaultApplicationFor(QStringLiteral("image/bmp"), workFile);
    if (!launch) {
        // A tool or a picture file gives a button the block at (3, 2): that
        // block is what is edited, and it goes back to the same place.
        const bool wholeButton = kind == DragKind::Button;
        const QImage block = wholeButton ? picture : ButtonImageOfTool(picture);
        PixelEditorDialog dialog(block, window());
        // Cancel, or OK without a change, leaves everything as it was. The block is converted
        // first because images of different formats do not compare as equal.
        if (dialog.exec() != QDialog::Accepted || dialog.image() == block.convertToFormat(QImage::Format_RGB32))
            return;
        if (wholeButton) {
            takeEditedImage(target, dialog.image(), QString());
            return;
        }
        // The result must have room for the edited block at (3, 2), so it is at least 21 x 19: a
        // 16 x 16 picture grows to that size, a 32 x 32 one keeps its own. White fills what the
        // original does not cover.
        QImage whole(picture.size().expandedTo(QSize(ToolImageLeft + ButtonImageWidth, ToolImageTop + ButtonImageHeight)),
                     QImage::Format_RGB32);
        whole.fill(Qt::white);
        QPainter painter(&whole);
        // Pixels are copied as they are, not blended with what lies below.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
        // Drawn last, so that the edited block replaces that part of the original.
        painter.drawImage(ToolImageLeft, ToolImageTop, dialog.image());
        // Painting has to be finished before the image is passed on, stored and encoded.
        painter.end();
        takeEditedImage(target, whole, QString());
        return;
    }

    QString error;
    // False means that the work file could not be written. An editor that does not start counts as
    // sent here and is reported through editorFailed.
    if (!m_roundTrips->send(picture, target, *launch, &error))
        QMessageBox::warning(window(), window()->windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00909"),
                                            QStringLiteral("The picture could not be written to \"%1\".\n\n%2"))
                                 .arg(QDir::toNativeSeparators(workFile), error));
}

// True while a save from an outside editor could still change a button of the open document. Sends
// with target 0 do not count, nor do those whose button has since been deleted.
bool ToolSources::editorHasButtonOpen() const
{
    if (!m_document->isOpen())
        return false;
    const QList<quint64> targets = m_roundTrips->watchedTargets();
    return std::any_of(targets.cbegin(), targets.cend(),
                       [this](quint64 id) { return id != 0 && m_document->model()->indexOfId(id) >= 0; });
}

// An edited picture arrives: its top-left 18 x 17 pixels become the target
// button's picture (one undoable step, and the next close asks to save);
// with no such button it becomes the single image, named by the work file
// that holds it (a new one when it came from the built-in editor).
void ToolSources::takeEditedImage(quint64 target, const QImage &picture, const QString &workFile)
{
    ToolbarModel *model = m_document->model();
    // The button is looked up when the picture arrives, which may be long after it was sent. With
    // no open document, no target or a deleted button the index is -1, and the work is kept as the
    // single image.
    const int index = m_document->isOpen() && target != 0 ? model->indexOfId(target) : -1;
    if (index < 0) {
        const QString name = workFile.isEmpty() ? m_roundTrips->keep(picture) : workFile;
        setSingleImage(picture, name);
        return;
    }
    // Starts from the button's present picture, so a smaller result changes only its own area: a
    // 10 x 10 picture leaves the rest of the button as it is. A larger one is cropped.
    QImage image = model->button(index).image.convertToFormat(QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is compared and handed over.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
    }
    // A save that leaves the button the same adds no undo step.
    if (image == model->button(index).image)
        return;
    m_document->edit(new EditImageCommand(model, index, image));
}

// Builds the text line by line, each taken from the message pool by its id with the English text
// as the fallback, so single lines can be translated on their own.
void ToolSources::showImageHelp()
{
    static const QString crlf = QStringLiteral("\r\n");
    struct Line
    {
        const char *id;
        const char *text;
        // Line ends to add after the text: 1 goes to the next line, 2 leaves an empty line
        // between, and 0 closes the last line.
        int breaks;
    };
    static const Line lines[] = {
        {"TBMM00016", "Configure Toolbars   Version 4.02", 2},
        {"TBMM00017", "Use Paintbrush or any bitmap editor", 1},
        {"TBMM00018", "to design tools for the toolbar.", 2},
        {"TBMM00019", "Tool dimensions can be:", 2},
        {"TBMM00020", "18 Pixels - Width", 1},
        {"TBMM00021", "17 Pixels - Height", 2},
        {"TBMM00022", "Select the MSPaint Icon to automatically connect", 1},
        {"TBMM00023", "to MSPaint with the currently selected bitmap from", 1},
        {"TBMM00024", "the toolbar definition. Or drag a button from the", 1},
        {"TBMM00025", "toolbar to the MSPaint icon. Or drag an image from", 1},
        {"TBMM00026", "the SingleFileImage selector to the MSPaint icon.", 0},
    };
    QString text;
    for (const Line &line : lines) {
        text += GetMessageText(m_values, QString::fromLatin1(line.id), QString::fromLatin1(line.text));
        for (int i = 0; i < line.breaks; ++i)
            text += crlf;
    }
    QMessageBox box(QMessageBox::Information, window()->windowTitle(), text, QMessageBox::Ok, window());
    box.setObjectName(QStringLiteral("ImageHelpBox"));
    box.exec();
}
