// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bounded clipboard read of clipboard_reader.h: through Qt where Qt
// answers from memory, through the X selection read with a deadline where
// another program holds the X clipboard.

#include "editor/clipboard_reader.h"

#include "platform/x11_selection.h"

#include <QGuiApplication>

namespace {

// A button picture is read from at most 16 MB; a little more for the rest.
constexpr qsizetype MaxClipboardBytes = 17 * 1024 * 1024;

const QString TextType = QStringLiteral("text/plain");

// The X names a MIME type goes by: text in any of its encodings.
QList<QByteArray> x11TargetsOf(const QString &type)
{
    if (type == TextType)
        return {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING", "TEXT"};
    return {type.toLatin1()};
}

void copyType(const QMimeData *from, const QString &type, QMimeData *to)
{
    if (type == TextType)
        to->setText(from->text());
    else
        to->setData(type, from->data(type));
}

bool offers(const QMimeData *data, const QString &type)
{
    return type == TextType ? data->hasText() : data->hasFormat(type);
}

} // namespace

ClipboardReader::ClipboardReader(QObject *parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { m_known = Known::Unknown; });
}

namespace {

// Through Qt: what this process put there itself answers from memory, and
// so do the clipboards of the platforms without X.
void readThroughQt(QClipboard::Mode mode, const QStringList &wanted, QMimeData *into)
{
    const QMimeData *held = QGuiApplication::clipboard()->mimeData(mode);
    if (!held)
        return;
    for (const QString &type : wanted) {
        if (offers(held, type)) {
            copyType(held, type, into);
            return;
        }
    }
}

} // namespace

ClipboardReader::Read ClipboardReader::read(QClipboard::Mode mode, const QStringList &wanted)
{
    Read read;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const bool own = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || own) {
        readThroughQt(mode, wanted, read.data.get());
        return read;
    }

    QList<QByteArray> targets;
    for (const QString &type : wanted)
        targets += x11TargetsOf(type);
    const X11SelectionRead x = ReadX11Selection(qgetenv("DISPLAY"),
                                                mode == QClipboard::Selection ? QByteArray("PRIMARY")
                                                                              : QByteArray("CLIPBOARD"),
                                                targets, DeadlineMs, MaxClipboardBytes);
    if (!x.reached) {
        // A display this process reaches only through Qt (one named by
        // -display rather than DISPLAY): Qt's own, slower, read.
        readThroughQt(mode, wanted, read.data.get());
        return read;
    }
    read.answered = x.answered;
    if (x.type.isEmpty())
        return read;
    for (const QString &type : wanted) {
        if (!x11TargetsOf(type).contains(x.type))
            continue;
        if (type != TextType)
            read.data->setData(type, x.data);
        else if (x.type == "STRING")
            read.data->setText(QString::fromLatin1(x.data));
        else
            read.data->setText(QString::fromUtf8(x.data));
        break;
    }
    return read;
}
