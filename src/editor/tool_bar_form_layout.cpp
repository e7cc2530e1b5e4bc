// The editor window's controls and where they sit. The window is designed at
// 10140 x 7665 twips (676 x 511 pixels at 15 twips to a pixel) and does not
// resize; the panels keep their designed twip sizes.

#include "editor/tool_bar_form.h"

#include "editor/available_tool_panel.h"
#include "editor/directory_list.h"
#include "editor/group_frame.h"
#include "editor/svg_icon.h"
#include "editor/tb_panel.h"
#include "editor/trash_picture.h"
#include "platform/ansi_codec.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <functional>

namespace {

// Accepts only what one field of a definition line can carry: characters of
// the file's code page, where asked no comma (a comma would move the later
// parts of the definition one place to the right), and no more characters
// than the definition file gives back for the whole definition. Text put in
// past that length is taken back (a paste keeps what fits) and `whenFull`
// says so; a definition read longer than the limit may only get shorter.
class DefinitionFieldValidator : public QValidator
{
public:
    using Length = std::function<int(const QString &fieldText)>;
    DefinitionFieldValidator(bool refuseComma, QLineEdit *field, Length definitionLength,
                             std::function<void()> whenFull)
        : QValidator(field), m_refuseComma(refuseComma), m_definitionLength(std::move(definitionLength)),
          m_whenFull(std::move(whenFull))
    {
        // The text before an edit: the field itself already holds the new
        // one while it is checked.
        connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { m_before = text; });
    }
    State validate(QString &input, int &pos) const override
    {
        if (m_refuseComma && input.contains(u','))
            return Invalid;
        if (!isAnsiRepresentable(input))
            return Invalid;
        const int length = m_definitionLength(input);
        if (length <= MaxValueLength)
            return Acceptable;
        const int before = m_definitionLength(m_before);
        const int allowed = std::max<int>(MaxValueLength, before);
        if (length <= before)
            return Acceptable;
        const int inserted = int(input.size() - m_before.size());
        const int cut = std::min({length - allowed, std::max(inserted, 0), pos});
        if (cut > 0) {
            input.remove(pos - cut, cut);
            pos -= cut;
        }
        m_whenFull();
        return m_definitionLength(input) <= allowed ? Acceptable : Invalid;
    }

private:
    bool m_refuseComma;
    QString m_before;
    Length m_definitionLength;
    std::function<void()> m_whenFull;
};

template<typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A command drawn as a picture: the artwork of that name, drawn for the screen.
QToolButton *pictureButton(QWidget *parent, const char *name, const QString &image,
                           const QString &toolTip, QSize size)
{
    auto *b = named(new QToolButton(parent), name);
    b->setAutoRaise(true);
    b->setIcon(ArtworkIcon(image));
    b->setIconSize(size - QSize(4, 4));
    b->setFixedSize(size);
    b->setToolTip(toolTip);
    b->setAccessibleName(toolTip.isEmpty() ? QString::fromLatin1(name) : toolTip.trimmed());
    // Commands of their own take Tab; a picture beside its check box leaves
    // the keys to the box.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLineEdit *textBox(QWidget *parent, const char *name, const QRect &geometry, const QString &toolTip,
                   const QString &accessibleName)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setGeometry(geometry);
    e->setToolTip(toolTip);
    e->setAccessibleName(accessibleName);
    return e;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setGeometry(geometry);
    return l;
}

} // namespace

