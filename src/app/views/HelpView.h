#pragma once
#include "i18n/LString.h"
#include "style/Cards.h"

#include <QColor>
#include <QScrollArea>

class LocaleStore;
class QLabel;

// One illustrated section of the Help window: a badge of the tint with the
// symbol in white, the title, then the body, on a card.
class HelpSection : public PremiumCard {
    Q_OBJECT
public:
    HelpSection(const QString& icon, const QColor& tint, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& body);
    QString title() const;
    QString body() const;

private:
    QLabel* m_title;
    QLabel* m_body;
};

// The Help window's content: a scrolling page 520 wide, 600 high at first and
// as high as the user makes the window, with the header and the eight
// sections, in the interface language.
class HelpView : public QScrollArea {
    Q_OBJECT
public:
    struct SectionSpec {
        QString icon;
        QColor tint;
        const LString* title;
        const LString* body;
    };
    static QList<SectionSpec> sections();

    explicit HelpView(LocaleStore& locale, QWidget* parent = nullptr);
    QList<HelpSection*> sectionViews() const { return m_sections; }
    QString titleText() const;
    QSize sizeHint() const override { return QSize(520, 600); }

private:
    void retranslate();

    LocaleStore& m_locale;
    class GradientText* m_title;
    QLabel* m_subtitle;
    QList<HelpSection*> m_sections;
};
