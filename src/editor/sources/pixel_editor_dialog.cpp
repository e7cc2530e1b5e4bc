// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/sources/pixel_editor_dialog.h"

#include "toolbars/toolbar_strip.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

// Side of one enlarged pixel in logical units. The canvas size, its painting and the mapping from
// mouse position to cell all use it, so they stay in step when it changes.
constexpr int CellSize = 16;

// One entry of the swatch table. The colour is held without an alpha byte, so code that compares
// it with a pixel must mask the pixel, and code that draws with it must add 0xFF000000 first.
struct NamedColour
{
    const char *name; // English, also the swatch's objectName
    const char *messageId;
    QRgb rgb;
};

// The sixteen colours of the standard Windows palette.
constexpr std::array<NamedColour, 16> StandardColours = {{
    {"Black", "TBMW00270", 0x000000},
    {"Maroon", "TBMW00271", 0x800000},
    {"Green", "TBMW00272", 0x008000},
    {"Olive", "TBMW00273", 0x808000},
    {"Navy", "TBMW00274", 0x000080},
    {"Purple", "TBMW00275", 0x800080},
    {"Teal", "TBMW00276", 0x008080},
    {"Silver", "TBMW00277", 0xC0C0C0},
    {"Gray", "TBMW00278", 0x808080},
    {"Red", "TBMW00279", 0xFF0000},
    {"Lime", "TBMW00280", 0x00FF00},
    {"Yellow", "TBMW00281", 0xFFFF00},
    {"Blue", "TBMW00282", 0x0000FF},
    {"Fuchsia", "TBMW00283", 0xFF00FF},
    {"Aqua", "TBMW00284", 0x00FFFF},
    {"White", "TBMW00285", 0xFFFFFF},
}};

// Gives the translated name of a standard colour, or the #rrggbb form for any other. The alpha
// byte is masked off on both sides because picture pixels carry 0xFF there and the table has 0:
// 0xFF800000 gives Maroon, 0xFF123456 gives #123456.
QString colourName(QRgb rgb)
{
    for (const NamedColour &c : StandardColours)
        if ((c.rgb & 0xFFFFFF) == (rgb & 0xFFFFFF))
            return QCoreApplication::translate("PixelEditorDialog", c.name, c.messageId);
    return QColor(rgb).name();
}

// Replaces the 4-connected region of one colour around start with colour.
// True when a pixel changed.
bool floodFill(QImage &image, QPoint start, QRgb colour)
{
    if (!image.rect().contains(start))
        return false;
    const QRgb target = image.pixel(start);
    // QImage::pixel() returns opaque values for the dialog's RGB32 picture, so the new colour must
    // be opaque too or the comparison below would miss equal colours.
    colour |= 0xFF000000u;
    // Filling a region with its own colour has to stop here: painted pixels would still match the
    // target, and the loop would go on for ever.
    if (target == colour)
        return false;
    // A list used as a stack instead of recursion, so the size of the region does not matter to
    // the call depth.
    QList<QPoint> todo{start};
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        // Neighbours are pushed unchecked and sorted out here. The same point may be queued
        // several times; once painted it no longer matches the target and is dropped.
        if (!image.rect().contains(p) || image.pixel(p) != target)
            continue;
        image.setPixel(p, colour);
        todo << QPoint(p.x() + 1, p.y()) << QPoint(p.x() - 1, p.y()) << QPoint(p.x(), p.y() + 1)
             << QPoint(p.x(), p.y() - 1);
    }
    return true;
}

// The cells of a straight line from a to b, both included.
QList<QPoint> cellsOnLine(QPoint a, QPoint b)
{
    QList<QPoint> cells;
    // Bresenham's line algorithm, with dy kept negative so that one error term serves all eight
    // directions. From (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the cells are (0,0),
    // (1,0), (2,1) and (3,1). When a equals b the result is that one cell.
    const int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    int err = dx + dy;
    for (QPoint p = a;;) {
        cells.append(p);
        if (p == b)
            break;
        // Both tests below use this one value, taken before err changes. When both hold, the step
        // is diagonal, so the line has no corner cells.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.rx() += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.ry() += sy;
        }
    }
    return cells;
}

