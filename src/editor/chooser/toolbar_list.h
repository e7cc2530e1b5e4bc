// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

class DescriptionFiller;
class ToolbarDocument;
struct StartupValues;

// The list of the listed folder's toolbars (ToolBarList): one entry per
// definition file, parallel to the paths it is given (ToolbarPaths), which
// change here only, together with the entries. Each entry shows its
// toolbar's description, read after the list is first shown (names first);
// the shown toolbar's entry (CurrentToolbarIndex while the document is open)
// shows the description being edited. Every change made from here is quiet:
// the selection moves only by the user, or by an explicit setCurrentRow.
class ToolbarList : public QListWidget
{
    Q_OBJECT
public:
    ToolbarList(ToolbarDocument *document, StartupValues &values, QStringList &paths, QWidget *parent);
    ~ToolbarList() override;

    // The folder's toolbars, every entry at once by its file name, nothing
    // selected.
    void listFolder(const QString &folder);
    // The folder as others left it: toolbars added there come in at the end,
    // those removed or renamed go, the selection and the shown toolbar's
    // entry stay (even when its files are gone: a save writes them back).
    void mergeFolder(const QString &folder);

    // An entry for that file at the end, showing that label (see
    // ToolbarListLabel); gives its row.
    int appendEntry(const QString &path, const QString &label);
    // The entry stands for another file from now on (a new toolbar whose
    // name another window took first), showing that label.
    void renameEntry(int row, const QString &path, const QString &label);
    // The entry and its path go; the shown row follows (none when it was this).
    void takeEntry(int row);
    // The row listing that file (in any spelling), -1 for none.
    int rowOfFile(const QString &path) const;
    // The definition file of a row, empty for none.
    QString pathAt(int row) const;
    // Selects a row without the click that loads it.
    void selectQuietly(int row);
    // Every entry's text, all descriptions read (for a choice among them).
    QStringList entryTexts();
    // The shown toolbar's entry shows the description being edited (it
    // follows the header's changes by itself).
    void showShownDescription();

    // What a file was when looked at (its size and time; nothing when it is
    // not there): another stamp, another file.
    static QVariant stampOf(const QString &path);

signals:
    // The user asks (F2, a double click) to describe the shown toolbar anew,
    // and (the menu, Ctrl+E, Ctrl+I) to export it or to import an archive.
    void renameRequested();
    void exportRequested();
    void importRequested();
    // ... (the menu, Ctrl+H) to see the shown toolbar's kept versions.
    void historyRequested();

private:
    void addCommands();
    void showMenu(QPoint position);
    void addEntry(const QString &label, const QString &path, bool waiting);
    void describeEntry(int row);
    int shownRow() const;

    ToolbarDocument *m_document;
    StartupValues &m_values;
    QStringList &m_paths;
    DescriptionFiller *m_descriptions;
    // The entry that shows the shown toolbar's description (not its file's).
    QString m_describedShown;
};
