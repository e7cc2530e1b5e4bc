// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointF>
#include <QStringList>

class QListWidget;
class QPushButton;
class QWidget;

// A choice that drops down in place of its button (Remove and Undo Remove):
// a list covering the button and the window below it, "<none>" first. A
// click, Enter or Return chooses; Escape or the focus leaving closes it, and
// the focus goes back to the button it covered. A double click is one
// choice: its second click, which would land on whatever the closed list
// uncovered (or on a box the choice opened), goes nowhere.
class DropDownChoice : public QObject
{
    Q_OBJECT

public:
    // The list is a child of the window, so that it can cover what lies
    // below the button.
    DropDownChoice(QPushButton *button, const char *objectName, const QString &accessibleName, QWidget *window);

    // Opens with the rows after "<none>", which is selected (or the row
    // given, when the rows are shown again): opening chooses nothing, only
    // the user's own choice does.
    void open(const QStringList &rows, int current = 0);
    void close();
    bool isOpen() const;
    int currentRow() const;
    // The text of a row as it was offered (row 0 is "<none>").
    QString rowText(int row) const;

signals:
    // Row 0 is "<none>"; the list is still open when this is sent.
    void chosen(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether an event is part of the second click of a double click whose
    // first click chose (and is then swallowed).
    bool isSecondClick(QEvent *event);

    QPushButton *m_button;
    QListWidget *m_list;
    // The press of the last click on the list, by the window system's clock.
    quint64 m_pressTime = 0;
    QPointF m_pressAt;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    // After a click chose: the second click of a double click is awaited
    // (watching the whole application, wherever it lands), then swallowed
    // up to its release.
    enum class SecondClick { None, Awaited, Swallowing };
    SecondClick m_secondClick = SecondClick::None;
};
