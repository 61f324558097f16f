#pragma once
#include "i18n/LString.h"

#include <QObject>
#include <QString>

// The single holder of the interface language, kept in the settings under
// "language". Nothing is cached here: every read goes to the settings, so a
// value written elsewhere is seen at the next lookup.
class LocaleStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageChanged)

public:
    static constexpr const char* kLanguageKey = "language";

    explicit LocaleStore(QObject* parent = nullptr);

    // The stored code as it stands, "fr" when there is none.
    QString languageCode() const;
    void setLanguageCode(const QString& code);

    // The stored code as a language; French for any code that is not one of the four
    // (the stored string itself is left alone until the user picks a language).
    Language language() const;
    void setLanguage(Language language);

    // The variant of `text` for the current language.
    QString t(const LString& text) const;

signals:
    // Emitted after each write, once the new value is stored, so that an
    // observer redrawing straight away already reads the new language.
    void languageChanged();
};
