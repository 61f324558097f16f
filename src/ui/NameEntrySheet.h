#pragma once
#include "i18n/LString.h"

#include <QColor>
#include <QDialog>
#include <QList>

class CircleIconButton;
class GradientTitle;
class LocaleStore;
class PremiumFieldBox;
class PremiumPrimaryButton;
class QLineEdit;
class WhiteReliefButton;

// The small modal sheet in which a profile name is typed, for a new profile
// or a rename. It only collects and cleans the name: spaces and tabs are
// trimmed from both ends (line breaks are kept), a blank name keeps the
// confirm button disabled and Return does nothing. Refusing duplicates is the
// caller's business, after `confirmed`.
//
// Return (in the field or anywhere while confirm is enabled) confirms;
// Escape, the cancel button and the close button dismiss without confirming.
// The field gets the caret 0.15 s after the sheet is shown. The texts are
// given in the four languages and follow the language as it changes.
class NameEntrySheet : public QDialog {
    Q_OBJECT
public:
    NameEntrySheet(LocaleStore& locale, const LString& title, const QString& icon, const QList<QColor>& iconColors,
                   const LString& fieldLabel, const LString& confirmTitle, const QColor& confirmTint,
                   const QString& initialText, QWidget* parent = nullptr);

    // The main window's two uses.
    static NameEntrySheet* newProfile(LocaleStore& locale, QWidget* parent = nullptr);
    static NameEntrySheet* rename(LocaleStore& locale, const QString& currentName, QWidget* parent = nullptr);

    // Delay between the sheet showing and the caret going into the field.
    static constexpr int kFocusDelayMs = 150;

    // Validates: a blank name does nothing; otherwise emits `confirmed` with
    // the trimmed name and closes the sheet (accepted).
    void confirm();

    QString text() const;
    QLineEdit* field() const { return m_field; }
    PremiumPrimaryButton* confirmButton() const { return m_confirm; }
    WhiteReliefButton* cancelButton() const { return m_cancel; }
    CircleIconButton* closeButton() const { return m_close; }

signals:
    void confirmed(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    void refreshConfirm();

    LocaleStore& m_locale;
    LString m_title;
    LString m_fieldLabel;
    LString m_confirmTitle;
    QString m_initialText;
    GradientTitle* m_heading;
    CircleIconButton* m_close;
    QLineEdit* m_field;
    PremiumFieldBox* m_box;
    WhiteReliefButton* m_cancel;
    PremiumPrimaryButton* m_confirm;
    bool m_shownOnce = false;
    bool m_finished = false;
};
