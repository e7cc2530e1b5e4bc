// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages/screen_translation.h"

#include "messages/message_pool.h"

#include <QMetaProperty>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QVariant>

namespace {

const QString TagMark = QStringLiteral(".<");

// Qt's own parts of composite widgets (the viewport of a list, the line edit
// inside a spin box) are not controls of the window.
bool isControl(const QObject *object)
{
    return object->isWidgetType() && !object->objectName().startsWith(QLatin1String("qt_"));
}

bool hasProperty(const QObject *object, const char *name)
{
    return object->metaObject()->indexOfProperty(name) >= 0;
}

QString readProperty(const QObject *object, const char *name)
{
    if (!name)
        return {};
    return object->property(name).toString();
}

// Writes only a changed value, so that an unchanged text raises no change
// event of the control.
void writeProperty(QObject *object, const char *name, const QString &value)
{
    if (!name || !hasProperty(object, name))
        return;
    if (object->property(name).toString() != value)
        object->setProperty(name, value);
}

QString beforeTag(const QString &text)
{
    const qsizetype at = text.indexOf(TagMark);
    return at < 0 ? text : text.left(at);
}

} // namespace

const char *CaptionProperty(const QObject *control)
{
    if (!control)
        return nullptr;
    if (control->inherits("QGroupBox"))
        return "title";
    // A label that shows a picture is an image control: it has no caption,
    // and writing one would wipe its picture.
    if (control->inherits("QLabel"))
        return control->property("pixmap").value<QPixmap>().isNull() ? "text" : nullptr;
    if (control->inherits("QAbstractButton"))
        return "text";
    return nullptr;
}

const char *TextProperty(const QObject *control)
{
    if (!control)
        return nullptr;
    if (control->inherits("QLineEdit"))
        return "text";
    if (control->inherits("QPlainTextEdit") || control->inherits("QTextEdit"))
        return "plainText";
    return nullptr;
}

void TranslateForm(QObject *form)
{
    if (!form)
        return;

    if (form->isWidgetType()) {
        const QString caption = form->property("windowTitle").toString().trimmed();
        if (caption.contains(TagMark))
            form->setProperty("windowTitle", beforeTag(caption));
    }

    // findChildren walks depth first in creation order: the controls of a
    // frame follow the frame.
    // Writing a text may replace objects below a control (a text box renews
    // its document's parts), so the controls are collected first and each is
    // checked to be alive when its turn comes.
    QList<QPointer<QObject>> controls;
    for (QObject *child : form->findChildren<QObject *>()) {
        if (isControl(child))
            controls.append(child);
    }
    for (const QPointer<QObject> &control : std::as_const(controls)) {
        if (!control)
            continue;
        const char *captionName = CaptionProperty(control);
        const char *textName = TextProperty(control);
        const QString tag = control->property("Tag").toString().toUpper();
        QString text = captionName ? readProperty(control, captionName)
                                   : readProperty(control, textName);
        if (tag.contains(TagMark))
            text += tag;
        if (!text.contains(TagMark))
            continue;
        const QString stripped = beforeTag(text);
        writeProperty(control, textName, stripped);
        writeProperty(control, captionName, stripped);
    }
}

const EditorTextRow EditorTextRows[34] = {
    {"TBMM00001", "Command1", "Caption"},
    {"TBMM00002", "Command2", "Caption"},
    {"TBMM00003", "removebutton", "Caption"},
    {"TBMM00004", "undobutton", "Caption"},
    {"TBMM00005", "CancelCommand", "Caption"},
    {"TBMM00006", "Label2", "Caption"},
    {"TBMM00007", "Label1", "Caption"},
    {"TBMM00008", "Label4", "Caption"},
    {"TBMM00009", "Label5", "Caption"},
    {"TBMM00010", "ToolAttributesFrame", "Caption"},
    {"TBMM00011", "ToolSourceFrame", "Caption"},
    {"TBMM00029", "TypeList", "ToolTipText"},
    {"TBMM00028", "ReturnValue", "ToolTipText"},
    {"TBMM00030", "TypeHelp", "ToolTipText"},
    {"TBMM00031", "ToolBarDescription", "ToolTipText"},
    {"TBMM00032", "ToolBarList", "ToolTipText"},
    {"TBMM00033", "Dir1", "ToolTipText"},
    {"TBMM00034", "SelectedImage", "ToolTipText"},
    {"TBMM00035", "FileList", "ToolTipText"},
    {"TBMM00036", "SingleFileImage", "ToolTipText"},
    {"TBMM00037", "SingleFileName", "ToolTipText"},
    {"TBMM00038", "CancelCommand", "ToolTipText"},
    {"TBMM00039", "Command3D3", "ToolTipText"},
    {"TBMM00040", "Command1", "ToolTipText"},
    {"TBMM00041", "removebutton", "ToolTipText"},
    {"TBMM00042", "undobutton", "ToolTipText"},
    {"TBMM00043", "Command2", "ToolTipText"},
    {"TBMM00044", "ShowOption", "ToolTipText"},
    {"TBMM00045", "HelpOption", "ToolTipText"},
    {"TBMM00046", "TrashPicture", "ToolTipText"},
    {"TBMM00047", "ExitCommand", "ToolTipText"},
    {"TBMM00048", "Group", "ToolTipText"},
    {"TBMM00049", "BubbleHelp", "ToolTipText"},
    {"TBMM00050", "FullHelp", "ToolTipText"},
};

void TranslateEditor(QObject *editorWindow, const StartupValues &values)
{
    if (!editorWindow || values.MessagePoolFile.isEmpty())
        return;

    auto control = [editorWindow](const char *name) {
        return editorWindow->findChild<QObject *>(QLatin1String(name));
    };

    for (const EditorTextRow &row : EditorTextRows) {
        const QString message = LookupPoolMessage(values.MessagePoolFile,
                                                  QLatin1String(row.messageId));
        if (message.isEmpty())
            continue;
        QObject *target = control(row.control);
        if (!target)
            continue;
        const bool caption = qstrcmp(row.property, "Caption") == 0;
        writeProperty(target, caption ? CaptionProperty(target) : "toolTip", message);

        // The pictures beside the two check boxes show the boxes' tooltips.
        const char *picture = qstrcmp(row.control, "ShowOption") == 0   ? "Picture1"
                              : qstrcmp(row.control, "HelpOption") == 0 ? "HelpPicture"
                                                                        : nullptr;
        if (picture) {
            if (QObject *beside = control(picture))
                writeProperty(beside, "toolTip", target->property("toolTip").toString());
        }
    }
}
