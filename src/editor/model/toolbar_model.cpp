// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/model/toolbar_model.h"

#include "toolbars/button_definition.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

QList<ToolbarButton> ButtonsOfToolbar(const ToolbarArrays &arrays, const QString &stripPath)
{
    // Never more buttons than definitions: a NUM above them gives no phantom
    // buttons that a save would then write.
    const int n = std::min<int>(ButtonCount(arrays.EditHeader.NUM), int(arrays.EditButtons.size()));
    QList<ToolbarButton> buttons;
    if (n < 1)
        return buttons;
    // Read once for all buttons, and not at all for an empty toolbar. If it can't be read, each
    // button gets the default picture.
    const QImage strip = ReadStrip(stripPath);
    buttons.reserve(n);
    for (int i = 0; i < n; ++i)
        buttons.append({arrays.EditButtons[i], strip.isNull() ? DefaultButtonImage() : ButtonImageOfStrip(strip, i)});
    return buttons;
}

void ToolbarModel::reset(const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons)
{
    m_header = header;
    m_buttons = buttons;
    // A loaded toolbar's buttons are new ones, even where they equal those
    // of the toolbar before.
    for (ToolbarButton &b : m_buttons)
        b.id = ++m_lastId;
    // Set directly, not through setShown(), which would stay silent if nothing was shown before;
    // listeners hear of the reset either way.
    m_shown = -1;
    emit shownChanged(-1);
    emit headerChanged();
    // A last index of -1 goes with changes that can alter the number of buttons; moves and edits
    // in place give the real range.
    emit buttonsChanged(0, -1);
}

void ToolbarModel::setHeader(const ToolbarHeaderTexts &header)
{
    if (header == m_header)
        return;
    m_header = header;
    emit headerChanged();
}

bool ToolbarModel::canAdd() const
{
    return count() < MaxToolbarButtons;
}

int ToolbarModel::indexOfId(quint64 id) const
{
    // 0 marks a button without an id yet, so it must never match one.
    if (id == 0)
        return -1;
    for (int i = 0; i < count(); ++i)
        if (m_buttons[i].id == id)
            return i;
    return -1;
}

void ToolbarModel::setShown(int index)
{
    // An index outside the toolbar means none: 7 with three buttons becomes -1.
    if (index < -1 || index >= count())
        index = -1;
    if (index == m_shown)
        return;
    m_shown = index;
    emit shownChanged(index);
}

int ToolbarModel::AppendButton(const ToolbarButton &button)
{
    InsertButton(count(), button);
    return count() - 1;
}

void ToolbarModel::InsertButton(int index, const ToolbarButton &button)
{
    index = std::clamp(index, 0, count());
    // A copy of a button on the toolbar is a button of its own.
    const bool keepsId = button.id != 0 && indexOfId(button.id) < 0;
    m_buttons.insert(index, button);
    if (!keepsId)
        m_buttons[index].id = ++m_lastId;
    emit buttonsChanged(index, -1);
}

void ToolbarModel::MoveButton(int target, int source)
{
    if (source < 0 || source >= count() || target < 0 || target >= count() || target == source)
        return;
    // The target is the index after the move: A B C D with source 0 and target 2 becomes B C A D,
    // and 0 to 2 is reported as changed.
    m_buttons.move(source, target);
    emit buttonsChanged(std::min(source, target), std::max(source, target));
}

ToolbarButton ToolbarModel::DeleteButton(int index)
{
    if (index < 0 || index >= count())
        return {};
    // The shown index is left alone here, as it is on insertion and moving; the commands set it
    // themselves afterwards.
    const ToolbarButton removed = m_buttons.takeAt(index);
    emit buttonsChanged(index, -1);
    return removed;
}

void ToolbarModel::replace(const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons)
{
    m_buttons = buttons;
    // Unlike in reset(), buttons that have an id keep it, so an undo brings back the same buttons
    // and only newly read ones are numbered.
    for (ToolbarButton &b : m_buttons)
        if (b.id == 0)
            b.id = ++m_lastId;
    setHeader(header);
    emit buttonsChanged(0, -1);
    // With index 4 shown and three buttons left, index 2 is shown; with none left, -1.
    if (m_shown >= count())
        setShown(count() - 1);
}

void ToolbarModel::setDefinition(int index, const QString &definition)
{
    // An equal definition raises no signal; setImage() makes no such comparison and reports each
    // valid call.
    if (index < 0 || index >= count() || m_buttons[index].definition == definition)
        return;
    m_buttons[index].definition = definition;
    emit buttonsChanged(index, index);
}

void ToolbarModel::setImage(int index, const QImage &image)
{
    if (index < 0 || index >= count())
        return;
    m_buttons[index].image = image;
    emit buttonsChanged(index, index);
}

QStringList ToolbarModel::panelTags() const
{
    // An empty toolbar gives one empty tag, matching the single white picture of stripImages(), so
    // both lists have the same length.
    if (m_buttons.isEmpty())
        return {QString()};
    QStringList tags;
    tags.reserve(count());
    for (int i = 0; i < count(); ++i)
        tags.append(m_buttons[i].definition + PositionSuffix(i));
    return tags;
}

QList<QImage> ToolbarModel::stripImages() const
{
    QList<QImage> images;
    if (m_buttons.isEmpty()) {
        QImage white(ButtonImageWidth, ButtonImageHeight, QImage::Format_RGB32);
        white.fill(Qt::white);
        images.append(white);
        return images;
    }
    for (const ToolbarButton &b : m_buttons)
        images.append(b.image);
    return images;
}
