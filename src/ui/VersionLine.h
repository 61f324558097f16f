#pragma once
#include <QAbstractButton>

class AppState;

// The line under the header: the selected family's symbol, its name and the
// version of the selected installation, and an arrow; a click opens the
// family's download page (its address is the tooltip).
class VersionLine : public QAbstractButton {
    Q_OBJECT
public:
    explicit VersionLine(AppState& state, QWidget* parent = nullptr);

    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppState& m_state;
};
