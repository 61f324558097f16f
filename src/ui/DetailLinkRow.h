#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QFont>

// A full-width row of the detail pane that acts as a button: a leading
// symbol, a title over a subtitle, and an optional trailing symbol, on a
// white rounded box with a thin coloured border and a soft shadow.
class DetailLinkRow : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString symbol;
        QColor symbolColor;
        QString title;
        QFont titleFont;
        QColor titleColor;
        QString subtitle;
        QFont subtitleFont;
        QColor subtitleColor;
        Qt::TextElideMode subtitleElide = Qt::ElideRight;
        QString trailingSymbol;
        qreal trailingSize = 11;
        QColor trailingColor;
        QColor border;
    };

    explicit DetailLinkRow(QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Look m_look;
};
