// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages/screen_translators.h"

#include "messages/pool_translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QLocale ScreenTranslators::LocaleOfLanguageCode(const QString &languageCode)
{
    const QString code = languageCode.trimmed().toLower();
    if (code.size() != 2 || !code[0].isLetter() || !code[1].isLetter())
        return QLocale::c();
    const QLocale locale(code);
    // QLocale gives C for a code it does not know.
    return locale.language() == QLocale::C ? QLocale::c() : locale;
}

ScreenTranslators::ScreenTranslators(const StartupValues &values)
    : m_qt(std::make_unique<QTranslator>()), m_pool(std::make_unique<PoolTranslator>(values.MessagePoolFile))
{
    const QLocale locale = LocaleOfLanguageCode(values.LanguageCode);
    // English needs nothing: Qt's texts are English.
    if (locale.language() != QLocale::C && locale.language() != QLocale::English) {
        // qtbase_de_DE, qtbase_de, ... (the machine's Qt translations).
        m_qtLoaded = m_qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (m_qtLoaded)
            QCoreApplication::installTranslator(m_qt.get());
    }
    // Installed last, asked first.
    if (!m_pool->isEmpty())
        QCoreApplication::installTranslator(m_pool.get());
}

ScreenTranslators::~ScreenTranslators()
{
    QCoreApplication::removeTranslator(m_pool.get());
    QCoreApplication::removeTranslator(m_qt.get());
}
