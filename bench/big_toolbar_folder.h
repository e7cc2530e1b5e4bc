// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A large toolbar folder for timing the folder check: `toolbars` toolbars
// of `buttons` buttons each, with their strips. Most buttons send host keys;
// some start programs and play sounds from a small set of names (a few of
// them found on any Linux machine, the rest nowhere), as a real folder
// names the same programs on many toolbars. One toolbar in fifty has a
// problem the check reports (a key missing, a strip too narrow).

#include "toolbars/bmp_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

inline bool MakeBigToolbarFolder(const QString &folder, int toolbars = 1000, int buttons = 40)
{
    if (!QDir().mkpath(folder))
        return false;
    static const char *const programs[] = {"sh", "ls", "cat", "excel", "notepad.exe", "winword", "calc.exe", "mspaint"};
    static const char *const sounds[] = {"zulintro.wav", "ding.wav", "chimes.wav", "tada.wav", "notify.wav"};
    const auto stripOf = [](int cells) {
        QImage strip(18 * cells + 1, 23, QImage::Format_RGB32);
        strip.fill(Qt::white);
        for (int x = 0; x < 18 * cells; ++x)
            for (int y = 0; y < 17; ++y)
                strip.setPixel(x, y, qRgb((x / 18 * 37) % 256, (x % 18) * 14, y * 15));
        return EncodeBmp24(strip);
    };
    const QByteArray fullStrip = stripOf(buttons);
    const QByteArray shortStrip = stripOf(buttons - 3);
    for (int t = 0; t < toolbars; ++t) {
        QByteArray def = "[TOOLBAR]\r\nNUM=" + QByteArray::number(buttons) + "\r\nDESC=Toolbar " + QByteArray::number(t)
                         + "\r\nVISIBLE=-1\r\nHELP=-1\r\n";
        for (int i = 0; i < buttons; ++i) {
            if (t % 50 == 7 && i == 5)
                continue; // a key missing
            const QByteArray n = QByteArray::number(i);
            QByteArray action;
            if (i % 10 == 3)
                action = QByteArray("W=") + programs[(t + i) % 8];
            else if (i % 10 == 6)
                action = QByteArray("S=") + sounds[(t + i) % 5];
            else
                action = "H=/PGM" + n;
            def += n + "=" + QByteArray::number(i / 8 + 1) + "," + action + ",Button " + n
                   + ",Full help text that says what button " + n + " does\r\n";
        }
        const QString base = folder + QStringLiteral("/toolbar%1").arg(t, 4, 10, QLatin1Char('0'));
        QFile d(base + QStringLiteral(".def"));
        QFile s(base + QStringLiteral(".bmp"));
        if (!d.open(QIODevice::WriteOnly) || d.write(def) != def.size() || !s.open(QIODevice::WriteOnly))
            return false;
        const QByteArray &strip = t % 50 == 11 ? shortStrip : fullStrip;
        if (s.write(strip) != strip.size())
            return false;
    }
    return true;
}