QIcon swatchIcon(QRgb rgb)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(rgb));
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // An outline of width 15 covers pixels 0 to 15, the whole edge of the 16 x 16 icon. The black
    // frame keeps light colours such as White visible on the button.
    p.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// The enlarged picture: one flat square per pixel, a grid between them and,
// while it has the focus, a frame round the cell the keys work on.
class PixelCanvas : public QWidget
{
    Q_OBJECT
public:
    // The canvas only reads the picture, through a pointer to the dialog's own image. That image
    // must hold a filled picture before the canvas is made, since the description set here reads
    // the pixel under the cursor.
    explicit PixelCanvas(const QImage *image, QWidget *parent) : QWidget(parent), m_image(image)
    {
        setObjectName(QStringLiteral("PixelCanvas"));
        setFocusPolicy(Qt::StrongFocus);
        // The extra unit makes room for the closing grid line on the right and at the bottom: 18 x
        // 16 + 1 = 289 wide and 17 x 16 + 1 = 273 high.
        setFixedSize(ButtonImageWidth * CellSize + 1, ButtonImageHeight * CellSize + 1);
        setAccessibleName(tr("Picture, %1 by %2 pixels", "TBMW00251").arg(ButtonImageWidth).arg(ButtonImageHeight));
        setToolTip(tr("Click or drag to draw; arrow keys move the cell cursor, Space draws", "TBMW00252"));
        updateDescription();
    }

    QPoint cursorCell() const { return m_cursor; }

    // Tells assistive tools the cursor's cell and its colour, counting from 1. It must be called
    // after a cursor move and after a change to the pixel there, because nothing refreshes it by
    // itself.
    void updateDescription()
    {
        setAccessibleDescription(tr("Cell %1, %2: %3", "TBMW00253")
                                     .arg(m_cursor.x() + 1)
                                     .arg(m_cursor.y() + 1)
                                     .arg(colourName(m_image->pixel(m_cursor))));
    }

signals:
    // A stroke starts at a cell (mouse press, Space), goes on to further
    // cells (mouse drag) and ends (release; at once for a key).
    void strokeStarted(QPoint cell);
    // Sent when a drag enters another cell; fast movement can skip cells, and the receiver joins
    // them with a line.
    void strokeMoved(QPoint cell);
    void strokeEnded();

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Whole cells in logical units, so every cell is one flat colour at
        // any device pixel ratio: nothing is scaled or smoothed.
        QPainter p(this);
        for (int y = 0; y < m_image->height(); ++y)
            for (int x = 0; x < m_image->width(); ++x)
                p.fillRect(QRect(x * CellSize, y * CellSize, CellSize, CellSize), QColor(m_image->pixel(x, y)));
        // The grid is drawn after the squares because each line lies on the first row or column of
        // a cell and would be painted over otherwise.
        p.setPen(QColor(160, 160, 160));
        for (int x = 0; x <= m_image->width(); ++x)
            p.drawLine(x * CellSize, 0, x * CellSize, height() - 1);
        for (int y = 0; y <= m_image->height(); ++y)
            p.drawLine(0, y * CellSize, width() - 1, y * CellSize);
        // Black, white and black frames nested inside one another stay visible on a cell of any
        // colour.
        if (hasFocus()) {
            const QRect cell(m_cursor.x() * CellSize, m_cursor.y() * CellSize, CellSize, CellSize);
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(cell);
            p.setPen(QPen(Qt::white, 1));
            p.drawRect(cell.adjusted(1, 1, -1, -1));
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(cell.adjusted(2, 2, -2, -2));
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QPoint cell = cellAt(event->position().toPoint());
        // A press on the closing grid line, at x = 288 for instance, maps to column 18 and starts
        // no stroke.
        if (!m_image->rect().contains(cell))
            return;
        m_stroking = true;
        m_cursor = cell;
        // The signal is handled before emit returns, so the description set next already names the
        // new colour.
        emit strokeStarted(cell);
        updateDescription();
        update();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_stroking)
            return;
        const QPoint cell = cellAt(event->position().toPoint());
        // A drag that leaves the canvas goes on along its edge, so the receiver gets only cells
        // inside the picture.
        const QPoint clamped(std::clamp(cell.x(), 0, m_image->width() - 1),
                             std::clamp(cell.y(), 0, m_image->height() - 1));
        // Movement within one cell is no new step of the stroke.
        if (clamped == m_cursor)
            return;
        m_cursor = clamped;
        emit strokeMoved(clamped);
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_stroking)
            return;
        m_stroking = false;
        emit strokeEnded();
        // The description is not refreshed during a drag, only once the stroke is over.
        updateDescription();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        QPoint next = m_cursor;
        switch (event->key()) {
        case Qt::Key_Left: next.rx() -= 1; break;
        case Qt::Key_Right: next.rx() += 1; break;
        case Qt::Key_Up: next.ry() -= 1; break;
        case Qt::Key_Down: next.ry() += 1; break;
        case Qt::Key_Home: next.rx() = 0; break;
        case Qt::Key_End: next.rx() = m_image->width() - 1; break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on the number pad carries the keypad modifier and still draws. With Ctrl,
            // Shift or Alt the key is passed on, so shortcuts keep working.
            if (event->modifiers() & ~Qt::KeypadModifier) {
                QWidget::keyPressEvent(event);
                return;
            }
            // A key stroke is complete in itself: start and end are sent together, which makes
            // each key press one undo step.
            emit strokeStarted(m_cursor);
            emit strokeEnded();
            updateDescription();
            update();
            return; // Enter draws here rather than pressing the dialog's OK
        default:
            QWidget::keyPressEvent(event);
            return;
        }
        // The cursor stops at the edges: Left in column 0 gives -1, which is clamped back to 0,
        // and nothing needs repainting.
        next = QPoint(std::clamp(next.x(), 0, m_image->width() - 1), std::clamp(next.y(), 0, m_image->height() - 1));
        if (next != m_cursor) {
            m_cursor = next;
            updateDescription();
            update();
        }
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    const QImage *m_image;
    QPoint m_cursor{0, 0};
    bool m_stroking = false;

    static QPoint cellAt(QPoint pos)
    {
        // Integer division rounds towards zero, so -5 / 16 would be cell 0. Negative positions are
        // mapped to -1 so that they count as outside.
        return QPoint(pos.x() >= 0 ? pos.x() / CellSize : -1, pos.y() >= 0 ? pos.y() / CellSize : -1);
    }
};

} // namespace

