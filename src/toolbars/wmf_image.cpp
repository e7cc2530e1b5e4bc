// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/wmf_image.h"

#include "toolbars/bmp_file.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace {

// Compared with the first four bytes read little-endian, so a placeable file starts with the bytes
// D7 CD C6 9A. A file that starts otherwise is taken to begin with the standard header at once.
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr qint64 PlaceableHeaderBytes = 22;
constexpr qint64 StandardHeaderBytes = 18;

// Drawing work allowed for one metafile, in rough units of pixels touched:
// every drawing record costs a base amount plus its points plus the area it
// covers. Enough for clip art of tens of thousands of shapes; a file of a
// million shapes, or of a thousand full-picture fills, stops early.
constexpr qint64 WorkBudget = 64LL * 1024 * 1024;
// Charged even for a shape wholly outside the picture, so the number of shapes is bounded too: 64
// * 1024 * 1024 / 256 = 262144 shapes use up the budget before any point or pixel is counted.
constexpr qint64 CostPerShape = 256;

// The largest bitmap decoded out of a metafile record.
constexpr qint64 MaxDibPixels = 4 * 1024 * 1024;

// Device coordinates are kept within this distance of the picture, so no
// scale in the file can take the rasteriser's fixed-point numbers out of
// range.
constexpr double CoordinateLimit = 1 << 16;

// Saved states kept for RestoreDC; deeper saves are counted only.
constexpr int MaxSavedStates = 256;

// Eof ends walk(); the other values are the cases of play(). The enum is unscoped so that its
// names compare directly with the raw function word of a record, and a word not listed here falls
// to the default case and is skipped.
enum Function : quint16 {
    Eof = 0x0000,
    SetBkColor = 0x0201,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    ScaleWindowExt = 0x0410,
    OffsetViewportOrg = 0x0211,
    ScaleViewportExt = 0x0412,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Arc = 0x0817,
    Ellipse = 0x0418,
    Pie = 0x081A,
    Rectangle = 0x041B,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    SaveDc = 0x001E,
    SetPixel = 0x041F,
    Polygon = 0x0324,
    Polyline = 0x0325,
    RestoreDc = 0x0127,
    SelectObject = 0x012D,
    Chord = 0x0830,
    SetDiBitsToDevice = 0x0D33,
    PolyPolygon = 0x0538,
    DibBitBlt = 0x0940,
    DibStretchBlt = 0x0B41,
    DibCreatePatternBrush = 0x0142,
    StretchDib = 0x0F43,
    DeleteObject = 0x01F0,
    CreatePalette = 0x00F7,
    CreatePatternBrush = 0x01F9,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    CreateRegion = 0x06FF,
};

// Raster operations of the bitmap records.
enum Rop3 : quint32 {
    // blit() has no case for this value: it and every operation blit() does not list are painted
    // as a plain copy. patternFill() does the opposite and draws nothing for an operation it does
    // not list.
    SrcCopy = 0x00CC0020,
    SrcAnd = 0x008800C6,
    SrcPaint = 0x00EE0086,
    SrcInvert = 0x00660046,
    NotSrcCopy = 0x00330008,
    PatCopy = 0x00F00021,
    PatInvert = 0x005A0049,
    DstInvert = 0x00550009,
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
};

// Put together byte by byte, so neither the alignment of the data nor the byte order of the
// machine matters: the bytes 34 12 give 0x1234. Nothing is checked here; the caller makes sure
// that two bytes (four for le32) are there.
quint16 le16(const uchar *p) { return quint16(p[0] | p[1] << 8); }
quint32 le32(const uchar *p) { return quint32(le16(p)) | quint32(le16(p + 2)) << 16; }

// The parameters of one record (the bytes after its size and function),
// read as 16-bit words; a word past the end reads as 0, and every handler
// checks the count first.
struct Params
{
    // Points into the metafile's own bytes and owns nothing, so a Params is good only while those
    // bytes live.
    const uchar *p;
    qint64 bytes;

    qint64 words() const { return bytes / 2; }
    bool has(qint64 n) const { return words() >= n; }
    // The index counts words from the first one after the function word. The bound is tested on
    // the word's last byte: with 6 bytes the words 0 to 2 are read and word 3 gives 0.
    quint16 u16(qint64 i) const { return i >= 0 && 2 * i + 2 <= bytes ? le16(p + 2 * i) : 0; }
    qint16 s16(qint64 i) const { return qint16(u16(i)); }
    quint32 u32(qint64 i) const { return quint32(u16(i)) | quint32(u16(i + 1)) << 16; }
    // Red is in the lowest byte and the top byte is ignored: the words 0x0201, 0x0003 give red 1,
    // green 2, blue 3.
    QColor color(qint64 i) const
    {
        const quint32 v = u32(i);
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    }
};

// A pen as the file describes it. It stays in logical units until currentPen() makes a QPen of it
// for a shape, because the file may change its scale between selecting the pen and drawing with
// it.
struct PenSpec
{
    int style = 0; // PS_SOLID
    int width = 0; // logical units; 0 is one pixel
    QColor color = Qt::black;
};

struct GdiObject
{
    // Empty marks a free slot. Font and Other hold nothing that is drawn, but they must occupy a
    // slot: the file refers to objects by slot number, and leaving one out would shift the numbers
    // of those created after it.
    enum Kind { Empty, Pen, Brush, Font, Other } kind = Empty;
    PenSpec pen;
    QBrush brush;
};

// What SaveDC keeps and RestoreDC brings back.
struct DcState
{
    QPointF winOrg{0, 0};
    QPointF winExt{1, 1};
    QPointF vpOrg{0, 0};
    QPointF vpExt{1, 1};
    // Tells an extent the file set from the 1 x 1 default; chooseFrame() picks the frame by these
    // two flags, not by the values.
    bool winExtSet = false;
    bool vpExtSet = false;
    int mapMode = 1; // MM_TEXT
    PenSpec pen;
    QBrush brush{Qt::white};
    QColor bkColor = Qt::white;
    QColor textColor = Qt::black;
    int bkMode = 2; // OPAQUE
    int polyFillMode = 1; // ALTERNATE
    int rop2 = 13; // R2_COPYPEN
    QPointF position{0, 0};
    // Kept in pixels, so a clip stays where it was made when the file changes its window or
    // viewport afterwards, and it can be handed to the painter as it is.
    std::optional<QRegion> clip; // in picture pixels; none: the whole picture
};

