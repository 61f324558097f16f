#include "ui/ContentView.h"

#include "i18n/LocaleStore.h"
#include "model/AppState.h"

ContentView::ContentView(AppState& state, LocaleStore& locale, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_locale(locale)
{
    setFixedSize(900, 798);
}
