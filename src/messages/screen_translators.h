// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "startup/startup_values.h"

#include <QLocale>
#include <QString>

#include <memory>

class PoolTranslator;
class QTranslator;

// The translations a running program uses, installed while this object
// lives: Qt's own texts (the standard message box's buttons, the file dialog,
// the input box) in the configured language, from Qt's translations on this
// machine, and the program's own texts from the message pool (PoolTranslator).
// The pool comes first; the texts the message pool gives through
// GetMessageText are not touched.
class ScreenTranslators
{
public:
    explicit ScreenTranslators(const StartupValues &values);
    ~ScreenTranslators();
    ScreenTranslators(const ScreenTranslators &) = delete;
    ScreenTranslators &operator=(const ScreenTranslators &) = delete;

    // Qt's own translations were found for the language.
    bool qtTranslationsLoaded() const { return m_qtLoaded; }

    // The locale a two-letter language code names ("DE", "de" -> German);
    // English (C) for an empty or unknown code.
    static QLocale LocaleOfLanguageCode(const QString &languageCode);

private:
    std::unique_ptr<QTranslator> m_qt;
    std::unique_ptr<PoolTranslator> m_pool;
    bool m_qtLoaded = false;
};
