// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/options/toolbar_options.h"

#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_document.h"
#include "editor/picture_button.h"

#include <QCheckBox>
#include <QToolButton>

ToolbarOptions::ToolbarOptions(ToolbarDocument *document, QWidget *parent) : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("ToolbarOptions"));
    resize(80, 54);
    m_ShowOption = new QCheckBox(tr("Show", "TBMW00001"), this);
    m_ShowOption->setObjectName(QStringLiteral("ShowOption"));
    m_ShowOption->setGeometry(0, 2, 54, 20);
    m_ShowOption->setToolTip(QStringLiteral("Show Option"));
    m_Picture1 = PictureButton(this, "Picture1", QStringLiteral("show-option"), QString(), QSize(24, 24));
    m_Picture1->move(54, 0);
    m_Picture1->setAccessibleName(tr("Show Option", "TBMM00044"));
    // A picture beside its box leaves the keys to the box.
    m_Picture1->setFocusPolicy(Qt::NoFocus);
    m_HelpOption = new QCheckBox(tr("Help", "TBMW00002"), this);
    m_HelpOption->setObjectName(QStringLiteral("HelpOption"));
    m_HelpOption->setGeometry(0, 30, 54, 20);
    m_HelpPicture = PictureButton(this, "HelpPicture", QStringLiteral("help-option"), QString(), QSize(24, 24));
    m_HelpPicture->move(54, 28);
    m_HelpPicture->setAccessibleName(tr("Help Option", "TBMM00045"));
    m_HelpPicture->setFocusPolicy(Qt::NoFocus);

    // A box whose state differs from the header is an edit, however it was
    // changed (a click, Space, a screen reader's toggle); a box set from the
    // header agrees with it, which is no edit.
    connect(m_ShowOption, &QCheckBox::toggled, this, [this](bool checked) { edit(true, checked); });
    connect(m_HelpOption, &QCheckBox::toggled, this, [this](bool checked) { edit(false, checked); });
    connect(m_Picture1, &QToolButton::clicked, m_ShowOption, &QCheckBox::click);
    connect(m_HelpPicture, &QToolButton::clicked, m_HelpOption, &QCheckBox::click);
    connect(m_document->model(), &ToolbarModel::headerChanged, this, &ToolbarOptions::showHeader);
    showHeader();
}

void ToolbarOptions::showHeader()
{
    m_ShowOption->setChecked(m_document->model()->header().VISIBLE == u"-1");
    m_HelpOption->setChecked(m_document->model()->header().HELP == u"-1");
}

// A box set to the state its header text shows already changes nothing, so
// a file without VISIBLE (or with an unusual value) is no edit.
void ToolbarOptions::edit(bool visible, bool checked)
{
    ToolbarHeaderTexts header = m_document->model()->header();
    QString &text = visible ? header.VISIBLE : header.HELP;
    if (checked == (text == u"-1"))
        return;
    text = checked ? QStringLiteral("-1") : QStringLiteral("0");
    m_document->edit(new EditHeaderCommand(m_document->model(), header,
                                           visible ? tr("Show option", "TBMW00011") : tr("Help option", "TBMW00012")));
}
