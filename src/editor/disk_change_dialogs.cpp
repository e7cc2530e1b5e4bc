// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/disk_change_dialogs.h"

#include "messages/message_pool.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

DiskAnswer AskAboutChangedFiles(QWidget *window, const StartupValues &values)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("PALIX"),
                    GetMessageText(values, QStringLiteral("TBMM00906"),
                                   QStringLiteral("This toolbar was changed on disk by another program since it "
                                                  "was loaded.")),
                    QMessageBox::NoButton, window);
    box.setObjectName(QStringLiteral("DiskChangedBox"));
    QPushButton *overwrite = box.addButton(GetMessageText(values, QStringLiteral("TBMM00908"),
                                                          QStringLiteral("Overwrite")),
                                           QMessageBox::AcceptRole);
    QPushButton *reload = box.addButton(GetMessageText(values, QStringLiteral("TBMM00909"), QStringLiteral("Reload")),
                                        QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return DiskAnswer::Overwrite;
    if (box.clickedButton() == reload)
        return DiskAnswer::Reload;
    return DiskAnswer::Cancel;
}

bool ConfirmWritingRemovedFiles(QWidget *window, const StartupValues &values)
{
    return QMessageBox::question(window, QStringLiteral("PALIX"),
                                 GetMessageText(values, QStringLiteral("TBMM00907"),
                                                QStringLiteral("The toolbar's files were removed by another "
                                                               "program. Saving writes them again.")),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
           == QMessageBox::Ok;
}

DiskNote::DiskNote(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("DiskNote"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 225));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    hide();
}

void DiskNote::showReadAgain(const StartupValues &values)
{
    setText(GetMessageText(values, QStringLiteral("TBMM00905"),
                           QStringLiteral("The toolbar was changed on disk by another program and was read again.")));
    adjustSize();
    move(12, 236 - height());
    show();
    raise();
    QTimer::singleShot(8000, this, &QLabel::hide);
}

void DiskNote::showStaying(const QString &text)
{
    setText(text);
    setWordWrap(true);
    // As wide as the panel, as high as the text then needs.
    const int width = 560;
    resize(width, heightForWidth(width));
    move(12, 236 - height());
    show();
    raise();
}