// How logical coordinates reach the picture. A metafile is drawn so that a
// reference rectangle (the frame) fills the picture: the viewport the file
// sets, else its window, else the placeable header's box, else the extent
// of what it draws.
enum class Scaling { Viewport, Window, Unscaled };

// Plays the records of one metafile twice through the same walk() and play(). The first pass only
// follows the state and notes which points are covered; chooseFrame() then settles the frame and
// the picture size, and the second pass draws with them. Records that change state or objects must
// act alike in both passes, while drawing records call touch() when measuring and otherwise
// spend() before they paint. The order readHeader, walk, chooseFrame, walk is fixed, as map() and
// factor() mean nothing before the picture size is known. One object serves one file.
class Player
{
public:
    // Only a pointer to the bytes is kept, so the array must outlive the player.
    explicit Player(const QByteArray &bytes)
        : data(reinterpret_cast<const uchar *>(bytes.constData())), size(bytes.size())
    {
    }

    // Returns a null image on failure, with the reason in *error when error is not null.
    QImage render(QString *error)
    {
        if (!readHeader(error))
            return {};
        // First pass: the frame and the picture size, nothing drawn.
        measuring = true;
        // This pass also checks the size of each record it reaches, so a damaged file is refused
        // before any memory is taken for the picture. It spends none of the work budget and
        // therefore is not cut short by it.
        if (!walk(error))
            return {};
        // A file without a drawing record has taken no snapshot yet; its state at the end serves
        // instead, as chooseFrame() reads the snapshot unconditionally.
        if (!snapshot)
            takeSnapshot();
        if (!chooseFrame(error))
            return {};

        // Second pass: draw.
        measuring = false;
        image = QImage(imageSize, QImage::Format_RGB32);
        if (image.isNull()) {
            if (error)
                *error = QCoreApplication::translate("Reason", "There is not enough memory to draw the metafile.", "TBMW00319");
            return {};
        }
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Points to a local painter, so it is valid only during the walk below and is cleared
        // right after it.
        painter = &p;
        // walk() resets the state only when measuring, so the drawing pass is reset here. The
        // window origin has to follow the reset, which would set it back to (0, 0), and precede
        // the walk, whose first record may already use it.
        resetState();
        state.winOrg = initialWinOrg;
        // When the work budget runs out the walk just ends, and the picture is returned with what
        // was drawn up to then.
        walk(error);
        painter = nullptr;
        return image;
    }

private:
    const uchar *data;
    qint64 size;
    qint64 recordsStart = 0;
    bool placeable = false;
    QRectF bbox; // placeable header's box, logical units (may be unnormalised)
    int unitsPerInch = 0;
    int objectCapacity = 0;

    bool measuring = true;
    // Set by spend() and decodeDib() when the budget is gone; walk() tests it before each record.
    bool stopped = false;
    qint64 work = 0;

    DcState state;
    std::vector<DcState> saved;
    // Saves beyond MaxSavedStates. They have no stored state, but they are counted so that later
    // restores still pair with the right saves.
    int savedOverflow = 0;
    std::vector<GdiObject> objects;
    // Ordered, so that its first element is the lowest free slot, the one create() must take.
    std::set<int> freeSlots;

    // Taken at the first drawing record of the measuring pass.
    std::optional<DcState> snapshot;
    QRectF drawnBounds; // what the file draws, unscaled

    Scaling scaling = Scaling::Unscaled;
    QPointF frameOrg{0, 0};
    // Either part may be negative (an axis that runs the other way) but not zero, as factor() and
    // map() divide by it. Each branch of chooseFrame() sees to that.
    QPointF frameExt{1, 1};
    QPointF initialWinOrg{0, 0};
    QSize imageSize;

    QImage image;
    QPainter *painter = nullptr;

    // Returns false in every case, so that a caller can report and leave in one statement. The
    // error pointer may be null.
    bool fail(QString *error, const QString &message)
    {
        if (error)
            *error = message;
        return false;
    }

    bool readHeader(QString *error)
    {
        qint64 at = 0;
        if (size >= 4 && le32(data) == PlaceableKey) {
            if (size < PlaceableHeaderBytes)
                return fail(error, QCoreApplication::translate("Reason", "The metafile is cut short in its header.", "TBMW00320"));
            placeable = true;
            // The box follows the four-byte key and one word, so it starts at byte 6: left, top,
            // right, bottom as signed words, with the units per inch after it at byte 14.
            const auto s = [&](int off) { return double(qint16(le16(data + off))); };
            bbox = QRectF(QPointF(s(6), s(8)), QPointF(s(10), s(12)));
            unitsPerInch = le16(data + 14);
            at = PlaceableHeaderBytes;
        }
        // Tested against what is left after the placeable header, if there was one: such a file
        // needs 22 + 18 = 40 bytes in all.
        if (size - at < StandardHeaderBytes)
            return fail(error, QCoreApplication::translate("Reason", "The file is not a Windows metafile (its header is missing).", "TBMW00321"));
        const uchar *h = data + at;
        const quint16 type = le16(h);
        const quint16 headerWords = le16(h + 2);
        // The header's length is given in words; 9 words are the 18 bytes of StandardHeaderBytes,
        // after which the records start.
        if ((type != 1 && type != 2) || headerWords != 9)
            return fail(error, QCoreApplication::translate("Reason", "The file is not a Windows metafile.", "TBMW00322"));
        const int declaredObjects = le16(h + 14);
        // The header says how many objects the file keeps at once; files
        // that undercount still get a few slots.
        objectCapacity = std::max(declaredObjects, 32);
        recordsStart = at + StandardHeaderBytes;
        return true;
    }

    void resetState()
    {
        // Both passes have to begin alike, with every slot free again, or the slot numbers in the
        // file would point to other objects when drawing. The snapshot and the drawn bounds are
        // left alone: they are the measuring pass's results.
        state = DcState();
        saved.clear();
        savedOverflow = 0;
        objects.assign(size_t(objectCapacity), GdiObject());
        freeSlots.clear();
        for (int i = 0; i < objectCapacity; ++i)
            freeSlots.insert(freeSlots.end(), i);
        stopped = false;
        work = 0;
    }

