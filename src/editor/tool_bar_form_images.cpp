// Button images from outside the toolbar: the single image file, the image
// editor round trip and the help text on image sources.
//
// An image sent to an editor comes back to whatever was sent: a toolbar
// button is followed by its id through moves, deletes and undos (gone, the
// image is offered as the single image instead); a tool or the single image
// comes back as the single image. The work file's content is what counts,
// not the editor's process: an editor that hands the file to a copy already
// running and exits at once changes nothing, and each save the user makes in
// the editor comes back as one undoable step.

#include "editor/tool_bar_form.h"

#include "editor/drag_payload.h"
#include "editor/image_round_trips.h"
#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_model.h"
#include "editor/pixel_editor_dialog.h"
#include "messages/message_pool.h"
#include "messages/modal_message_form.h"
#include "platform/atomic_file.h"
#include "platform/default_application.h"
#include "platform/regular_file.h"
#include "platform/resolve_file_path.h"
#include "editor/available_tool_panel.h"
#include "toolbars/bmp_file.h"
#include "toolbars/picture_file.h"
#include "toolbars/toolbar_strip.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

namespace {

// A picture file a user copies in is never this large; the bound keeps a
// huge or endless file from being read.
constexpr qint64 MaxCopiedPictureBytes = 16 * 1024 * 1024;

QPixmap slotPixmap(const QImage &picture)
{
    // The slot stretches its picture to 24 x 22 without smoothing.
    return QPixmap::fromImage(picture.scaled(24, 22, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace

void ToolBarForm::connectImageSources()
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_SingleFileName, m_GetImageButton, m_Command3D1, m_PBrushCommand}) {
        w->setEnabled(true);
        w->setFocusPolicy(Qt::StrongFocus);
    }
    m_SingleFileName->setReadOnly(true);
    m_PBrushCommand->setAcceptDrops(true);
    // Their events come through the window's application-wide filter.
    connect(m_GetImageButton, &QToolButton::clicked, this, &ToolBarForm::chooseSingleImage);
    connect(m_Command3D1, &QPushButton::clicked, this, &ToolBarForm::showImageHelp);
    connect(m_PBrushCommand, &QToolButton::clicked, this, [this] {
        if (toolbarShown() && m_state.ShownButtonIndex >= 0 && m_state.ShownButtonIndex < m_model->count())
            editImage(int(DragKind::Button), m_state.ShownButtonIndex, ImageEditor::Default);
    });

    m_roundTrips = new ImageRoundTrips(this);
    connect(m_roundTrips, &ImageRoundTrips::pictureSaved, this,
            [this](quint64 target, const QImage &picture, const QString &workFile) {
                takeEditedImage(target, picture, workFile);
            });
    connect(m_roundTrips, &ImageRoundTrips::editorFailed, this, [this](const QString &name, const QString &reason) {
        QMessageBox::warning(this, windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00910"),
                                            QStringLiteral("The image editor \"%1\" could not be started.\n\n%2"))
                                 .arg(name, reason));
    });
}

// The single image slot, its file-name box and the image editor's drop
// target take their own mouse and keyboard events.
bool ToolBarForm::imageSourceEvent(QObject *watched, QEvent *event)
{
    if (watched == m_SingleFileName) {
        // A click into the box chooses a file; so do Enter and Space. Moving
        // the focus through it with Tab opens nothing, so that the keyboard
        // can pass.
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
            QTimer::singleShot(0, this, &ToolBarForm::chooseSingleImage);
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            // Insert adds the single image before the shown button and
            // Ctrl+Enter at the end, as a drop on the toolbar does.
            auto *key = static_cast<QKeyEvent *>(event);
            const bool ctrl = key->modifiers() & Qt::ControlModifier;
            if (key->key() == Qt::Key_Insert || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && ctrl)) {
                if (toolbarShown()) {
                    commitPendingEdits();
                    addNewButton(int(DragKind::SingleImage), 0, key->key() == Qt::Key_Insert ? m_state.ShownButtonIndex : -1);
                }
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
                chooseSingleImage();
                return true;
            }
        }
        return false;
    }
    if (watched != m_PBrushCommand)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (OwnDragKind(drag->mimeData(), m_PBrushCommand) != DragKind::None) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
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
        const int index = DragIndexOf(drop->mimeData());
        // The drag's own event loop is still running: start the editor once
        // it has ended.
        QTimer::singleShot(0, this, [this, kind, index] { editImage(int(kind), index, ImageEditor::Default); });
        return true;
    }
    default:
        return false;
    }
}

