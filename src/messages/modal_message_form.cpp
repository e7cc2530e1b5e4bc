// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages/modal_message_form.h"

#include "platform/text_trim.h"

#include "startup/center_form.h"
#include "toolbars/artwork.h"
#include "toolbars/numeric_value.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextLayout>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QString TagMark = QStringLiteral(".<");
const QString LineBreak = QStringLiteral("\r\n");
const QColor LightGrey(0xC0, 0xC0, 0xC0);


QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

// A stand-in drawn when the icon's artwork is missing, so the holder never
// shows empty: 0 stop, 1 question, 2 exclamation, 3 information.
QPixmap placeholderIcon(int kind)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    font.setPixelSize(20);
    p.setFont(font);

    auto bubble = [&p]() {
        QPainterPath path;
        path.addEllipse(QRectF(1.5, 1.5, 29, 24));
        QPolygonF tail;
        tail << QPointF(8, 21) << QPointF(6, 31) << QPointF(15, 24);
        path.addPolygon(tail);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPath(path.simplified());
    };

    switch (kind) {
    case 0: // red disc with a white cross
        p.setPen(QPen(QColor(0x80, 0, 0), 1));
        p.setBrush(QColor(0xE0, 0, 0));
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    case 1: // speech bubble with a blue question mark
    case 3: // speech bubble with a blue letter i
        bubble();
        p.setPen(QColor(0, 0, 0xE0));
        p.drawText(QRectF(1.5, 1.5, 29, 24), Qt::AlignCenter,
                   kind == 1 ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    case 2: { // yellow triangle with a black exclamation mark
        QPolygonF triangle;
        triangle << QPointF(16, 1.5) << QPointF(30.5, 29.5) << QPointF(1.5, 29.5);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0xFF, 0xE0, 0));
        p.drawPolygon(triangle);
        p.setPen(Qt::black);
        p.drawText(QRectF(1.5, 8, 29, 22), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    default:
        break;
    }
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap iconPicture(int kind)
{
    static const char *const files[] = {"images/icon-stop.png", "images/icon-question.png",
                                        "images/icon-exclamation.png",
                                        "images/icon-information.png"};
    QImage image = ArtworkImage(QLatin1String(files[kind]));
    if (image.isNull())
        return placeholderIcon(kind);
    // The holder shows 32 x 32 pixels; other artwork sizes are fitted to it.
    if (image.size() != QSize(32, 32))
        image = image.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(image);
}

// The access key of a caption: the character after a single '&'.
QChar accessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

} // namespace

MessageStyle SplitMessageStyle(qint16 style)
{
    // Four hexadecimal digits, padded on the left with blanks.
    const QString hex = QString::number(quint16(style), 16).toUpper().rightJustified(4, u' ');
    auto digit = [&hex](int fromRight) {
        const QChar c = hex[hex.size() - 1 - fromRight];
        return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
    };
    return {digit(0), digit(1), digit(2)};
}

QList<int> ButtonSetCodes(int buttonSetDigit)
{
    switch (buttonSetDigit) {
    case 0: return {1};
    case 1: return {1, 2};
    case 2: return {3, 4};
    case 3: return {6, 7, 2};
    case 4: return {6, 7};
    case 5: return {4, 2};
    default: return {};
    }
}

