#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class SurfaceEffect;

// The round picture of a profile: its photo, else its emoji, else the
// upper-cased first character of its name, on the profile's colour (a
// translucent gray without one), inside a ring and over a soft shadow of
// the colour. Used at 40 in the profile list, 96 in the detail pane and 120
// in the launch splash.
//
// The widget is size × size; its shadow spills into the parent (leave it
// about 0.3 × size of room). It shows what it is given and reads no model:
// the view that owns it passes the profile's current look with setLook().
class ProfileAvatar : public QWidget {
    Q_OBJECT
public:
    struct Look {
        std::optional<QImage> photo; // wins over everything else
        QString emoji;               // empty: none
        std::optional<QColor> color; // none: no colour chosen
        QString name;                // its first character is the fallback initial
        bool operator==(const Look&) const = default;
    };

    explicit ProfileAvatar(Look look = {}, qreal size = 40, QWidget* parent = nullptr);
    ProfileAvatar(std::optional<QImage> photo, const QString& emoji, std::optional<QColor> color, const QString& name,
                  qreal size = 40, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    void setLook(const Look& look);
    qreal diameter() const { return m_size; }

    // What the avatar shows in its middle, for tests and accessibility:
    // "photo", "emoji", "initial" or "empty".
    QString content() const;

    // The upper-cased first character (a whole grapheme: an accented
    // letter or an emoji stays whole) of `name`; empty for an empty name.
    static QString initial(const QString& name);

    // Draws the avatar (without its shadow) into `circle`.
    static void paint(QPainter& painter, const QRectF& circle, const Look& look);
    // The avatar on a transparent square image with room for its shadow
    // drawn around it (for windows that paint rather than lay out).
    static QImage render(const Look& look, qreal size, qreal devicePixelRatio = 2.0);

    // Width of the ring and the shadow drawn under the avatar at `size`.
    static qreal ringWidth(qreal size);
    static QColor shadowColor(const Look& look);
    static qreal shadowRadius(qreal size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refreshShadow();
    Look m_look;
    qreal m_size;
    SurfaceEffect* m_effect;
};
