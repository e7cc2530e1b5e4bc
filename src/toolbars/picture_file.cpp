// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/picture_file.h"

#include "platform/regular_file.h"
#include "toolbars/bmp_file.h"
#include "toolbars/wmf_image.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>

#include <sys/stat.h>

namespace {

// A button picture never needs more; a larger file is refused unread.
constexpr qint64 MaxPictureFileBytes = 16 * 1024 * 1024;

// The largest picture taken, each way, in pixels.
constexpr int MaxPictureSide = 4096;

// A scalable picture is drawn at most this large.
constexpr int MaxScalableSide = 1024;

// Qt's readers allocate at most this much for one picture (4096 x 4096 at
// four bytes a pixel).
constexpr int ReaderAllocationMb = 64;

// The formats told apart by kindOf. ReadPictureBytes switches on the value: Bmp and HeaderlessDib
// go to DecodeBmp, Wmf to RenderWmf, the next five to readWithQt, and Unknown becomes an error. A
// new kind needs a test in kindOf, a case in that switch and, if Qt reads it, a format name in
// readWithQt.
enum class Kind { Unknown, Bmp, HeaderlessDib, Wmf, Png, Gif, Ico, Svg, Xpm };

quint32 le32(const QByteArray &b, int at)
{
    // Too few bytes give 0, which matches none of the marks or header sizes kindOf compares with,
    // so short input needs no check there.
    if (b.size() < at + 4)
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    // Each byte is widened before its shift: p[3] << 24 as a plain int could run into the sign
    // bit. The bytes D7 CD C6 9A give 0x9AC6CDD7.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

bool looksLikeSvg(const QByteArray &bytes)
{
    // Bounds the search for the root tag, however large the file is.
    const QByteArray head = bytes.left(4096);
    // A UTF-8 byte order mark takes three bytes and may stand before the first tag.
    int i = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < head.size() && QChar::isSpace(uchar(head[i])))
        ++i;
    // These openings are common to all XML, so the root tag must also turn up within the head
    // before the file counts as SVG.
    if (head.mid(i, 5) == "<?xml" || head.mid(i, 9) == "<!DOCTYPE" || head.mid(i, 4) == "<!--")
        return head.contains("<svg");
    return head.mid(i, 4) == "<svg";
}

// The format the bytes show; the name's suffix decides only when they show
// none (a headerless DIB has no mark of its own).
Kind kindOf(const QByteArray &bytes, const QString &suffix)
{
    if (bytes.startsWith("BM"))
        return Kind::Bmp;
    // The length 4 is needed because the marks hold zero bytes: taken as a C string, the first
    // would end after \x01 and match any file starting with that byte.
    if (le32(bytes, 0) == 0x9AC6CDD7u || bytes.startsWith(QByteArray("\x01\x00\x09\x00", 4))
        || bytes.startsWith(QByteArray("\x02\x00\x09\x00", 4)))
        return Kind::Wmf;
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return Kind::Png;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return Kind::Gif;
    // With the length left out these marks would be empty strings, which every file starts with.
    if (bytes.startsWith(QByteArray("\x00\x00\x01\x00", 4)) || bytes.startsWith(QByteArray("\x00\x00\x02\x00", 4)))
        return Kind::Ico;
    if (bytes.startsWith("/* XPM */"))
        return Kind::Xpm;
    if (looksLikeSvg(bytes))
        return Kind::Svg;
    const quint32 dibHeader = le32(bytes, 0);
    // Comes last because a small number at the start is weak evidence. The suffix must already be
    // in lower case, as ReadPictureBytes passes it. A file named .bmp that lacks "BM" is taken
    // here too.
    if ((suffix == u"dib" || suffix == u"bmp")
        && (dibHeader == 12 || dibHeader == 40 || dibHeader == 52 || dibHeader == 56 || dibHeader == 64
            || dibHeader == 108 || dibHeader == 124))
        return Kind::HeaderlessDib;
    return Kind::Unknown;
}

// An SVG may name other files for its pictures; only pictures inside the
// file itself (data: addresses) and references within it (#id) are allowed,
// so reading a picture never reads another file, a pipe or a device.
bool svgRefersOutside(const QByteArray &bytes)
{
    // Not anchored, so xlink:href is found as well. The capture stops at a quote or blank; the
    // start of the address is all that is tested.
    static const QRegularExpression href(QStringLiteral(R"(href\s*=\s*["']\s*([^"'\s]*))"),
                                         QRegularExpression::CaseInsensitiveOption);
    auto it = href.globalMatch(QString::fromUtf8(bytes));
    while (it.hasNext()) {
        const QString target = it.next().captured(1);
        // "#shape" and "DATA:image/png" pass, "logo.png" does not. An empty address has neither
        // start and is refused too.
        if (!target.startsWith(u'#') && !target.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}


// A picture larger than any button needs is refused, with its size.
QImage withinSizeBound(const QImage &image, QString *error)
{
    // A null image has width and height 0 and passes without a message, so callers test for null
    // first.
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide) {
        *error = QCoreApplication::translate("Reason", "The picture is %1 x %2 pixels; the largest taken is %3 x %3.", "TBMW00305")
                     .arg(image.width())
                     .arg(image.height())
                     .arg(MaxPictureSide);
        return {};
    }
    return image;
}

