/*
 * Draws one row of the menu and turns a mouse release, or a direct call to declencher(), into a
 * single delayed run of its action. Painting uses the public geometry methods, which all derive
 * from the row's fixed size. The highlight can be set by the row's own mouse events or from
 * outside through poserSurvol(), and a row entered by the pointer first clears the others in its
 * menu.
 */
#include "menubar/LigneMenuVue.h"

#include "menubar/JournalMenu.h"
#include "style/Theme.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>

LigneMenuVue::LigneMenuVue(std::optional<QImage> vignette, const QString& titre, bool ouvert, int largeur,
                           std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_action(std::move(action)), m_vignette(std::move(vignette)), m_titre(titre), m_ouvert(ouvert)
{
    setFixedSize(largeur, kHauteur);
    // Without tracking, moves would arrive just while a button is held.
    setMouseTracking(true);
    // poserSurvol() asks for the repaints, so Qt's own repaint on enter and leave is not needed.
    setAttribute(Qt::WA_Hover, false);
}

QSize LigneMenuVue::sizeHint() const { return size(); }

QRectF LigneMenuVue::contentRect() const
{
    return QRectF(rect()).adjusted(5, 1, -5, -1);
}

QRectF LigneMenuVue::vignetteRect() const
{
    return QRectF(contentRect().left() + 6, QRectF(rect()).center().y() - 9, 18, 18);
}

QRectF LigneMenuVue::titleRect() const
{
    const QRectF r = contentRect();
    // In a row 260 wide the content spans 5 to 255. With a thumbnail the title starts at 29 + 8 =
    // 37; if the profile is open, 22 are kept free at the right, leaving 196. The title then ends
    // at 233, 6 before the dot. The floor of 20 keeps the width positive in a very narrow row.
    const qreal x = m_vignette ? vignetteRect().right() + 8 : r.left() + 6;
    const qreal reserve = m_ouvert ? 22 : 8;
    return QRectF(x, QRectF(rect()).center().y() - 9, std::max(r.right() - x - reserve, 20.0), 18);
}

QRectF LigneMenuVue::openDotRect() const
{
    return QRectF(contentRect().right() - 16, QRectF(rect()).center().y() - 4, 8, 8);
}

QFont LigneMenuVue::titleFont() const
{
    return Theme::font(13, m_ouvert ? QFont::DemiBold : QFont::Normal);
}

QString LigneMenuVue::displayedTitle() const
{
    // Measured with titleFont(), the font used for painting: an open profile's title is heavier
    // and may be cut sooner.
    return QFontMetricsF(titleFont()).elidedText(m_titre, Qt::ElideRight, titleRect().width());
}

void LigneMenuVue::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_survol) {
        QPainterPath highlight;
        highlight.addRoundedRect(contentRect(), 5, 5);
        p.fillPath(highlight, Theme::selectedContentBackground());
    }
    if (m_vignette && !m_vignette->isNull())
        p.drawImage(vignetteRect(), *m_vignette);
    p.setFont(titleFont());
    // A pen is needed for colour emoji too: nothing is drawn without one.
    p.setPen(m_survol ? QColor(Qt::white) : Theme::label(Theme::isDark(this)));
    p.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter, displayedTitle());
    if (m_ouvert) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::green());
        p.drawEllipse(openDotRect());
    }
}

QMenu* LigneMenuVue::enclosingMenu() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w))
            return menu;
    return nullptr;
}

void LigneMenuVue::clearOtherRows()
{
    // Outside a menu the search falls back to the parent widget, and a row without a parent has no
    // others to clear.
    QWidget* scope = enclosingMenu();
    if (!scope)
        scope = parentWidget();
    if (!scope)
        return;
    for (LigneMenuVue* row : scope->findChildren<LigneMenuVue*>())
        if (row != this)
            row->poserSurvol(false);
}

void LigneMenuVue::poserSurvol(bool survol)
{
    if (m_survol == survol)
        return;
    m_survol = survol;
    update();
}

void LigneMenuVue::enterEvent(QEnterEvent* event)
{
    clearOtherRows();
    poserSurvol(true);
    QWidget::enterEvent(event);
}

void LigneMenuVue::leaveEvent(QEvent* event)
{
    poserSurvol(false);
    QWidget::leaveEvent(event);
}

void LigneMenuVue::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held, the row also receives moves from outside its bounds, so the
    // highlight has to follow the position.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside)
        clearOtherRows();
    poserSurvol(inside);
    event->accept();
}

void LigneMenuVue::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from passing on to the menu, and makes this row the one that
    // gets the release.
    event->accept();
}

void LigneMenuVue::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    declencher();
}

void LigneMenuVue::declencher()
{
    JournalMenu::noter(QStringLiteral("ligne « ") + m_titre + QStringLiteral(" » déclenchée"));
    if (m_declenche)
        return;
    // Set before the menu closes, so a second trigger arriving during the close stops at the test
    // above.
    m_declenche = true;
    if (QMenu* menu = enclosingMenu())
        menu->close();
    // The action outlives the row: the menu may be rebuilt before it runs.
    if (m_action)
        QTimer::singleShot(kDelaiActionMs, qApp, m_action);
}
