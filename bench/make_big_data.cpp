// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes a user's data for timing the editor with many toolbars: in
// ROOT/.local/share (XDG_DATA_HOME), the settings file naming the data folder
// and the active toolbar, and in the data folder's Toolbar/big folder 1,000
// toolbars of 40 buttons each with their strips, plus the active toolbar of
// 1,000 buttons, big.def.
//
//   make_big_data ROOT        then XDG_DATA_HOME=ROOT/.local/share palix ...

#include "big_toolbar_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
        return 2;
    }
    const QString home = QDir(QString::fromLocal8Bit(argv[1])).absoluteFilePath(QStringLiteral(".local/share"));
    const QString data = home + QStringLiteral("/Quenmark Software/QNS");
    const QString folder = data + QStringLiteral("/Toolbar/big");
    if (!MakeBigToolbarFolder(folder))
        return 1;
    // The active toolbar: 1,000 buttons and their strip.
    QByteArray def = "[TOOLBAR]\r\nNUM=1000\r\nDESC=Big\r\nVISIBLE=-1\r\nHELP=-1\r\n";
    for (int i = 0; i < 1000; ++i)
        def += QByteArray::number(i) + '=' + QByteArray::number(1 + i % 9) + ",H=/PGM" + QByteArray::number(i)
               + ",Button " + QByteArray::number(i) + ",Help for button " + QByteArray::number(i) + "\r\n";
    QImage strip(18 * 1000 + 1, 23, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int x = 0; x < 18 * 1000; ++x)
        for (int y = 0; y < 17; ++y)
            strip.setPixel(x, y, qRgb((x / 18 * 7) % 256, (x % 18) * 14, y * 15));
    QFile d(folder + QStringLiteral("/big.def"));
    QFile s(folder + QStringLiteral("/big.bmp"));
    const QByteArray bmp = EncodeBmp24(strip);
    if (!d.open(QIODevice::WriteOnly) || d.write(def) != def.size() || !s.open(QIODevice::WriteOnly)
        || s.write(bmp) != bmp.size())
        return 1;
    QFile settings(home + QStringLiteral("/Quenmark Software/zorel.ini"));
    const QByteArray ini = "[RIREV]\r\nToolBarName=" + d.fileName().toUtf8() + "\r\n";
    if (!settings.open(QIODevice::WriteOnly) || settings.write(ini) != ini.size())
        return 1;
    std::printf("XDG_DATA_HOME=%s\n", qPrintable(home));
    return 0;
}