// A title and a close box only, no minimize or maximize button. (Qt keeps
// the window menu of a window with a close box, where a window manager may
// still offer Minimize: changeEvent takes that back.)
ModalMessageForm::ModalMessageForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ModalMessageForm"));
    setWindowTitle(QStringLiteral("Form2"));
    setSizeGripEnabled(false);

    // The closest the Linux desktop has to a small bold dialog font: the
    // application's sans-serif family, bold, 8.25 points.
    QFont font = QApplication::font();
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, LightGrey);
    setPalette(pal);
    setAutoFillBackground(true);

    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));

    MessagePanel = new QPlainTextEdit(this);
    MessagePanel->setObjectName(QStringLiteral("MessagePanel"));
    MessagePanel->setGeometry(twipsRect(PanelLeft, PanelTop, PanelWidth, PanelHeight));
    MessagePanel->setFrameShape(QFrame::NoFrame);
    MessagePanel->setReadOnly(true);
    MessagePanel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    MessagePanel->setFocusPolicy(Qt::NoFocus);
    MessagePanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessagePanel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessagePanel->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MessagePanel->document()->setDocumentMargin(1);
    QPalette panelPal = MessagePanel->palette();
    panelPal.setColor(QPalette::Base, LightGrey);
    panelPal.setColor(QPalette::Text, Qt::black);
    MessagePanel->setPalette(panelPal);
    MessagePanel->setPlainText(QStringLiteral("Text1"));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(IconLeft, IconTop, IconSize, IconSize));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int i = 0; i < 4; ++i) {
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("IconImage"));
        icon->setProperty("Index", i);
        icon->setPixmap(iconPicture(i));
        icon->hide();
        IconImage.append(icon);
    }

    static const char *const captions[] = {"", "&OK", "&Cancel", "&Abort", "&Retry", "", "&Yes", "&No"};
    for (int i = 1; i <= 7; ++i) {
        auto *label = new QLabel(QLatin1String(captions[i]), this);
        label->setObjectName(QStringLiteral("LanguageLabel"));
        label->setProperty("Index", i);
        label->setProperty("Tag", QStringLiteral(".<%1").arg(i));
        label->hide();
        LanguageLabel[i] = label;
    }

    static const char *const canned[] = {
        "The highlighted objects have no image file assigned and will be deleted!",
        "Save Template?",
        "You must save the Template in the template directory!",
        "RESOURCES TOO LOW to maintain this number of Screen Objects.  Reduce the number of "
        "Screens to maintain!",
        "You cannot move objects off the boundaries of the parent object!  Remainder of move "
        "will be ignored!",
    };
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(QLatin1String(canned[i]), this);
        label->setObjectName(QStringLiteral("ModalMessage"));
        label->setProperty("Index", i);
        label->setProperty("Tag", QStringLiteral(".<%1").arg(11 + i));
        label->hide();
        ModalMessage.append(label);
    }

    // Created after the panel, so the buttons lie in front of it where the
    // button row overlaps the panel's rectangle.
    auto *first = new QPushButton(QStringLiteral("Ok"), this);
    first->setObjectName(QStringLiteral("ResponseButton"));
    first->setProperty("Index", 0);
    first->setGeometry(twipsRect(ButtonLeft, ButtonTop, ButtonWidth, ButtonHeight));
    first->setAutoDefault(true);
    first->setDefault(true);
    connect(first, &QPushButton::clicked, this, [this, first] { responseButtonClick(first); });
    ResponseButton.append(first);
}

QPushButton *ModalMessageForm::LoadResponseButton()
{
    const QPushButton *model = ResponseButton.first();
    auto *button = new QPushButton(model->text(), this);
    button->setObjectName(QStringLiteral("ResponseButton"));
    button->setProperty("Index", int(ResponseButton.size()));
    button->setGeometry(model->geometry());
    button->setFont(model->font());
    button->setAutoDefault(true);
    button->hide();
    connect(button, &QPushButton::clicked, this, [this, button] { responseButtonClick(button); });
    ResponseButton.append(button);
    return button;
}

void ModalMessageForm::responseButtonClick(QPushButton *button)
{
    setTag(button->property("Tag").toString());
    QDialog::accept();
}

void ModalMessageForm::reject()
{
    // Escape and the window's close button: the box is left only through one
    // of its buttons.
    if (m_tag.isEmpty())
        return;
    QDialog::reject();
}

void ModalMessageForm::closeEvent(QCloseEvent *event)
{
    if (m_tag.isEmpty()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ModalMessageForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A window manager that minimizes it anyway gets it back at once.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, &ModalMessageForm::comeToFront);
}

void ModalMessageForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    qApp->installEventFilter(this);
}

void ModalMessageForm::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool ModalMessageForm::eventFilter(QObject *watched, QEvent *event)
{
    // Another window of the program (the editor the box blocks) activated,
    // from the task bar or by a click: the box comes back in front of it.
    if (event->type() == QEvent::WindowActivate && watched != this && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow() && isVisible())
        QTimer::singleShot(0, this, &ModalMessageForm::comeToFront);
    return QDialog::eventFilter(watched, event);
}

