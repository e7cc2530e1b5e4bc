// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Looks up the default application for a content type in a process of its
// own, so that the folders the environment names are the ones GIO reads
// (GIO takes them once per process). Prints "<desktop id>\t<name>", or
// nothing when no application is registered.
//
//   default_application_probe TYPE

#include "platform/default_application.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto launch = DefaultApplicationFor(app.arguments().value(1), QStringLiteral("/tmp/picture.bmp"));
    if (launch)
        QTextStream(stdout) << launch->desktopId << '\t' << launch->name << '\n';
    return 0;
}
