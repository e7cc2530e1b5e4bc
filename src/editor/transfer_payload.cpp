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
#include <QMimeDatabase>
#include <QUrl>

namespace {

// The private type: a version, the definition, the picture as PNG.
constexpr quint32 ButtonDataVersion = 1;
// Limits the whole private payload to 1,048,576 bytes, tested before any of it is decoded.
constexpr qsizetype MaxButtonDataBytes = 1024 * 1024;

// Encodes the picture in memory without loss. A null picture cannot be saved and gives an empty
// array.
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
    // Two files, or one web address, count as no file.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    // A toolbar archive is for the window, not a picture for a button.
    const QString file = urls.first().toLocalFile();
    return file.endsWith(QLatin1String(".kortb"), Qt::CaseInsensitive) ? QString() : file;
}

// The content types the picture reader takes.
bool isPictureType(const QMimeType &type)
{
    static const char *const pictures[] = {"image/bmp",     "image/png",        "image/gif",
                                           "image/vnd.microsoft.icon", "image/svg+xml", "image/x-xpixmap",
                                           "image/wmf",     "image/x-wmf"};
    for (const char *picture : pictures)
        if (type.inherits(QLatin1String(picture)))
            return true;
    return false;
}

// Whether a file dragged in is a picture, told by its name (the suffixes the
// picture reader knows, or the content type the desktop gives the name);
// only a name that tells nothing has its first bytes looked at, and only
// when it is a regular file (a pipe would block the drag).
bool namesAPicture(const QString &file)
{
    static const QStringList suffixes = {QStringLiteral("bmp"), QStringLiteral("dib"), QStringLiteral("wmf"),
                                         QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("ico"),
                                         QStringLiteral("svg"), QStringLiteral("xpm")};
    const QFileInfo info(file);
    if (suffixes.contains(info.suffix().toLower()))
        return true;
    const QMimeDatabase types;
    const QMimeType byName = types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    if (!byName.isDefault())
        return isPictureType(byName);
    return info.isFile() && isPictureType(types.mimeTypeForFile(info, QMimeDatabase::MatchContent));
}

QString offeredText(const QMimeData *data)
{
    if (!data->hasText())
        return QString();
    QString text = data->text();
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

QString definitionText(const QMimeData *data)
{
    const QString text = offeredText(data);
    return IsButtonDefinitionText(text) ? text : QString();
}

} // namespace

void AddButtonData(QMimeData *data, const ToolbarButton &button)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // ReadForeignOffer reads these three values in the same order and takes only an equal version,
    // so a changed layout needs a new version number.
    out << ButtonDataVersion << button.definition << pngOf(button.image);
    data->setData(ButtonDataMimeType, bytes);
    data->setText(button.definition);
    data->setData(QStringLiteral("image/png"), pngOf(button.image));
}

void AddPictureData(QMimeData *data, const QImage &picture)
{
    // Without this test a null picture would add an empty PNG entry, and MayOffer would accept the
    // payload by its format alone.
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
    // The second comma field holds the action. In "a,X=run,c,d" it is "X=run" and the code is "X";
    // the text passes only if ActionTypes lists that code. Spaces around the code are ignored, but
    // "XY=run" fails for its length.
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
           || data->hasFormat(QStringLiteral("image/bmp"))
           || (!onlyLocalFile(data).isEmpty() && namesAPicture(onlyLocalFile(data))) || !definitionText(data).isEmpty();
}

ForeignOffer ReadForeignOffer(const QMimeData *data)
{
    ForeignOffer offer;
    if (!data)
        return offer;
    if (data->hasFormat(ButtonDataMimeType)) {
        // Written by a PALIX window, or by hand: what no window writes is
        // refused whole, rather than taken from the payload's other types.
        const QByteArray bytes = data->data(ButtonDataMimeType);
        QDataStream in(bytes);
        quint32 version = 0;
        QString definition;
        QByteArray png;
        QString why;
        if (bytes.size() > MaxButtonDataBytes) {
            why = QCoreApplication::translate("Reason", "it is larger than %1 bytes", "TBMW00392").arg(MaxButtonDataBytes);
        } else {
            in >> version >> definition >> png;
            if (in.status() != QDataStream::Ok)
                why = QCoreApplication::translate("Reason", "it is cut short", "TBMW00393");
            else if (version != ButtonDataVersion)
                why = QCoreApplication::translate("Reason", "its version is %1", "TBMW00394").arg(version);
            // A definition is one line no longer than a file gives back.
            else if (definition.contains(u'\r') || definition.contains(u'\n'))
                why = QCoreApplication::translate("Reason", "its definition holds a line break", "TBMW00395");
            else if (definition.size() > MaxValueLength)
                why = QCoreApplication::translate("Reason", "its definition is %1 characters long", "TBMW00396").arg(definition.size());
            else if (!isAnsiRepresentable(definition))
                why = QCoreApplication::translate("Reason", "its definition holds characters a toolbar file cannot hold", "TBMW00397");
            else if (!png.startsWith("\x89PNG\r\n\x1A\n"))
                why = QCoreApplication::translate("Reason", "its picture is no PNG", "TBMW00398");
        }
        const QImage picture = why.isEmpty() ? ReadPictureBytes(png, QCoreApplication::translate("Reason", "The button's picture", "TBMW00399"), &why)
                                             : QImage();
        if (picture.isNull()) {
            offer.kind = ForeignOffer::Refused;
            offer.refusal = ForeignOffer::BadButtonData;
            offer.error = why;
            return offer;
        }
        offer.kind = ForeignOffer::Button;
        offer.button = {definition, CutBlock(picture.convertToFormat(QImage::Format_RGB32), 0, 0, ButtonImageWidth,
                                             ButtonImageHeight)};
        return offer;
    }
    for (const char *type : {"image/png", "image/bmp"}) {
        if (!data->hasFormat(QString::fromLatin1(type)))
            continue;
        // Named by what was offered, in the messages too.
        offer.name = QCoreApplication::translate("Reason", "%1 data", "TBMW00220").arg(QLatin1String(type));
        offer.fromTool = DragKindOf(data) == DragKind::Tool || DragKindOf(data) == DragKind::SingleImage;
        offer.picture = ReadPictureBytes(data->data(QString::fromLatin1(type)),
                                         QCoreApplication::translate("Reason", "The %1 data", "TBMW00400").arg(QLatin1String(type)), &offer.error);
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
    const QString text = offeredText(data);
    if (IsButtonDefinitionText(text)) {
        offer.kind = ForeignOffer::Definition;
        offer.button.definition = text;
    } else {
        offer.text = text;
    }
    return offer;
}

QImage ButtonImageOfOffer(const ForeignOffer &offer)
{
    return offer.fromTool ? ButtonImageOfTool(offer.picture) : ButtonImageOfOffered(offer.picture);
}
