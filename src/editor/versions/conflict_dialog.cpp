// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The conflict dialog: one box per conflict, mine beside theirs, and the
// buttons that choose for all.

#include "editor/versions/conflict_dialog.h"

#include "messages/message_pool.h"
#include "toolbars/button_definition.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A whole factor lets each source pixel become a block of 4 x 4, so an 18 x 17 picture is shown at
// 72 x 68.
constexpr int kPictureScale = 4;

// Markers such as %1 are still in the returned text; the callers fill them with arg().
QString text(const StartupValues &values, const char *id, const char *english)
{
    return GetMessageText(values, QString::fromLatin1(id), QString::fromUtf8(english));
}

// A button's definition as the attribute fields name its parts.
QString definitionText(const StartupValues &values, const ToolbarButton &button)
{
    const ButtonAttributes a = ParseButtonDefinition(button.definition);
    // The call of arg() with several texts fills all markers in one pass, so a "%1" typed into a
    // button's help text is shown as it stands and is not filled by a later value.
    return text(values, "TBMM00957", "Group: %1\nType and value: %2=%3\nBubble help: %4\nFull help: %5")
        .arg(a.group, a.actionCode, a.returnValue, a.bubbleHelp, a.fullHelp);
}

// Only for conflicts without a button position. The default branch takes each kind not named above
// it, so a button conflict must carry a position of 0 or more or it would be titled as the full
// help.
QString headerName(const StartupValues &values, MergeConflict::Kind kind)
{
    switch (kind) {
    case MergeConflict::Kind::Description:
        return text(values, "TBMM00958", "The description");
    case MergeConflict::Kind::Visible:
        return text(values, "TBMM00959", "Show the toolbar (VISIBLE)");
    default:
        return text(values, "TBMM00960", "Show the full help (HELP)");
    }
}

// One side of a conflict: its choice, and what choosing it keeps.
QWidget *sideOf(const StartupValues &values, const MergeConflict &c, MergeSide side, const QString &what,
                QRadioButton *choice)
{
    // Built without a parent; the grid of the conflict's group box takes it over when the caller
    // adds it.
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(choice);
    // A deletion is a button conflict too: one side still has the button and the other has none.
    // Which side says "(deleted)" follows from the empty optional below, not from the kind.
    const bool isButton = c.kind == MergeConflict::Kind::Button || c.kind == MergeConflict::Kind::DeletedByMine
                          || c.kind == MergeConflict::Kind::DeletedByTheirs;
    QString shown;
    auto *picture = new QLabel;
    if (isButton) {
        const std::optional<ToolbarButton> &b = side == MergeSide::Mine ? c.mine : c.theirs;
        if (b) {
            // Enlarged pixel for pixel: a picture of 18 x 17 stays crisp.
            picture->setPixmap(QPixmap::fromImage(b->image.scaled(b->image.width() * kPictureScale,
                                                                  b->image.height() * kPictureScale,
                                                                  Qt::IgnoreAspectRatio, Qt::FastTransformation)));
            shown = definitionText(values, *b);
        } else {
            shown = text(values, "TBMM00961", "(deleted)");
        }
    } else {
        // The header kinds have texts and no picture. The quotes keep an empty text visible, as
        // "".
        shown = side == MergeSide::Mine ? c.mineText : c.theirsText;
        shown = u'"' + shown + u'"';
    }
    // These names recur in every conflict's box, so a lookup by name has to start at the box of
    // the wanted conflict.
    picture->setObjectName(side == MergeSide::Mine ? QStringLiteral("MinePicture") : QStringLiteral("TheirsPicture"));
    picture->setAccessibleName(side == MergeSide::Mine
                                   ? text(values, "TBMD00700", "My picture of %1").arg(what)
                                   : text(values, "TBMD00701", "Their picture of %1").arg(what));
    picture->setVisible(!picture->pixmap().isNull());
    layout->addWidget(picture);
    auto *definition = new QLabel(shown);
    definition->setObjectName(side == MergeSide::Mine ? QStringLiteral("MineText") : QStringLiteral("TheirsText"));
    // With the label's automatic format a definition that contains something like "<b>" could be
    // taken for rich text, and the tag would vanish from the comparison.
    definition->setTextFormat(Qt::PlainText);
    definition->setWordWrap(true);
    definition->setTextInteractionFlags(Qt::TextSelectableByMouse);
    definition->setAccessibleName(side == MergeSide::Mine ? text(values, "TBMD00702", "My version of %1").arg(what)
                                                          : text(values, "TBMD00703", "Their version of %1").arg(what));
    layout->addWidget(definition);
    layout->addStretch();
    // The radio button itself says only "Keep mine" or "Take theirs"; the description lets a
    // screen reader also say what that choice keeps.
    choice->setAccessibleDescription(shown);
    return box;
}

} // namespace

