// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QSaveFile>

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        file.cancelWriting();
        return false;
    };
    // Unbuffered, so that the write that fails is the one that reports why;
    // through Qt's buffer a full disk shows as a short write or a failed
    // flush with no reason given ("Unknown error").
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    // A short write is not an error yet: the next one says why it stopped.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                             : QCoreApplication::translate("Reason", "The file could not be written in full.", "TBMW00328"));
        done += n;
    }
    if (!file.flush())
        return fail(file.errorString());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
