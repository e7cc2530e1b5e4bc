// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/transfer_payload.h"

#include "editor/drag_payload.h"
#include "platform/ansi_codec.h"
#include "toolbars/button_definition.h"
#include "toolbars/picture_file.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// The private type: a version, the definition, the picture as PNG.
constexpr quint32 ButtonDataVersion = 1;
constexpr qsizetype MaxButtonDataBytes = 1024 * 1024;

QByteArray pngOf(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// The one local file a list of addresses names, or nothing.
QString onlyLocalFile(const QMimeData *data)
{
    if (!data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    // A toolbar archive is for the window, not a picture for a button.
    const QString file = urls.first().toLocalFile();
    return file.endsWith(QLatin1String(".kortb"), Qt::CaseInsensitive) ? QString() : file;
}

QString definitionText(const QMimeData *data)
{
    if (!data->hasText())
        return QString();
    QString text = data->text();
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    return IsButtonDefinitionText(text) ? text : QString();
}

} // namespace

void AddButtonData(QMimeData *data, const ToolbarButton &button)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << ButtonDataVersion << button.definition << pngOf(button.image);
    data->setData(ButtonDataMimeType, bytes);
    data->setText(button.definition);
    data->setData(QStringLiteral("image/png"), pngOf(button.image));
}

void AddPictureData(QMimeData *data, const QImage &picture)
{
    if (!picture.isNull())
        data->setData(QStringLiteral("image/png"), pngOf(picture));
}

bool IsButtonDefinitionText(const QString &text)
{
    // As typed into the fields: one line, no longer than a file gives back,
    // of characters a toolbar file can hold (else every later save fails).
    if (text.isEmpty() || text.size() > MaxValueLength || text.contains(u'\r') || text.contains(u'\n')
        || text.count(u',') < 3 || !isAnsiRepresentable(text))
        return false;
    const QString action = text.section(u',', 1, 1);
    const qsizetype equals = action.indexOf(u'=');
    if (equals < 0)
        return false;
    const QString code = action.left(equals).trimmed();
    if (code.size() != 1)
        return false;
    for (const ActionType &type : ActionTypes)
        if (type.code == code[0])
            return true;
    return false;
}

bool MayOffer(const QMimeData *data)
{
    if (!data)
        return false;
    return data->hasFormat(ButtonDataMimeType) || data->hasFormat(QStringLiteral("image/png"))
           || data->hasFormat(QStringLiteral("image/bmp")) || !onlyLocalFile(data).isEmpty()
           || !definitionText(data).isEmpty();
}

ForeignOffer ReadForeignOffer(const QMimeData *data)
{
    ForeignOffer offer;
    if (!data)
        return offer;
    if (data->hasFormat(ButtonDataMimeType)) {
        const QByteArray bytes = data->data(ButtonDataMimeType);
        QDataStream in(bytes);
        quint32 version = 0;
        QString definition;
        QByteArray png;
        if (bytes.size() <= MaxButtonDataBytes) {
            in >> version >> definition >> png;
            QString error;
            const QImage picture = ReadPictureBytes(png, QStringLiteral("button.png"), &error);
            // A definition is one line no longer than a file gives back.
            if (in.status() == QDataStream::Ok && version == ButtonDataVersion && !picture.isNull()
                && definition.size() <= MaxValueLength && !definition.contains(u'\r') && !definition.contains(u'\n')
                && isAnsiRepresentable(definition)) {
                offer.kind = ForeignOffer::Button;
                offer.button = {definition,
                                CutBlock(picture.convertToFormat(QImage::Format_RGB32), 0, 0, ButtonImageWidth,
                                         ButtonImageHeight)};
                return offer;
            }
        }
    }
    for (const char *type : {"image/png", "image/bmp"}) {
        if (!data->hasFormat(QString::fromLatin1(type)))
            continue;
        offer.name = QCoreApplication::translate("Reason", "the picture data", "TBMW00220");
        offer.fromTool = DragKindOf(data) == DragKind::Tool || DragKindOf(data) == DragKind::SingleImage;
        offer.picture = ReadPictureBytes(data->data(QString::fromLatin1(type)), QStringLiteral("picture"), &offer.error);
        offer.kind = offer.picture.isNull() ? ForeignOffer::Refused : ForeignOffer::Picture;
        return offer;
    }
    const QString file = onlyLocalFile(data);
    if (!file.isEmpty()) {
        offer.name = file;
        offer.picture = ReadPictureFile(file, &offer.error);
        offer.kind = offer.picture.isNull() ? ForeignOffer::Refused : ForeignOffer::Picture;
        return offer;
    }
    const QString definition = definitionText(data);
    if (!definition.isEmpty()) {
        offer.kind = ForeignOffer::Definition;
        offer.button.definition = definition;
    }
    return offer;
}