void ToolBarForm::clearSingleImage()
{
    m_singleSource = QImage();
    m_singleImage = DefaultImage();
    m_SingleFileImage->setPixmap(slotPixmap(m_singleImage));
    m_SingleFileName->clear();
}

void ToolBarForm::setSingleImage(const QImage &picture, const QString &name)
{
    m_singleSource = picture;
    m_singleImage = picture;
    m_SingleFileImage->setPixmap(slotPixmap(picture));
    m_SingleFileName->setText(name);
}

// The picture the single image stands for: the chosen file's whole picture,
// read once when it was chosen (or when it came back from the editor).
QImage ToolBarForm::singleSourcePicture() const
{
    if (m_singleSource.isNull() && !m_SingleFileName->text().isEmpty())
        m_singleSource = ReadPictureFile(m_SingleFileName->text());
    return m_singleSource;
}

void ToolBarForm::chooseSingleImage()
{
    if (m_choosingImage)
        return;
    m_choosingImage = true;
    QFileDialog dialog(this, QStringLiteral("Get Button BitMap File"), m_values.DataPath);
    dialog.setObjectName(QStringLiteral("CMDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters{
        QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("Bitmaps (*.dib)"),
        QStringLiteral("Metafiles (*.wmf)"),
        QStringLiteral("PNG pictures (*.png)"),
        QStringLiteral("GIF pictures (*.gif)"),
        QStringLiteral("Icons (*.ico)"),
        QStringLiteral("SVG pictures (*.svg)"),
        QStringLiteral("XPM pictures (*.xpm)"),
        QStringLiteral("All pictures (*.bmp *.dib *.wmf *.png *.gif *.ico *.svg *.xpm)"),
    };
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    if (!m_SingleFileName->text().isEmpty())
        dialog.selectFile(m_SingleFileName->text());
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    m_choosingImage = false;
    if (!chosen) {
        m_FileList->setFocus();
        return;
    }
    takeSingleImageFile(dialog.selectedFiles().first());
}

// A chosen picture file becomes the single image. A file the suite cannot
// find by its bare name is offered for copying into the data folder; a
// refused or failed copy, like a file that is no picture, clears the slot.
void ToolBarForm::takeSingleImageFile(const QString &path)
{
    const QString f = QFileInfo(path).absoluteFilePath();
    QString error;
    const QImage picture = ReadPictureFile(f, &error);
    if (picture.isNull()) {
        clearSingleImage();
        QMessageBox::warning(this, windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00907"),
                                            QStringLiteral("\"%1\" cannot be used as a button picture.\n\n%2"))
                                 .arg(QDir::toNativeSeparators(f), error));
        m_FileList->setFocus();
        return;
    }
    setSingleImage(picture, f);

    const QString bare = QFileInfo(f).fileName();
    const QString inDataFolder = QDir(m_values.DataPath).filePath(bare);
    if (!ResolveFilePath(bare).isEmpty() || QFileInfo(inDataFolder).isFile())
        return;
    if (ShowModalMessage(QStringLiteral("Copy this file to the KOR Install Directory?"), 33, QString(), this) == 2) {
        clearSingleImage();
        m_FileList->setFocus();
        return;
    }
    const std::optional<QByteArray> bytes = ReadRegularFile(f, MaxCopiedPictureBytes);
    if (!bytes || !WriteFileAtomically(inDataFolder, *bytes, &error)) {
        clearSingleImage();
        QMessageBox::warning(this, windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00908"),
                                            QStringLiteral("\"%1\" could not be copied to \"%2\".\n\n%3"))
                                 .arg(QDir::toNativeSeparators(f), QDir::toNativeSeparators(inDataFolder),
                                      bytes ? error : QStringLiteral("The file could not be read.")));
        m_FileList->setFocus();
    }
}

