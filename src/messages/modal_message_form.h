// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolbars/panel_layout.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The program's own message box: a message text, an optional icon and one to
// three response buttons. It answers with the result code of the pressed
// button, numbered like the Windows message box (1 OK, 2 Cancel, 3 Abort,
// 4 Retry, 6 Yes, 7 No).
//
// Positions and sizes below are in twips, 15 to a pixel.

// The three digits of a style value that the box reads. The style is written
// in hexadecimal and each digit is read as a decimal one, so the letters A to
// F (and the blanks a short value is padded with) count as 0.
struct MessageStyle
{
    int buttonSet = 0;     // rightmost digit
    int icon = 0;          // next one
    int defaultButton = 0; // next one; the leftmost digit is ignored
};
MessageStyle SplitMessageStyle(qint16 style);

// The result codes of the buttons of a button set, left to right; empty for
// the digits 6 to 9, which keep the single designed "Ok" button.
QList<int> ButtonSetCodes(int buttonSetDigit);

class ModalMessageForm : public QDialog
{
    Q_OBJECT
    // The answer: empty while the box waits, the pressed button's result code
    // once one is pressed, "UNLOAD" while the box is taken down.
    Q_PROPERTY(QString Tag READ tag WRITE setTag)

public:
    // Designed geometry, in twips.
    static constexpr int FormWidth = 5700;
    static constexpr int FormHeight = 3525;
    static constexpr int PanelLeft = 1320, PanelTop = 120, PanelWidth = 3015, PanelHeight = 855;
    static constexpr int ButtonLeft = 960, ButtonTop = 960, ButtonWidth = 975, ButtonHeight = 375;
    static constexpr int IconLeft = 240, IconTop = 360, IconSize = 480;

    explicit ModalMessageForm(QWidget *parent = nullptr);

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // The controls, named as their objectName. Arrays hold their elements by
    // index; LanguageLabel has the elements 1 to 7 (element 0 is null).
    QPlainTextEdit *MessagePanel = nullptr;
    QList<QPushButton *> ResponseButton;
    QLabel *Picture1 = nullptr;
    QList<QLabel *> IconImage;
    std::array<QLabel *, 8> LanguageLabel{};
    QList<QLabel *> ModalMessage;

    // Adds the next element of ResponseButton: a hidden copy of element 0.
    QPushButton *LoadResponseButton();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The box never stays minimized, and comes to the front whenever a
    // window it blocks is activated: minimized or buried, it would leave
    // the program waiting with nothing to answer on screen.
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void responseButtonClick(QPushButton *button);
    void comeToFront();

    QString m_tag;
};


// Replaces a text tag reference (".<12") in the text with the caption of the
// box's ModalMessage label carrying that tag. The text before the reference
// is replaced by the caption; anything from the first line break on is kept.
// A reference that matches no label leaves the text before it and the part
// from the line break on.
void ResolveMessageReference(const ModalMessageForm *box, QString &text);

// The height in twips the text needs in the panel: one line per piece between
// line breaks (CR LF) plus one per full panel width the piece covers, plus
// one more per line break, times the line height of the box's font. The box
// takes the panel's font first.
int FitMessageText(QWidget *box, QWidget *panel, const QString &text);

// The height in twips the text (with '\n' line breaks) takes in the panel
// once its words are wrapped at the panel's width.
int WrappedTextHeight(const QPlainTextEdit *panel, const QString &text);

// Draws the window's title bar as active: with mode "ON" (any letter case) it
// is raised and activated as a top-level window.
void FlashCaption(QWidget *window, const QString &mode);

// Shows the box modally with the text, the buttons and icon chosen by style
// and the title as caption ("KOR" when empty), and returns the result code of
// the button pressed (0 for the plain "Ok" of an unknown button set). The box
// can be left only through one of its buttons.
qint16 ShowModalMessage(const QString &text, qint16 style, const QString &title,
                        QWidget *parent = nullptr);
