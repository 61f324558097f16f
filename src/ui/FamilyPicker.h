#pragma once
#include "ui/PickerButton.h"

#include <QColor>

class AppState;
class LocaleStore;
struct AppFamily;
class QAction;

// The tint each family is shown in: the picker's box and glow, the family
// icons of its menu and the icon of the version line.
QColor familyTint(const AppFamily& family);

// The header's family picker: the selected family on a relief box; its menu
// lists every family of the catalogue in three headed groups. An installed
// family is selected when chosen; any other offers its download page.
class FamilyPicker : public PickerButton {
    Q_OBJECT
public:
    FamilyPicker(AppState& state, LocaleStore& locale, QWidget* parent = nullptr);

    void refresh();

private:
    void rebuildMenu();
    QAction* familyMenuItem(const AppFamily& family);

    AppState& m_state;
    LocaleStore& m_locale;
};