void ToolBarForm::buildControls()
{
    setObjectName(QStringLiteral("ToolBarForm"));
    setProperty("Tag", QStringLiteral("ToolBarForm"));
    setWindowTitle(QStringLiteral("Configure Toolbars.<0"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(676, 511);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    setFont(bold);

    // Folder, toolbar list and file name.
    m_Dir1 = new DirectoryList(this);
    m_Dir1->setGeometry(8, 8, 210, 118);
    m_Dir1->setToolTip(QString());
    m_Dir1->setAccessibleName(QStringLiteral("Toolbar folders"));

    m_ToolBarList = named(new QListWidget(this), "ToolBarList");
    m_ToolBarList->setGeometry(226, 8, 230, 92);
    m_ToolBarList->setToolTip(QStringLiteral("Toolbar Description"));
    m_ToolBarList->setAccessibleName(m_ToolBarList->toolTip());

    m_ToolBarDescription = textBox(this, "ToolBarDescription", QRect(226, 104, 230, 22),
                                   QStringLiteral("Toolbar FileName"), QStringLiteral("Toolbar FileName"));

    // File commands.
    const auto command = [this](const char *name, const QString &text, int top) {
        auto *b = named(new QPushButton(text, this), name);
        b->setGeometry(464, top, 118, 22);
        return b;
    };
    m_Command1 = command("Command1", QStringLiteral("Save Toolbar"), 8);
    m_Command2 = command("Command2", QStringLiteral("Create Toolbar"), 32);
    m_removebutton = command("removebutton", QStringLiteral("Remove Toolbar"), 56);
    m_undobutton = command("undobutton", QStringLiteral("Undo Remove"), 80);
    m_CancelCommand = command("CancelCommand", QStringLiteral("Restore"), 104);
    m_CancelCommand->setToolTip(QStringLiteral(" Restore, cancel edits"));
    m_removebox = named(new QListWidget(this), "removebox");
    m_removebox->setAccessibleName(QStringLiteral("Toolbar to remove"));
    m_removebox->hide();
    m_removebox->setEnabled(false);
    m_undobox = named(new QListWidget(this), "undobox");
    m_undobox->setAccessibleName(QStringLiteral("Removed toolbar to restore"));
    m_undobox->hide();
    m_undobox->setEnabled(false);

    // Toolbar options with their pictures.
    m_ShowOption = named(new QCheckBox(QStringLiteral("Show"), this), "ShowOption");
    m_ShowOption->setGeometry(592, 10, 54, 20);
    m_ShowOption->setToolTip(QStringLiteral("Show Option"));
    m_Picture1 = pictureButton(this, "Picture1", QStringLiteral("show-option"), QString(), QSize(24, 24));
    m_Picture1->move(646, 8);
    m_Picture1->setAccessibleName(QStringLiteral("Show Option"));
    m_Picture1->setFocusPolicy(Qt::NoFocus);
    m_HelpOption = named(new QCheckBox(QStringLiteral("Help"), this), "HelpOption");
    m_HelpOption->setGeometry(592, 38, 54, 20);
    m_HelpPicture = pictureButton(this, "HelpPicture", QStringLiteral("help-option"), QString(), QSize(24, 24));
    m_HelpPicture->move(646, 36);
    m_HelpPicture->setAccessibleName(QStringLiteral("Help Option"));
    m_HelpPicture->setFocusPolicy(Qt::NoFocus);

    m_Command3D3 = pictureButton(this, "Command3D3", QStringLiteral("sound"),
                                 QStringLiteral("Play ZulIntro Wav file"), QSize(36, 36));
    m_Command3D3->move(592, 88);
    m_ExitCommand = pictureButton(this, "ExitCommand", QStringLiteral("exit"),
                                  QStringLiteral("Exit Ostrel"), QSize(36, 36));
    m_ExitCommand->move(634, 88);

    // The toolbar's buttons and the trash.
    // The panel grows downwards with its rows; the window shows its designed
    // size and scrolls.
    m_TBPanelScroll = named(new QScrollArea(this), "TBPanelScroll");
    m_TBPanel = named(new ToolbarPanel, "TBPanel");
    m_TBPanelScroll->setFrameShape(QFrame::NoFrame);
    m_TBPanelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_TBPanelScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_TBPanelScroll->setWidget(m_TBPanel);
    m_TBPanelScroll->setFocusPolicy(Qt::NoFocus);
    m_TBPanelScroll->setGeometry(8, 134, m_TBPanel->width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                                 m_TBPanel->height());
    m_TrashPicture = new TrashPicture(this);
    m_TrashPicture->setGeometry(606, 160, 32, 32);

    // Tool Attributes.
    m_ToolAttributesFrame = named(new GroupFrame(QStringLiteral("Tool Attributes"), this), "ToolAttributesFrame");
    m_ToolAttributesFrame->setGeometry(8, 244, 660, 146);
    QWidget *f = m_ToolAttributesFrame;
    m_SelectedImage = named(new QLabel(f), "SelectedImage");
    m_SelectedImage->setGeometry(12, 24, 72, 66); // 1080 x 990 twips
    m_SelectedImage->setFrameShape(QFrame::Panel);
    m_SelectedImage->setFrameShadow(QFrame::Sunken);
    m_SelectedImage->setAlignment(Qt::AlignCenter);
    m_SelectedImage->setToolTip(QStringLiteral("Selected button image"));
    m_SelectedImage->setAccessibleName(QStringLiteral("Selected button image"));
    auto *label2 = label(f, "Label2", QStringLiteral("Group:"), QRect(12, 100, 44, 20));
    label2->setProperty("Tag", QStringLiteral(".<7"));
    m_Group = textBox(f, "Group", QRect(56, 98, 32, 22), QStringLiteral("Button Group"), QStringLiteral("Group"));
    label2->setBuddy(m_Group);
    auto *label1 = label(f, "Label1", QStringLiteral("Action:"), QRect(98, 18, 120, 16));
    label1->setProperty("Tag", QStringLiteral(".<8"));
    m_TypeList = named(new QListWidget(f), "TypeList");
    m_TypeList->setGeometry(98, 34, 132, 104);
    m_TypeList->setToolTip(QStringLiteral("Select Action Type: Only one type allowed"));
    m_TypeList->setAccessibleName(QStringLiteral("Action"));
    label1->setBuddy(m_TypeList);
    m_TypeHelp = named(new QLabel(f), "TypeHelp");
    m_TypeHelp->setGeometry(238, 20, 196, 72);
    m_TypeHelp->setAlignment(Qt::AlignCenter);
    m_TypeHelp->setWordWrap(true);
    m_TypeHelp->setFrameShape(QFrame::Panel);
    m_TypeHelp->setFrameShadow(QFrame::Sunken);
    m_TypeHelp->setToolTip(QStringLiteral("Sample action or keystrokes"));
    m_ReturnValue = textBox(f, "ReturnValue", QRect(238, 98, 410, 22),
                            QStringLiteral("Program to load or keystrokes to return to host"),
                            QStringLiteral("Action value"));
    auto *label4 = label(f, "Label4", QStringLiteral("Bubble Help"), QRect(442, 18, 206, 16));
    label4->setProperty("Tag", QStringLiteral(".<7"));
    m_BubbleHelp = textBox(f, "BubbleHelp", QRect(442, 34, 206, 22), QString(), QStringLiteral("Bubble Help"));
    label4->setBuddy(m_BubbleHelp);
    auto *label5 = label(f, "Label5", QStringLiteral("Full Help"), QRect(442, 56, 206, 16));
    label5->setProperty("Tag", QStringLiteral(".<7"));
    m_FullHelp = textBox(f, "FullHelp", QRect(442, 72, 206, 22), QString(), QStringLiteral("Full Help"));
    label5->setBuddy(m_FullHelp);
    m_ToolNumber = named(new QLabel(f), "ToolNumber");
    m_ToolNumber->hide();

    // Says why a field stops taking characters (in place of a beep).
    m_LengthNote = named(new QLabel(f), "LengthNote");
    m_LengthNote->setGeometry(238, 122, 410, 18);
    m_LengthNote->setWordWrap(false);
    m_LengthNote->hide();
    for (QLineEdit *field : {m_Group, m_ReturnValue, m_BubbleHelp, m_FullHelp}) {
        const bool refuseComma = field == m_Group || field == m_ReturnValue;
        field->setValidator(new DefinitionFieldValidator(
            refuseComma, field,
            [this, field](const QString &text) { return int(definitionFromFields(field, text).size()); },
            [this] { showLengthNote(true); }));
    }
    // The file-name box takes any path the file system can hold.

    // Tool Source.
    m_ToolSourceFrame = named(new GroupFrame(QStringLiteral("Tool Source"), this), "ToolSourceFrame");
    m_ToolSourceFrame->setGeometry(8, 394, 660, 112);
    QWidget *s = m_ToolSourceFrame;
    m_FileList = named(new QListWidget(s), "FileList");
    m_FileList->setGeometry(8, 20, 170, 84);
    m_FileList->setSortingEnabled(false); // the catalogue gives the items sorted
    // Each item hides its entry number behind TABs: keep it out of sight.
    m_FileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_FileList->setTextElideMode(Qt::ElideNone);
    m_FileList->setToolTip(QStringLiteral("Button sources"));
    m_FileList->setAccessibleName(m_FileList->toolTip());
    m_AvailableToolPanel = named(new AvailableToolPanel(s), "AvailableToolPanel");
    m_AvailableToolPanel->move(186, 18);
    m_SingleFileImage = named(new QLabel(s), "SingleFileImage");
    m_SingleFileImage->setGeometry(186, 86, 24, 22);
    m_SingleFileImage->setToolTip(QStringLiteral("Single File Image"));
    m_SingleFileImage->setAccessibleName(QStringLiteral("Single File Image"));
    m_SingleFileName = textBox(s, "SingleFileName", QRect(214, 86, 300, 22), QStringLiteral("Single File Name"),
                               QStringLiteral("Single File Name"));
    m_GetImageButton = pictureButton(s, "GetImageButton", QStringLiteral("get-image"),
                                     QStringLiteral("Get image file"), QSize(24, 22));
    m_GetImageButton->move(518, 86);
    m_Command3D1 = named(new QPushButton(QStringLiteral("?"), s), "Command3D1");
    m_Command3D1->setGeometry(546, 86, 24, 22);
    m_Command3D1->setAccessibleName(QStringLiteral("Help on image sources"));
    m_PBrushCommand = pictureButton(s, "PBrushCommand", QStringLiteral("paint"),
                                    QStringLiteral("Edit the image in the paint program"), QSize(24, 22));
    m_PBrushCommand->move(574, 86);

    // The window's default button (Exit). It is never shown: it stays out of the window (and of what a screen
    // reader lists), while Enter still presses it.
    m_ExitButton = named(new QPushButton(QStringLiteral("Exit")), "ExitButton");
    m_ExitButton->setFocusPolicy(Qt::NoFocus);

    setTabOrder(m_ToolBarList, m_ToolBarDescription);
}
