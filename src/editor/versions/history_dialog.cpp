// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history dialog: the list of kept versions, the comparison, and the
// restore through the toolbar's undo history.

#include "editor/versions/history_dialog.h"

#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_document.h"
#include "editor/model/toolbar_merge.h"
#include "messages/message_pool.h"
#include "toolbars/toolbar_strip.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This factor and the count below give both the size of the drawn strip and the icon size of the
// list. The two must agree, or a full strip would be scaled down and lose its crisp pixels.
constexpr int kPictureScale = 2;
constexpr int kPicturesShown = 12;

QString text(const StartupValues &values, const char *id, const char *english)
{
    return GetMessageText(values, QString::fromLatin1(id), QString::fromUtf8(english));
}

// The first buttons of a version side by side, each enlarged pixel for
// pixel (so that an 18 x 17 picture stays crisp).
QPixmap stripPicture(const ToolbarVersion &version)
{
    // A version with 30 buttons shows its first 12, one with 3 shows 3, and one without buttons
    // gives 0.
    const int n = std::min<int>(kPicturesShown, int(version.buttons.size()));
    // At least one button wide, since an image of width 0 is null and cannot be painted on. A
    // version without buttons thus gets one white field.
    QImage row(std::max(n, 1) * ButtonImageWidth * kPictureScale, ButtonImageHeight * kPictureScale,
               QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the white is needed wherever a picture is
    // transparent or smaller than its field.
    row.fill(Qt::white);
    QPainter painter(&row);
    for (int i = 0; i < n; ++i) {
        // Fields have a fixed width, whatever the size of the picture: button 2 starts at 2 *
        // ButtonImageWidth * 2. A wider picture would be painted over by the next one.
        const QImage &image = version.buttons[i].image;
        painter.drawImage(i * ButtonImageWidth * kPictureScale, 0,
                          image.scaled(image.width() * kPictureScale, image.height() * kPictureScale,
                                       Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return QPixmap::fromImage(row);
}

// A kept version as a toolbar; one whose files cannot be read has none.
ToolbarVersion versionOf(const HistoryVersion &v)
{
    QByteArray definition;
    std::optional<QByteArray> strip;
    QString error;
    // The reason for a failed read is dropped here, which suits a list row. restoreChosen() reads
    // the files itself because it has to tell the user the reason.
    return ReadVersionFiles(v, &definition, &strip, &error) ? ToolbarVersionOfBytes(definition, strip)
                                                             : ToolbarVersion();
}

// Gives the whole definition text of the button. The index is not checked, so callers pass only
// one that the comparison set for this same version.
QString bubbleOf(const ToolbarVersion &v, int i)
{
    return v.buttons[i].definition;
}

} // namespace

// The values are kept by reference and the document by pointer, so both must outlive the dialog.
// The versions are listed once, here; one kept while the dialog is open does not appear. A row of
// the list is used directly as an index into m_versions.
HistoryDialog::HistoryDialog(const StartupValues &values, ToolbarDocument *document, const QString &definitionPath,
                             QWidget *parent)
    : QDialog(parent), m_values(values), m_document(document), m_versions(ToolbarVersions(definitionPath))
{
    setObjectName(QStringLiteral("HistoryDialog"));
    setWindowTitle(QStringLiteral("PALIX"));
    setAccessibleName(text(values, "TBMD00711", "History of the toolbar"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(m_versions.isEmpty()
                                 ? text(values, "TBMM00963", "No versions of %1 are kept yet: a version is kept "
                                                             "each time a save replaces the toolbar's files.")
                                       .arg(definitionPath)
                                 : text(values, "TBMM00964", "The versions of %1 that saves replaced, newest first.")
                                       .arg(definitionPath));
    intro->setWordWrap(true);
    // The text contains a path, which must not be read as rich text.
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);

    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("VersionList"));
    m_list->setAccessibleName(text(values, "TBMD00712", "Kept versions, newest first"));
    // Room for a full strip; with the default icon size the view would shrink the pictures.
    m_list->setIconSize(QSize(kPicturesShown * ButtonImageWidth * kPictureScale, ButtonImageHeight * kPictureScale));
    m_list->setViewMode(QListView::ListMode);
    // Each version's files are read while the dialog is being built, so a long history makes
    // opening it slower. The const view keeps the loop from detaching the list.
    for (const HistoryVersion &v : std::as_const(m_versions)) {
        const VersionSummary summary = SummaryOfVersion(v);
        const QString row = text(values, "TBMM00965", "%1, replaced by %2 (%3)\n%4 buttons: %5")
                                .arg(QLocale().toString(v.time.toLocalTime(), QLocale::ShortFormat), v.replacedBy,
                                     v.user)
                                .arg(summary.buttons)
                                .arg(summary.description);
        // Giving the list as parent appends the item, so rows keep the order of m_versions.
        // Sorting the list would break chosen().
        auto *item = new QListWidgetItem(row, m_list);
        // The pictures as they are, also on the chosen row.
        const QPixmap pictures = stripPicture(versionOf(v));
        QIcon icon(pictures);
        icon.addPixmap(pictures, QIcon::Selected);
        item->setIcon(icon);
        item->setData(Qt::AccessibleTextRole, row);
    }
    layout->addWidget(m_list, 2);

    m_differences = new QPlainTextEdit;
    m_differences->setObjectName(QStringLiteral("Differences"));
    m_differences->setReadOnly(true);
    // Without this, Tab would stay in the text field and keyboard users could not get on to the
    // buttons.
    m_differences->setTabChangesFocus(true);
    m_differences->setAccessibleName(text(values, "TBMD00713", "How the chosen version differs from the shown toolbar"));
    layout->addWidget(m_differences, 1);

    // Close has the reject role, so it arrives as rejected() below. The two added buttons have the
    // action role and leave closing to their own slots.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    m_compare = buttons->addButton(text(values, "TBMM00966", "&Compare"), QDialogButtonBox::ActionRole);
    m_compare->setObjectName(QStringLiteral("CompareButton"));
    m_compare->setAccessibleName(text(values, "TBMD00714", "Compare the chosen version with the shown toolbar"));
    m_restore = buttons->addButton(text(values, "TBMM00967", "&Restore"), QDialogButtonBox::ActionRole);
    m_restore->setObjectName(QStringLiteral("RestoreVersionButton"));
    m_restore->setAccessibleName(text(values, "TBMD00715", "Restore the chosen version as the shown toolbar"));
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(text(values, "TBMD00716", "Close the history"));
    connect(m_compare, &QPushButton::clicked, this, &HistoryDialog::compareChosen);
    connect(m_restore, &QPushButton::clicked, this, &HistoryDialog::restoreChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Asks chosen(), the same test the two slots make, so the buttons are enabled exactly when
    // their slots have a version to work on.
    const auto enable = [this] {
        m_compare->setEnabled(chosen() != nullptr);
        m_restore->setEnabled(chosen() != nullptr);
    };
    connect(m_list, &QListWidget::currentRowChanged, this, enable);
    // Selecting the row after the connection also runs enable(). With no versions nothing is
    // selected and no signal comes, so the direct call below is what disables both buttons.
    if (!m_versions.isEmpty())
        m_list->setCurrentRow(0);
    enable();
    // The arrow keys then move through the versions at once.
    m_list->setFocus();
    resize(640, 480);
}

const HistoryVersion *HistoryDialog::chosen() const
{
    // The row is -1 while nothing is chosen, which gives null. The pointer leads into m_versions
    // and stays valid because that list is not changed after construction.
    const int row = m_list->currentRow();
    return row >= 0 && row < m_versions.size() ? &m_versions[row] : nullptr;
}

void HistoryDialog::compareChosen()
{
    const HistoryVersion *v = chosen();
    if (!v)
        return;
    using Kind = ToolbarDifference::Kind;
    // Both sides are taken anew at each call, so the answer fits the toolbar as it is shown now.
    const ToolbarVersion version = versionOf(*v);
    const ToolbarVersion shown = m_document->shownVersion();
    QStringList lines;
    // The order of the arguments fixes the meaning of each difference: first is an index into the
    // version's buttons, second into the shown ones. Swapped, "not shown" and "not in the version"
    // would change places.
    for (const ToolbarDifference &d : CompareToolbars(version, shown)) {
        switch (d.kind) {
        case Kind::Description:
            lines << text(m_values, "TBMM00968", "The description: \"%1\" in the version, \"%2\" shown.")
                         .arg(version.header.DESC, shown.header.DESC);
            break;
        case Kind::Visible:
            lines << text(m_values, "TBMM00969", "Whether the toolbar is shown (VISIBLE) differs.");
            break;
        case Kind::Help:
            lines << text(m_values, "TBMM00977", "Whether the full help is shown (HELP) differs.");
            break;
        case Kind::Changed:
            // Indexes count from 0 and the text from 1: first 2 and second 4 read "Button 3
            // differs" and "shown as button 5".
            lines << text(m_values, "TBMM00970", "Button %1 differs: %2 in the version, %3 shown as button %4.")
                         .arg(d.first + 1)
                         .arg(bubbleOf(version, d.first), bubbleOf(shown, d.second))
                         .arg(d.second + 1);
            // Two buttons may have the same definition and differ only in the picture; without
            // this sentence the line would then show two equal texts. It extends the line just
            // added, so it has to come after it.
            if (!(version.buttons[d.first].image == shown.buttons[d.second].image))
                lines.last() += u' ' + text(m_values, "TBMM00971", "The pictures differ.");
            break;
        case Kind::Moved:
            lines << text(m_values, "TBMM00972", "Button %1 of the version is button %2 shown.")
                         .arg(d.first + 1)
                         .arg(d.second + 1);
            break;
        // Here only first is used, and in the next case only second: the button has no partner on
        // the other side.
        case Kind::OnlyInFirst:
            lines << text(m_values, "TBMM00973", "Button %1 of the version (%2) is not shown.")
                         .arg(d.first + 1)
                         .arg(bubbleOf(version, d.first));
            break;
        case Kind::OnlyInSecond:
            lines << text(m_values, "TBMM00974", "Button %1 shown (%2) is not in the version.")
                         .arg(d.second + 1)
                         .arg(bubbleOf(shown, d.second));
            break;
        }
    }
    // An empty field would look as if nothing had been compared.
    if (lines.isEmpty())
        lines << text(m_values, "TBMM00975", "The version holds what is shown.");
    m_differences->setPlainText(lines.join(u'\n'));
}

void HistoryDialog::restoreChosen()
{
    const HistoryVersion *v = chosen();
    if (!v)
        return;
    QByteArray definition;
    std::optional<QByteArray> strip;
    QString error;
    // On failure the document is untouched and the dialog stays open, so another version can be
    // chosen.
    if (!ReadVersionFiles(*v, &definition, &strip, &error)) {
        QMessageBox::warning(this, QStringLiteral("PALIX"),
                             text(m_values, "TBMX00950", "The version %1 cannot be restored: %2").arg(v->id, error));
        return;
    }
    const ToolbarVersion version = ToolbarVersionOfBytes(definition, strip);
    // The command takes the whole header and all buttons instead of single differences, so the
    // result does not depend on an earlier comparison.
    auto *command = new ReplaceToolbarCommand(m_document->model(), version.header, version.buttons);
    command->setText(tr("Restore a kept version"));
    // The text is set before this call, so the command already has its name when it is handed
    // over; the pointer is not used afterwards.
    m_document->edit(command);
    // Only a restore accepts the dialog, while Close rejects it, so the result of exec() tells a
    // caller which of the two happened.
    accept();
}
