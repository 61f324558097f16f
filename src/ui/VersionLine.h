#pragma once
#include <QAbstractButton>

class AppState;
class LocaleStore;

// The line under the header: the selected family's symbol, its name and the
// version of the selected installation, and an arrow; a click opens the
// family's download page (its address is the tooltip). A browser installed
// from the system's packages shows a package symbol instead, and its tooltip
// says so: the system updates it, there is nothing to download.
class VersionLine : public QAbstractButton {
    Q_OBJECT
public:
    explicit VersionLine(AppState& state, QWidget* parent = nullptr);

    void refresh();
    // The language of the tooltip (none: no words, only the address).
    void setLocale(LocaleStore* locale);
    bool fromSystemPackages() const { return m_fromSystem; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppState& m_state;
    LocaleStore* m_locale = nullptr;
    bool m_fromSystem = false;
};
