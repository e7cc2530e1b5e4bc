// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/drag_payload.h"
#include "editor/group_frame.h"
#include "editor/model/toolbar_model.h"

#include <QImage>
#include <QStringList>

#include <optional>

class AvailableToolPanel;
class ImageRoundTrips;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class ToolbarDocument;
struct StartupValues;

// The "Tool Source" frame: the tool sets (their list and the tools of the
// chosen one), the single image (a picture file), the image editors and
// their work files, and the help on image sources. It hands out new buttons
// made from a tool or the single image, starts their drags, and takes edited
// pictures back into the button that was sent (by its id) or into the single
// image.
class ToolSources : public GroupFrame
{
    Q_OBJECT
public:
    ToolSources(ToolbarDocument *document, StartupValues &values, QWidget *parent = nullptr);
    ~ToolSources() override;

    // The start: the start image becomes the single image, the catalogue is
    // read (made with the default tool sets when there is none) and the
    // first set's tools are shown.
    void start();

    // A new button from tool `index` or the single image: the 18 x 17 block
    // at (3, 2) of its picture, with the empty definition of the action code
    // given. Nothing when there is no such tool.
    std::optional<ToolbarButton> newButton(DragKind kind, int index, const QString &code) const;
    // The tool the keyboard adds (the tools' tab stop).
    int currentTool() const;

    // Which editor edits an image: the desktop's default editor for BMP
    // files (the built-in one when none is registered), or the built-in one.
    enum class ImageEditor { Default, BuiltIn };
    // Sends a button's (kind Button), a tool's or the single image's picture
    // to an editor; what comes back goes to that button, or to the single
    // image.
    void editImage(DragKind kind, int index, ImageEditor editor);

    // An outside image editor still has a picture of one of the shown
    // toolbar's buttons open: what it saves from now on would come back
    // into that button.
    bool editorHasButtonOpen() const;

    void chooseSingleImage();
    void takeSingleImageFile(const QString &path);
    void showImageHelp();
    // The focus to the tool-set list (where it goes when nothing else has a
    // place for it).
    void focusList();

signals:
    // A drag is about to start (its event loop runs until the drop).
    void dragStarting();
    // A tool or the single image is to be added by keyboard or menu: before
    // the shown button, or at the end.
    void addRequested(DragKind kind, int index, bool atEnd);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void showToolSetOfSelection();
    void showToolMenu(int k, QPoint globalPos);
    void startDrag(DragKind kind, int index);
    bool singleNameEvent(QEvent *event);
    bool paintDropEvent(QEvent *event);
    void clearSingleImage();
    void setSingleImage(const QImage &picture, const QString &name);
    QImage singleSourcePicture() const;
    void takeEditedImage(quint64 target, const QImage &picture, const QString &workFile);

    ToolbarDocument *m_document;
    StartupValues &m_values;
    // The tool-set catalogue's entries as read.
    QStringList m_toolSets;
    // The start image's copy, which the single image names at start.
    QString m_workToolPath;
    // The picture of the single image file (the DefaultImage when none), and
    // the chosen file's whole picture (null until read).
    QImage m_singleImage;
    mutable QImage m_singleSource;
    // The file dialog is open (a click into the name box while it opens
    // does not open another).
    bool m_choosingImage = false;
    // The pictures sent to outside image editors, each with a work file of
    // its own.
    ImageRoundTrips *m_roundTrips = nullptr;

    QListWidget *m_FileList = nullptr;
    AvailableToolPanel *m_AvailableToolPanel = nullptr;
    QLabel *m_SingleFileImage = nullptr;
    QLineEdit *m_SingleFileName = nullptr;
    QToolButton *m_GetImageButton = nullptr;
    QPushButton *m_Command3D1 = nullptr;
    QToolButton *m_PBrushCommand = nullptr;
};
