// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/editor_accessibility.h"

#include "editor/sources/available_tool_panel.h"
#include "editor/tool_button.h"
#include "editor/panel/trash_picture.h"

#include <QAccessibleWidget>
#include <QToolButton>

namespace {

// A picture that acts as a button: pressing it does what a click or Enter
// does. A checkable one reports whether it is on (the shown toolbar button,
// delete mode for the trash). A picture button's press clicks it once the
// screen reader has its answer, as a push button's press does: a click that
// opens a dialog (the save question, a file dialog) would otherwise keep the
// answer back until the dialog is closed.
class PictureButtonAccessible : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A widget that never set this property gives an invalid QVariant and stays a plain push
        // button; one that set it to false is still checkable, only not checked.
        const QVariant on = widget()->property("accessibleChecked");
        if (on.isValid()) {
            s.checkable = true;
            s.checked = on.toBool();
            // Only a ToolButton can be selected, so a trash with the property true is reported as
            // checked but not selected.
            s.selected = on.toBool() && qobject_cast<ToolButton *>(widget());
            s.selectable = qobject_cast<ToolButton *>(widget()) != nullptr;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action comes first, ahead of the base class's own; doAction() has to answer to
        // this same name.
        names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (auto *button = qobject_cast<QToolButton *>(widget()))
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        else if (auto *picture = qobject_cast<PictureControl *>(widget()))
            picture->activate();
        else if (auto *trash = qobject_cast<TrashPicture *>(widget()))
            emit trash->clicked();
    }
};

QAccessibleInterface *editorAccessibleFactory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("ToolButton") || className == QLatin1String("ToolPicture")
        || className == QLatin1String("TrashPicture"))
        return new PictureButtonAccessible(widget);
    if (className == QLatin1String("QToolButton") && widget->property("pictureButton").toBool())
        return new PictureButtonAccessible(widget);
    if (className == QLatin1String("ToolBarForm"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallEditorAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(editorAccessibleFactory);
}