    // Plays the records in order. False (with the message) when a record's
    // size is impossible or runs past the data; the drawing pass never gets
    // there, as the measuring pass has seen the same records.
    bool walk(QString *error)
    {
        if (measuring)
            resetState();
        qint64 pos = recordsStart;
        qint64 count = 0;
        // Six bytes are the smallest record, a size and a function. Fewer bytes at the end are
        // ignored, and a file that ends without an Eof record is accepted.
        while (!stopped && size - pos >= 6) {
            const quint32 sizeWords = le32(data + pos);
            const quint16 function = le16(data + pos + 4);
            // The size counts the record's own three words. A size of 0 would also leave the
            // position where it is and repeat the same record.
            if (sizeWords < 3)
                return fail(error, QCoreApplication::translate("Reason", "The metafile is damaged: record %1 (at byte %2) has an impossible size.", "TBMW00323")
                                       .arg(count + 1)
                                       .arg(pos));
            // Widened before doubling: 0x80000000 words would wrap to 0 bytes in 32 bits and pass
            // the test below.
            const qint64 recordBytes = qint64(sizeWords) * 2;
            if (recordBytes > size - pos)
                return fail(error, QCoreApplication::translate("Reason", "The metafile is damaged: record %1 (at byte %2) runs past the end of the file.", "TBMW00324")
                                       .arg(count + 1)
                                       .arg(pos));
            if (function == Eof)
                break;
            // Exactly MaxWmfRecords records are played. The rest is dropped without an error, and
            // in both passes at the same record.
            if (++count > MaxWmfRecords)
                break;
            play(function, Params{data + pos + 6, recordBytes - 6});
            pos += recordBytes;
        }
        return true;
    }

    // Freezes the mapping in force when drawing starts. Extents the file sets later do not change
    // the frame; they act through factor() as a change of scale inside it.
    void takeSnapshot() { snapshot = state; }

    // Notes logical points a drawing record covers (measuring pass only).
    void touch(std::initializer_list<QPointF> points) { touch(points.begin(), points.end()); }
    template<typename It>
    void touch(It begin, It end)
    {
        // Comes before the loop, so a drawing record with no points also fixes the frame.
        if (!snapshot)
            takeSnapshot();
        for (It it = begin; it != end; ++it) {
            // Shifted by the origins but not scaled, since these bounds serve only a file that
            // gives no extent: with the window origin at (100, 100) the point (150, 120) counts as
            // (50, 20).
            const QPointF q = *it - state.winOrg + state.vpOrg;
            if (!boundsStarted) {
                drawnBounds = QRectF(q, QSizeF(0, 0));
                boundsStarted = true;
            } else {
                drawnBounds.setLeft(std::min(drawnBounds.left(), q.x()));
                drawnBounds.setTop(std::min(drawnBounds.top(), q.y()));
                drawnBounds.setRight(std::max(drawnBounds.right(), q.x()));
                drawnBounds.setBottom(std::max(drawnBounds.bottom(), q.y()));
            }
        }
    }
    // Needed beside drawnBounds, because a single point gives a rectangle of zero size, which
    // looks the same as one that was never set.
    bool boundsStarted = false;

    bool chooseFrame(QString *error)
    {
        // The order of the tests is the order of precedence. The origins come from the snapshot,
        // so that at the first drawing record the frame's corner falls on the picture's corner.
        const DcState &s = *snapshot;
        QPointF natural; // the picture size before clamping, in pixels
        if (s.vpExtSet) {
            scaling = Scaling::Viewport;
            frameOrg = s.vpOrg;
            frameExt = s.vpExt;
        } else if (s.winExtSet) {
            scaling = Scaling::Window;
            frameOrg = s.vpOrg;
            frameExt = s.winExt;
        } else if (placeable && bbox.width() != 0 && bbox.height() != 0) {
            scaling = Scaling::Unscaled;
            // The box's corner becomes the window origin of the drawing pass, so it lands at (0,
            // 0) unless the file sets an origin of its own.
            initialWinOrg = bbox.topLeft();
            frameOrg = QPointF(0, 0);
            frameExt = QPointF(bbox.width(), bbox.height());
        } else if (boundsStarted) {
            scaling = Scaling::Unscaled;
            frameOrg = drawnBounds.topLeft();
            // One more than the distance, because the last point needs a pixel too: points from 0
            // to 99 make a frame 100 wide. This also keeps the extent above zero for a single
            // point.
            frameExt = QPointF(std::max(1.0, drawnBounds.width() + 1), std::max(1.0, drawnBounds.height() + 1));
        } else {
            return fail(error, QCoreApplication::translate("Reason", "The metafile draws nothing and gives no picture size.", "TBMW00325"));
        }
        natural = QPointF(std::abs(frameExt.x()), std::abs(frameExt.y()));
        // The box decides the size in pixels even when a viewport or window was chosen as the
        // frame. At 1440 units per inch a box 2880 wide gives 2880 * 96 / 1440 = 192 pixels; with
        // no units given, one unit is one pixel.
        if (placeable && bbox.width() != 0 && bbox.height() != 0) {
            const double inch = unitsPerInch > 0 ? unitsPerInch : 96;
            natural = QPointF(std::abs(bbox.width()) * 96 / inch, std::abs(bbox.height()) * 96 / inch);
        }
        const double longest = std::max(natural.x(), natural.y());
        // Both sides shrink by the same factor, which keeps the proportions, and a small picture
        // is not enlarged. The lower clamp below gives a very flat picture at least one pixel,
        // where rounding could leave 0.
        const double scale = longest > MaxWmfImageSide ? MaxWmfImageSide / longest : 1.0;
        imageSize = QSize(std::clamp(int(std::lround(natural.x() * scale)), 1, MaxWmfImageSide),
                          std::clamp(int(std::lround(natural.y() * scale)), 1, MaxWmfImageSide));
        return true;
    }

