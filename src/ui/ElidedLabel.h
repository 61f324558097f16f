#pragma once
#include <QLabel>

// A one-line label that shortens its text with "…" to fit its width instead
// of growing; the full text stays available (and is the tooltip when cut).
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();
    QString m_full;
    Qt::TextElideMode m_mode;
};
