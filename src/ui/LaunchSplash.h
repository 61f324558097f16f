#pragma once
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// The veil laid over the whole window while a profile app starts: the window
// blurred underneath and a card with the profile's avatar, "Opening <family>",
// its name and a progress hint. The avatar, its shadow and the card breathe
// until the veil is dismissed.
class LaunchSplash : public QWidget {
    Q_OBJECT
public:
    struct Content {
        // The avatar, drawn without its shadow, on a transparent square.
        QImage avatar;
        QColor glow;
        QString openingLine;
        QString name;
        QString hint;
    };

    explicit LaunchSplash(QWidget* parent);

    // Shows the veil over `backdrop` (a picture of the window underneath), fading in, and starts breathing.
    void present(const Content& content, const QImage& backdrop);
    // Replaces the texts and avatar (a language switch, an edit) without restarting anything.
    void setContent(const Content& content);
    // Fades out, then hides.
    void dismiss();

    const Content& content() const { return m_content; }
    // True from the first showing on: the breathing runs.
    bool isPulsing() const { return m_pulsing; }
    // Where the breath is: 0 (in) to 1 (out).
    qreal pulse() const { return m_pulse; }
    // Fixes the look for a picture: fully shown, breath at `pulse`, no motion.
    void freezeForPicture(qreal pulse);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRectF cardRect(qreal& contentHeight) const;

    Content m_content;
    QImage m_backdrop;
    bool m_pulsing = false;
    qreal m_pulse = 0;
    qreal m_opacity = 0;
    bool m_frozen = false;
    QVariantAnimation* m_breath;
    QVariantAnimation* m_fade;
    QElapsedTimer m_spin;
};