    // Logical units to picture pixels, per axis.
    QPointF factor() const
    {
        // Worked out anew at each call, as records may change the extents between shapes. With a
        // window frame of 1000 and a picture 100 pixels wide the factor is 0.1; when the file
        // later sets a window extent of 2000 it becomes 0.05.
        QPointF k(1, 1);
        if (scaling == Scaling::Viewport)
            k = QPointF(state.vpExt.x() / state.winExt.x(), state.vpExt.y() / state.winExt.y());
        else if (scaling == Scaling::Window)
            k = QPointF(frameExt.x() / state.winExt.x(), frameExt.y() / state.winExt.y());
        return QPointF(k.x() * imageSize.width() / frameExt.x(), k.y() * imageSize.height() / frameExt.y());
    }

    QPointF map(double x, double y) const
    {
        const QPointF f = factor();
        // The offset is zero while the viewport origin is the frame's own. A frame taken from the
        // drawn bounds is moved to the corner this way: with bounds from 50, an extent of 100 and
        // 100 pixels, x = 50 gives 50 - 50 = 0.
        const double ox = (state.vpOrg.x() - frameOrg.x()) * imageSize.width() / frameExt.x();
        const double oy = (state.vpOrg.y() - frameOrg.y()) * imageSize.height() / frameExt.y();
        // A negative extent turns the axis round without a special case: with window origin y =
        // 1000, extent -1000 and 100 pixels, y = 1000 maps to 0 and y = 0 to 100.
        const double dx = (x - state.winOrg.x()) * f.x() + ox;
        const double dy = (y - state.winOrg.y()) * f.y() + oy;
        return QPointF(std::clamp(dx, -CoordinateLimit, CoordinateLimit),
                       std::clamp(dy, -CoordinateLimit, CoordinateLimit));
    }
    QPointF map(const QPointF &p) const { return map(p.x(), p.y()); }

    // Counts drawing work; false (and the rest of the file is skipped) once
    // the budget is spent.
    bool spend(qint64 points, const QRectF &deviceBounds)
    {
        // Only the part inside the picture is charged, so huge coordinates cost no more than the
        // whole picture. A visible box of 100 x 50 with 4 points costs 256 + 16 + 101 * 51 = 5423.
        const QRectF visible = deviceBounds.normalized().intersected(QRectF(QPointF(0, 0), QSizeF(imageSize)));
        const qint64 area = visible.isValid() ? qint64(visible.width() + 1) * qint64(visible.height() + 1) : 0;
        work += CostPerShape + 4 * points + area;
        // The shape that goes over the budget is itself not drawn, so callers must ask before they
        // paint.
        if (work > WorkBudget) {
            stopped = true;
            return false;
        }
        return true;
    }

    // --- objects -----------------------------------------------------------

    void create(GdiObject object)
    {
        // A new object takes the lowest free slot; with none free it is lost,
        // as it would be on Windows.
        if (freeSlots.empty())
            return;
        const int slot = *freeSlots.begin();
        freeSlots.erase(freeSlots.begin());
        objects[size_t(slot)] = std::move(object);
    }

    // Selecting copies the pen or brush into the state, so one that is deleted while selected goes
    // on being used. A number out of range, an empty slot or an object of another kind leaves the
    // selection as it was.
    void select(int index)
    {
        if (index < 0 || index >= int(objects.size()))
            return;
        const GdiObject &o = objects[size_t(index)];
        if (o.kind == GdiObject::Pen)
            state.pen = o.pen;
        else if (o.kind == GdiObject::Brush)
            state.brush = o.brush;
    }

    void remove(int index)
    {
        // Deleting an empty slot does nothing; a deleted slot goes back to the free ones and is
        // given out again if it is the lowest.
        if (index < 0 || index >= int(objects.size()) || objects[size_t(index)].kind == GdiObject::Empty)
            return;
        objects[size_t(index)] = GdiObject();
        freeSlots.insert(index);
    }

    static QBrush brushFromLog(const Params &p)
    {
        // Word 0 is the style and words 1 and 2 the colour; the caller has checked that three
        // words are there.
        const int style = p.u16(0);
        if (style == 1) // BS_NULL
            return Qt::NoBrush;
        // Solid, and hatched drawn as solid in the hatch colour.
        return QBrush(p.color(1));
    }

    // --- painting ------------------------------------------------------------

    QPen currentPen() const
    {
        const PenSpec &chosen = state.pen;
        const int style = chosen.style & 0x0F;
        if (style == 5) // PS_NULL
            return Qt::NoPen;
        const QPointF f = factor();
        // One width has to serve both axes, so the mean of the two scales is used: a width of 10
        // at factors 0.2 and 0.4 gives 3 pixels.
        double width = std::abs(chosen.width) * (std::abs(f.x()) + std::abs(f.y())) / 2;
        // Widths below 1.5 pixels become 0, which Qt draws one pixel wide at any scale. The upper
        // limit keeps a huge width in the file from reaching the rasteriser.
        width = width < 1.5 ? 0 : std::min(width, 2.0 * MaxWmfImageSide);
        QPen pen(chosen.color, width);
        if (width == 0) { // styled lines only when thin, as on Windows
            switch (style) {
            case 1: pen.setStyle(Qt::DashLine); break;
            case 2: case 8: pen.setStyle(Qt::DotLine); break;
            case 3: pen.setStyle(Qt::DashDotLine); break;
            case 4: pen.setStyle(Qt::DashDotDotLine); break;
            default: break;
            }
        }
        switch (chosen.style & 0x0F00) {
        case 0x0100: pen.setCapStyle(Qt::SquareCap); break;
        case 0x0200: pen.setCapStyle(Qt::FlatCap); break;
        default: pen.setCapStyle(Qt::RoundCap); break;
        }
        switch (chosen.style & 0xF000) {
        case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
        case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
        default: pen.setJoinStyle(Qt::RoundJoin); break;
        }
        return pen;
    }