// Sends a picture to an image editor: a toolbar button's (kind Button), a
// tool's, or the single image's. The default editor is the program the
// desktop opens BMP files with, and the built-in one when there is none.
void ToolBarForm::editImage(int kind, int index, ImageEditor editor)
{
    QImage picture;
    quint64 target = 0;
    switch (DragKind(kind)) {
    case DragKind::Button:
        if (!toolbarShown() || index < 0 || index >= m_model->count())
            return;
        commitPendingEdits();
        picture = m_model->button(index).image;
        target = m_model->button(index).id;
        break;
    case DragKind::Tool:
        if (!m_AvailableToolPanel->imgBtn(index))
            return;
        picture = m_AvailableToolPanel->imgBtn(index)->image();
        break;
    case DragKind::SingleImage:
        picture = singleSourcePicture();
        if (picture.isNull())
            picture = m_singleImage;
        break;
    default:
        return;
    }
    if (picture.isNull())
        return;

    std::optional<ApplicationLaunch> launch;
    const QString workFile = editor == ImageEditor::Default ? m_roundTrips->nextWorkFile() : QString();
    if (editor == ImageEditor::Default && workFile.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00909"),
                                            QStringLiteral("The picture could not be written to \"%1\".\n\n%2"))
                                 .arg(QDir::toNativeSeparators(QDir::tempPath()),
                                      QStringLiteral("No folder for work files can be made there.")));
        return;
    }
    if (!workFile.isEmpty())
        launch = DefaultApplicationFor(QStringLiteral("image/bmp"), workFile);
    if (!launch) {
        // A tool or a picture file gives a button the block at (3, 2): that
        // block is what is edited, and it goes back to the same place.
        const bool wholeButton = DragKind(kind) == DragKind::Button;
        const QImage block = wholeButton ? picture : ButtonImageOfTool(picture);
        PixelEditorDialog dialog(block, this);
        if (dialog.exec() != QDialog::Accepted || dialog.image() == block.convertToFormat(QImage::Format_RGB32))
            return;
        if (wholeButton) {
            takeEditedImage(target, dialog.image(), QString());
            return;
        }
        QImage whole(picture.size().expandedTo(QSize(ToolImageLeft + ButtonImageWidth, ToolImageTop + ButtonImageHeight)),
                     QImage::Format_RGB32);
        whole.fill(Qt::white);
        QPainter painter(&whole);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
        painter.drawImage(ToolImageLeft, ToolImageTop, dialog.image());
        painter.end();
        takeEditedImage(target, whole, QString());
        return;
    }

    QString error;
    if (!m_roundTrips->send(picture, target, *launch, &error))
        QMessageBox::warning(this, windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00909"),
                                            QStringLiteral("The picture could not be written to \"%1\".\n\n%2"))
                                 .arg(QDir::toNativeSeparators(workFile), error));
}

// An edited picture arrives: its top-left 18 x 17 pixels become the target
// button's picture (one undoable step, and the next close asks to save);
// with no such button it becomes the single image, named by the work file
// that holds it (a new one when it came from the built-in editor).
void ToolBarForm::takeEditedImage(quint64 target, const QImage &picture, const QString &workFile)
{
    const int index = toolbarShown() && target != 0 ? m_model->indexOfId(target) : -1;
    if (index < 0) {
        const QString name = workFile.isEmpty() ? m_roundTrips->keep(picture) : workFile;
        setSingleImage(picture, name);
        return;
    }
    commitPendingEdits();
    QImage image = m_model->button(index).image.convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
    }
    if (image == m_model->button(index).image)
        return;
    m_undo->push(new EditImageCommand(m_model, index, image));
}

void ToolBarForm::showImageHelp()
{
    static const QString crlf = QStringLiteral("\r\n");
    struct Line
    {
        const char *id;
        const char *text;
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
    QMessageBox box(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ImageHelpBox"));
    box.exec();
}
