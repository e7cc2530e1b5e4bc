// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QMimeData>
#include <QString>
#include <QWidget>

// What is dragged onto the toolbar panel, the trash or the buttons: one
// private MIME type per kind of source, carrying the source's index. An
// index means something only in the window the drag started in: a payload
// from another window or another program never names one of this window's
// buttons or tools.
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

// The window a payload comes from, as the token that window carries.
inline const QString WindowMimeType = QStringLiteral("application/x-palix-window");

// The token of the window a widget is in: set once by the window, and unique
// among the windows of every PALIX process.
inline const char *const DragTokenProperty = "palixDragToken";
inline QByteArray DragTokenOf(const QWidget *widget)
{
    return widget ? widget->window()->property(DragTokenProperty).toByteArray() : QByteArray();
}
inline QByteArray NewDragToken()
{
    static quint64 windows = 0;
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(++windows);
}

inline QMimeData *NewDragPayload(DragKind kind, int index, const QByteArray &windowToken)
{
    auto *data = new QMimeData;
    const QString type = kind == DragKind::Button ? ButtonMimeType
                         : kind == DragKind::Tool ? ToolMimeType
                                                  : SingleImageMimeType;
    data->setData(type, QByteArray::number(index));
    data->setData(WindowMimeType, windowToken);
    return data;
}

// The kind of a payload dragged over (or dropped on) a widget when it comes
// from the widget's own window, else None.
inline DragKind OwnDragKind(const QMimeData *data, const QWidget *receiver)
{
    const QByteArray token = DragTokenOf(receiver);
    if (!data || token.isEmpty() || data->data(WindowMimeType) != token)
        return DragKind::None;
    return DragKindOf(data);
}