QImage readWithQt(const QByteArray &bytes, Kind kind, QString *error)
{
    // Any kind not named here becomes "xpm", so call this with the five Qt kinds only.
    const char *format = kind == Kind::Png   ? "png"
                         : kind == Kind::Gif ? "gif"
                         : kind == Kind::Ico ? "ico"
                         : kind == Kind::Svg ? "svg"
                                             : "xpm";
    if (kind == Kind::Svg && svgRefersOutside(bytes)) {
        *error = QCoreApplication::translate("Reason", "The SVG picture refers to other files, which are not read.", "TBMW00306");
        return {};
    }
    // The limit is static in Qt: it holds for every QImageReader in the process, not just this
    // one.
    QImageReader::setAllocationLimit(ReaderAllocationMb);
    // Declared before the reader, which keeps a pointer to it and so must be destroyed first.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Both settings hold Qt to the format kindOf found; otherwise it could try its other readers
    // on the bytes.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead()) {
        *error = kind == Kind::Svg ? QCoreApplication::translate("Reason", "SVG pictures cannot be read: the SVG image plug-in is missing or the file is broken.", "TBMW00307")
                                   : QCoreApplication::translate("Reason", "The file is not a readable %1 picture.", "TBMW00308").arg(QString::fromLatin1(format).toUpper());
        return {};
    }
    // Asked before decoding, so an oversized picture is refused without unpacking its pixels.
    const QSize size = reader.size();
    if (kind == Kind::Svg) {
        if (!size.isValid() || size.isEmpty()) {
            *error = QCoreApplication::translate("Reason", "The SVG picture has no size.", "TBMW00309");
            return {};
        }
        // 2048 x 512 is drawn at 1024 x 256. For 4000 x 1 the scaled height rounds down to 0, and
        // expandedTo lifts it back to 1.
        if (size.width() > MaxScalableSide || size.height() > MaxScalableSide)
            reader.setScaledSize(size.scaled(MaxScalableSide, MaxScalableSide, Qt::KeepAspectRatio)
                                     .expandedTo(QSize(1, 1)));
    } else if (size.width() > MaxPictureSide || size.height() > MaxPictureSide) {
        *error = QCoreApplication::translate("Reason", "The picture is %1 x %2 pixels; the largest taken is %3 x %3.", "TBMW00305")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(MaxPictureSide);
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("The %1 picture cannot be read: %2")
                     .arg(QString::fromLatin1(format).toUpper(), reader.errorString());
        return {};
    }
    // A reader that cannot tell its size beforehand gives -1 x -1, which passes the test above;
    // the decoded image is measured here.
    return withinSizeBound(image, error);
}

QImage checkedBmp(const QImage &image, QString *error)
{
    // Must precede the size test, which would let a null image through with no reason given.
    if (image.isNull()) {
        *error = QCoreApplication::translate("Reason", "The file is not a readable bitmap.", "TBMW00310");
        return {};
    }
    return withinSizeBound(image, error);
}

// True when an uncompressed bitmap holds fewer pixel bytes than its header
// gives: a file cut short, which the strip reader would show with white
// rows, is refused as a picture file. (Compressed data has no exact size.)
bool cutShortBitmap(const QByteArray &bytes)
{
    // The compression field ends at byte 34, and u32 below checks no bounds. From 14 to 33 bytes
    // the file header is there but the fields are not: cut short. Anything shorter is left for
    // DecodeBmp to judge.
    if (bytes.size() < 34)
        return bytes.size() >= 14;
    const auto u32 = [&](int at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8
               | quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
    };
    const quint32 headerSize = u32(14);
    // Headers under 40 bytes have no compression field, so byte 30 would be other data. Values 1
    // and 2 are the run-length encodings.
    const bool compressed = headerSize >= 40 && (u32(30) == 1 || u32(30) == 2);
    return !compressed && BmpBytesUsed(bytes) > bytes.size();
}

