// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QCheckBox;
class QToolButton;
class ToolbarDocument;

// The toolbar's two options, VISIBLE ("Show") and HELP ("Help"), each a box
// with a picture beside it that toggles it. The boxes show the model's
// header; a change of a box, however it was made, or a click on its picture
// is an undoable edit of it.
class ToolbarOptions : public QWidget
{
    Q_OBJECT
public:
    explicit ToolbarOptions(ToolbarDocument *document, QWidget *parent = nullptr);

private:
    void showHeader();
    void edit(bool visible, bool checked);

    ToolbarDocument *m_document;
    QCheckBox *m_ShowOption = nullptr;
    QToolButton *m_Picture1 = nullptr;
    QCheckBox *m_HelpOption = nullptr;
    QToolButton *m_HelpPicture = nullptr;
};
