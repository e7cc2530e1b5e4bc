// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/disk_change_dialogs.h"

#include "messages/message_pool.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

// Puts the disk-change questions to the user and shows passing notes in a label laid over its
// parent. The two questions are modal and hand the choice back to the caller, changing nothing
// themselves. The note's texts all go through showNote, which sizes and places the label, then
// starts the one timer that hides it. A note meant to stay takes the same path and stops that
// timer afterwards.
DiskAnswer AskAboutChangedFiles(QWidget *window, const StartupValues &values, bool mergeIsClean)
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
    QPushButton *merge = box.addButton(GetMessageText(values, QStringLiteral("TBMM00950"), QStringLiteral("Merge")),
                                       QMessageBox::ActionRole);
    merge->setObjectName(QStringLiteral("MergeButton"));
    merge->setAccessibleDescription(GetMessageText(values, QStringLiteral("TBMD00717"),
                                                   QStringLiteral("Keep both: my edits and the other program's "
                                                                  "changes, merged part by part")));
    box.addButton(QMessageBox::Cancel);
    if (mergeIsClean)
        box.setDefaultButton(merge);
    else
        box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // The added buttons are told apart by pointer, since exec's return value names only standard
    // buttons. Escape or closing the box counts as its Cancel button and falls through to the last
    // return.
    if (box.clickedButton() == merge)
        return DiskAnswer::Merge;
    if (box.clickedButton() == overwrite)
        return DiskAnswer::Overwrite;
    if (box.clickedButton() == reload)
        return DiskAnswer::Reload;
    return DiskAnswer::Cancel;
}

bool ConfirmWritingRemovedFiles(QWidget *window, const StartupValues &values)
{
    // Escape counts as Cancel, so only an explicit OK gives true.
    return QMessageBox::question(window, QStringLiteral("PALIX"),
                                 GetMessageText(values, QStringLiteral("TBMM00907"),
                                                QStringLiteral("The toolbar's files were removed by another "
                                                               "program. Saving writes them again.")),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
           == QMessageBox::Ok;
}

DiskNote::DiskNote(QWidget *parent) : QLabel(parent), m_hide(new QTimer(this))
{
    setObjectName(QStringLiteral("DiskNote"));
    // Without this a child label lets its parent's background show through, and the Window colour
    // set below would not be painted.
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setWordWrap(true);
    setMargin(2);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 225));
    // Set along with the background, so that a dark theme's light text does not land on pale
    // yellow.
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    m_hide->setSingleShot(true);
    m_hide->setInterval(8000);
    connect(m_hide, &QTimer::timeout, this, &QLabel::hide);
    // An explicit hide keeps the label from appearing together with its parent when that is first
    // shown.
    hide();
}

void DiskNote::showReadAgain(const StartupValues &values)
{
    showNote(GetMessageText(values, QStringLiteral("TBMM00905"),
                            QStringLiteral("The toolbar was changed on disk by another program and was read again.")));
}

void DiskNote::showHistoryNote(const StartupValues &values, const QString &why)
{
    showNote(GetMessageText(values, QStringLiteral("TBMM00951"),
                            QStringLiteral("The toolbar was saved, but the version it replaced could not be kept in "
                                           "the history: %1"))
                 .arg(why));
}

void DiskNote::showNote(const QString &text)
{
    setText(text);
    setAccessibleName(text);
    // One line where it fits, else wrapped within the panel's width; its
    // foot stays over the foot of the panel.
    const int widest = parentWidget() ? parentWidget()->width() - 24 : 640;
    int longest = 0;
    for (const QString &line : text.split(u'\n'))
        longest = std::max(longest, fontMetrics().horizontalAdvance(line));
    // With margin 2 and frame 1, a 300 pixel line gives 300 + 6 + 4 = 310. In a parent 400 wide
    // the cap is 376, so a 500 pixel line wraps.
    const int width = std::min(widest, longest + 2 * (margin() + frameWidth()) + 4);
    resize(width, heightForWidth(width));
    // Needs the height just set by resize: 40 high puts the top at 196, while anything over 232
    // stays at 4 and reaches below 236.
    move(12, std::max(4, 236 - height()));
    show();
    raise();
    // Starting a running timer restarts it, so an earlier note's remaining time cannot cut this
    // one short.
    m_hide->start();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void DiskNote::showStaying(const QString &text)
{
    showNote(text);
    // Must follow showNote, which starts the timer.
    m_hide->stop();
}