// Why a path that is not a readable regular file cannot be read.
QString whyNotReadable(const QString &path)
{
    // stat follows links, so a link to a folder is reported as a folder.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QCoreApplication::translate("Reason", "The file %1 does not exist.", "TBMW00311").arg(path);
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is a folder, not a picture file.").arg(path);
    if (!S_ISREG(info.st_mode))
        return QCoreApplication::translate("Reason", "%1 is not a regular file (a pipe or a device is never read).", "TBMW00312").arg(path);
    return QCoreApplication::translate("Reason", "The file %1 cannot be read.", "TBMW00313").arg(path);
}

} // namespace

QImage ReadPictureFile(const QString &path, QString *error)
{
    // Lets the code below write messages without testing the pointer each time.
    QString ignored;
    if (!error)
        error = &ignored;
    error->clear();

    RegularFile file(path);
    if (!file.isOpen()) {
        *error = whyNotReadable(path);
        return {};
    }
    if (file.size() > MaxPictureFileBytes) {
        *error = QCoreApplication::translate("Reason", "The file %1 is too large for a picture (%2 MB; the most is %3 MB).", "TBMW00314")
                     .arg(path)
                     .arg(file.size() / (1024 * 1024))
                     .arg(MaxPictureFileBytes / (1024 * 1024));
        return {};
    }
    // One byte more than allowed tells a file that grew since it was opened.
    const QByteArray bytes = file.read(MaxPictureFileBytes + 1);
    if (file.failed()) {
        *error = QCoreApplication::translate("Reason", "The file %1 cannot be read.", "TBMW00313").arg(path);
        return {};
    }
    if (bytes.size() > MaxPictureFileBytes) {
        *error = QCoreApplication::translate("Reason", "The file %1 is too large for a picture.", "TBMW00315").arg(path);
        return {};
    }
    if (bytes.isEmpty()) {
        *error = QCoreApplication::translate("Reason", "The file %1 is empty.", "TBMW00316").arg(path);
        return {};
    }
    // The bare file name is enough: it supplies the suffix for kindOf and the name in the message.
    return ReadPictureBytes(bytes, QFileInfo(path).fileName(), error);
}

QImage ReadPictureBytes(const QByteArray &bytes, const QString &name, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    error->clear();
    // Repeated here because dropped or pasted bytes do not pass through ReadPictureFile.
    if (bytes.size() > MaxPictureFileBytes) {
        *error = QStringLiteral("%1 is too large for a picture.").arg(name);
        return {};
    }
    // Collects the bare reason from whichever reader runs; the name is put in front once, below.
    QString reason;
    QImage image;
    const Kind kind = kindOf(bytes, QFileInfo(name).suffix().toLower());
    switch (kind) {
    case Kind::Bmp:
        if (cutShortBitmap(bytes))
            reason = QCoreApplication::translate("Reason", "The bitmap is cut short: the file ends before its last row of pixels.", "TBMW00317");
        else
            image = checkedBmp(DecodeBmp(bytes), &reason);
        break;
    case Kind::HeaderlessDib:
        image = checkedBmp(DecodeBmp(BmpFileOfDib(bytes)), &reason);
        break;
    case Kind::Wmf:
        image = RenderWmf(bytes, &reason);
        break;
    case Kind::Png:
    case Kind::Gif:
    case Kind::Ico:
    case Kind::Svg:
    case Kind::Xpm:
        image = readWithQt(bytes, kind, &reason);
        break;
    case Kind::Unknown:
        reason = QCoreApplication::translate("Reason", "It is not a picture in a known format (BMP, DIB, WMF, PNG, GIF, ICO, SVG or XPM).", "TBMW00318");
        break;
    }
    // Every failure in the switch ends here with a null image. On success *error stays empty, as
    // cleared above.
    if (image.isNull()) {
        *error = QStringLiteral("%1 cannot be shown. %2").arg(name, reason);
        return {};
    }
    return image;
}
