/*
 * Fills a menu with the languages and shows the current one on the button. A menu choice writes to
 * the locale store alone; the button follows through languageChanged, which runs refresh().
 */
#include "ui/LanguagePicker.h"

#include "i18n/Language.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "style/Theme.h"

#include <QMenu>

LanguagePicker::LanguagePicker(LocaleStore& locale, QWidget* parent)
    : PickerButton(Theme::purple(), new QMenu, parent)
    , m_locale(locale)
{
    setObjectName(QStringLiteral("languagePicker"));
    // The menu starts without a parent; this gives it an owner. Passing its window flags back
    // keeps it a popup, since setParent without flags would reset them.
    menu()->setParent(this, menu()->windowFlags());
    for (Language language : Languages::allCases()) {
        QAction* action =
            menu()->addAction(Languages::flag(language) + QStringLiteral("  ") + Languages::nativeName(language));
        connect(action, &QAction::triggered, this, [this, language] { m_locale.setLanguage(language); });
    }
    connect(&m_locale, &LocaleStore::languageChanged, this, &LanguagePicker::refresh);
    refresh();
}

void LanguagePicker::refresh()
{
    const Language language = m_locale.language();
    setLeadingText(Languages::flag(language), 16);
    setText(Languages::nativeName(language));
    setToolTip(m_locale.t(Tr::languageMenu));
    setAccessibleName(m_locale.t(Tr::languageMenu));
    updateGeometry();
}
