#pragma once
#include <QColor>
#include <QWidget>
#include <optional>

class QLabel;

// A labelled box for one input: a small grey label above a white rounded box
// holding an optional symbol and the caller's content widget.
class PremiumFieldBox : public QWidget {
    Q_OBJECT
public:
    PremiumFieldBox(const QString& label, const QString& symbol, std::optional<QColor> iconTint, QWidget* content,
                    QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    QLabel* labelWidget() const { return m_label; }

private:
    QLabel* m_label;
    QWidget* m_content;
};
