// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTranslator>

// The program's own screen texts through Qt's translation chain. A text
// written with its message id as the disambiguation,
//
//     tr("Tool %1", "TBMW00200")
//     QCoreApplication::translate("Reason", "It is not a regular file.", "TBMW00300")
//
// is looked up in the message pool like every other message (the same
// section, the same 254-character limit); a text the pool does not hold, or
// one without a message id, is left to the next translator and in the end
// stays English. So the layers below the window, which know nothing of the
// pool, give their reasons in the user's language too.
class PoolTranslator : public QTranslator
{
    Q_OBJECT
public:
    explicit PoolTranslator(const QString &poolFile, QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n = -1) const override;
    bool isEmpty() const override;

    // True for four upper-case letters and five digits ("TBMW00200").
    static bool isMessageId(const char *text);

private:
    QString m_poolFile;
};
