#pragma once

#include <QMimeData>
#include <QString>

// What is dragged onto the toolbar panel, the trash or the buttons: one
// private MIME type per kind of source, carrying the source's index.
enum class DragKind { None, Button, Tool, SingleImage };

inline const QString ButtonMimeType = QStringLiteral("application/x-palix-button");
inline const QString ToolMimeType = QStringLiteral("application/x-palix-tool");
inline const QString SingleImageMimeType = QStringLiteral("application/x-palix-single-image");

inline DragKind DragKindOf(const QMimeData *data)
{
    if (!data)
        return DragKind::None;
    if (data->hasFormat(ButtonMimeType))
        return DragKind::Button;
    if (data->hasFormat(ToolMimeType))
        return DragKind::Tool;
    if (data->hasFormat(SingleImageMimeType))
        return DragKind::SingleImage;
    return DragKind::None;
}

// The index a payload carries (the button's or the tool's), -1 when none.
inline int DragIndexOf(const QMimeData *data)
{
    const DragKind kind = DragKindOf(data);
    const QString type = kind == DragKind::Button ? ButtonMimeType
                         : kind == DragKind::Tool ? ToolMimeType
                                                  : SingleImageMimeType;
    bool ok = false;
    const int index = QString::fromLatin1(data ? data->data(type) : QByteArray()).toInt(&ok);
    return ok ? index : -1;
}

inline QMimeData *NewDragPayload(DragKind kind, int index)
{
    auto *data = new QMimeData;
    const QString type = kind == DragKind::Button ? ButtonMimeType
                         : kind == DragKind::Tool ? ToolMimeType
                                                  : SingleImageMimeType;
    data->setData(type, QByteArray::number(index));
    return data;
}
