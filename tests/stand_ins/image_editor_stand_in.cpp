// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Stands in for the desktop's image editor in tests: started on a picture
// file, it records its arguments and then, by its mode,
//   edit       paints the top row's first three pixels red, saves, exits;
//   unchanged  exits at once without touching the file;
//   handoff    exits at once, like an editor that hands the file to a copy
//              already running; that copy (a detached process) paints and
//              saves the file after --delay milliseconds.
//   slow-edit  stays open for --delay milliseconds (the user at work), then
//              paints, saves and exits;
//   slow-quit  stays open for --delay milliseconds, then exits without
//              touching the file.
//
//   image_editor_stand_in --log FILE --mode MODE [--delay MS] PICTURE

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QThread>

namespace {

bool paint(const QString &path)
{
    QImage image(path);
    if (image.isNull())
        return false;
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < 3 && x < image.width(); ++x)
        image.setPixel(x, 0, qRgb(255, 0, 0));
    return image.save(path, "BMP");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString log, mode = QStringLiteral("edit");
    int delay = 0;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--log") && i + 1 < args.size())
            log = args[++i];
        else if (args[i] == QLatin1String("--mode") && i + 1 < args.size())
            mode = args[++i];
        else if (args[i] == QLatin1String("--delay") && i + 1 < args.size())
            delay = args[++i].toInt();
        else
            files.append(args[i]);
    }
    if (!log.isEmpty()) {
        QFile f(log);
        if (f.open(QIODevice::Append)) {
            f.write(mode.toUtf8() + '\n');
            for (const QString &file : files)
                f.write("arg:" + file.toUtf8() + '\n');
        }
    }
    if (files.size() != 1)
        return 2;
    if (mode == QLatin1String("edit"))
        return paint(files[0]) ? 0 : 1;
    if (mode == QLatin1String("handoff"))
        return QProcess::startDetached(app.applicationFilePath(),
                                       {QStringLiteral("--mode"), QStringLiteral("late-edit"), QStringLiteral("--delay"),
                                        QString::number(delay), files[0]})
                   ? 0
                   : 1;
    if (mode == QLatin1String("slow-quit")) {
        QThread::msleep(delay);
        return 0;
    }
    if (mode == QLatin1String("late-edit") || mode == QLatin1String("slow-edit")) {
        QThread::msleep(delay);
        return paint(files[0]) ? 0 : 1;
    }
    return 0;
}
