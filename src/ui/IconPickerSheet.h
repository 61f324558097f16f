#pragma once
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QStringList>

#include <utility>

class CircleIconButton;
class LocaleStore;
class QAbstractButton;
class QGridLayout;
class QScrollArea;
class QStackedWidget;
class GradientTitle;
class WhiteReliefButton;

// The sheet that gives a profile a face: an emoji from a fixed set, an
// illustrated avatar (a symbol on a colour gradient, rendered at 512 × 512 by
// AvatarFactory) or one of the built-in photographs. Choosing an emoji emits
// `emojiPicked` ("" for "no emoji"); choosing an avatar or a photograph emits
// `avatarPicked` with the image. Every choice, the close button and Escape
// close the sheet at once. The grids are built when their tab first shows.
class IconPickerSheet : public QDialog {
    Q_OBJECT
public:
    // The 40 emojis, in order.
    static const QStringList& emojis();
    // The 30 illustrated avatars: symbol name and colour, in order.
    static const QList<std::pair<QString, QColor>>& avatars();

    IconPickerSheet(LocaleStore& locale, const QString& currentEmoji, QWidget* parent = nullptr);

    // 0 emojis, 1 avatars, anything else images.
    int tab() const { return m_tab; }
    void setTab(int tab);

    // The cells of the page on show (for tests and keyboard use), in order.
    QList<QAbstractButton*> cells() const;
    QAbstractButton* tabButton(int index) const;
    WhiteReliefButton* clearEmojiButton() const { return m_clearEmoji; }
    CircleIconButton* closeButton() const { return m_close; }

signals:
    void emojiPicked(const QString& emoji);
    void avatarPicked(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* page(int index);
    QWidget* makeEmojiPage();
    QWidget* makeAvatarPage();
    QWidget* makeImagePage();
    void retranslate();

    LocaleStore& m_locale;
    QString m_currentEmoji;
    int m_tab = 0;
    GradientTitle* m_title;
    CircleIconButton* m_close;
    QList<QAbstractButton*> m_tabs;
    QStackedWidget* m_pages;
    QWidget* m_pageByIndex[3] = {nullptr, nullptr, nullptr};
    WhiteReliefButton* m_clearEmoji = nullptr;
};
