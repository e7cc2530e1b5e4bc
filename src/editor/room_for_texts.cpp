// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/room_for_texts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// The width a control's caption needs, 0 for a control without one.
int textWidth(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        // A word-wrapped label breaks its lines instead; a picture has no
        // caption.
        if (label->wordWrap() || label->text().isEmpty())
            return 0;
        return label->sizeHint().width();
    }
    if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        // The text with the style's margins round it; the least width some
        // styles give every push button (Fusion: 80) is no need of the text.
        if (button->text().isEmpty())
            return 0;
        QStyleOptionButton option;
        option.initFrom(button);
        const QStyle *style = button->style();
        int width = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width()
                    + style->pixelMetric(QStyle::PM_ButtonMargin, &option, button)
                    + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        if (button->autoDefault() || button->isDefault())
            width += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, button);
        if (!button->icon().isNull())
            width += button->iconSize().width() + 4;
        return width;
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    if (const auto *frame = qobject_cast<const QGroupBox *>(w)) {
        if (frame->title().isEmpty())
            return 0;
        // The title, with the frame's indent on both sides.
        return frame->fontMetrics().horizontalAdvance(frame->title()) + 2 * 16;
    }
    return 0;
}

bool overlapVertically(const QRect &a, const QRect &b)
{
    return a.top() < b.bottom() && b.top() < a.bottom();
}

// The widths the columns need: the widest caption of each.
QHash<QString, int> columnWidths(QWidget *window)
{
    QHash<QString, int> widths;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString column = w->property("textColumn").toString();
        if (!column.isEmpty())
            widths[column] = std::max({widths.value(column), textWidth(w), w->width()});
    }
    return widths;
}

// Lays out the children of parent (and theirs) for their captions; the
// width parent needs, at least its own.
int fitChildren(QWidget *parent, const QHash<QString, int> &columns)
{
    // A widget with a layout is laid out by it: its size hint already counts
    // its texts.
    if (parent->layout())
        return parent->width();
    struct Child
    {
        QWidget *widget;
        QRect before;
        int width = 0; // after fitting
        int left = 0;
    };
    QList<Child> children;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // A control hidden for good (a value kept out of sight) takes no
        // room; a note shown now and then does, when it says so.
        if (!w || w->isWindow() || (w->isHidden() && !w->property("roomWhenHidden").toBool())
            || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        children.append({w, w->geometry()});
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Child &a, const Child &b) { return a.before.left() < b.before.left(); });
    for (Child &c : children) {
        int width = c.before.width();
        if (c.widget->findChild<QWidget *>() && !qobject_cast<QAbstractButton *>(c.widget))
            width = fitChildren(c.widget, columns);
        // A label that grows keeps a little space before what follows it
        // (the field it names).
        const int text = textWidth(c.widget);
        if (text > width)
            width = text + (qobject_cast<QLabel *>(c.widget) ? 4 : 0);
        const QString column = c.widget->property("textColumn").toString();
        if (!column.isEmpty())
            width = std::max(width, columns.value(column));
        c.width = width;
    }
    // Left to right: a control moves over by as much as the controls left of
    // it on its rows grew.
    int needed = parent->width();
    for (int i = 0; i < children.size(); ++i) {
        Child &c = children[i];
        int shift = 0;
        for (int j = 0; j < i; ++j) {
            const Child &l = children[j];
            if (l.before.right() <= c.before.left() + 1 && overlapVertically(l.before, c.before))
                shift = std::max(shift, l.left + l.width - (l.before.left() + l.before.width()));
        }
        c.left = c.before.left() + shift;
        // Each keeps the margin it had on the parent's right.
        const int margin = std::max(0, parent->width() - (c.before.left() + c.before.width()));
        needed = std::max(needed, c.left + c.width + margin);
    }
    for (const Child &c : children) {
        if (c.left == c.before.left() && c.width == c.before.width())
            continue;
        QWidget *w = c.widget;
        const bool fixed = w->minimumWidth() == w->maximumWidth();
        if (fixed)
            w->setFixedWidth(c.width);
        w->setGeometry(c.left, c.before.top(), c.width, c.before.height());
    }
    if (needed > parent->width()) {
        if (parent->minimumWidth() == parent->maximumWidth())
            parent->setFixedWidth(needed);
        else
            parent->resize(needed, parent->height());
    }
    return parent->width();
}

} // namespace

int MissingTextWidth(const QWidget *control)
{
    return std::max(0, textWidth(control) - control->width());
}

void GrowForTexts(QWidget *window)
{
    const QHash<QString, int> columns = columnWidths(window);
    const int before = window->width();
    const int width = fitChildren(window, columns);
    if (width != before && window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(width);
}
