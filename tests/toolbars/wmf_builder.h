// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Builds Windows metafiles record by record for the tests: parameters are
// 16-bit words in the order the file stores them (the reverse of the GDI
// call's arguments).

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

#include "toolbars/bmp_file.h"

class WmfBuilder
{
public:
    enum : quint16 {
        SetWindowOrg = 0x020B,
        SetWindowExt = 0x020C,
        SetViewportOrg = 0x020D,
        SetViewportExt = 0x020E,
        SetMapMode = 0x0103,
        SelectObject = 0x012D,
        DeleteObject = 0x01F0,
        CreatePenIndirect = 0x02FA,
        CreateBrushIndirect = 0x02FC,
        CreateFontIndirect = 0x02FB,
        MoveTo = 0x0214,
        LineTo = 0x0213,
        Rectangle = 0x041B,
        Ellipse = 0x0418,
        Polygon = 0x0324,
        PolyPolygon = 0x0538,
        SaveDc = 0x001E,
        RestoreDc = 0x0127,
        StretchDib = 0x0F43,
        DibStretchBlt = 0x0B41,
        SetDiBitsToDevice = 0x0D33,
    };

    // A record with the given parameter words.
    WmfBuilder &record(quint16 function, const QList<int> &words)
    {
        QByteArray params;
        for (int w : words)
            put16(params, quint16(w));
        return raw(function, params);
    }
    // A record with raw parameter bytes (padded to whole words).
    WmfBuilder &raw(quint16 function, QByteArray params)
    {
        if (params.size() % 2)
            params.append('\0');
        put32(m_records, quint32(3 + params.size() / 2));
        put16(m_records, function);
        m_records += params;
        return *this;
    }
    // A record whose size field says sizeWords, whatever follows.
    WmfBuilder &badSize(quint16 function, quint32 sizeWords, const QByteArray &params = {})
    {
        put32(m_records, sizeWords);
        put16(m_records, function);
        m_records += params;
        return *this;
    }

    WmfBuilder &window(int x, int y, int w, int h)
    {
        record(SetWindowOrg, {y, x});
        return record(SetWindowExt, {h, w});
    }
    WmfBuilder &pen(int style, int width, QRgb color)
    {
        return record(CreatePenIndirect, {style, width, 0, int(qRed(color) | qGreen(color) << 8), qBlue(color)});
    }
    WmfBuilder &brush(QRgb color, int style = 0)
    {
        return record(CreateBrushIndirect, {style, int(qRed(color) | qGreen(color) << 8), qBlue(color), 0});
    }
    WmfBuilder &select(int index) { return record(SelectObject, {index}); }
    WmfBuilder &rectangle(int left, int top, int right, int bottom)
    {
        return record(Rectangle, {bottom, right, top, left});
    }
    WmfBuilder &line(int x1, int y1, int x2, int y2)
    {
        record(MoveTo, {y1, x1});
        return record(LineTo, {y2, x2});
    }
    // StretchDIB of a whole picture (as a 24-bit DIB) into a logical box.
    WmfBuilder &stretchDib(const QImage &picture, int x, int y, int w, int h)
    {
        QByteArray params;
        put32(params, 0x00CC0020); // SRCCOPY
        for (int v : {0, picture.height(), picture.width(), 0, 0, h, w, y, x})
            put16(params, quint16(v));
        return raw(StretchDib, params + EncodeBmp24(picture).mid(14));
    }

    // The whole file: the placeable header when a box is given, the
    // standard header, the records and the end record.
    QByteArray bytes(const QRect &box = {}, int unitsPerInch = 1440, int objects = 8) const
    {
        QByteArray out;
        if (!box.isNull()) {
            put32(out, 0x9AC6CDD7);
            put16(out, 0);
            for (int v : {box.left(), box.top(), box.left() + box.width(), box.top() + box.height()})
                put16(out, quint16(v));
            put16(out, quint16(unitsPerInch));
            put32(out, 0);
            quint16 sum = 0;
            for (int i = 0; i < 20; i += 2)
                sum ^= quint16(uchar(out[i]) | uchar(out[i + 1]) << 8);
            put16(out, sum);
        }
        const QByteArray end("\x03\x00\x00\x00\x00\x00", 6);
        put16(out, 1); // in memory
        put16(out, 9);
        put16(out, 0x0300);
        put32(out, quint32((18 + m_records.size() + end.size()) / 2));
        put16(out, quint16(objects));
        put32(out, 0);
        put16(out, 0);
        return out + m_records + end;
    }

    static void put16(QByteArray &b, quint16 v)
    {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
    }
    static void put32(QByteArray &b, quint32 v)
    {
        put16(b, quint16(v & 0xFFFF));
        put16(b, quint16(v >> 16));
    }

private:
    QByteArray m_records;
};