// The state that the dialog's methods share. The canvas reports strokes as signals; strokeAt()
// changes the image, endStroke() files the picture from before the stroke for undo, and the canvas
// repaints from the same image object. That object has to stay in place as long as the canvas uses
// it, so new pictures are assigned into it.
class PixelEditorDialog::Private
{
public:
    // The values serve as button ids and as indexes into the name arrays of the constructor, so
    // the order here and there must match.
    enum Tool { Pencil, Fill, Eyedropper };

    QImage image;
    // Whole pictures from before each stroke, the latest last. At 18 x 17 pixels a full copy is
    // small enough to need no record of differences.
    QList<QImage> undoStack;
    QRgb colour = 0xFF000000u;
    Tool tool = Pencil;
    // Written by strokeAt(), not by the tool buttons: it holds the tool of the latest stroke that
    // was not a pick, and Pencil before any stroke.
    Tool toolBeforePick = Pencil;
    Tool strokeTool = Pencil; // the tool a stroke started with
    QPoint lastCell;
    // Holds a picture only between the start and the end of a stroke; it is null otherwise.
    QImage beforeStroke;

    PixelCanvas *canvas = nullptr;
    QButtonGroup *tools = nullptr;
    QLabel *currentColour = nullptr;
    QPushButton *undoButton = nullptr;
};

