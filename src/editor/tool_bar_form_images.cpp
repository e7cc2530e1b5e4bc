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

// How long the work file must stay quiet after a change before it is read:
// an editor may write it in several steps.
constexpr int WorkFileSettleMs = 150;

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

    m_paintWatcher = new QFileSystemWatcher(this);
    m_paintSettle = new QTimer(this);
    m_paintSettle->setSingleShot(true);
    m_paintSettle->setInterval(WorkFileSettleMs);
    connect(m_paintSettle, &QTimer::timeout, this, &ToolBarForm::checkWorkFile);
    auto changed = [this] {
        // A save by rename replaces the watched file: watch the new one.
        if (!m_paintWatcher->files().contains(m_state.WorkToolPath) && QFileInfo::exists(m_state.WorkToolPath))
            m_paintWatcher->addPath(m_state.WorkToolPath);
        m_paintSettle->start();
    };
    connect(m_paintWatcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(m_paintWatcher, &QFileSystemWatcher::directoryChanged, this, changed);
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
        if (DragKindOf(drag->mimeData()) != DragKind::None) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const DragKind kind = DragKindOf(drop->mimeData());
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
    if (editor == ImageEditor::Default)
        launch = DefaultApplicationFor(QStringLiteral("image/bmp"), m_state.WorkToolPath);
    if (!launch) {
        PixelEditorDialog dialog(picture, this);
        if (dialog.exec() == QDialog::Accepted && dialog.image() != picture)
            takeEditedImage(target, dialog.image(), false);
        return;
    }

    // The work file takes the picture; from now on its changes come back to
    // this target. A single image that the work file holds is read first.
    singleSourcePicture();
    QString error;
    const QByteArray bytes = EncodeBmp24(picture);
    QDir().mkpath(QFileInfo(m_state.WorkToolPath).absolutePath());
    if (bytes.isEmpty() || !WriteFileAtomically(m_state.WorkToolPath, bytes, &error)) {
        QMessageBox::warning(this, windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00909"),
                                            QStringLiteral("The picture could not be written to \"%1\".\n\n%2"))
                                 .arg(QDir::toNativeSeparators(m_state.WorkToolPath), error));
        return;
    }
    m_paintTarget = target;
    m_paintBytes = bytes;
    m_paintSettle->stop();
    if (!m_paintWatcher->files().isEmpty())
        m_paintWatcher->removePaths(m_paintWatcher->files());
    if (!m_paintWatcher->directories().isEmpty())
        m_paintWatcher->removePaths(m_paintWatcher->directories());
    m_paintWatcher->addPath(m_state.WorkToolPath);
    m_paintWatcher->addPath(QFileInfo(m_state.WorkToolPath).absolutePath());

    auto *process = new QProcess(this);
    process->setObjectName(QStringLiteral("ImageEditorProcess"));
    process->setProgram(launch->program);
    process->setArguments(launch->arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::finished, this, [this, process] {
        checkWorkFile();
        process->deleteLater();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, launch](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        QMessageBox::warning(this, windowTitle(),
                             GetMessageText(m_values, QStringLiteral("TBMX00910"),
                                            QStringLiteral("The image editor \"%1\" could not be started.\n\n%2"))
                                 .arg(launch->name.isEmpty() ? launch->program : launch->name,
                                      process->errorString()));
        process->deleteLater();
    });
    m_paintProcesses.append(process);
    connect(process, &QObject::destroyed, this, [this, process] { m_paintProcesses.removeAll(process); });
    process->start();
}

// Reads the work file when its content differs from what was last sent or
// taken; a file caught half written is read again on its next change.
void ToolBarForm::checkWorkFile()
{
    if (m_paintBytes.isEmpty())
        return;
    const std::optional<QByteArray> bytes = ReadRegularFile(m_state.WorkToolPath, MaxCopiedPictureBytes);
    if (!bytes || *bytes == m_paintBytes)
        return;
    const QImage picture = ReadPictureFile(m_state.WorkToolPath);
    if (picture.isNull())
        return;
    m_paintBytes = *bytes;
    takeEditedImage(m_paintTarget, picture, true);
}

// An edited picture arrives: its top-left 18 x 17 pixels become the target
// button's picture (one undoable step, and the next close asks to save);
// with no such button it becomes the single image.
void ToolBarForm::takeEditedImage(quint64 target, const QImage &picture, bool fromWorkFile)
{
    const int index = toolbarShown() ? m_model->indexOfId(target) : -1;
    if (index < 0) {
        // The single image names a file holding the picture: the work file,
        // which holds it already when the picture came from there.
        QString name = m_state.WorkToolPath;
        if (!fromWorkFile) {
            QDir().mkpath(QFileInfo(name).absolutePath());
            const QByteArray bytes = EncodeBmp24(picture);
            if (WriteFileAtomically(name, bytes))
                m_paintBytes = m_paintBytes.isEmpty() ? QByteArray() : bytes;
            else
                name.clear();
        }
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
    m_state.ImageEditedFlag = true;
}

// Editors still open when the window goes are left running with the user's
// work; only the window stops listening to them.
void ToolBarForm::releaseImageEditors()
{
    for (QProcess *process : std::as_const(m_paintProcesses)) {
        process->disconnect(this);
        process->setParent(nullptr);
    }
    m_paintProcesses.clear();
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
