// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/group_frame.h"

#include <QString>

class QLabel;
class QLineEdit;
class ToolbarDocument;
class TypeListView;
struct ButtonAttributes;
struct StartupValues;
enum class ButtonPart;

// The "Tool Attributes" frame: the shown button's number, group, action type
// with its sample, value, bubble help, full help and big picture.
//
// It shows the model's shown button. A field whose value differs from what
// the model holds is an edit, whatever changed it (keys, the mouse, an input
// method, a screen reader): it enters the model as a command at once, and
// the whole button is composed from the fields once more when the toolbar is
// settled (another button is shown, the panel is used, the toolbar is saved
// or left). Showing puts the model's values in, so it never writes.
class AttributeEditor : public GroupFrame
{
    Q_OBJECT
public:
    AttributeEditor(ToolbarDocument *document, const StartupValues &values, QWidget *parent = nullptr);
    ~AttributeEditor() override;

    // The action codes of the type list, in its order.
    QString actionCodes() const { return m_actionCodes; }
    // The code of the type the list shows, "H" when it shows none: what a
    // new button gets.
    QString selectedCode() const;

    // The fields may hold edits that the shown button does not have in full
    // yet (the Part's "changed" state, cleared by commit()).
    bool changed() const { return m_changed; }
    // Writes the fields as they stand into the shown button.
    void commit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void showButton(int index);
    void onButtonsChanged(int first, int last);
    void clearFields();
    void enableFields(bool enabled);
    void showPicture();
    void markChanged();

    bool showsShownButton() const;
    ButtonAttributes shownAttributes() const;
    bool acceptsEdits(QLineEdit *field);
    void onGroupChanged();
    void onValueChanged();
    void onHelpChanged(QLineEdit *field, ButtonPart part);
    void onTypeRowChanged(int row);
    void finishHelpField(QLineEdit *field);
    void rebuildFromFields(ButtonPart part);
    void write(const QString &tag, ButtonPart part);
    QString shownTag() const;
    QString definitionFromFields(const QLineEdit *changed = nullptr, const QString &candidate = QString()) const;
    void showLengthNote(bool full);
    QString lengthNoteText() const;
    static int partBit(ButtonPart part);

    ToolbarDocument *m_document;
    const StartupValues &m_values;
    QString m_actionCodes;

    // The button the fields show (by id: it may move) and the definition
    // they last wrote into it; a change of the model that gives it another
    // definition (an undo, a load) shows it afresh.
    quint64 m_shownId = 0;
    QString m_written;
    // Edits not yet composed into the button, the help fields into which
    // the user put a comma or a line break (trimmed when stored), and the
    // action code: as read until the user picks a type (a code the list does
    // not know stays as it is).
    bool m_changed = false;
    int m_trimmedParts = 0;
    QString m_shownCode;

    QLabel *m_SelectedImage = nullptr;
    QLineEdit *m_Group = nullptr;
    TypeListView *m_TypeList = nullptr;
    QLabel *m_TypeHelp = nullptr;
    QLineEdit *m_ReturnValue = nullptr;
    QLineEdit *m_BubbleHelp = nullptr;
    QLineEdit *m_FullHelp = nullptr;
    QLabel *m_ToolNumber = nullptr;
    QLabel *m_LengthNote = nullptr;
};
