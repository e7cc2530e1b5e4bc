// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QClipboard>
#include <QMimeData>
#include <QObject>
#include <QStringList>

#include <memory>

// What the clipboard offers, read only when the user pastes, and never
// waited for longer than about a second: a program that holds the clipboard
// and does not answer gets that long, then the paste gives up and says so.
// On X the read goes through a connection of its own with that deadline
// (Qt's clipboard would wait five seconds for each of several requests);
// what this process put on the clipboard itself, and the clipboards of
// other platforms, are read through Qt. Between pastes only Qt's change
// signal is followed, which asks the owner nothing.
class ClipboardReader : public QObject
{
    Q_OBJECT
public:
    static constexpr int DeadlineMs = 1000;

    explicit ClipboardReader(QObject *parent = nullptr);

    struct Read
    {
        // False when the clipboard's owner did not answer in time.
        bool answered = true;
        // The first of the wanted types that is offered ("text/plain" holds
        // the text, whatever encoding the owner offered it in); never null.
        std::unique_ptr<QMimeData> data = std::make_unique<QMimeData>();
    };
    // Reads the clipboard (or the selection) as the first of the wanted MIME
    // types it offers.
    static Read read(QClipboard::Mode mode, const QStringList &wanted);

    // What a paste would find, as far as known without asking: after the
    // clipboard changed nothing is known, and a paste may find something.
    bool mayHoldSomething() const { return m_known != Known::Nothing; }
    // What the last paste found (until the clipboard changes).
    void setFound(bool something) { m_known = something ? Known::Something : Known::Nothing; }
    // A paste found the clipboard held by a program that did not answer:
    // what it holds is not known.
    void forget() { m_known = Known::Unknown; }

private:
    enum class Known { Unknown, Something, Nothing };
    Known m_known = Known::Unknown;
};