PixelEditorDialog::PixelEditorDialog(const QImage &image, QWidget *parent) : QDialog(parent), d(new Private)
{
    setWindowTitle(tr("Edit Button Image", "TBMW00250"));

    // The dialog edits its own copy, always 18 x 17: a picture of another
    // size is copied one to one into white.
    d->image = QImage(ButtonImageWidth, ButtonImageHeight, QImage::Format_RGB32);
    d->image.fill(Qt::white);
    // A null picture leaves the canvas white. Larger pictures are cropped on the right and at the
    // bottom, and transparent pixels let the white show through.
    if (!image.isNull()) {
        QPainter p(&d->image);
        p.drawImage(0, 0, image);
    }

    d->canvas = new PixelCanvas(&d->image, this);

    auto *toolBox = new QGroupBox(tr("Tool", "TBMW00254"), this);
    auto *toolLayout = new QVBoxLayout(toolBox);
    d->tools = new QButtonGroup(this);
    const std::array<std::pair<Private::Tool, QString>, 3> toolNames = {{
        {Private::Pencil, tr("&Pencil", "TBMW00255")},
        {Private::Fill, tr("&Fill", "TBMW00256")},
        {Private::Eyedropper, tr("P&ick colour", "TBMW00257")},
    }};
    const std::array<const char *, 3> toolObjectNames = {"Pencil", "Flood fill", "Eyedropper"};
    const std::array<QString, 3> toolAccessibleNames = {tr("Pencil", "TBMW00258"), tr("Flood fill", "TBMW00259"),
                                                        tr("Eyedropper", "TBMW00260")};
    for (const auto &[tool, text] : toolNames) {
        auto *button = new QPushButton(text, toolBox);
        button->setCheckable(true);
        button->setObjectName(QString::fromLatin1(toolObjectNames[tool]));
        button->setAccessibleName(toolAccessibleNames[tool]);
        // Push buttons in a dialog are auto-default, so Enter would press the focused one. Turning
        // that off here and on the other buttons leaves the default role to the button box.
        button->setAutoDefault(false);
        d->tools->addButton(button, tool);
        toolLayout->addWidget(button);
    }
    d->tools->button(Private::Pencil)->setChecked(true);
    // The group is exclusive, so a change of tool reports two toggles, one off and one on; only
    // the second names the new tool.
    connect(d->tools, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            d->tool = Private::Tool(id);
    });

    auto *colourBox = new QGroupBox(tr("Colour", "TBMW00261"), this);
    auto *colourLayout = new QGridLayout(colourBox);
    for (int i = 0; i < int(StandardColours.size()); ++i) {
        const NamedColour &c = StandardColours[size_t(i)];
        auto *swatch = new QPushButton(colourBox);
        const QString name = colourName(c.rgb);
        swatch->setObjectName(QStringLiteral("Swatch") + QString::fromLatin1(c.name));
        swatch->setIcon(swatchIcon(c.rgb));
        swatch->setToolTip(name);
        swatch->setAccessibleName(name);
        swatch->setAutoDefault(false);
        swatch->setFixedSize(28, 24);
        const QRgb rgb = c.rgb | 0xFF000000u;
        connect(swatch, &QPushButton::clicked, this, [this, rgb] { setColour(rgb); });
        // Eight swatches to a row: Red, at index 9, goes to row 1, column 1. The chooser button
        // and the colour sample share the third row, 5 + 3 columns wide.
        colourLayout->addWidget(swatch, i / 8, i % 8);
    }
    auto *more = new QPushButton(tr("&More colours...", "TBMW00262"), colourBox);
    more->setObjectName(QStringLiteral("MoreColours"));
    more->setAccessibleName(tr("More colours", "TBMW00263"));
    more->setAutoDefault(false);
    connect(more, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(QColor(d->colour), this, tr("Choose a Colour", "TBMW00264"));
        // A cancelled chooser returns an invalid colour, and the current one is kept.
        if (chosen.isValid())
            setColour(chosen.rgb());
    });
    colourLayout->addWidget(more, 2, 0, 1, 5);
    d->currentColour = new QLabel(colourBox);
    d->currentColour->setObjectName(QStringLiteral("CurrentColour"));
    d->currentColour->setMinimumWidth(80);
    colourLayout->addWidget(d->currentColour, 2, 5, 1, 3);

    d->undoButton = new QPushButton(tr("&Undo", "TBMW00265"), this);
    d->undoButton->setObjectName(QStringLiteral("Undo"));
    d->undoButton->setAccessibleName(tr("Undo", "TBMW00266"));
    d->undoButton->setToolTip(tr("Undo the last change (Ctrl+Z)", "TBMW00267"));
    d->undoButton->setAutoDefault(false);
    d->undoButton->setEnabled(false);
    connect(d->undoButton, &QPushButton::clicked, this, [this] { undo(); });
    auto *undoAction = new QAction(this);
    undoAction->setShortcut(QKeySequence::Undo);
    // The shortcut works wherever the focus is inside the dialog. The action stays enabled even
    // when the Undo button is not, so undo() checks for an empty stack itself.
    undoAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(undoAction, &QAction::triggered, this, [this] { undo(); });
    addAction(undoAction);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(toolBox);
    side->addWidget(colourBox);
    side->addWidget(d->undoButton, 0, Qt::AlignLeft);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(d->canvas, 0, Qt::AlignTop);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // Tab order: the picture, the tools, the colours, undo, OK and Cancel.
    setTabOrder(d->canvas, d->tools->button(Private::Pencil));

    connect(d->canvas, &PixelCanvas::strokeStarted, this, [this](QPoint cell) { strokeAt(cell, true); });
    connect(d->canvas, &PixelCanvas::strokeMoved, this, [this](QPoint cell) { strokeAt(cell, false); });
    connect(d->canvas, &PixelCanvas::strokeEnded, this, [this] { endStroke(); });

    // Fills the colour sample, which has to exist by now.
    setColour(d->colour);
    d->canvas->setFocus();
}