    // Sets the painter up for a shape: pen and brush as selected, the binary
    // raster operation, background and clip. False when nothing is drawn.
    bool prepare(bool withPen, bool withBrush)
    {
        // Works on copies, so the raster operation changes how this one shape is painted and not
        // what is selected.
        QPen pen = withPen ? currentPen() : QPen(Qt::NoPen);
        QBrush brush = withBrush ? state.brush : QBrush(Qt::NoBrush);
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        // Recolours only what would paint anyway: an absent pen or brush stays absent, or black
        // and white operations would add an outline or a fill.
        const auto recolour = [&](const QColor &c) {
            if (pen.style() != Qt::NoPen)
                pen.setColor(c);
            if (brush.style() != Qt::NoBrush)
                brush = QBrush(c);
        };
        switch (state.rop2) {
        case 1: recolour(Qt::black); break; // R2_BLACK
        case 16: recolour(Qt::white); break; // R2_WHITE
        case 11: return false; // R2_NOP
        case 4: // R2_NOTCOPYPEN
            // Inverts the three colour bytes and sets alpha back to opaque: red FFFF0000 becomes
            // cyan FF00FFFF.
            if (pen.style() != Qt::NoPen)
                pen.setColor(QColor(~pen.color().rgb() | 0xFF000000u));
            if (brush.style() == Qt::SolidPattern)
                brush.setColor(QColor(~brush.color().rgb() | 0xFF000000u));
            break;
        case 6: mode = QPainter::RasterOp_NotDestination; break; // R2_NOT
        case 7: mode = QPainter::RasterOp_SourceXorDestination; break; // R2_XORPEN
        case 9: mode = QPainter::RasterOp_SourceAndDestination; break; // R2_MASKPEN
        case 15: mode = QPainter::RasterOp_SourceOrDestination; break; // R2_MERGEPEN
        // R2_COPYPEN and the operations without a case of their own paint normally.
        default: break;
        }
        if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush)
            return false;
        // These settings stay on the painter after the shape, so the paths that paint without
        // prepare() (bitmaps, pattern fills, single pixels) set their own composition mode and
        // clip.
        painter->setCompositionMode(mode);
        painter->setPen(pen);
        painter->setBrush(brush);
        painter->setBackground(state.bkColor);
        painter->setBackgroundMode(state.bkMode == 2 ? Qt::OpaqueMode : Qt::TransparentMode);
        applyClip();
        return true;
    }

    void applyClip()
    {
        // Done before each shape, because records that clip or restore change only the state and
        // leave the painter alone. The second branch is needed to take off the clip of an earlier
        // shape.
        if (state.clip)
            painter->setClipRegion(*state.clip);
        else
            painter->setClipping(false);
    }

    // A box given by two logical corners, as picture pixels; GDI leaves the
    // right and bottom edges out.
    QRectF deviceBox(double left, double top, double right, double bottom) const
    {
        const QRectF r = QRectF(map(left, top), map(right, bottom)).normalized();
        // With corners at 10 and 30 the box is 19 wide from 10, so that a one-pixel outline covers
        // pixels 10 to 29. A box under one pixel becomes 0 wide, not negative.
        return QRectF(r.x(), r.y(), std::max(0.0, r.width() - 1), std::max(0.0, r.height() - 1));
    }

    // Rectangle, Ellipse, RoundRect, Arc, Pie and Chord all start with a box
    // stored bottom, right, top, left from word `at` on.
    bool box(const Params &p, qint64 at, QRectF *device)
    {
        // False has three reasons: the record is too short, the pass only measures (the corners
        // are then noted), or the budget is spent. In each case the caller must not draw, and
        // *device is filled only when drawing.
        if (!p.has(at + 4))
            return false;
        const double bottom = p.s16(at), right = p.s16(at + 1), top = p.s16(at + 2), left = p.s16(at + 3);
        if (measuring) {
            touch({QPointF(left, top), QPointF(right, bottom)});
            return false;
        }
        *device = deviceBox(left, top, right, bottom);
        return spend(4, *device);
    }

    QPolygonF points(const Params &p, qint64 at, qint64 count) const
    {
        // Points are stored x first, unlike the y-first order of most other records. The caller
        // checks the count first, as missing words would read as points at 0.
        QPolygonF poly;
        poly.reserve(count);
        for (qint64 i = 0; i < count; ++i)
            poly.append(QPointF(p.s16(at + 2 * i), p.s16(at + 2 * i + 1)));
        return poly;
    }

    QPolygonF mapped(const QPolygonF &logical) const
    {
        QPolygonF out;
        out.reserve(logical.size());
        for (const QPointF &q : logical)
            out.append(map(q));
        return out;
    }

    Qt::FillRule fillRule() const { return state.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }

    void arcLike(Function function, const Params &p)
    {
        QRectF r;
        // The length is tested before box(), so a short record is not measured either. The two
        // points that give the angles do not count towards the drawn bounds.
        if (!p.has(8) || !box(p, 4, &r))
            return;
        const QPointF c = r.center();
        // The record holds end y, end x, start y, start x in words 0 to 3, before the box.
        const QPointF start = map(p.s16(3), p.s16(2));
        const QPointF end = map(p.s16(1), p.s16(0));
        const auto angle = [&](const QPointF &q) {
            // y is negated because picture rows run downwards while Qt counts angles anticlockwise
            // from three o'clock.
            return std::atan2(-(q.y() - c.y()), q.x() - c.x()) * 180 / M_PI;
        };
        const double a1 = angle(start);
        double span = angle(end) - a1;
        // Brings the span above 0 and up to 360, so the arc always runs anticlockwise: from 90 to
        // 0 degrees gives 270, and equal angles give the full ellipse.
        while (span <= 0)
            span += 360;
        // Qt takes angles in sixteenths of a degree: 90 degrees are 1440.
        const int from = int(std::lround(a1 * 16));
        const int length = int(std::lround(span * 16));
        if (function == Arc) {
            if (prepare(true, false))
                painter->drawArc(r, from, length);
        } else if (prepare(true, true)) {
            if (function == Pie)
                painter->drawPie(r, from, length);
            else
                painter->drawChord(r, from, length);
        }
    }

    // --- bitmaps -------------------------------------------------------------

    // A DIB (header, colour table, pixels) as the BMP reader takes it: with
    // a file header in front that says where the pixels start.
    QImage decodeDib(const uchar *dib, qint64 length, bool *bottomUp)
    {
        if (length < 12)
            return {};
        const quint32 headerSize = le32(dib);
        qint64 width = 0, height = 0;
        // The 12-byte header has 16-bit sizes, the longer ones 32-bit sizes. In both a negative
        // height means that the rows run from the top down.
        if (headerSize == 12) {
            width = le16(dib + 4);
            height = qint16(le16(dib + 6));
        } else if (headerSize >= 40 && length >= 40) {
            width = qint32(le32(dib + 4));
            height = qint32(le32(dib + 8));
        } else {
            return {};
        }
        *bottomUp = height > 0;
        // Cannot overflow: each side is at most 2^31, so the product is at most 2^62. Size and
        // budget are judged from the header alone, before the decoder takes memory for the pixels.
        const qint64 pixels = std::abs(width) * std::abs(height);
        if (pixels <= 0 || pixels > MaxDibPixels)
            return {};
        work += pixels;
        if (work > WorkBudget) {
            stopped = true;
            return {};
        }
        // A view of the record's bytes, not a copy of them.
        return DecodeBmp(BmpFileOfDib(QByteArray::fromRawData(reinterpret_cast<const char *>(dib), qsizetype(length))));
    }

    // Draws part of a DIB into a logical rectangle. Source coordinates count
    // from the bitmap's lower left corner when fromBottom (StretchDIBits and
    // SetDIBitsToDevice on bottom-up bitmaps), else from its top.
    void blit(const uchar *dib, qint64 length, quint32 rop, QRect source, bool fromBottom, double x, double y,
              double w, double h)
    {
        if (measuring) {
            touch({QPointF(x, y), QPointF(x + w, y + h)});
            return;
        }
        const QPointF a = map(x, y);
        const QPointF b = map(x + w, y + h);
        // Pays for the area painted; decodeDib() charges the source pixels separately, so a large
        // bitmap drawn small still counts.
        if (!spend(4, QRectF(a, b)))
            return;
        bool bottomUp = false;
        QImage picture = decodeDib(dib, length, &bottomUp);
        if (picture.isNull())
            return;
        source = source.normalized();
        // A record that gives no source size draws the whole bitmap.
        if (source.isEmpty())
            source = picture.rect();
        // Turns a distance from the bottom into a top row: in a picture 100 high, 20 rows from y =
        // 10 start at row 100 - 10 - 20 = 70. It needs the normalised height, so it comes after
        // normalized() above.
        if (fromBottom && bottomUp)
            source.moveTop(picture.height() - source.y() - source.height());
        source = source.intersected(picture.rect());
        if (source.isEmpty())
            return;
        // The target rectangle is normalised for drawing and so loses its direction; a target that
        // runs right to left or bottom to top is mirrored here instead. The copy also lets
        // NotSrcCopy invert the piece in place.
        QImage piece = picture.copy(source).mirrored(b.x() < a.x(), b.y() < a.y());
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        switch (rop) {
        case SrcAnd: mode = QPainter::RasterOp_SourceAndDestination; break;
        case SrcPaint: mode = QPainter::RasterOp_SourceOrDestination; break;
        case SrcInvert: mode = QPainter::RasterOp_SourceXorDestination; break;
        case NotSrcCopy: piece.invertPixels(); break;
        default: break;
        }
        painter->setCompositionMode(mode);
        applyClip();
        painter->drawImage(QRectF(a, b).normalized(), piece);
    }

    // A bitmap record without a bitmap: the area is filled by the raster
    // operation alone.
    void patternFill(quint32 rop, double x, double y, double w, double h)
    {
        if (measuring) {
            touch({QPointF(x, y), QPointF(x + w, y + h)});
            return;
        }
        const QRectF r = QRectF(map(x, y), map(x + w, y + h)).normalized();
        if (!spend(4, r))
            return;
        QBrush brush;
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        switch (rop) {
        case PatCopy: brush = state.brush; break;
        case PatInvert: brush = state.brush; mode = QPainter::RasterOp_SourceXorDestination; break;
        // The operation inverts what is already in the picture whatever the brush; the brush only
        // has to be one that paints, to get past the test below.
        case DstInvert: brush = QBrush(Qt::white); mode = QPainter::RasterOp_NotDestination; break;
        case Blackness: brush = QBrush(Qt::black); break;
        case Whiteness: brush = QBrush(Qt::white); break;
        default: return;
        }
        if (brush.style() == Qt::NoBrush)
            return;
        painter->setCompositionMode(mode);
        applyClip();
        painter->fillRect(r, brush);
    }

    // --- the records ---------------------------------------------------------

    void setPoint(QPointF &target, const Params &p)
    {
        // Points of this kind are stored y first. A record that is too short leaves the target as
        // it was.
        if (p.has(2))
            target = QPointF(p.s16(1), p.s16(0));
    }
    // For extents, which factor() divides by.
    static double nonZero(double v) { return v == 0 ? 1 : v; }

    void play(quint16 function, const Params &p)
    {
        // Handlers that change the state run the same in both passes; handlers that draw leave
        // early when measuring. A record shorter than its handler needs is ignored.
        switch (function) {
        case SetBkColor:
            if (p.has(2))
                state.bkColor = p.color(0);
            break;
        case SetBkMode:
            if (p.has(1))
                state.bkMode = p.u16(0);
            break;
        case SetMapMode:
            // Every mode is drawn as anisotropic: the window fills the frame.
            if (p.has(1))
                state.mapMode = p.u16(0);
            break;
        case SetRop2:
            if (p.has(1))
                state.rop2 = p.u16(0);
            break;
        case SetPolyFillMode:
            if (p.has(1))
                state.polyFillMode = p.u16(0);
            break;
        case SetTextColor:
            if (p.has(2))
                state.textColor = p.color(0);
            break;
        case SetWindowOrg:
            setPoint(state.winOrg, p);
            break;
        case SetWindowExt:
            if (p.has(2)) {
                state.winExt = QPointF(nonZero(p.s16(1)), nonZero(p.s16(0)));
                state.winExtSet = true;
            }
            break;
        case SetViewportOrg:
            setPoint(state.vpOrg, p);
            break;
        case SetViewportExt:
            if (p.has(2)) {
                state.vpExt = QPointF(nonZero(p.s16(1)), nonZero(p.s16(0)));
                state.vpExtSet = true;
            }
            break;
        case OffsetWindowOrg:
            if (p.has(2))
                state.winOrg += QPointF(p.s16(1), p.s16(0));
            break;
        case OffsetViewportOrg:
            if (p.has(2))
                state.vpOrg += QPointF(p.s16(1), p.s16(0));
            break;
        case ScaleWindowExt:
        case ScaleViewportExt:
            // The words are y denominator, y numerator, x denominator, x numerator: an x extent of
            // 100 with numerator 1 and denominator 2 becomes 50. A zero denominator drops the
            // whole record.
            if (p.has(4) && p.s16(0) != 0 && p.s16(2) != 0) {
                QPointF &ext = function == ScaleWindowExt ? state.winExt : state.vpExt;
                ext = QPointF(nonZero(ext.x() * p.s16(3) / p.s16(2)), nonZero(ext.y() * p.s16(1) / p.s16(0)));
                // Repeated scaling stays within what a 16-bit extent can say.
                ext = QPointF(std::clamp(ext.x(), -65536.0, 65536.0), std::clamp(ext.y(), -65536.0, 65536.0));
                // Repeated shrinking stops at a thousandth and keeps its sign, so the divisor in
                // factor() neither reaches zero nor turns the axis round.
                if (std::abs(ext.x()) < 1e-3)
                    ext.setX(ext.x() < 0 ? -1e-3 : 1e-3);
                if (std::abs(ext.y()) < 1e-3)
                    ext.setY(ext.y() < 0 ? -1e-3 : 1e-3);
            }
            break;
        case MoveTo:
            setPoint(state.position, p);
            break;
        case LineTo: {
            if (!p.has(2))
                break;
            const QPointF to(p.s16(1), p.s16(0));
            const QPointF from = state.position;
            // Moved before the early exits, so the next line starts at the right place even when
            // this one is only measured or cannot be paid for.
            state.position = to;
            if (measuring) {
                touch({from, to});
                break;
            }
            const QLineF line(map(from), map(to));
            if (spend(2, QRectF(line.p1(), line.p2())) && prepare(true, false))
                painter->drawLine(line);
            break;
        }
        case Rectangle: {
            QRectF r;
            if (box(p, 0, &r) && prepare(true, true))
                painter->drawRect(r);
            break;
        }
        case Ellipse: {
            QRectF r;
            if (box(p, 0, &r) && prepare(true, true))
                painter->drawEllipse(r);
            break;
        }
        case RoundRect: {
            QRectF r;
            if (!p.has(6) || !box(p, 2, &r))
                break;
            const QPointF f = factor();
            // The record gives the full width and height of the corner ellipse, y first, hence the
            // halves. They are limited to half the box, where the corners meet.
            const double rx = std::min(std::abs(p.s16(1) * f.x()) / 2, r.width() / 2);
            const double ry = std::min(std::abs(p.s16(0) * f.y()) / 2, r.height() / 2);
            if (prepare(true, true))
                painter->drawRoundedRect(r, rx, ry, Qt::AbsoluteSize);
            break;
        }
        case Arc:
        case Pie:
        case Chord:
            arcLike(Function(function), p);
            break;
        case Polygon:
        case Polyline: {
            if (!p.has(1))
                break;
            // Read as signed, so a count above 32767 turns negative and is refused. Three points
            // need 1 + 2 * 3 = 7 words.
            const qint64 n = p.s16(0);
            if (n < 1 || !p.has(1 + 2 * n))
                break;
            const QPolygonF logical = points(p, 1, n);
            if (measuring) {
                touch(logical.begin(), logical.end());
                break;
            }
            const QPolygonF poly = mapped(logical);
            if (!spend(n, poly.boundingRect()))
                break;
            // A polygon is closed and filled; a polyline stays open and takes the pen alone.
            if (function == Polygon) {
                if (prepare(true, true))
                    painter->drawPolygon(poly, fillRule());
            } else if (prepare(true, false)) {
                painter->drawPolyline(poly);
            }
            break;
        }
        case PolyPolygon: {
            if (!p.has(1))
                break;
            const qint64 polygons = p.u16(0);
            if (!p.has(1 + polygons))
                break;
            // The counts of all polygons come first and their points after them. Counts of 3 and 4
            // need 1 + 2 + 14 = 17 words, with the points from words 3 and 9 on. The sum is 64
            // bits wide, as 65535 counts of 65535 exceed 32 bits.
            qint64 total = 0;
            for (qint64 i = 0; i < polygons; ++i)
                total += p.u16(1 + i);
            if (!p.has(1 + polygons + 2 * total))
                break;
            QPainterPath path;
            path.setFillRule(fillRule());
            QPolygonF all;
            qint64 at = 1 + polygons;
            for (qint64 i = 0; i < polygons; ++i) {
                const qint64 n = p.u16(1 + i);
                const QPolygonF logical = points(p, at, n);
                at += 2 * n;
                if (measuring) {
                    touch(logical.begin(), logical.end());
                    continue;
                }
                QPolygonF poly = mapped(logical);
                // A path takes the polygon as an open line; without the first point repeated, the
                // outline would lack its last edge.
                if (!poly.isEmpty() && poly.first() != poly.last())
                    poly.append(poly.first());
                path.addPolygon(poly);
                all += poly;
            }
            // All polygons are painted as one path, so that the fill rule works across them and an
            // inner one can cut a hole. The budget is asked once, with the bounds of them all.
            if (!measuring && spend(total, all.boundingRect()) && prepare(true, true))
                painter->drawPath(path);
            break;
        }
        case SetPixel: {
            if (!p.has(4))
                break;
            const QPointF at(p.s16(3), p.s16(2));
            if (measuring) {
                touch({at});
                break;
            }
            const QPointF d = map(at);
            if (spend(1, QRectF(d, QSizeF(1, 1)))) {
                painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
                applyClip();
                // Rounded down to a whole pixel, so that the point fills one pixel at any scale.
                // The binary raster operation is not applied here.
                painter->fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), p.color(0));
            }
            break;
        }
        case PatBlt:
            if (p.has(6))
                patternFill(p.u32(0), p.s16(5), p.s16(4), p.s16(3), p.s16(2));
            break;
        case StretchDib:
            // Eleven words of parameters, 22 bytes, come before the bitmap. The smaller offsets of
            // the records below follow the same rule, ten words giving 20 bytes and so on.
            if (p.has(11))
                blit(p.p + 22, p.bytes - 22, p.u32(0), QRect(p.s16(6), p.s16(5), p.s16(4), p.s16(3)), true,
                     p.s16(10), p.s16(9), p.s16(8), p.s16(7));
            break;
        case DibStretchBlt:
            // A record of exactly 11 words cannot hold a bitmap: after its ten words of parameters
            // one word is left, and the shortest bitmap header takes six.
            if (p.words() == 11) // no bitmap: a reserved word, then the destination
                patternFill(p.u32(0), p.s16(10), p.s16(9), p.s16(8), p.s16(7));
            else if (p.has(10))
                blit(p.p + 20, p.bytes - 20, p.u32(0), QRect(p.s16(5), p.s16(4), p.s16(3), p.s16(2)), false,
                     p.s16(9), p.s16(8), p.s16(7), p.s16(6));
            break;
        case DibBitBlt:
            // The same distinction with eight words of parameters. The record has one size for
            // source and target, so words 5 and 4 appear in both rectangles and nothing is
            // stretched in logical units.
            if (p.words() == 9)
                patternFill(p.u32(0), p.s16(8), p.s16(7), p.s16(6), p.s16(5));
            else if (p.has(8))
                blit(p.p + 16, p.bytes - 16, p.u32(0), QRect(p.s16(3), p.s16(2), p.s16(5), p.s16(4)), false,
                     p.s16(7), p.s16(6), p.s16(5), p.s16(4));
            break;
        case SetDiBitsToDevice:
            // This record carries no raster operation, so a plain copy is passed.
            if (p.has(9))
                blit(p.p + 18, p.bytes - 18, SrcCopy, QRect(p.s16(4), p.s16(3), p.s16(6), p.s16(5)), true,
                     p.s16(8), p.s16(7), p.s16(6), p.s16(5));
            break;
        case SaveDc:
            if (int(saved.size()) < MaxSavedStates)
                saved.push_back(state);
            else
                ++savedOverflow;
            break;
        case RestoreDc: {
            if (!p.has(1))
                break;
            const int n = p.s16(0);
            const int depth = int(saved.size()) + savedOverflow;
            // A negative number counts back from the latest save, a positive one names a save from
            // 1 on: at depth 3, -1 gives target 2, the latest, and 1 gives target 0, the oldest.
            // Anything else is ignored.
            const int target = n < 0 ? depth + n : n - 1;
            if (n == 0 || target < 0 || target >= depth)
                break;
            if (target < int(saved.size())) {
                state = saved[size_t(target)];
                // The restored save is used up together with the later ones.
                saved.resize(size_t(target));
                savedOverflow = 0;
            } else {
                // The target was only counted, so the current state stays and just the depth goes
                // down: with 256 stored and 2 counted, -1 gives target 257 and leaves 1 counted.
                savedOverflow = target - int(saved.size());
            }
            break;
        }
        case IntersectClipRect:
        case ExcludeClipRect: {
            if (!p.has(4))
                break;
            const double bottom = p.s16(0), right = p.s16(1), top = p.s16(2), left = p.s16(3);
            // The picture size is not known in the measuring pass, so a clip could not be put into
            // pixels there; it has no part in the frame either.
            if (measuring)
                break;
            const QRect r = QRectF(map(left, top), map(right, bottom)).normalized().toAlignedRect();
            // Without a clip so far the whole picture is the start, so that excluding a box leaves
            // the rest.
            QRegion clip = state.clip.value_or(QRegion(QRect(QPoint(0, 0), imageSize)));
            clip = function == IntersectClipRect ? clip.intersected(r) : clip.subtracted(r);
            // Repeated exclusion can split the region into many rectangles, so each one is
            // charged. When the budget is spent the old clip stays.
            if (spend(clip.rectCount(), QRectF()))
                state.clip = clip;
            break;
        }
        case SelectObject:
            if (p.has(1))
                select(p.u16(0));
            break;
        case DeleteObject:
            if (p.has(1))
                remove(p.u16(0));
            break;
        case CreatePenIndirect: {
            GdiObject o;
            // A record that is too short still creates an object, so that later objects get the
            // slot numbers the file expects. The short brush record below is treated alike.
            if (p.has(5)) {
                o.kind = GdiObject::Pen;
                // Words 0 and 1 are style and width and words 3 and 4 the colour; word 2, the
                // second half of the width point, is not used.
                o.pen = PenSpec{p.u16(0), p.s16(1), p.color(3)};
            } else {
                o.kind = GdiObject::Other;
            }
            create(o);
            break;
        }
        case CreateBrushIndirect: {
            GdiObject o;
            if (p.has(3)) {
                o.kind = GdiObject::Brush;
                o.brush = brushFromLog(p);
            } else {
                o.kind = GdiObject::Other;
            }
            create(o);
            break;
        }
        case DibCreatePatternBrush: {
            GdiObject o;
            o.kind = GdiObject::Brush;
            // The grey stands in whenever no pattern can be decoded, and also in the measuring
            // pass, where the bitmap is not needed but the slot is.
            o.brush = QBrush(QColor(128, 128, 128));
            if (!measuring && p.has(2) && p.u16(0) != 3) { // BS_PATTERN holds an old bitmap, not a DIB
                bool bottomUp = false;
                const QImage pattern = decodeDib(p.p + 4, p.bytes - 4, &bottomUp);
                if (!pattern.isNull())
                    o.brush = QBrush(pattern);
            }
            create(o);
            break;
        }
        case CreatePatternBrush:
            // The bitmap of this older record is not read; its areas are filled with plain grey.
            create(GdiObject{GdiObject::Brush, PenSpec(), QBrush(QColor(128, 128, 128))});
            break;
        case CreateFontIndirect:
            create(GdiObject{GdiObject::Font, PenSpec(), QBrush()});
            break;
        case CreatePalette:
        case CreateRegion:
            create(GdiObject{GdiObject::Other, PenSpec(), QBrush()});
            break;
        default:
            break; // text, palettes, regions and the rest: skipped by their size
        }
    }
};

} // namespace

// Gives the finished picture, or a null image with the reason in *error (which may be null). A
// file too costly to draw is no failure: it gives the part drawn within the work budget.
QImage RenderWmf(const QByteArray &bytes, QString *error)
{
    Player player(bytes);
    return player.render(error);
}
