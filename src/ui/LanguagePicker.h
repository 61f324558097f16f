#pragma once
#include "ui/PickerButton.h"

class LocaleStore;

// The header's language picker: the current language's flag and native name;
// its menu lists the four languages and switches at once.
class LanguagePicker : public PickerButton {
    Q_OBJECT
public:
    explicit LanguagePicker(LocaleStore& locale, QWidget* parent = nullptr);

    void refresh();

private:
    LocaleStore& m_locale;
};