void ModalMessageForm::comeToFront()
{
    if (!isVisible())
        return;
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // The platform may still count the box's window as the active one while
    // the widgets count the window it blocks: the widgets follow the box.
    if (QApplication::activeWindow() != this)
        QApplication::setActiveWindow(this);
}

void ModalMessageForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // As in a Windows dialog, a button's access key works without Alt too
    // while a button has the focus.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if ((mods == Qt::NoModifier || mods == Qt::AltModifier) && event->text().size() == 1) {
        const QChar key = event->text().at(0).toUpper();
        for (QPushButton *button : std::as_const(ResponseButton)) {
            if (button->isVisible() && button->isEnabled() && !key.isNull()
                && accessKey(button->text()) == key) {
                event->accept();
                button->click();
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

void ResolveMessageReference(const ModalMessageForm *box, QString &text)
{
    const qsizetype at = text.indexOf(TagMark);
    if (at < 0 || !box)
        return;
    QString lead = text.left(at);
    QString reference = trimSpaces(QStringView(text).mid(at)).toString();
    QString tail;
    const qsizetype brk = reference.indexOf(LineBreak);
    if (brk >= 0) {
        tail = reference.mid(brk);
        reference = trimSpaces(QStringView(reference).left(brk)).toString();
    }
    for (int i = 0; i < box->ModalMessage.size() && i <= 100; ++i) {
        const QLabel *label = box->ModalMessage[i];
        if (!label)
            break;
        if (trimSpaces(label->property("Tag").toString()) == reference) {
            lead = label->text();
            break;
        }
    }
    text = lead + tail;
}

int FitMessageText(QWidget *box, QWidget *panel, const QString &text)
{
    if (!box || !panel)
        return 0;
    box->setFont(panel->font());
    const QFontMetrics metrics(box->font());
    const int panelWidth = qMax(1, panel->width());

    auto linesOf = [&](const QString &part) {
        return part.isEmpty() ? 1 : 1 + metrics.horizontalAdvance(part) / panelWidth;
    };

    int lines = 0;
    QString rest = text;
    qsizetype brk;
    while ((brk = rest.indexOf(LineBreak)) >= 0) {
        lines += linesOf(rest.left(brk)) + 1;
        rest.remove(0, brk + LineBreak.size());
    }
    lines += linesOf(rest);
    return lines * metrics.height() * 15;
}

int WrappedTextHeight(const QPlainTextEdit *panel, const QString &text)
{
    if (!panel)
        return 0;
    // Laid out the way the panel lays out its lines: the panel's font and
    // wrapping, between its margins at its full width (it has no frame and
    // no scroll bars), one pixel kept free for the text cursor.
    const qreal margin = panel->document()->documentMargin();
    const qreal lineWidth = qMax<qreal>(1, panel->width() - 2 * margin - 1);
    const QTextOption option = panel->document()->defaultTextOption();
    qreal height = 0;
    for (const QString &paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, panel->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            height += line.height();
        }
        layout.endLayout();
    }
    // The panel shows every line when its height leaves the margins and one
    // pixel beyond the lines.
    return (int(std::ceil(height + 2 * margin)) + 1) * 15;
}

void FlashCaption(QWidget *window, const QString &mode)
{
    if (!window || mode.compare(QLatin1String("ON"), Qt::CaseInsensitive) != 0)
        return;
    window->raise();
    window->activateWindow();
}

namespace {

// What a screen reader gets of the box: a dialog whose description is its
// text, with the visible controls only (the hidden labels that hold
// pictures and captions for the box's own use are left out).
class ModalMessageAccessible : public QAccessibleWidget
{
public:
    explicit ModalMessageAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Dialog) {}

    int childCount() const override { return int(visibleChildren().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = visibleChildren();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index])
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(visibleChildren().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    QList<QWidget *> visibleChildren() const
    {
        QList<QWidget *> children;
        for (QObject *o : widget()->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && !w->isHidden())
                children.append(w);
        return children;
    }
};

QAccessibleInterface *modalMessageAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ModalMessageForm") && object->isWidgetType())
        return new ModalMessageAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

qint16 ShowModalMessage(const QString &text, qint16 style, const QString &title, QWidget *parent)
{
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(modalMessageAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    QString message = trimSpaces(text).toString();
    const MessageStyle digits = SplitMessageStyle(style);

    // Built fresh for every call; a parent only keeps the box above its window.
    QPointer<ModalMessageForm> box = new ModalMessageForm(parent);
    if (message.contains(TagMark))
        ResolveMessageReference(box, message);

    QString shown = message;
    shown.replace(LineBreak, QStringLiteral("\n"));
    // The measure counts a line per panel width a piece covers, which falls
    // short when words wrap early. When the wrapped text would reach below
    // the top of the button row, the box is made tall enough for it, so that
    // no line is hidden behind the buttons.
    const int wrappedHeight = WrappedTextHeight(box->MessagePanel, shown);
    int textHeight = FitMessageText(box, box->MessagePanel, message);
    if (wrappedHeight > ModalMessageForm::PanelTop + textHeight)
        textHeight = wrappedHeight;
    box->MessagePanel->setPlainText(shown);
    box->MessagePanel->setAccessibleName(shown);
    box->setAccessibleDescription(shown);

    using F = ModalMessageForm;
    const int innerHeight = 3 * F::PanelTop + textHeight + F::ButtonHeight;
    box->setFixedSize(TwipsToPixels(F::FormWidth), TwipsToPixels(innerHeight));

    // The panel keeps its designed size, but grows with a text taller than it,
    // so that no line is cut off; the buttons are in front of it where they
    // overlap, below its last line of text.
    box->MessagePanel->setGeometry(twipsRect(F::PanelLeft, F::PanelTop, F::PanelWidth,
                                             std::max({int(F::PanelHeight), textHeight, wrappedHeight})));
    box->Picture1->move(TwipsToPixels(F::IconLeft), TwipsToPixels(F::PanelTop));
    const double buttonTop = 2.0 * F::PanelTop + textHeight;
    QPushButton *first = box->ResponseButton.first();
    first->move(TwipsToPixels(F::ButtonLeft), TwipsToPixels(buttonTop));

    box->setWindowTitle(title.isEmpty() ? QStringLiteral("KOR") : title);

    const QList<int> codes = ButtonSetCodes(digits.buttonSet);
    for (int i = 0; i < codes.size(); ++i) {
        QPushButton *button = i == 0 ? first : box->LoadResponseButton();
        button->setText(box->LanguageLabel[codes[i]]->text());
        button->setProperty("Tag", QString::number(codes[i]));
    }

    if (digits.icon == 0)
        box->Picture1->hide();
    else if (digits.icon <= 4) {
        box->Picture1->setPixmap(box->IconImage[digits.icon - 1]->pixmap());
        static const char *const kinds[] = {"Stop", "Question", "Exclamation", "Information"};
        box->Picture1->setAccessibleName(QString::fromLatin1(kinds[digits.icon - 1]));
    }

    const QList<QPushButton *> &buttons = box->ResponseButton;
    QPushButton *defaultButton = first;
    if (digits.defaultButton == 1) {
        first->setDefault(false);
        defaultButton = buttons.size() > 1 ? buttons[1] : nullptr;
        if (defaultButton)
            defaultButton->setDefault(true);
    }

    // Tab order: the default button first, the others left to right.
    QList<QPushButton *> tabOrder;
    if (defaultButton && defaultButton != first)
        tabOrder.append(defaultButton);
    double left = F::ButtonLeft;
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton *button = buttons[i];
        button->setFocusPolicy(Qt::StrongFocus);
        if (i > 0) {
            left += 1.1 * F::ButtonWidth;
            button->move(TwipsToPixels(left), TwipsToPixels(buttonTop));
            button->show();
        }
        button->raise();
        if (!tabOrder.contains(button))
            tabOrder.append(button);
    }
    for (int i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    tabOrder.first()->setFocus(Qt::OtherFocusReason);

    CenterForm(box);
    // The title bar is drawn active and the box brought to the front once it
    // is on screen: raising a hidden window does nothing.
    QTimer::singleShot(0, box, [box] {
        if (box)
            FlashCaption(box, QStringLiteral("ON"));
    });

    box->setTag(QString());
    box->exec();

    qint16 result = 0;
    if (box) {
        result = qint16(qBound(-32768, WholeNumber(box->tag()), 32767));
        box->setTag(QStringLiteral("UNLOAD"));
        delete box;
    }
    return result;
}
