#pragma once
#include "style/Cards.h"
#include "style/Spring.h"

#include <QWidget>

class LocaleStore;
class QLabel;

// The folding card of the About window: a header with the developer title and
// a chevron; unfolded, a row with the developer's avatar, name and maker. It
// starts folded each time it is made.
class DeveloperCard : public WhiteReliefBox {
    Q_OBJECT
public:
    static constexpr const char* kDeveloperName = "Camille Rivière";
    static constexpr const char* kMakerName = "Corvelle Studio";

    explicit DeveloperCard(LocaleStore& locale, QWidget* parent = nullptr);

    bool showDeveloper() const { return m_showDeveloper; }
    void toggle();
    // Jumps to the end of the running animation (screenshots, tests).
    void finishAnimation();
    // The header's own button, for clicks.
    QWidget* header() const { return m_header; }
    QWidget* details() const { return m_details; }

private:
    void retranslate();
    void applyProgress(double progress);

    LocaleStore& m_locale;
    bool m_showDeveloper = false;
    QWidget* m_header;
    QWidget* m_details;
    SpringAnimation m_progress;
};