PixelEditorDialog::~PixelEditorDialog()
{
    delete d;
}

QImage PixelEditorDialog::image() const
{
    return d->image;
}

void PixelEditorDialog::setColour(QRgb colour)
{
    // The current colour is always opaque, as the picture's pixels are, so the two can be compared
    // directly.
    d->colour = colour | 0xFF000000u;
    QPixmap sample(16, 16);
    sample.fill(QColor(d->colour));
    d->currentColour->setPixmap(sample);
    const QString name = colourName(d->colour);
    d->currentColour->setToolTip(tr("Current colour: %1", "TBMW00286").arg(name));
    d->currentColour->setAccessibleName(tr("Current colour: %1", "TBMW00286").arg(name));
}

void PixelEditorDialog::strokeAt(QPoint cell, bool first)
{
    // The tool is fixed for the whole stroke. A pick switches the tool back while the mouse button
    // is still down; without the stored tool, dragging on would start to draw with it.
    if (first) {
        d->beforeStroke = d->image.copy();
        d->strokeTool = d->tool;
    }
    switch (d->strokeTool) {
    case Private::Pencil:
        // The mouse may jump over cells between two events, so a moving pencil draws the line from
        // the last cell. A first cell has no predecessor and is drawn alone.
        for (const QPoint &p : first ? QList<QPoint>{cell} : cellsOnLine(d->lastCell, cell))
            d->image.setPixel(p, d->colour);
        break;
    case Private::Fill:
        if (first)
            floodFill(d->image, cell, d->colour);
        break;
    case Private::Eyedropper:
        if (first) {
            setColour(d->image.pixel(cell));
            // Back to the tool the colour was picked for.
            d->tools->button(d->toolBeforePick)->setChecked(true);
        }
        break;
    }
    if (d->tool != Private::Eyedropper)
        d->toolBeforePick = d->tool;
    d->lastCell = cell;
    d->canvas->update();
}

void PixelEditorDialog::endStroke()
{
    // Strokes that changed nothing, such as a pick or a fill with the same colour, leave no undo
    // step.
    if (!d->beforeStroke.isNull() && d->beforeStroke != d->image) {
        d->undoStack.append(d->beforeStroke);
        d->undoButton->setEnabled(true);
    }
    d->beforeStroke = QImage();
    d->canvas->updateDescription();
}

void PixelEditorDialog::undo()
{
    if (d->undoStack.isEmpty())
        return;
    // The old picture is assigned into the same image object, so the canvas's pointer to it stays
    // valid. There is no redo: the picture replaced here is gone.
    d->image = d->undoStack.takeLast();
    d->undoButton->setEnabled(!d->undoStack.isEmpty());
    d->canvas->updateDescription();
    d->canvas->update();
}

#include "pixel_editor_dialog.moc"
