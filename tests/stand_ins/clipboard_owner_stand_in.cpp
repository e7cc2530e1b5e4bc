// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A program that holds the X clipboard, for the tests of pasting from other
// programs. It takes the clipboard and prints "ready" once it owns it, then
// either answers as any program does (--offer TYPE FILE: the file's bytes
// as that MIME type, "text/plain" as text) or never answers at all
// (--stall: its event loop stops, as a hung program's does), until it is
// killed.

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool stall = args.contains(QStringLiteral("--stall"));
    const qsizetype offer = args.indexOf(QStringLiteral("--offer"));
    auto *data = new QMimeData;
    if (offer > 0 && offer + 2 < args.size()) {
        QFile file(args[offer + 2]);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray bytes = file.readAll();
        if (args[offer + 1] == QLatin1String("text/plain"))
            data->setText(QString::fromUtf8(bytes));
        else
            data->setData(args[offer + 1], bytes);
    } else if (stall) {
        data->setText(QStringLiteral("never handed out"));
    } else {
        return 2;
    }
    QGuiApplication::clipboard()->setMimeData(data);
    QElapsedTimer clock;
    clock.start();
    while (!QGuiApplication::clipboard()->ownsClipboard() && clock.elapsed() < 5000)
        app.processEvents(QEventLoop::AllEvents, 50);
    if (!QGuiApplication::clipboard()->ownsClipboard())
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    if (stall) {
        // The clipboard stays ours, and no request is ever answered.
        for (;;)
            QThread::sleep(60);
    }
    return app.exec();
}
