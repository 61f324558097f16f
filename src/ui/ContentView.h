#pragma once
#include <QString>
#include <QWidget>

class AppState;
class LocaleStore;

// The main window's content: header, profile list, detail pane, footer and
// launch controls. Holds presentation state only; every action is a call on
// the model or the locale store.
class ContentView : public QWidget {
    Q_OBJECT
public:
    ContentView(AppState& state, LocaleStore& locale, QWidget* parent = nullptr);

signals:
    // Asks the application shell to open one of its windows ("help").
    void openWindowRequested(const QString& id);

private:
    AppState& m_state;
    LocaleStore& m_locale;
};
