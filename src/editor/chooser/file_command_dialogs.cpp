// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/chooser/file_command_dialogs.h"

#include "messages/message_pool.h"
#include "platform/ansi_codec.h"
#include "toolbars/button_definition.h"
#include "toolbars/toolbar_file.h"

#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QValidator>

namespace {

// A description is stored in the file's code page: a character outside it
// is not taken, as the attribute fields do not take one.
class StorableText : public QValidator
{
public:
    using QValidator::QValidator;
    // Never answers Intermediate: typed or pasted input that would bring in a character outside
    // the code page is refused as a whole, and the field keeps its former text.
    State validate(QString &input, int &) const override
    {
        return isAnsiRepresentable(input) ? Acceptable : Invalid;
    }
};

} // namespace

QString StorablePart(const QString &text)
{
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate is tested together with the unit after it, since half a pair is no
        // character by itself; as the last unit of the text it is tested alone.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, n);
        if (isAnsiRepresentable(character))
            kept += character;
        // Steps over the second unit of a pair: with a pair at 1 and 2, n is 2, i becomes 2 here
        // and the loop goes on at 3.
        i += n - 1;
    }
    return kept;
}

QString AskToolbarDescription(QWidget *window, const StartupValues &values, const QString &title,
                              const QString &defaultText)
{
    QInputDialog box(window);
    box.setWindowTitle(title);
    const QString prompt = QStringLiteral("Enter New Description");
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    // The line edit is the box's own child, there once text input is set, so the mode comes first.
    if (auto *line = box.findChild<QLineEdit *>()) {
        line->setMaxLength(MaxValueLength);
        // The line edit does not take ownership of a validator; as its child, the validator is
        // deleted with it.
        line->setValidator(new StorableText(line));
    }
    const QString atLimit = prompt + u'\n'
                            + GetMessageText(values, QStringLiteral("TBMM00904"),
                                             QStringLiteral("A description holds at most %1 characters."))
                                  .arg(MaxValueLength);
    // Connected before the default text is set, so that a default already at the limit shows the
    // longer label from the start.
    QObject::connect(&box, &QInputDialog::textValueChanged, &box, [&box, prompt, atLimit](const QString &text) {
        box.setLabelText(text.size() < MaxValueLength ? prompt : atLimit);
    });
    // A validator does not check text set from code, so the default is filtered here first.
    box.setTextValue(StorablePart(defaultText));
    if (box.exec() != QDialog::Accepted)
        return QString();
    // An accepted empty text returns the same as Cancel, so callers cannot tell the two apart. The
    // cut keeps the limit whatever the field let through.
    return WithBlanksForBreaks(box.textValue(), false).left(MaxValueLength);
}

void ShowNoToolbarShown(QWidget *window, const StartupValues &values)
{
    QMessageBox::information(window, QStringLiteral("PALIX"),
                             GetMessageText(values, QStringLiteral("TBMM00901"),
                                            QStringLiteral("No toolbar is shown. Choose a toolbar from the list "
                                                           "first.")));
}

void ShowMoveFailure(QWidget *window, const StartupValues &values, const QString &file, const QString &error)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("PALIX"),
                    GetMessageText(values, QStringLiteral("TBMX00002"), QStringLiteral("Error Deleting file"))
                        + QStringLiteral("\n\n") + file + u'\n' + error,
                    QMessageBox::Ok, window);
    box.exec();
}

void ShowRestoreFailure(QWidget *window, const StartupValues &values, const QString &removedFile,
                        const QString &file, const QString &error)
{
    // The removed file's name is filled in before the other path and the error are appended, so a
    // "%1" in either of those stays as it is.
    QMessageBox::warning(window, QStringLiteral("PALIX"),
                         GetMessageText(values, QStringLiteral("TBMX00930"),
                                        QStringLiteral("The removed toolbar \"%1\" could not be brought back; its "
                                                       "files were left as they were."))
                                 .arg(QDir::toNativeSeparators(removedFile))
                             + QStringLiteral("\n\n") + QDir::toNativeSeparators(file) + u'\n' + error);
}

void ShowFolderInUse(QWidget *window, const StartupValues &values, const QString &folder)
{
    // Blocks until the user closes the box.
    QMessageBox::warning(window, QStringLiteral("PALIX"),
                         GetMessageText(values, QStringLiteral("TBMX00925"),
                                        QStringLiteral("The folder %1 is kept in use by another program, so "
                                                       "nothing was changed. Try again in a moment."))
                             .arg(QDir::toNativeSeparators(folder)));
}