// The merge is read only while the dialog is built and no reference to it is kept. Box, button
// group and conflict share one index, which is what lets choices() answer in the merge's order.
ConflictDialog::ConflictDialog(const StartupValues &values, const ToolbarMerge &merge, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ConflictDialog"));
    setWindowTitle(QStringLiteral("PALIX"));
    setAccessibleName(text(values, "TBMD00704", "Conflicts of the merge"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(text(values, "TBMM00952",
                                  "You and another program both changed these parts of the toolbar. Choose for "
                                  "each the version to keep; the other changes are merged."));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    for (int i = 0; i < merge.conflicts.size(); ++i) {
        const MergeConflict &c = merge.conflicts[i];
        // Positions count from 0 and titles from 1, so position 2 is titled "Button 3". A negative
        // position marks a conflict in the header, which is named by its kind.
        const QString what = c.position >= 0 ? text(values, "TBMM00962", "Button %1").arg(c.position + 1)
                                             : headerName(values, c.kind);
        auto *box = new QGroupBox(what);
        // The number is the index in the list of conflicts, not the button's: the first box is
        // "Conflict0" even when it is about button 3.
        box->setObjectName(QStringLiteral("Conflict%1").arg(i));
        box->setAccessibleName(what);
        auto *sides = new QGridLayout(box);
        auto *mine = new QRadioButton(text(values, "TBMM00953", "Keep mine"));
        mine->setObjectName(QStringLiteral("MineChoice%1").arg(i));
        mine->setAccessibleName(text(values, "TBMD00705", "Keep my version of %1").arg(what));
        auto *theirs = new QRadioButton(text(values, "TBMM00954", "Take theirs"));
        theirs->setObjectName(QStringLiteral("TheirsChoice%1").arg(i));
        theirs->setAccessibleName(text(values, "TBMD00706", "Take their version of %1").arg(what));
        // Radio buttons exclude each other by themselves only under the same parent, and sideOf()
        // puts these two into separate widgets. The group makes them a pair across both; the box
        // owns it.
        auto *group = new QButtonGroup(box);
        // The ids are the values of MergeSide; choices() and chooseAll() find the buttons by them,
        // so both must be given here.
        group->addButton(mine, int(MergeSide::Mine));
        group->addButton(theirs, int(MergeSide::Theirs));
        // An exclusive group cannot be emptied by a click, so from here on one of the two sides is
        // checked.
        mine->setChecked(true);
        // Appended once for each conflict, without skipping any; a skipped one would shift all
        // later choices to the wrong conflict.
        m_groups.append(group);
        sides->addWidget(sideOf(values, c, MergeSide::Mine, what, mine), 0, 0);
        sides->addWidget(sideOf(values, c, MergeSide::Theirs, what, theirs), 0, 1);
        sides->setColumnStretch(0, 1);
        sides->setColumnStretch(1, 1);
        rows->addWidget(box);
    }
    // Takes up the spare height, so that a few boxes stay at the top instead of being stretched
    // over the list.
    rows->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ConflictList"));
    scroll->setAccessibleName(text(values, "TBMD00704", "Conflicts of the merge"));
    // Lets the list follow the width of the scroll area, so that the wrapped definition texts use
    // the room there is.
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // A button with the action role neither accepts nor rejects the dialog: after "All mine" the
    // dialog stays open and single conflicts can still be changed before OK.
    QPushButton *allMine = buttons->addButton(text(values, "TBMM00955", "All mine"), QDialogButtonBox::ActionRole);
    allMine->setObjectName(QStringLiteral("AllMineButton"));
    allMine->setAccessibleName(text(values, "TBMD00707", "Keep my version of every conflict"));
    QPushButton *allTheirs =
        buttons->addButton(text(values, "TBMM00956", "All theirs"), QDialogButtonBox::ActionRole);
    allTheirs->setObjectName(QStringLiteral("AllTheirsButton"));
    allTheirs->setAccessibleName(text(values, "TBMD00708", "Take their version of every conflict"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(text(values, "TBMD00709", "Merge with these choices"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(text(values, "TBMD00710", "Do not merge"));
    connect(allMine, &QPushButton::clicked, this, [this] { chooseAll(MergeSide::Mine); });
    connect(allTheirs, &QPushButton::clicked, this, [this] { chooseAll(MergeSide::Theirs); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 480);
}

QList<MergeSide> ConflictDialog::choices() const
{
    QList<MergeSide> result;
    // Any checked id but that of theirs counts as mine, so the result has one entry for each group
    // in every case.
    for (const QButtonGroup *group : m_groups)
        result.append(group->checkedId() == int(MergeSide::Theirs) ? MergeSide::Theirs : MergeSide::Mine);
    return result;
}

// Overrides the choices made one by one before. Checking one button of a group unchecks the other,
// so no second call is needed.
void ConflictDialog::chooseAll(MergeSide side)
{
    for (QButtonGroup *group : std::as_const(m_groups))
        group->button(int(side))->setChecked(true);
}

bool SettleMergeConflicts(QWidget *window, const StartupValues &values, const ToolbarMerge &merge,
                          QList<MergeSide> *choices)
{
    ConflictDialog dialog(values, merge, window);
    // Cancel, Escape and closing the window all end here, with *choices left as the caller passed
    // it. It is written only after OK and must not be null then.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *choices = dialog.choices();
    return true;
}
